// Golden pages of the DANFE layouts: pages 1 and 2 of a small invented note
// (fixtures/nota-duas-paginas.xml), laid out as the batch PDF lays them out,
// dumped as text (every text with its position, font and width, every line,
// box and bar) and compared with reviewed files in fixtures/. A changed
// caption, position or value fails with the first differing lines.
//
// After a deliberate change, rewrite the files with VELMORA_UPDATE_GOLDEN=1
// and review their difference before committing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLClass.h"
#include "danfe/VelNFeDANFeRLRetrato.h"
#include "nfe/VelNFe.h"
#include "report/Page.h"
#include "util/VelUtil.h"

namespace velmora {
namespace {

const std::string kPasta = VELMORA_FIXTURES_DIR;

// One layout: its name (the golden files are golden-<nome>-p1.txt and -p2.txt)
// and its form.
struct Layout {
  const char* nome;
  TfrlDANFeRL::TFabricaForm criar;
};

std::vector<Layout> Layouts() {
  return {
      {"retrato", TfrlDANFeRL::Fabrica<TfrlDANFeRLRetrato>()},
  };
}

std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> linhas;
  std::istringstream in(texto);
  for (std::string linha; std::getline(in, linha);) linhas.push_back(linha);
  return linhas;
}

// The first difference between two dumps, with three lines of context
// before it and up to six lines of each side from there on; empty when equal.
std::string Diferenca(const std::string& esperado, const std::string& obtido) {
  if (esperado == obtido) return "";
  const std::vector<std::string> e = Linhas(esperado);
  const std::vector<std::string> o = Linhas(obtido);
  std::size_t i = 0;
  while (i < e.size() && i < o.size() && e[i] == o[i]) ++i;
  std::string s = "first difference at line " + std::to_string(i + 1) + " (golden file " +
                  std::to_string(e.size()) + " lines, page " + std::to_string(o.size()) + " lines)\n";
  for (std::size_t k = i < 3 ? 0 : i - 3; k < i; ++k) s += "  " + e[k] + "\n";
  for (std::size_t k = i; k < std::min(e.size(), i + 6); ++k) s += "- " + e[k] + "\n";
  for (std::size_t k = i; k < std::min(o.size(), i + 6); ++k) s += "+ " + o[k] + "\n";
  return s;
}

class DANFeGolden : public ::testing::TestWithParam<Layout> {};

TEST_P(DANFeGolden, Pages1And2) {
  TVelNFe nfe;
  ASSERT_TRUE(nfe.NotasFiscais().LoadFromFile(kPasta + "/nota-duas-paginas.xml"));
  ASSERT_EQ(nfe.NotasFiscais().Count(), 1);

  // The settings the program gives the DANFE, a fixed user and print moment.
  TVelNFeDANFeRL danfe;
  danfe.Usuario = "MARINA COSTA";
  danfe.MargemInferior = 0.7;
  danfe.MargemSuperior = 0.7;
  danfe.MargemEsquerda = 0.7;
  danfe.MargemDireita = 0.7;
  danfe.ExibeResumoCanhoto = false;
  danfe.ExpandirDadosAdicionaisAuto = true;
  danfe.CasasDecimais.Formato = TDetFormato::tdetInteger;
  danfe.CasasDecimais.SetqCom(4);
  danfe.CasasDecimais.SetvUnCom(4);
  danfe.CasasDecimais.MaskqCom = "###,###,###,##0.00";
  danfe.CasasDecimais.MaskvUnCom = "###,###,###,##0.00";

  std::unique_ptr<TfrlDANFeRL> form = GetParam().criar();
  form->fpNFe = &nfe.NotasFiscais()[0].NFe;
  form->fpDANFe = &danfe;
  form->fpAuxDiferencaPDF = 10;  // as for a PDF file
  form->fpDataHoraImpressao = EncodeDateTime(2024, 3, 12, 15, 42, 7, 0);
  const report::PreparedReport& job = form->RLNFe.Prepare();
  ASSERT_FALSE(job.error.has_value()) << job.error->Text();
  ASSERT_GE(job.PageCount(), 2);

  const bool regravar = std::getenv("VELMORA_UPDATE_GOLDEN") != nullptr;
  for (int p = 0; p < 2; ++p) {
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
