// Tables of money fields for the reader's tests: each row names a tag, the
// model member it must land in and the value written in the XML. The XML of
// a group is written from its table, and the check reads every member back,
// so a field read from another tag (or not read at all) shows by name. The
// corpus test uses the tag and member columns to compare sample files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "document/nfeNFe.h"
#include "util/VelTypes.h"

namespace velmora::test {

// "150.00" -> ten-thousandths, without the reader's conversions and without
// floating point. Up to four decimals; an optional leading "-".
inline std::int64_t Decimal(std::string_view texto) {
  const bool negativo = !texto.empty() && texto.front() == '-';
  if (negativo) texto.remove_prefix(1);
  const std::size_t ponto = texto.find('.');
  const std::string inteiro(texto.substr(0, ponto));
  std::string frac(ponto == std::string_view::npos ? "" : texto.substr(ponto + 1));
  frac = (frac + "0000").substr(0, 4);
  const std::int64_t valor = std::stoll(inteiro.empty() ? "0" : inteiro) * 10000 + std::stoll(frac);
  return negativo ? -valor : valor;
}

template <class G>
struct CampoMoeda {
  const char* tag;
  Currency G::*membro;
  const char* valor;  // as written in the XML, and so expected in the member
};

// "<tag>valor</tag>" for every row, in the table's order.
template <class G>
std::string Xml(std::span<const CampoMoeda<G>> campos) {
  std::string xml;
  for (const CampoMoeda<G>& c : campos) xml += "<" + std::string(c.tag) + ">" + c.valor + "</" + c.tag + ">";
  return xml;
}

// Every member holds the value of its own tag.
template <class G>
void Conferir(const G& grupo, std::span<const CampoMoeda<G>> campos) {
  for (const CampoMoeda<G>& c : campos)
    EXPECT_EQ((grupo.*c.membro).Raw(), Decimal(c.valor))
        << c.tag << ": expected " << c.valor << ", read " << (grupo.*c.membro).ToDouble();
}

// The fixture itself: no two rows share a value, so a field read from a
// neighbour's tag cannot pass by chance. `vistos` carries the values across
// the tables of one document.
template <class G>
void ValoresDistintos(std::span<const CampoMoeda<G>> campos, std::set<std::int64_t>& vistos) {
  for (const CampoMoeda<G>& c : campos)
    EXPECT_TRUE(vistos.insert(Decimal(c.valor)).second) << "fixture: value of " << c.tag << " used twice";
}

// Every ICMSTot field in the layout's order, each with a value of its own
// (the cents tell them apart).
inline constexpr CampoMoeda<TICMSTot> kICMSTot[] = {
    {"vBC", &TICMSTot::vBC, "1520.01"},
    {"vICMS", &TICMSTot::vICMS, "273.61"},
    {"vICMSDeson", &TICMSTot::vICMSDeson, "12.03"},
    {"vFCPUFDest", &TICMSTot::vFCPUFDest, "4.04"},
    {"vICMSUFDest", &TICMSTot::vICMSUFDest, "35.05"},
    {"vICMSUFRemet", &TICMSTot::vICMSUFRemet, "6.06"},
    {"vFCP", &TICMSTot::vFCP, "30.07"},
    {"vBCST", &TICMSTot::vBCST, "17.98"},
    {"vST", &TICMSTot::vST, "0.59"},
    {"vFCPST", &TICMSTot::vFCPST, "0.18"},
    {"vFCPSTRet", &TICMSTot::vFCPSTRet, "0.11"},
    {"vProd", &TICMSTot::vProd, "1900.12"},
    {"vFrete", &TICMSTot::vFrete, "45.13"},
    {"vSeg", &TICMSTot::vSeg, "14.14"},
    {"vDesc", &TICMSTot::vDesc, "95.15"},
    {"vII", &TICMSTot::vII, "16.16"},
    {"vIPI", &TICMSTot::vIPI, "76.17"},
    {"vIPIDevol", &TICMSTot::vIPIDevol, "8.18"},
    {"vPIS", &TICMSTot::vPIS, "31.19"},
    {"vCOFINS", &TICMSTot::vCOFINS, "144.20"},
    {"vOutro", &TICMSTot::vOutro, "21.21"},
    {"vNF", &TICMSTot::vNF, "1962.22"},
    {"vTotTrib", &TICMSTot::vTotTrib, "401.23"},
};

}  // namespace velmora::test
