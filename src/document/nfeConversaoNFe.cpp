// Conversion tables and DANFE description texts of the NF-e's own
// enumerations. Same order rules as the shared tables: the first pair is the
// fallback, and the later of two equal texts or values wins.
#include "document/nfeConversaoNFe.h"

#include <charconv>

namespace velmora {

namespace {

using enum TnfeFinalidadeNFe;
// StrToEnumerado takes this table as a template argument, so it must keep static storage: a table
// local to a function could not stand there. The same holds for the other code tables below.
constexpr TParEnumerado<TnfeFinalidadeNFe> kFinNFe[] = {
    {"1", fnNormal}, {"2", fnComplementar}, {"3", fnAjuste}, {"4", fnDevolucao},
    {"5", fnCredito}, {"6", fnDebito}};

using enum TnfeIndEscala;
// The empty text is a real pair here, not a missing one: it reads as ieNenhum, and ieNenhum is
// written back as an empty text. Without the pair an empty field would count as an unknown code
// and fall back to ieRelevante.
constexpr TParEnumerado<TnfeIndEscala> kIndEscala[] = {
    {"S", ieRelevante}, {"N", ieNaoRelevante}, {"", ieNenhum}};

using enum TnfeTipoOperacao;
// "0" stands last on purpose of the fallback rule: sorting the pairs by code would make toOutros
// the fallback instead of toVendaConcessionaria.
constexpr TParEnumerado<TnfeTipoOperacao> kTpOP[] = {
    {"1", toVendaConcessionaria}, {"2", toFaturamentoDireto}, {"3", toVendaDireta}, {"0", toOutros}};

using enum TnfeCondicaoVeiculo;
constexpr TParEnumerado<TnfeCondicaoVeiculo> kCondVeic[] = {
    {"1", cvAcabado}, {"2", cvInacabado}, {"3", cvSemiAcabado}};

using enum TnfeTipoArma;
constexpr TParEnumerado<TnfeTipoArma> kTpArma[] = {{"0", taUsoPermitido}, {"1", taUsoRestrito}};

using enum TnfeModalidadeFrete;
// The codes jump from "4" to "9", so a code is not the position of its value: mfSemFrete is the
// sixth enumerator but is written "9". Convert through the table, not by a cast.
constexpr TParEnumerado<TnfeModalidadeFrete> kModFrete[] = {
    {"0", mfContaEmitente},    {"1", mfContaDestinatario},   {"2", mfContaTerceiros},
    {"3", mfProprioRemetente}, {"4", mfProprioDestinatario}, {"9", mfSemFrete}};

// Layout versions: text and number of each value.
using enum TnfeVersaoDF;
struct TVersao {
  TnfeVersaoDF Valor;
  std::string_view Texto;
  // 3.1 is stored as the nearest double, which DblToVersaoDF maps back to ve310, so each number
  // here survives the round trip.
  double Numero;
};
// Searched by Valor alone, so the order does not matter. A new layout needs a row here and also a
// bound in DblToVersaoDF.
constexpr TVersao kVersoes[] = {
    {ve200, "2.00", 2.0}, {ve300, "3.00", 3.0}, {ve310, "3.10", 3.1}, {ve400, "4.00", 4.0}};

// Freight texts: layouts up to 3.10, and from 4.00 on.
constexpr TParEnumerado<TnfeModalidadeFrete> kModFreteDescricao[] = {
    {"0 - EMITENTE", mfContaEmitente},       {"1 - DEST/REM", mfContaDestinatario},
    {"2 - TERCEIROS", mfContaTerceiros},     {"3 - PROP/REMT", mfProprioRemetente},
    {"4 - PROP/DEST", mfProprioDestinatario}, {"9 - SEM FRETE", mfSemFrete}};
// Only the texts of codes 0 and 1 differ from the table above; a change to any other text belongs
// in both.
constexpr TParEnumerado<TnfeModalidadeFrete> kModFreteDescricao400[] = {
    {"0 - REMETENTE", mfContaEmitente},      {"1 - DESTINATARIO", mfContaDestinatario},
    {"2 - TERCEIROS", mfContaTerceiros},     {"3 - PROP/REMT", mfProprioRemetente},
    {"4 - PROP/DEST", mfProprioDestinatario}, {"9 - SEM FRETE", mfSemFrete}};

// Vehicle and weapon texts, by raw code.
constexpr TParEnumerado<int> kRestricao[] = {
    {"0-NÃO HÁ", 0},
    {"1-ALIENAÇÃO FIDUCIÁRIA", 1},
    {"2-RESERVA DE DOMICÍLIO", 2},
    {"3-RESERVA DE DOMÍNIO", 3},
    {"4-PENHOR DE VEÍCULOS", 4},
    {"9-OUTRAS", 9}};

// The keys are plain numbers and the leading zero lives only in the text, so "4" and "04" both
// find "04-BRANCA".
constexpr TParEnumerado<int> kCorDENATRAN[] = {
    {"01-AMARELO", 1},  {"02-AZUL", 2},      {"03-BEGE", 3},      {"04-BRANCA", 4},
    {"05-CINZA", 5},    {"06-DOURADA", 6},   {"07-GRENÁ", 7},     {"08-LARANJA", 8},
    {"09-MARROM", 9},   {"10-PRATA", 10},    {"11-PRETA", 11},    {"12-ROSA", 12},
    {"13-ROXA", 13},    {"14-VERDE", 14},    {"15-VERMELHA", 15}, {"16-FANTASIA", 16}};

constexpr TParEnumerado<TnfeCondicaoVeiculo> kCondicaoDescricao[] = {
    {"1-ACABADO", cvAcabado}, {"2-INACABADO", cvInacabado}, {"3-SEMI-ACABADO", cvSemiAcabado}};

constexpr TParEnumerado<int> kEspecie[] = {
    {"01-PASSAGEIRO", 1}, {"02-CARGA", 2},    {"03-MISTO", 3},   {"04-CORRIDA", 4},
    {"05-TRAÇÃO", 5},     {"06-ESPECIAL", 6}, {"07-COLEÇÃO", 7}};

constexpr TParEnumerado<int> kTipoVeiculo[] = {
    {"01-BICICLETA", 1},           {"02-CICLOMOTOR", 2},         {"03-MOTONETA", 3},
    {"04-MOTOCICLETA", 4},         {"05-TRICICLO", 5},           {"06-AUTOMÓVEL", 6},
    {"07-MICROONIBUS", 7},         {"08-ONIBUS", 8},             {"09-BONDE", 9},
    {"10-REBOQUE", 10},            {"11-SEMI-REBOQUE", 11},      {"12-CHARRETE", 12},
    {"13-CAMIONETA", 13},          {"14-CAMINHÃO", 14},          {"15-CARROÇA", 15},
    {"16-CARRO DE MÃO", 16},       {"17-CAMINHÃO TRATOR", 17},   {"18-TRATOR DE RODAS", 18},
    {"19-TRATOR DE ESTEIRAS", 19}, {"20-TRATOR MISTO", 20},      {"21-QUADRICICLO", 21},
    {"22-CHASSI/PLATAFORMA", 22},  {"23-CAMINHONETE", 23},       {"24-SIDE-CAR", 24},
    {"25-UTILITÁRIO", 25},         {"26-MOTOR-CASA", 26}};

constexpr TParEnumerado<int> kCombustivel[] = {
    {"01-ÁLCOOL", 1},               {"02-GASOLINA", 2},             {"03-DIESEL", 3},
    {"04-GASOGÊNIO", 4},            {"05-GÁS METANO", 5},           {"06-ELETRICO/F INTERNA", 6},
    {"07-ELETRICO/F EXTERNA", 7},   {"08-GASOLINA/GNC", 8},         {"09-ÁLCOOL/GNC", 9},
    {"10-DIESEL / GNC", 10},        {"11-VIDE CAMPO OBSERVAÇÃO", 11}, {"12-ÁLCOOL/GNV", 12},
    {"13-GASOLINA/GNV", 13},        {"14-DIESEL/GNV", 14},          {"15-GÁS NATURAL VEICULAR", 15},
    {"16-ÁLCOOL/GASOLINA", 16},     {"17-GASOLINA/ÁLCOOL/GNV", 17}, {"18-GASOLINA/ELÉTRICO", 18}};

constexpr TParEnumerado<TnfeTipoOperacao> kTipoOperDescricao[] = {
    {"1-VENDA CONCESSIONÁRIA", toVendaConcessionaria},
    {"2-FAT. DIRETO CONS. FINAL", toFaturamentoDireto},
    {"3-VENDA DIRETA", toVendaDireta},
    {"0-OUTROS", toOutros}};

constexpr TParEnumerado<TnfeTipoArma> kArmaDescricao[] = {
    {"0-USO PERMITIDO", taUsoPermitido}, {"1-USO RESTRITO", taUsoRestrito}};

// A decimal integer filling the whole text (an optional sign allowed); 0 when
// the text is not one, as the code tables read it.
int InteiroOuZero(std::string_view s) {
  // from_chars accepts a minus sign but not a plus, so the plus is dropped first: "+5" reads as 5.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int valor = 0;
  auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), valor);
  // Both tests are needed: "12A" converts to 12 but stops at the "A", and a number too large for
  // int reports an error; each gives 0. The colour and fuel tables have no key 0, so such texts
  // end up as not defined.
  return (erro == std::errc() && fim == s.data() + s.size()) ? valor : 0;
}

