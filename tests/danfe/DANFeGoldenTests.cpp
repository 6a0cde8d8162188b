// Golden pages of the DANFE layouts: pages 1 and 2 (or the roll's only page)
// of a small invented note (fixtures/nota-duas-paginas.xml), laid out for a
// PDF file with the DANFE component's default settings, dumped as text
// (every text with its position, font and width, every line, box and bar)
// and compared with reviewed files in fixtures/. A changed caption, position or value fails
// with the first differing lines.
//
// After a deliberate change, rewrite the files with VELMORA_UPDATE_GOLDEN=1
// and review their difference before committing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLClass.h"
#include "danfe/VelNFeDANFeRLPaisagem.h"
#include "danfe/VelNFeDANFeRLRetrato.h"
#include "danfe/VelNFeDANFeRLSimplificado.h"
#include "nfe/VelNFe.h"
#include "report/Page.h"
#include "util/VelUtil.h"

namespace velmora {
namespace {

const std::string kPasta = VELMORA_FIXTURES_DIR;

// One layout: its name (the golden files are golden-<nome>-p1.txt, -p2.txt...),
// its form and how many of its pages are compared.
struct Layout {
  const char* nome;
  TfrlDANFeRL::TFabricaForm criar;
  int paginas;
};

// Names the layout in test listings.
void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.nome; }

std::vector<Layout> Layouts() {
  return {
      {"retrato", TfrlDANFeRL::Fabrica<TfrlDANFeRLRetrato>(), 2},
      {"paisagem", TfrlDANFeRL::Fabrica<TfrlDANFeRLPaisagem>(), 2},
      // The roll is one page as long as its content.
      {"simplificado", TfrlDANFeRL::Fabrica<TfrlDANFeRLSimplificado>(), 1},
  };
}

std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> linhas;
  std::istringstream in(texto);
  for (std::string linha; std::getline(in, linha);) linhas.push_back(linha);
  return linhas;
}

// The first run of differing lines between two dumps (at most six of each
// side) with three lines of context around it, and how many lines differ in
// all; empty when the dumps are equal.
std::string Diferenca(const std::string& esperado, const std::string& obtido) {
  if (esperado == obtido) return "";
  const std::vector<std::string> e = Linhas(esperado);
  const std::vector<std::string> o = Linhas(obtido);
  auto difere = [&](std::size_t k) { return k >= e.size() || k >= o.size() || e[k] != o[k]; };
  const std::size_t fimLinhas = std::max(e.size(), o.size());
  std::size_t inicio = 0;
  while (!difere(inicio)) ++inicio;
  std::size_t fim = inicio;
  while (fim < fimLinhas && fim < inicio + 6 && difere(fim)) ++fim;
  std::size_t total = 0;
  for (std::size_t k = 0; k < fimLinhas; ++k) total += difere(k) ? 1 : 0;

  std::string s = "differing lines: " + std::to_string(total) + " (golden file " + std::to_string(e.size()) +
                  " lines, page " + std::to_string(o.size()) + "), the first at line " +
                  std::to_string(inicio + 1) + ":\n";
  for (std::size_t k = inicio < 3 ? 0 : inicio - 3; k < inicio; ++k) s += "  " + e[k] + "\n";
  for (std::size_t k = inicio; k < std::min(fim, e.size()); ++k) s += "- " + e[k] + "\n";
  for (std::size_t k = inicio; k < std::min(fim, o.size()); ++k) s += "+ " + o[k] + "\n";
  for (std::size_t k = fim; k < std::min(fim + 3, e.size()) && !difere(k); ++k) s += "  " + e[k] + "\n";
  return s;
}

class DANFeGolden : public ::testing::TestWithParam<Layout> {};

TEST_P(DANFeGolden, Pages1And2) {
  TVelNFe nfe;
  ASSERT_TRUE(nfe.NotasFiscais().LoadFromFile(kPasta + "/nota-duas-paginas.xml"));
  ASSERT_EQ(nfe.NotasFiscais().Count(), 1);

  // The component's own settings, with a fixed user and print moment.
  TVelNFeDANFeRL danfe;
  danfe.Usuario = "MARINA COSTA";

  std::unique_ptr<TfrlDANFeRL> form = GetParam().criar();
  form->fpNFe = &nfe.NotasFiscais()[0].NFe;
  form->fpDANFe = &danfe;
  form->fpAuxDiferencaPDF = 10;  // as for a PDF file
  form->fpDataHoraImpressao = EncodeDateTime(2024, 3, 12, 15, 42, 7, 0);
  const report::PreparedReport& job = form->RLNFe.Prepare();
  ASSERT_FALSE(job.error.has_value()) << job.error->Text();
  ASSERT_EQ(job.PageCount() >= 2, GetParam().paginas >= 2);

  const bool regravar = std::getenv("VELMORA_UPDATE_GOLDEN") != nullptr;
  for (int p = 0; p < GetParam().paginas; ++p) {
    const std::string arquivo =
        kPasta + "/golden-" + GetParam().nome + "-p" + std::to_string(p + 1) + ".txt";
    const std::string pagina = report::DumpPage(job.pages[static_cast<std::size_t>(p)]);
    if (regravar) {
      std::ofstream(arquivo, std::ios::binary) << pagina;
      continue;
    }
    std::ifstream in(arquivo, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << arquivo << " (VELMORA_UPDATE_GOLDEN=1 writes it)";
    const std::string esperado{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string diferenca = Diferenca(esperado, pagina);
    EXPECT_TRUE(diferenca.empty()) << arquivo << ": " << diferenca;
  }
  if (regravar) GTEST_SKIP() << "golden files rewritten in " << kPasta;
}

INSTANTIATE_TEST_SUITE_P(Layouts, DANFeGolden, ::testing::ValuesIn(Layouts()),
                         [](const ::testing::TestParamInfo<Layout>& p) { return p.param.nome; });

}  // namespace
}  // namespace velmora
