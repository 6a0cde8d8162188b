// Landscape DANFE: the bands and their heights from the row height, the
// stub strip on page 1 (left or right) and the wider layout from page 2 on,
// the header texts, the item columns (code, EAN, description, discount,
// ICMS ST) and the line height, the grids and the tax row, and the
// IBS/CBS/IS block in its turned-title form.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLPaisagem.h"
#include "document/nfeNFe.h"
#include "report/Controls.h"
#include "report/Page.h"
#include "report/Report.h"

namespace velmora {
namespace {

using report::AngleLabel;
using report::Band;
using report::Control;
using report::Label;
using report::Memo;

Currency C(double v) { return Currency::FromDouble(v); }

// A landscape form with its own note and settings.
struct TPaisagemTeste {
  TVelNFeDANFeRL danfe;
  TNFe nota;
  std::unique_ptr<TfrlDANFeRLPaisagem> form = std::make_unique<TfrlDANFeRLPaisagem>();

  TPaisagemTeste() {
    danfe.SetTipoDANFE(TnfeTipoImpressao::tiPaisagem);
    nota.infNFe.ID = "NFe35240112345678000195550010000001231000012340";
    nota.infNFe.SetVersao(4.0);
    nota.Ide.nNF = 123;
    nota.Ide.serie = 1;
  }
  TDetCollectionItem& NovoItem(const std::string& xProd = "Arruela lisa") {
    TDetCollectionItem& d = nota.Det.New();
    d.Prod.cProd = "A" + std::to_string(nota.Det.Count());
    d.Prod.xProd = xProd;
    d.Prod.NCM = "73182200";
    d.Prod.CFOP = "5102";
    d.Prod.uCom = d.Prod.uTrib = "UN";
    d.Prod.qCom = d.Prod.qTrib = C(5);
    d.Prod.vUnCom = d.Prod.vUnTrib = 40;
    d.Prod.vProd = C(200);
    return d;
  }
  // Runs the whole job (preparation and pages); fails the test on an error.
  const report::PreparedReport& Preparar() {
    form->fpNFe = &nota;
    form->fpDANFe = &danfe;
    const report::PreparedReport& p = form->RLNFe.Prepare();
    EXPECT_FALSE(p.error.has_value()) << (p.error ? p.error->Text() : std::string());
    return p;
  }
  template <class T = Control>
  T& Ctl(std::string_view nome) const {
    return form->Ctl<T>(nome);
  }
  std::string Texto(std::string_view nome) const { return Ctl<Label>(nome).Text(); }
};

// The texts of a page with where they start.
struct TTextoPagina {
  std::string texto;
  double x, y;
  int angulo;
};
std::vector<TTextoPagina> Textos(const report::Page& p) {
  std::vector<TTextoPagina> r;
  for (const auto& item : p.items)
    if (const auto* t = std::get_if<report::TextItem>(&item)) r.push_back({t->text, t->x, t->y, t->angle});
  return r;
}
const TTextoPagina* Achar(const std::vector<TTextoPagina>& textos, std::string_view texto) {
  for (const auto& t : textos)
    if (t.texto == texto) return &t;
  return nullptr;
}

// A line grown by its description: every vertical line of both panels
// reaches the line's bottom line, which runs under both panels.
TEST(Paisagem, ItemLineGrowsAcrossBothPanels) {
  for (const std::string& descricao : {std::string(200, 'x') + " fim", std::string("UM\r\nDOIS\r\nTRES")}) {
    TPaisagemTeste t;
    t.NovoItem(descricao);
    t.Preparar();
    const report::Page& p = t.form->RLNFe.Prepared().pages.at(0);
    const Band& linha = *t.form->rlbItens;
    const double topo = linha.Top(), fundo = linha.Top() + linha.PrintedHeight();
    ASSERT_GT(linha.PrintedHeight(), 20) << descricao;
    int verticais = 0, horizontais = 0;
    for (const auto& item : p.items) {
      const auto* l = std::get_if<report::LineItem>(&item);
      if (!l || std::min(l->from.y, l->to.y) < topo - 0.5 || std::max(l->from.y, l->to.y) > fundo + 0.5)
        continue;
      if (l->from.x == l->to.x) {
        ++verticais;
        EXPECT_NEAR(std::max(l->from.y, l->to.y) - std::min(l->from.y, l->to.y), linha.PrintedHeight(), 1)
            << descricao << " x " << l->from.x;
      } else {
        ++horizontais;
        EXPECT_NEAR(l->from.y, fundo - 0.5, 1) << descricao;
      }
    }
    EXPECT_EQ(verticais, 18) << descricao;  // 3 on the left, 15 on the right
    EXPECT_EQ(horizontais, 2) << descricao;
  }
}

}  // namespace
}  // namespace velmora
