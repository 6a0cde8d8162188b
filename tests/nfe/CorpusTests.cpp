// Every real sample file loads, and what the file itself states (access key,
// number of items, every ICMSTot field, each item's ICMS base, rate and
// amount and its IPI, protocol status) comes out of each note. The expected
// values come from a plain text search of the file, not from the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "TabelaCampos.h"
#include "nfe/VelNFe.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Texts of the numbers as written; an absent tag is the empty text (zero).
struct ItemEsperado {
  std::string vBC, pICMS, vICMS, vIPI;
};
// What a plain text search finds in one document of the file (the text from
// one "<infNFe " to the next; "<infNFeSupl" is not one).
struct Esperado {
  std::string chave;
  std::vector<ItemEsperado> itens;
  std::vector<std::string> icmsTot;  // one per row of test::kICMSTot
  int cStat = 0;
};

std::string Entre(std::string_view texto, std::string_view abre, std::string_view fecha,
                  std::size_t desde = 0) {
  const std::size_t a = texto.find(abre, desde);
  if (a == std::string_view::npos) return "";
  const std::size_t b = texto.find(fecha, a + abre.size());
  if (b == std::string_view::npos) return "";
  return std::string(texto.substr(a + abre.size(), b - a - abre.size()));
}

// The text of the first group "<nome>...</nome>" in `texto` ("" when absent).
std::string_view Grupo(std::string_view texto, std::string_view nome) {
  const std::string abre = "<" + std::string(nome) + ">";
  const std::string fecha = "</" + std::string(nome) + ">";
  const std::size_t a = texto.find(abre);
  if (a == std::string_view::npos) return {};
  const std::size_t b = texto.find(fecha, a);
  if (b == std::string_view::npos) return {};
  return texto.substr(a, b + fecha.size() - a);
}

std::string Campo(std::string_view grupo, std::string_view tag) {
  return Entre(grupo, "<" + std::string(tag) + ">", "</" + std::string(tag) + ">");
}

std::vector<Esperado> Documentos(const std::string& bytes) {
  std::vector<std::size_t> inicios;
  for (std::size_t p = bytes.find("<infNFe "); p != std::string::npos;
       p = bytes.find("<infNFe ", p + 1))
    inicios.push_back(p);
  std::vector<Esperado> docs;
  for (std::size_t i = 0; i < inicios.size(); ++i) {
    const std::size_t fim = i + 1 < inicios.size() ? inicios[i + 1] : bytes.size();
    const std::string_view doc = std::string_view(bytes).substr(inicios[i], fim - inicios[i]);
    Esperado e;
    const std::string tag = Entre(doc, "<infNFe", ">");
    e.chave = Entre(tag, "Id=\"NFe", "\"");
    for (std::size_t p = doc.find("<det nItem="); p != std::string_view::npos;
         p = doc.find("<det nItem=", p + 1)) {
      const std::string_view det = doc.substr(p, doc.find("</det>", p) - p);
      const std::string_view imposto = Grupo(det, "imposto");
      const std::string_view icms = Grupo(imposto, "ICMS");
      e.itens.push_back({Campo(icms, "vBC"), Campo(icms, "pICMS"), Campo(icms, "vICMS"),
                         Campo(Grupo(imposto, "IPI"), "vIPI")});
    }
    const std::string_view icmsTot = Grupo(doc, "ICMSTot");
    for (const auto& c : test::kICMSTot) e.icmsTot.push_back(Campo(icmsTot, c.tag));
    const std::size_t prot = doc.find("<protNFe");
    if (prot != std::string_view::npos)
      e.cStat = std::stoi(Entre(doc, "<cStat>", "</cStat>", prot));
    docs.push_back(e);
  }
  return docs;
}

TEST(Corpus, SamplesLoadAndMatchTheirFiles) {
  const fs::path pasta(VELMORA_SAMPLES_DIR);
  if (!fs::is_directory(pasta))
    GTEST_SKIP() << "sample folder " << pasta << " not found: the corpus test was not run";

  std::vector<fs::path> arquivos;
  for (const auto& entrada : fs::directory_iterator(pasta))
    if (entrada.path().extension() == ".xml") arquivos.push_back(entrada.path());
  std::sort(arquivos.begin(), arquivos.end());
  ASSERT_FALSE(arquivos.empty()) << "no .xml file in " << pasta;

  for (const fs::path& arquivo : arquivos) {
    SCOPED_TRACE(arquivo.filename().string());
    std::ifstream in(arquivo, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<Esperado> esperados = Documentos(bytes);

    TVelNFe nfe;
    TNotasFiscais& notas = nfe.NotasFiscais();
    try {
      EXPECT_TRUE(notas.LoadFromFile(arquivo.string()));
    } catch (const std::exception& e) {
      ADD_FAILURE() << "load raised: " << e.what();
      continue;
    }
    ASSERT_EQ(static_cast<std::size_t>(notas.Count()), esperados.size());
    for (int i = 0; i < notas.Count(); ++i) {
      SCOPED_TRACE("note " + std::to_string(i));
      const Esperado& e = esperados[static_cast<std::size_t>(i)];
      const NotaFiscal& nota = notas[i];
      EXPECT_EQ(nota.NumID(), e.chave);
      EXPECT_EQ(nota.NumID().size(), 44u);
      const TNFe& lida = nota.NFe;
      const auto& tot = test::kICMSTot;
      for (std::size_t k = 0; k < std::size(tot); ++k)
        EXPECT_EQ((lida.Total.ICMSTot.*tot[k].membro).Raw(), test::Decimal(e.icmsTot[k]))
            << "ICMSTot " << tot[k].tag << " \"" << e.icmsTot[k] << "\"";
      ASSERT_EQ(static_cast<std::size_t>(lida.Det.Count()), e.itens.size());
      for (int d = 0; d < lida.Det.Count(); ++d) {
        const ItemEsperado& item = e.itens[static_cast<std::size_t>(d)];
        const TImposto& imposto = lida.Det[d].Imposto;
        const struct {
          const char* tag;
          Currency lido;
          const std::string& texto;
        } campos[] = {{"vBC", imposto.ICMS.vBC, item.vBC},
                      {"pICMS", imposto.ICMS.pICMS, item.pICMS},
                      {"vICMS", imposto.ICMS.vICMS, item.vICMS},
                      {"vIPI", imposto.IPI.vIPI, item.vIPI}};
        for (const auto& c : campos)
          EXPECT_EQ(c.lido.Raw(), test::Decimal(c.texto))
              << "item " << d + 1 << " " << c.tag << " \"" << c.texto << "\"";
      }
      EXPECT_EQ(nota.cStat(), e.cStat);
      EXPECT_EQ(nota.NomeArq, arquivo.string());
    }
  }
}

}  // namespace
}  // namespace velmora