// The code's text from a description table (none of them holds an empty
// text), or `codigo` followed directly by `naoDefinido` when it has no pair.
template <std::size_t N>
std::string Descricao(int valor, const TParEnumerado<int> (&tabela)[N], std::string_view codigo,
                      std::string_view naoDefinido) {
  std::string texto = EnumeradoToStr(valor, tabela);
  // `codigo` comes apart from `valor` because a text such as "AB" is looked up as 0 but must be
  // printed as it was given.
  if (texto.empty()) (texto = codigo) += naoDefinido;
  return texto;
}

constexpr std::string_view kNaoDefinido = "NÃO DEFINIDO";
constexpr std::string_view kNaoDefinida = "NÃO DEFINIDA";

}  // namespace

// Conversions ---------------------------------------------------------------

TnfeFinalidadeNFe StrToFinNFe(bool& ok, std::string_view s) { return StrToEnumerado<kFinNFe>(ok, s); }
std::string FinNFeToStr(TnfeFinalidadeNFe t) { return EnumeradoToStr(t, kFinNFe); }

TnfeIndEscala StrToIndEscala(bool& ok, std::string_view s) { return StrToEnumerado<kIndEscala>(ok, s); }
std::string IndEscalaToStr(TnfeIndEscala t) { return EnumeradoToStr(t, kIndEscala); }

