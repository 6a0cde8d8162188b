// Every real sample file loads, and what the file itself states (access key,
// number of items, total, protocol status) comes out of each note.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "nfe/VelNFe.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// What a plain text search finds in one document of the file (the text from
// one "<infNFe " to the next; "<infNFeSupl" is not one).
struct Esperado {
  std::string chave;
  int itens = 0;
  std::string vNF;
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
         p = doc.find("<det nItem=", p + 1))
      ++e.itens;
    e.vNF = Entre(doc, "<vNF>", "</vNF>", doc.find("<ICMSTot>"));
    const std::size_t prot = doc.find("<protNFe");
    if (prot != std::string_view::npos)
      e.cStat = std::stoi(Entre(doc, "<cStat>", "</cStat>", prot));
    docs.push_back(e);
  }
  return docs;
}

// "150.00" -> ten-thousandths, without going through floating point.
std::int64_t Decimal(const std::string& texto) {
  const std::size_t ponto = texto.find('.');
  std::string inteiro = texto.substr(0, ponto);
  std::string frac = ponto == std::string::npos ? "" : texto.substr(ponto + 1);
  frac = (frac + "0000").substr(0, 4);
  return std::stoll(inteiro) * 10000 + std::stoll(frac);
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
      EXPECT_EQ(nota.NFe.Det.Count(), e.itens);
      EXPECT_EQ(nota.NFe.Total.ICMSTot.vNF.Raw(), Decimal(e.vNF)) << e.vNF;
      EXPECT_EQ(nota.cStat(), e.cStat);
      EXPECT_EQ(nota.NomeArq, arquivo.string());
    }
  }
}

}  // namespace
}  // namespace velmora
