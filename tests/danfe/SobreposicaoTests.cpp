// No word of a DANFE prints over another word: every real sample (the shared
// samples folder; the test is skipped when it is missing) is laid out in
// every layout this build has, for the screen and for a PDF file, with the
// settings of the desktop program, and no two words of a page may cover
// each other by more than a unit both ways. The boxes are the ones a PDF
// reader gives the words: the advance of the word, from the font's ascent
// above the baseline to its descent below, turned with the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLClass.h"
#include "document/nfeConversao.h"
#include "nfe/VelNFe.h"
#include "report/Page.h"
#include "report/TextMetrics.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using report::RectF;
using report::TextItem;

// Every layout this build has a form for.
std::vector<TnfeTipoImpressao> Layouts() {
  std::vector<TnfeTipoImpressao> tipos;
  for (TnfeTipoImpressao tipo :
       {TnfeTipoImpressao::tiRetrato, TnfeTipoImpressao::tiPaisagem, TnfeTipoImpressao::tiSimplificado})
    if (TVelNFeDANFeRL::LayoutDisponivel(tipo)) tipos.push_back(tipo);
  return tipos;
}

std::string Nome(TnfeTipoImpressao tipo) {
  switch (tipo) {
    case TnfeTipoImpressao::tiPaisagem: return "paisagem";
    case TnfeTipoImpressao::tiSimplificado: return "simplificado";
    default: return "retrato";
  }
}

struct Palavra {
  std::string texto;
  RectF caixa;
};

// The words of a text run, each with its box on the page.
void Palavras(const TextItem& t, const report::TextMetrics& m, std::vector<Palavra>& out) {
  const double ascent = m.Ascent(t.font), descent = m.Descent(t.font);
  for (std::size_t i = 0; i < t.text.size();) {
    const std::size_t inicio = t.text.find_first_not_of(' ', i);
    if (inicio == std::string::npos) break;
    const std::size_t fim = std::min(t.text.find(' ', inicio), t.text.size());
    const double de = m.Advance(t.font, std::string_view(t.text).substr(0, inicio));
    const double ate = m.Advance(t.font, std::string_view(t.text).substr(0, fim));
    RectF caixa;
    switch (t.angle) {
      case 90:  // reads upwards: along the text is up the page
        caixa = RectF{t.x - ascent, t.y - ate, ascent + descent, ate - de};
        break;
      case 270:
        caixa = RectF{t.x - descent, t.y + de, ascent + descent, ate - de};
        break;
      default: caixa = RectF{t.x + de, t.y - ascent, ate - de, ascent + descent};
    }
    out.push_back({t.text.substr(inicio, fim - inicio), caixa});
    i = fim;
  }
}

// The pairs of words of the page that cover each other, one per line.
std::string Sobrepostas(const report::Page& pagina, const report::TextMetrics& m) {
  constexpr double kTolerancia = 1.0;  // neighbouring glyph boxes touch
  std::vector<Palavra> palavras;
  for (const report::Primitive& p : pagina.items)
    if (const auto* t = std::get_if<TextItem>(&p)) Palavras(*t, m, palavras);
  std::string achadas;
  for (std::size_t a = 0; a < palavras.size(); ++a) {
    for (std::size_t b = a + 1; b < palavras.size(); ++b) {
      const RectF& p = palavras[a].caixa;
      const RectF& q = palavras[b].caixa;
      const double dx = std::min(p.Right(), q.Right()) - std::max(p.x, q.x);
      const double dy = std::min(p.Bottom(), q.Bottom()) - std::max(p.y, q.y);
      if (dx > kTolerancia && dy > kTolerancia)
        achadas += "  '" + palavras[a].texto + "' x '" + palavras[b].texto + "' at (" +
                   std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) +
                   ")\n";
    }
  }
  return achadas;
}

TEST(DANFeSobreposicao, NoWordOfAnySampleCoversAnother) {
  const fs::path pasta(VELMORA_SAMPLES_DIR);
  if (!fs::is_directory(pasta)) GTEST_SKIP() << "no samples folder at " << pasta;
  std::vector<fs::path> arquivos;
  for (const auto& entrada : fs::directory_iterator(pasta))
    if (entrada.path().extension() == ".xml") arquivos.push_back(entrada.path());
  std::sort(arquivos.begin(), arquivos.end());
  ASSERT_FALSE(arquivos.empty());

  // The desktop program's settings that change what prints where.
  TVelNFeDANFeRL danfe;
  danfe.Sistema = "Velmora - (11) 5555-0100";
  danfe.Usuario = "OPERADOR DE TESTE";
  danfe.MargemInferior = danfe.MargemSuperior = danfe.MargemEsquerda = danfe.MargemDireita = 0.7;
  danfe.ExibeResumoCanhoto = false;
  danfe.ExpandirDadosAdicionaisAuto = true;
  danfe.CasasDecimais.Formato = TDetFormato::tdetInteger;
  danfe.CasasDecimais.SetqCom(4);
  danfe.CasasDecimais.SetvUnCom(4);

  // Every layout, laid out for the screen and the printer (0) and for a PDF
  // file (10, narrower value boxes).
  struct Saida {
    TnfeTipoImpressao tipo;
    int diferencaPDF;
  };
  std::vector<Saida> saidas;
  for (TnfeTipoImpressao tipo : Layouts())
    for (int diferencaPDF : {0, 10}) saidas.push_back({tipo, diferencaPDF});

  int paginas = 0;
  for (const Saida& saida : saidas) {
    for (const fs::path& arquivo : arquivos) {
      TVelNFe nfe;
      nfe.NotasFiscais().LoadFromFile(arquivo.string(), false);
      for (int n = 0; n < nfe.NotasFiscais().Count(); ++n) {
        SCOPED_TRACE(Nome(saida.tipo) + (saida.diferencaPDF ? " (pdf) " : " ") +
                     arquivo.filename().string() + " note " + std::to_string(n + 1));
        std::unique_ptr<TfrlDANFeRL> form = TVelNFeDANFeRL::FormDoLayout(saida.tipo)();
        form->fpNFe = &nfe.NotasFiscais()[n].NFe;
        form->fpDANFe = &danfe;
        form->fpAuxDiferencaPDF = saida.diferencaPDF;
        const report::PreparedReport& job = form->RLNFe.Prepare();
        ASSERT_FALSE(job.error.has_value()) << job.error->Text();
        for (const report::Page& pagina : job.pages) {
          ++paginas;
          const std::string achadas = Sobrepostas(pagina, form->RLNFe.GetTextMetrics());
          EXPECT_TRUE(achadas.empty()) << "page " << pagina.number << ":\n" << achadas;
        }
      }
    }
  }
  EXPECT_GT(paginas, 0);
}

}  // namespace
}  // namespace velmora
