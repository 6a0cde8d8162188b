// Landscape DANFE: the bands and their heights from the row height, the
// stub strip on page 1 (left or right) and the wider layout from page 2 on,
// the header texts, the item columns (code, EAN, description, discount,
// ICMS ST) and the line height, the grids and the tax row, and the
// IBS/CBS/IS block in its turned-title form.
#include <gtest/gtest.h>

#include <climits>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "RetratoBlocosSupport.h"
#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLPaisagem.h"
#include "document/nfeNFe.h"
#include "report/Controls.h"
#include "report/Page.h"
#include "report/Report.h"
#include "report/TextMetrics.h"

namespace velmora {
namespace {

using report::AngleLabel;
using report::Band;
using report::Control;
using report::Label;
using report::Memo;

using test::C;

// A landscape form with its own note and settings.
struct TPaisagemTeste : test::TFormTeste<TfrlDANFeRLPaisagem> {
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


// The bands in print order; the blocks built from rows follow the row
// height, the pick-up and delivery boxes do not; each volume after the
// first adds a line to the transport box.
TEST(Paisagem, BandsInPrintOrderWithHeightsFromTheRowHeight) {
  struct Caso {
    int H, volumes;
    std::vector<std::string> esperado;
  };
  const std::vector<Caso> casos = {
      {30, 1, {"rlbEmitente 168", "rlbDestinatario 93", "rlbQuandoRetirada 67", "rlbQuandoEntrega 67",
               "RLBFaturaReal 36", "rlbFatura 28", "rlbPagamentoReal 28", "rlbImposto 62", "rlbIBSCBSIS 33",
               "rlbTransp 94", "rlbCanceladaDenegada 30", "rlbAvisoContingencia 28", "rlbCabecalhoItens 35",
               "rlbItens 11", "RLBandInfAd 15", "rlbContinuacaoInformacoesComplementares 35", "rlbISSQN 29",
               "rlbDadosAdicionais 124"}},
      {20, 2, {"rlbEmitente 148", "rlbDestinatario 63", "rlbQuandoRetirada 67", "rlbQuandoEntrega 67",
               "RLBFaturaReal 26", "rlbFatura 28", "rlbPagamentoReal 28", "rlbImposto 42", "rlbIBSCBSIS 33",
               "rlbTransp 78", "rlbCanceladaDenegada 30", "rlbAvisoContingencia 28", "rlbCabecalhoItens 35",
               "rlbItens 11", "RLBandInfAd 15", "rlbContinuacaoInformacoesComplementares 35", "rlbISSQN 29",
               "rlbDadosAdicionais 124"}},
  };
  for (const Caso& c : casos) {
    TPaisagemTeste t;
    t.danfe.AltLinhaComun = c.H;
    t.nota.Retirada.xLgr = "Rua do Deposito";
    t.nota.Entrega.xLgr = "Rua da Loja";
    for (int i = 0; i < c.volumes; ++i) t.nota.Transp.Vol.New().qVol = i + 1;
    t.NovoItem();
    t.Preparar();
    std::vector<std::string> bandas;
    auto listar = [&bandas](const report::Container& pai, auto&& self) -> void {
      for (const auto& filho : pai.Children()) {
        if (auto* b = dynamic_cast<const Band*>(filho.get()))
          bandas.push_back(b->Name() + " " + std::to_string(b->Height()));
        else if (auto* sub = dynamic_cast<const report::SubDetail*>(filho.get()))
          self(*sub, self);
      }
    };
    listar(t.form->RLNFe, listar);
    EXPECT_EQ(bandas, c.esperado) << "H " << c.H;
    EXPECT_EQ(t.form->RLNFe.PageWidth(), 1123);
    EXPECT_EQ(t.form->RLNFe.PageHeight(), 794);
  }
}

// Page 1 has the stub and the dotted cut strip at the edge PosCanhoto
// names, the bands beside them; from page 2 on the strips are gone and the
// key box, the rows and the item header reach the right margin.
TEST(Paisagem, StripsOnPage1AtTheirEdgeAndAWiderLayoutLater) {
  struct Caso {
    TPosRecibo pos;
    bool canhotoADireita;
  };
  for (const Caso& c : {Caso{TPosRecibo::prCabecalho, false}, Caso{TPosRecibo::prEsquerda, false},
                        Caso{TPosRecibo::prRodape, true}}) {
    TPaisagemTeste t;
    t.danfe.PosCanhoto = c.pos;
    for (int i = 0; i < 60; ++i) t.NovoItem();
    const report::PreparedReport& job = t.Preparar();
    ASSERT_GE(job.PageCount(), 2);
    // The bands' area: the form's width, centred between the margins.
    const int esquerda = t.form->RLNFe.BandAreaLeft();
    const int direita = esquerda + t.form->RLNFe.BandAreaWidth();
    const int w = TfrlDANFeRLPaisagem::kLarguraFaixas;

    // Where the emitter box (465 wide) and the key box start, per page.
    auto caixa = [](const report::Page& p, double largura) {
      for (const auto& item : p.items)
        if (const auto* r = std::get_if<report::RectItem>(&item); r && r->rect.width == largura) return r->rect;
      return report::RectF{-1, -1, -1, -1};
    };
    auto pontilhadas = [](const report::Page& p) {
      int n = 0;
      for (const auto& item : p.items)
        if (const auto* l = std::get_if<report::LineItem>(&item); l && l->style == report::PenStyle::Dot) ++n;
      return n;
    };
    const report::Page& p1 = job.pages[0];
    const report::Page& p2 = job.pages[1];
    const auto textos1 = Textos(p1);
    const TTextoPagina* data = Achar(textos1, "DATA DE RECEBIMENTO");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->angulo, 90);
    const double inicioCanhoto = c.canhotoADireita ? direita - 57 : esquerda;
    EXPECT_GT(data->x, inicioCanhoto) << static_cast<int>(c.pos);
    EXPECT_LT(data->x, inicioCanhoto + 57) << static_cast<int>(c.pos);
    EXPECT_EQ(pontilhadas(p1), 1);
    EXPECT_EQ(caixa(p1, 465).x, c.canhotoADireita ? esquerda : esquerda + w);
    // The blocks are 998 wide from the bands' left edge.
    const int bandas1 = c.canhotoADireita ? esquerda : esquerda + w;
    EXPECT_EQ(caixa(p1, 361).Right(), bandas1 + 997);
    EXPECT_LE(bandas1 + 998, c.canhotoADireita ? direita - w : direita);

    EXPECT_EQ(Achar(Textos(p2), "DATA DE RECEBIMENTO"), nullptr);
    EXPECT_EQ(pontilhadas(p2), 0);
    EXPECT_EQ(caixa(p2, 465).x, esquerda);
    EXPECT_EQ(caixa(p2, 361 + w).Right(), esquerda + 997 + w);
    EXPECT_EQ(caixa(p2, 998 + w).x, esquerda);  // the item header's frame
    // The item panels follow their header panels.
    EXPECT_EQ(t.Ctl("pnlCabecalho1").Left(), 363 + w + 1);
    EXPECT_EQ(t.Ctl("pnlItens1").Left(), 363 + w + 1);
    EXPECT_EQ(t.Ctl("rlmDescricao").Width(), t.Ctl("rlmDescricaoProduto").Width());
  }
}

TEST(Paisagem, StubColumnsFollowTheSummarySetting) {
  for (const bool resumo : {true, false}) {
    TPaisagemTeste t;
    t.danfe.ExibeResumoCanhoto = resumo;
    t.Preparar();
    const int coluna = resumo ? 25 : 15;
    EXPECT_EQ(t.Ctl("rliCanhoto1").Left(), coluna);
    EXPECT_EQ(t.Ctl("rliCanhoto2").Left(), coluna);
    EXPECT_EQ(t.Ctl("rliCanhoto2").Right(), 57);
    EXPECT_EQ(t.Ctl("rllDataRecebimento").Left(), coluna + 3);
    EXPECT_EQ(t.Ctl("rllIdentificacao").Left(), coluna + 3);
    EXPECT_EQ(t.Ctl("rllResumo").Visible(), resumo);
  }
}

// Number grouped by points and series as it stands, in the stub and the
// title block; the address joins district and postal code with " CEP:".
TEST(Paisagem, HeaderTexts) {
  TPaisagemTeste t;
  t.nota.Emit.xNome = "Ferragens Lumiar Ltda";
  t.nota.Emit.EnderEmit.xLgr = "Rua das Acacias";
  t.nota.Emit.EnderEmit.nro = "45";
  t.nota.Emit.EnderEmit.xBairro = "Centro";
  t.nota.Emit.EnderEmit.CEP = 12345678;
  t.nota.Emit.EnderEmit.xMun = "Campinas";
  t.nota.Emit.EnderEmit.UF = "SP";
  t.Preparar();
  for (const char* nome : {"rllNumNF0", "rllNumNF1"}) EXPECT_EQ(t.Texto(nome), "Nº 000.000.123") << nome;
  for (const char* nome : {"rllSERIE0", "rllSERIE1"}) EXPECT_EQ(t.Texto(nome), "SÉRIE 1") << nome;
  EXPECT_EQ(t.Ctl<Memo>("rlmEndereco").Lines().at(0),
            "Rua das Acacias, 45  - Centro CEP:12345-678 - Campinas - SP");
  EXPECT_EQ(t.Texto("rllRecebemosDe").find("RECEBEMOS DE Ferragens Lumiar Ltda OS PRODUTOS"), 0u);
  EXPECT_EQ(t.Texto("rllChave"), "3524 0112 3456 7800 0195 5500 1000 0001 2310 0001 2340");
}

// Code, EAN and description columns from LarguraCodProd and ExibeEAN, in
// the header and in the line alike.
TEST(PaisagemItens, CodeEanAndDescriptionColumns) {
  struct Caso {
    bool ean;
    int L;
    int descricaoLeft, descricaoLargura;
    const char* legendaCodigo;
    int alturaCodigo;
  };
  const Caso casos[] = {
      {false, 54, 58, 303, "CÓDIGO DO PROD. / SERV.", 14},
      {true, 54, 132, 229, "CÓDIGO DO PROD. / SERV.", 14},
      {false, 120, 124, 237, "CÓDIGO DO PRODUTO / SERVIÇO", 7},
  };
  for (const Caso& c : casos) {
    TPaisagemTeste t;
    t.danfe.SetExibeEAN(c.ean);
    t.danfe.LarguraCodProd = c.L;
    t.NovoItem().Prod.cEAN = "7891234567895";
    t.Preparar();
    // As laid out for page 1; the job leaves it widened for later pages.
    EXPECT_EQ(t.Ctl("rlmDescricaoProduto").Left(), c.descricaoLeft) << c.ean << " " << c.L;
    EXPECT_EQ(t.Ctl("rlmDescricaoProduto").Width() - TfrlDANFeRLPaisagem::kLarguraFaixas, c.descricaoLargura)
        << c.ean << " " << c.L;
    EXPECT_EQ(t.Ctl("rlmDescricao").Left(), c.descricaoLeft);
    EXPECT_EQ(t.Ctl("rlmDescricao").Width(), c.descricaoLargura);
    EXPECT_EQ(t.Ctl<Memo>("rlmCodProd").Text(), c.legendaCodigo);
    EXPECT_EQ(t.Ctl("rlmCodProd").Height(), c.alturaCodigo);
    for (const char* nome : {"rllEAN", "txtEAN", "rlsProdEAN", "LinhaProdEAN"})
      EXPECT_EQ(t.Ctl(nome).Visible(), c.ean) << nome;
    if (c.ean) {
      EXPECT_EQ(t.Ctl("txtEAN").Left(), c.L + 4);
    }
  }
}

TEST(PaisagemItens, DiscountColumnSharesItsSpaceWhenHidden) {
  struct Caso {
    double vDesc;
    std::vector<int> quantidade, unitario, total;
    std::string legendaUnitario, legendaTotal;
  };
  const Caso casos[] = {
      {5, {128, 51}, {182, 62}, {247, 43}, "VALOR UNITÁRIO", "TOTAL"},
      {0, {128, 69}, {201, 69}, {274, 74}, "VALOR UNITÁRIO", "VALOR TOTAL"},
  };
  for (const Caso& c : casos) {
    TPaisagemTeste t;
    t.danfe.ImprimeTotalLiquido = false;
    t.danfe.ImprimeDescAcrescItem = TnfeImprimeDescAcrescItem::idaiComValor;
    t.nota.Total.ICMSTot.vDesc = C(c.vDesc);
    t.NovoItem();
    t.Preparar();
    auto caixa = [&t](const char* nome) {
      return std::vector<int>{t.Ctl(nome).Left(), t.Ctl(nome).Width()};
    };
    EXPECT_EQ(caixa("txtQuantidade"), c.quantidade) << c.vDesc;
    EXPECT_EQ(caixa("lblqtd"), c.quantidade);
    EXPECT_EQ(caixa("txtValorUnitario"), c.unitario);
    EXPECT_EQ(caixa("txtValorTotal"), c.total);
    EXPECT_EQ(t.Texto("lblqtd"), "QUANTIDADE");
    EXPECT_EQ(t.Texto("lblValorUnitarioInf"), c.legendaUnitario);
    EXPECT_EQ(t.Texto("lblValorTotal"), c.legendaTotal);
    EXPECT_EQ(t.Ctl("lblValorTotalSup").Visible(), c.legendaTotal == "TOTAL");
    EXPECT_EQ(t.Ctl("txtValorDesconto").Visible(), c.vDesc > 0);
  }
}

TEST(PaisagemItens, LineHeightFromFontAndSpacing) {
  struct Caso {
    TNomeFonte fonte;
    int espaco, altura;
  };
  for (const Caso& c : {Caso{TNomeFonte::nfCourierNew, 12, 10}, Caso{TNomeFonte::nfCourierNew, 13, 13},
                        Caso{TNomeFonte::nfTimesNewRoman, 7, 11}, Caso{TNomeFonte::nfArial, 20, 20}}) {
    TPaisagemTeste t;
    t.danfe.Fonte.Nome = c.fonte;
    t.danfe.EspacoEntreProdutos = c.espaco;
    t.Preparar();
    EXPECT_EQ(t.form->rlbItens->Height(), c.altura) << c.espaco;
    EXPECT_EQ(t.Ctl("pnlItens1").Height(), c.altura) << c.espaco;
  }
}

// Each printed line shows the item's code as stored, its EAN and its ICMS
// ST base and value; with AlternaCoresProdutos the 2nd, 4th... lines are
// highlighted across both panels.
// A long note's item lines made ahead on another thread print as the
// lines made in place, on the narrower first page and the wider later
// ones, where the lines are made anew for the wider columns.
TEST(PaisagemItens, LinesMadeAheadPrintAsLinesMadeInPlace) {
  auto paginas = [](int limiar) {
    const int antes = ItensParaTextosAdiante.exchange(limiar);
    TPaisagemTeste t;
    t.danfe.ExibeInforAdicProduto = TinfAdcProd::infSeparadamente;
    for (int i = 1; i <= 80; ++i) {
      TDetCollectionItem& d = t.NovoItem(i % 6 == 0 ? "Luva de raspa de couro cano longo, par, com reforço "
                                                      "entre o polegar e o indicador, tamanho único"
                                                    : "Abraçadeira " + std::to_string(i));
      d.Prod.qCom = C(i);
      d.Prod.vProd = C(40.0 * i);
      if (i % 9 == 0) d.infAdProd = "Lote " + std::to_string(i) + ";fabricado em 11/2026";
    }
    std::string texto;
    const report::PreparedReport& p = t.Preparar();
    for (const report::Page& pagina : p.pages)
      for (const TTextoPagina& x : Textos(pagina))
        texto += x.texto + " " + std::to_string(x.x) + " " + std::to_string(x.y) + "\n";
    ItensParaTextosAdiante = antes;
    return std::pair{p.PageCount(), texto};
  };
  const auto [paginasNoLugar, noLugar] = paginas(INT_MAX);
  const auto [paginasAdiante, adiante] = paginas(1);
  EXPECT_GE(paginasNoLugar, 3);
  EXPECT_EQ(paginasAdiante, paginasNoLugar);
  EXPECT_TRUE(adiante == noLugar);
}

TEST(PaisagemItens, LineFieldsAndAlternateHighlight) {
  for (const bool alterna : {true, false}) {
    TPaisagemTeste t;
    t.danfe.AlternaCoresProdutos = alterna;
    t.danfe.SetExibeEAN(true);
    for (int i = 1; i <= 4; ++i) {
      TDetCollectionItem& d = t.NovoItem();
      d.Prod.cEAN = "789000000000" + std::to_string(i);
      if (i == 2) {
        d.Imposto.ICMS.vBCST = C(1234.5);
        d.Imposto.ICMS.vICMSST = C(61.73);
      }
    }
    std::vector<std::string> linhas;
    Band& b = *t.form->rlbItens;
    auto destaque = b.OnAfterPrint;
    b.OnAfterPrint = [&](Band& banda) {
      auto texto = [&banda](const char* n) { return TfrlDANFeRL::Ctl<Label>(banda, n).Text(); };
      linhas.push_back(TfrlDANFeRL::Ctl<Memo>(banda, "txtCodigo").Text() + " " + texto("txtEAN") + " " +
                       texto("txtBaseICMSST") + " " + texto("txtValorICMSST") + " " +
                       (TfrlDANFeRL::Ctl(banda, "FundoItem").Visible() ? "D" : "-") +
                       (TfrlDANFeRL::Ctl(banda, "FundoItem1").Visible() ? "D" : "-"));
      destaque(banda);
    };
    t.Preparar();
    const std::string a = alterna ? "DD" : "--";
    EXPECT_EQ(linhas, (std::vector<std::string>{"A1 7890000000001 0,00 0,00 --",
                                                "A2 7890000000002 1.234,50 61,73 " + a,
                                                "A3 7890000000003 0,00 0,00 --",
                                                "A4 7890000000004 0,00 0,00 " + a}));
  }
}

// Duplicates: five per row, frame and band from the rows filled, the
// short title under six, at most 15.
TEST(PaisagemBlocos, DuplicatesGrid) {
  struct Caso {
    int duplicatas, quadro, banda;
    const char* titulo;
  };
  for (const Caso& c : {Caso{3, 27, 28, "DUPL"}, Caso{7, 39, 40, "DUPLICATA"}, Caso{16, 51, 52, "DUPLICATA"}}) {
    TPaisagemTeste t;
    for (int i = 1; i <= c.duplicatas; ++i) {
      TDupCollectionItem& d = t.nota.Cobr.Dup.New();
      d.nDup = "D" + std::to_string(i);
      d.vDup = C(10 * i);
    }
    t.Preparar();
    EXPECT_EQ(t.Ctl("rliFatura").Height(), c.quadro) << c.duplicatas;
    EXPECT_EQ(t.form->rlbFatura->Height(), c.banda) << c.duplicatas;
    EXPECT_EQ(t.Texto("rllFatura"), c.titulo);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(t.Ctl("rliFatura" + std::to_string(k)).Height(), c.quadro);
    const int n = std::min(c.duplicatas, 15);
    EXPECT_EQ(t.Texto("rllFatNum" + std::to_string(n)), "D" + std::to_string(n));
    if (n < 15) {
      EXPECT_EQ(t.Texto("rllFatNum" + std::to_string(n + 1)), "");
    }
    EXPECT_EQ(t.form->RLNFe.Find("rllFatNum16"), nullptr);
  }
}

// The tax box's first row: with a tax burden its dividers line up with the
// second row's; without, four columns share the row.
TEST(PaisagemBlocos, TaxFirstRowDividers) {
  struct Caso {
    double vTotTrib;
    std::vector<int> divisores;
    int larguraBase;
  };
  for (const Caso& c : {Caso{0, {219, 409, 599, 789}, 177}, Caso{12.5, {182, 334, 486, 638, 789}, 140}}) {
    TPaisagemTeste t;
    t.nota.Total.ICMSTot.vTotTrib = C(c.vTotTrib);
    t.Preparar();
    std::vector<int> divisores;
    for (int k = 1; k <= 5; ++k)
      if (const Control& d = t.Ctl("rliDivImposto" + std::to_string(k)); d.Visible()) divisores.push_back(d.Left());
    std::sort(divisores.begin(), divisores.end());
    EXPECT_EQ(divisores, c.divisores) << c.vTotTrib;
    EXPECT_EQ(t.Ctl("rllBaseICMS").Width(), c.larguraBase) << c.vTotTrib;
    EXPECT_EQ(t.Ctl("rllTotalTributos").Visible(), c.vTotTrib > 0);
  }
}

// The IBS/CBS/IS block right under the tax box, in the same frame: a box
// from 0 to 997 with its title turned in the strip left of x 32.
TEST(PaisagemBlocos, IbsCbsIsBlockWithATurnedTitle) {
  TPaisagemTeste t;
  t.nota.Total.IBSCBSTot.Informado = true;
  t.nota.Total.IBSCBSTot.vBCIBSCBS = C(500);
  t.nota.Total.IBSCBSTot.gCBS.vCBS = C(4.5);
  t.Preparar();
  const Band& b = *t.form->rlbIBSCBSIS;
  ASSERT_TRUE(b.Visible());
  EXPECT_EQ(b.Height(), 32);  // one row of H, as the other boxes spaced
  const Control& caixa = TfrlDANFeRL::Ctl(b, "rliIBSCBSIS");
  EXPECT_EQ((std::vector<int>{caixa.Left(), caixa.Top(), caixa.Width()}), (std::vector<int>{0, 0, 997}));
  EXPECT_EQ(TfrlDANFeRL::Ctl(b, "rliFaixaIBSCBSIS").Left(), 32);
  EXPECT_EQ(TfrlDANFeRL::Ctl(b, "rllLegendaIBSCBSIS1_1").Left(), 35);
  EXPECT_EQ(TfrlDANFeRL::Ctl<Label>(b, "rllValorIBSCBSIS1_5").Text(), "4,50");
  const auto& titulo = TfrlDANFeRL::Ctl<AngleLabel>(b, "rllTituloIBSCBSIS1");
  EXPECT_EQ(titulo.Text(), "IBS / CBS");
  EXPECT_LE(titulo.Bottom(), caixa.Bottom());
  EXPECT_EQ(b.Find("rllTituloIBSCBSIS"), nullptr);  // no title line above the box
}

// The test-environment notice takes a row of its own above the additional
// data's box; in the growing mode the box grows with a long text but keeps
// the fixed box's height for a short one, its title strip with it.
TEST(PaisagemRodape, TestNoticeRowAndGrowingBox) {
  struct Caso {
    bool homologacao, crescer;
    int textoRepetido;
    int topoCaixa, alturaCaixaMin, alturaCaixaMax;
  };
  const Caso casos[] = {
      {false, false, 1, 4, 112, 112},
      {true, false, 1, 28, 112, 112},
      {false, true, 1, 4, 112, 112},
      {false, true, 40, 4, 150, 600},
  };
  for (const Caso& c : casos) {
    TPaisagemTeste t;
    t.nota.Ide.tpAmb = c.homologacao ? TnfeTipoAmbiente::taHomologacao : TnfeTipoAmbiente::taProducao;
    t.danfe.ExpandirDadosAdicionaisAuto = c.crescer;
    std::string texto;
    for (int i = 0; i < c.textoRepetido; ++i) texto += "Pedido de compra 2024/0317, entrega pela portaria lateral. ";
    t.nota.InfAdic.infCpl = texto;
    t.Preparar();
    const Control& caixa = t.Ctl("RLDraw50");
    const std::string caso = std::to_string(c.homologacao) + std::to_string(c.crescer) + std::to_string(c.textoRepetido);
    EXPECT_EQ(t.Ctl("rllHomologacao").Visible(), c.homologacao) << caso;
    EXPECT_EQ(caixa.Top(), c.topoCaixa) << caso;
    EXPECT_GE(caixa.Height(), c.alturaCaixaMin) << caso;
    EXPECT_LE(caixa.Height(), c.alturaCaixaMax) << caso;
    EXPECT_EQ(t.Ctl("RLDraw5").Height(), caixa.Height()) << caso;
    EXPECT_EQ(t.Ctl("RLDraw51").Height(), caixa.Height()) << caso;
    if (c.homologacao) {
      EXPECT_LT(t.Ctl("rllHomologacao").Bottom(), caixa.Top()) << caso;
    }
  }
}

// A value longer than its cell is set smaller until it fits.
TEST(PaisagemForm, FixedValuesFitTheirCells) {
  TPaisagemTeste t;
  t.nota.Dest.EnderDest.xBairro = "SANTA ANA - CIUDAD DEL ESTE - PARAGUAI";
  t.nota.Dest.EnderDest.xMun = "Campinas";
  t.Preparar();
  const auto& bairro = t.Ctl<Label>("rllDestBairro");
  const auto& cidade = t.Ctl<Label>("rllDestCidade");
  const report::TextMetrics& medidas = t.form->RLNFe.GetTextMetrics();
  EXPECT_LE(medidas.Advance(bairro.GetFont(), bairro.Text()), bairro.Width());
  EXPECT_LT(bairro.GetFont().size, cidade.GetFont().size);
}

}  // namespace
}  // namespace velmora