TnfeTipoOperacao StrTotpOP(bool& ok, std::string_view s) { return StrToEnumerado<kTpOP>(ok, s); }
std::string tpOPToStr(TnfeTipoOperacao t) { return EnumeradoToStr(t, kTpOP); }

TnfeCondicaoVeiculo StrTocondVeic(bool& ok, std::string_view s) { return StrToEnumerado<kCondVeic>(ok, s); }
std::string condVeicToStr(TnfeCondicaoVeiculo t) { return EnumeradoToStr(t, kCondVeic); }

TnfeTipoArma StrTotpArma(bool& ok, std::string_view s) { return StrToEnumerado<kTpArma>(ok, s); }
std::string tpArmaToStr(TnfeTipoArma t) { return EnumeradoToStr(t, kTpArma); }

TnfeModalidadeFrete StrTomodFrete(bool& ok, std::string_view s) { return StrToEnumerado<kModFrete>(ok, s); }
std::string modFreteToStr(TnfeModalidadeFrete t) { return EnumeradoToStr(t, kModFrete); }

// Layout version ------------------------------------------------------------

TnfeVersaoDF DblToVersaoDF(bool& ok, double versao) {
  ok = true;
  // Compared in extended precision: 3.1L lies below the double nearest 3.10.
  const long double v = versao;
  // The bounds are tested upwards, so each test may rely on the earlier ones having failed.
  // Everything below 3.0, zero and negative numbers included, gives ve200 with ok true.
  if (v < 3.0L) return ve200;
  if (v < 3.1L) return ve300;
  if (v < 4.0L) return ve310;
  // Written as a test rather than a plain return so that NaN, which fails all four comparisons,
  // reaches the lines below.
  if (v >= 4.0L) return ve400;
  ok = false;  // NaN compares with nothing
  return ve310;
}

std::string VersaoDFToStr(TnfeVersaoDF t) {
  for (const auto& v : kVersoes)
    if (v.Valor == t) return std::string(v.Texto);
  return {};
}

double VersaoDFToDbl(TnfeVersaoDF t) {
  for (const auto& v : kVersoes)
    if (v.Valor == t) return v.Numero;
  // This 0 must not be fed back to DblToVersaoDF, which would take it for ve200 with ok true.
  return 0;
}

// Descriptions --------------------------------------------------------------

std::string modFreteToDesStr(TnfeModalidadeFrete t, TnfeVersaoDF versao) {
  // Tests for ve400 exactly: a later layout added to the enumeration would get the older texts
  // until this condition includes it.
  return versao == ve400 ? EnumeradoToStr(t, kModFreteDescricao400)
                         : EnumeradoToStr(t, kModFreteDescricao);
}

std::string VeiculosRestricaoStr(int tpRest) {
  // The temporary string from to_string lives until the whole return expression is done, and
  // Descricao copies from it, so the view passed stays valid. Here 0 is a real code, "0-NÃO HÁ".
  return Descricao(tpRest, kRestricao, std::to_string(tpRest), kNaoDefinido);
}

std::string VeiculosCorDENATRANStr(std::string_view cCorDENATRAN) {
  // "17" has no pair and gives "17NÃO DEFINIDA"; an empty code gives the bare "NÃO DEFINIDA".
  return Descricao(InteiroOuZero(cCorDENATRAN), kCorDENATRAN, cCorDENATRAN, kNaoDefinida);
}

std::string VeiculosCondicaoStr(TnfeCondicaoVeiculo condVeic) {
  // Looked up by enumerator without Descricao, so a value outside the table gives an empty text,
  // not a "not defined" one.
  return EnumeradoToStr(condVeic, kCondicaoDescricao);
}

// Exact, case-sensitive: "r" is not a code.
std::string VeiculosVinStr(std::string_view VIN) {
  if (VIN == "R") return "R-REMARCADO";
  if (VIN == "N") return "N-NORMAL";
  // Unlike the functions built on Descricao, this one drops the unknown code: "X" gives just "NÃO
  // DEFINIDA".
  return std::string(kNaoDefinida);
}

std::string VeiculosEspecieStr(int espVeic) {
  return Descricao(espVeic, kEspecie, std::to_string(espVeic), kNaoDefinida);
}

std::string VeiculosTipoStr(int tpVeic) {
  return Descricao(tpVeic, kTipoVeiculo, std::to_string(tpVeic), kNaoDefinido);
}

std::string VeiculosCombustivelStr(std::string_view tpComb) {
  // No blanks are trimmed: "3" gives "03-DIESEL", but "3 " is read as 0 and comes out as "3 NÃO
  // DEFINIDO".
  return Descricao(InteiroOuZero(tpComb), kCombustivel, tpComb, kNaoDefinido);
}

std::string VeiculosTipoOperStr(TnfeTipoOperacao tpOP) { return EnumeradoToStr(tpOP, kTipoOperDescricao); }

std::string ArmaTipoStr(TnfeTipoArma tpArma) { return EnumeradoToStr(tpArma, kArmaDescricao); }

}  // namespace velmora
