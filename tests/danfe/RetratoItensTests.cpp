// Portrait DANFE, item lines: the code and description columns from
// LarguraCodProd, the discount-column rule with the captions chosen by
// width, the header captions, every field of a line, the additional
// information on a line of its own, the alternating highlight, and items
// running over several pages.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "RetratoBlocosSupport.h"

namespace velmora {
namespace {

using report::Band;
using report::Control;
using report::Label;
using report::Memo;
using test::TRetratoTeste;

Currency C(double v) { return Currency::FromDouble(v); }

// The order is left, top, width, height; the expected vectors in this suite rely on it.
std::vector<int> Caixa(const Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

// Appends a complete item and returns it, so that a test changes just the fields it is about. The
// code is built after the item has been added, so the first is A1. The commercial and taxable
// sides are equal, 5 x 40 = 200, which makes a single unit line the starting point.
TDetCollectionItem& NovoItem(TNFe& nota, const std::string& xProd = "Arruela lisa") {
  TDetCollectionItem& d = nota.Det.New();
  d.Prod.cProd = "A" + std::to_string(nota.Det.Count());
  d.Prod.xProd = xProd;
  d.Prod.NCM = "73182200";
  d.Prod.CFOP = "5102";
  d.Prod.uCom = "UN";
  d.Prod.uTrib = "UN";
  d.Prod.qCom = C(5);
  d.Prod.qTrib = C(5);
  d.Prod.vUnCom = 40;
  d.Prod.vUnTrib = 40;
  d.Prod.vProd = C(200);
  return d;
}

// The texts of every item line as printed, in print order.
struct TLinhaImpressa {
  // The top and height are those of the printed line, after a long description has made it grow.
  int item = 0, pagina = 0, topo = 0, altura = 0;
  std::string codigo, descricao, ncm, cst, cfop, unidade, quantidade, unitario, total, desconto,
      base, icms, ipi, aliqIcms, aliqIpi, infAd;
  bool destaque = false;
  int alturaLinhaFinal = 0, topoLinhaFim = 0;
  // Comparing member by member takes in page and position as well as the texts, and a field added
  // later joins the comparison by itself.
  friend bool operator==(const TLinhaImpressa&, const TLinhaImpressa&) = default;
};

// Hooks the item band and stores a copy of each line as it prints. Copies are needed because the
// same controls are filled again for the next item; after Preparar they would show just the last
// one. Call it before Preparar, keep t and linhas alive until then, and do not set another
// OnAfterPrint on this band, as that would replace the recorder.
std::vector<TLinhaImpressa>& Registrar(TRetratoTeste& t, std::vector<TLinhaImpressa>& linhas) {
  Band& b = *t.form->rlbItens;
  b.OnAfterPrint = [&t, &linhas, &b](Band&) {
    // Controls are fetched by name with their concrete type, since some columns are memos, which
    // can hold several lines, and others are plain labels.
    auto memo = [&](const char* n) { return TfrlDANFeRLRetrato::Ctl<Memo>(b, n).Text(); };
    auto label = [&](const char* n) { return TfrlDANFeRLRetrato::Ctl<Label>(b, n).Text(); };
    TLinhaImpressa l;
    // The form counts items from 0, while the codes made by NovoItem count from 1.
    l.item = t.form->FNumItem;
    l.pagina = t.form->RLNFe.PageNumber();
    l.topo = b.Top();
    l.altura = b.PrintedHeight();
    l.codigo = memo("txtCodigo");
    l.descricao = memo("rlmDescricao");
    l.ncm = label("txtNCM");
    l.cst = label("txtCST");
    l.cfop = label("txtCFOP");
    l.unidade = memo("txtUnidade");
    l.quantidade = memo("txtQuantidade");
    l.unitario = memo("txtValorUnitario");
    l.total = label("txtValorTotal");
    l.desconto = label("txtValorDesconto");
    l.base = label("txtBaseICMS");
    l.icms = label("txtValorICMS");
    l.ipi = label("txtValorIPI");
    l.aliqIcms = label("txtAliqICMS");
    l.aliqIpi = label("txtAliqIPI");
    // The additional information belongs to a band of its own. This takes what its memo holds at
    // the moment the item line prints, whether or not that band prints afterwards.
    l.infAd = TfrlDANFeRLRetrato::Ctl<Memo>(*t.form->RLBandInfAd, "RLMemoInfAd").Text();
    l.destaque = TfrlDANFeRLRetrato::Ctl(b, "FundoItem").Visible();
    l.alturaLinhaFinal = TfrlDANFeRLRetrato::Ctl(b, "LinhaFinal").Height();
    l.topoLinhaFim = TfrlDANFeRLRetrato::Ctl(b, "LinhaFimItens").Top();
    linhas.push_back(l);
  };
  return linhas;
}

// The code column's width moves everything to its right: the divider stands at L + 2 and the
// description starts at L + 4. The description's right edge is fixed, so a wider code column
// leaves a narrower description.
TEST(RetratoItens, CodeAndDescriptionColumnsFollowTheCodeWidth) {
  struct Caso {
    int L;
    int descricaoLeft, descricaoWidth;
    std::vector<int> legendaCodigo;  // top, height
    std::string textoCodigo;
    std::vector<int> legendaDescricao;  // left, top, width, height
    std::string textoDescricao;
  };
  // Each description ends at 221, as in 58 + 163 or 184 + 37, and its caption at 242. Captions are
  // 7 high per line. The code caption needs two lines at 54, fits in one at 100 and has room for
  // its long wording at 120. The description caption goes the other way: one line at 138 wide, two
  // at 118, and a shortened text at 58.
  const Caso casos[] = {
      {54, 58, 163, {14, 14}, "CÓDIGO DO PROD. / SERV.", {58, 18, 184, 7},
       "DESCRIÇÃO DO PRODUTO / SERVIÇO"},
      {100, 104, 117, {18, 7}, "CÓDIGO DO PROD. / SERV.", {104, 18, 138, 7},
       "DESCRIÇÃO DO PRODUTO / SERVIÇO"},
      {120, 124, 97, {18, 7}, "CÓDIGO DO PRODUTO / SERVIÇO", {124, 14, 118, 14},
       "DESCRIÇÃO DO PRODUTO / SERVIÇO"},
      {180, 184, 37, {18, 7}, "CÓDIGO DO PRODUTO / SERVIÇO", {184, 14, 58, 14},
       "DESCR. PROD. / SERV."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE("LarguraCodProd " + std::to_string(c.L));
    TRetratoTeste t;
    t.danfe.LarguraCodProd = c.L;
    NovoItem(t.nota);
    t.Preparar();

    EXPECT_EQ(t.Ctl("txtCodigo").Width(), c.L);
    auto& codigo = t.Ctl<Memo>("rlmCodProd");
    EXPECT_EQ(Caixa(codigo), (std::vector<int>{3, c.legendaCodigo[0], c.L, c.legendaCodigo[1]}));
    EXPECT_EQ(codigo.Text(), c.textoCodigo);
    EXPECT_EQ(t.Ctl("rlsDivProd").Left(), c.L + 2);
    // The line's divider follows the header's.
    EXPECT_EQ(t.Ctl("LinhaDescricao").Left(), c.L + 2);
    auto& descricao = t.Ctl<Memo>("rlmDescricaoProduto");
    EXPECT_EQ(Caixa(descricao), c.legendaDescricao);
    EXPECT_EQ(descricao.Text(), c.textoDescricao);
    EXPECT_EQ(t.Ctl("rlmDescricao").Left(), c.descricaoLeft);
    EXPECT_EQ(t.Ctl("rlmDescricao").Width(), c.descricaoWidth);
  }
}

// When the discount column is hidden, the quantity, unit value and total grow into its space. The
// header captions and the line fields must move alike, or the values would no longer stand under
// their titles.
TEST(RetratoItens, DiscountColumnSharesItsSpaceWhenHidden) {
  struct Caso {
    TnfeImprimeDescAcrescItem modo;
    double vDesc;
    bool coluna;
  };
  // The first two modes ignore the amount, so each is given the one that would argue against it:
  // zero for the column that stays, 5 for the one that goes. With idaiComValor the amount decides.
  const Caso casos[] = {
      {TnfeImprimeDescAcrescItem::idaiSempre, 0, true},
      {TnfeImprimeDescAcrescItem::idaiNunca, 5, false},
      {TnfeImprimeDescAcrescItem::idaiComValor, 0, false},
      {TnfeImprimeDescAcrescItem::idaiComValor, 5, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE("modo " + std::to_string(static_cast<int>(c.modo)) + ", vDesc " +
                 std::to_string(c.vDesc));
    TRetratoTeste t;
    t.danfe.ImprimeDescAcrescItem = c.modo;
    t.danfe.ImprimeTotalLiquido = false;  // the captions by width alone
    // The discount is put in the note's totals and the item is given none: the column is one
    // decision for the whole note, not one for each line.
    t.nota.Total.ICMSTot.vDesc = C(c.vDesc);
    NovoItem(t.nota);
    t.Preparar();

    for (const char* n :
         {"txtValorDesconto", "lblPercValorDesc", "lblPercValorDesc1", "LinhaDesconto", "rlsDivProd14"})
      EXPECT_EQ(t.Ctl(n).Visible(), c.coluna) << n;

    // Left and width of the quantity, unit value and total; the dividers.
    const std::vector<int> quant = c.coluna ? std::vector<int>{359, 45} : std::vector<int>{359, 60};
    // Without the column, the quantity ends at 359 + 60 = 419, its divider stands at 421 and the
    // unit value starts at 423. The next divider is at 485, 2 past 423 + 60, and the total starts
    // at 487.
    const std::vector<int> unit = c.coluna ? std::vector<int>{405, 50} : std::vector<int>{423, 60};
    const std::vector<int> total = c.coluna ? std::vector<int>{455, 52} : std::vector<int>{487, 66};
    const int div7 = c.coluna ? 404 : 421, div8 = c.coluna ? 455 : 485;
    // Reads left and width at the time of the call, so it has to be used after Preparar.
    auto lw = [&](const char* n) { return std::vector<int>{t.Ctl(n).Left(), t.Ctl(n).Width()}; };
    for (const char* n : {"lblQuantidade", "txtQuantidade"}) EXPECT_EQ(lw(n), quant) << n;
    for (const char* n : {"lblValorUnitarioSup", "lblValorUnitarioInf", "txtValorUnitario"})
      EXPECT_EQ(lw(n), unit) << n;
    for (const char* n : {"lblValorTotal", "lblValorTotalSup", "txtValorTotal"}) EXPECT_EQ(lw(n), total) << n;
    for (const char* n : {"rlsDivProd7", "LinhaValorUnitario"}) EXPECT_EQ(t.Ctl(n).Left(), div7) << n;
    for (const char* n : {"rlsDivProd8", "LinhaValorTotal"}) EXPECT_EQ(t.Ctl(n).Left(), div8) << n;

    // Captions by width: the unit value stays in two lines either way, the
    // total in one line once it is 53 wide.
    EXPECT_EQ(t.Texto("lblQuantidade"), c.coluna ? "QUANT." : "QUANTIDADE");
    EXPECT_EQ(t.Texto("lblValorUnitarioInf"), "UNITÁRIO");
    EXPECT_EQ(t.Ctl("lblValorUnitarioInf").Top(), 21);
    EXPECT_TRUE(t.Ctl("lblValorUnitarioSup").Visible());
    EXPECT_EQ(t.Texto("lblValorTotal"), c.coluna ? "TOTAL" : "VALOR TOTAL");
    // A caption at 21 is the lower of two lines, and one at 18 stands alone in the middle. The
    // upper label must be hidden in the single-line case, or VALOR would print twice.
    EXPECT_EQ(t.Ctl("lblValorTotal").Top(), c.coluna ? 21 : 18);
    EXPECT_EQ(t.Ctl("lblValorTotalSup").Visible(), c.coluna);
  }
}

// No items are added in either block, so the captions depend on the regime and the settings alone.
TEST(RetratoItens, HeaderCaptionsFollowRegimeAndDiscountModes) {
  {
    TRetratoTeste t;
    t.nota.Emit.CRT = TnfeCRT::crtSimplesNacional;
    t.Preparar();
    EXPECT_EQ(t.Texto("lblCST"), "CSOSN");
    // Net totals (the default) with the discount column.
    EXPECT_EQ(t.Texto("lblPercValorDesc"), "VALOR");
    // Net totals swap the meaning of the two columns: the total column now carries the discount,
    // and the discount column, captioned VALOR over LÍQUIDO, carries the net value.
    EXPECT_EQ(t.Texto("lblValorTotal"), "DESCONTO");
    EXPECT_EQ(t.Texto("lblPercValorDesc1"), "LÍQUIDO");
    EXPECT_TRUE(t.danfe.ImprimeTotalLiquido);
  }
  {
    TRetratoTeste t;
    // This regime belongs to the Simples family by name but is captioned, and coded, by CST.
    t.nota.Emit.CRT = TnfeCRT::crtSimplesExcessoReceita;
    t.danfe.ImprimeDescPorPercentual = true;
    // Net totals are on by default and nothing here turns them off. Preparar itself changes the
    // setting on the component, so code that uses the component again afterwards finds it changed.
    t.Preparar();
    EXPECT_EQ(t.Texto("lblCST"), "CST");
    EXPECT_EQ(t.Texto("lblPercValorDesc"), "PERC.(%)");
    EXPECT_EQ(t.Texto("lblPercValorDesc1"), "DESCONTO");
    EXPECT_EQ(t.Texto("lblValorTotal"), "TOTAL");
    // The percentage excludes the net totals, on the component too.
    EXPECT_FALSE(t.danfe.ImprimeTotalLiquido);
  }
}

// The regime decides between the ICMS CST and the CSOSN; MEI (CRT 4) codes
// its ICMS as Simples Nacional does.
TEST(RetratoItens, RegimeChoosesCstOrCsosn) {
  struct Caso {
    TnfeCRT crt;
    const char* legenda;
    const char* codigo;
  };
  using enum TnfeCRT;
  for (const Caso& c : {Caso{crtSimplesNacional, "CSOSN", "0102"}, Caso{crtMEI, "CSOSN", "0102"},
                        Caso{crtSimplesExcessoReceita, "CST", "000"},
                        Caso{crtRegimeNormal, "CST", "000"}}) {
    SCOPED_TRACE(c.legenda);
    TRetratoTeste t;
    std::vector<TLinhaImpressa> linhas;
    Registrar(t, linhas);
    t.nota.Emit.CRT = c.crt;
    // Both codes are filled in, so the choice can come just from the regime and not from whichever
    // field happens to have a value.
    TICMS& icms = NovoItem(t.nota).Imposto.ICMS;
    icms.CSOSN = TnfeCSOSNIcms::csosn102;
    icms.CST = TnfeCSTIcms::cst00;
    t.Preparar();
    EXPECT_EQ(t.Texto("lblCST"), c.legenda);
    ASSERT_EQ(linhas.size(), 1u);
    // The origin digit comes first: origin 0 with CSOSN 102 gives 0102, and with CST 00 it gives
    // 000.
    EXPECT_EQ(linhas[0].cst, c.codigo);
  }
}

// One full item and one nearly bare item share a note, which also shows that values of the first
// line do not stay behind in the second. The total and discount columns are left to a test of
// their own.
TEST(RetratoItens, LineFieldsOfEveryItem) {
  TRetratoTeste t;
  std::vector<TLinhaImpressa> linhas;
  Registrar(t, linhas);
  t.nota.Emit.CRT = TnfeCRT::crtSimplesNacional;
  // Prints the GTIN in place of the product code where the item has one. The text SEM GTIN counts
  // as having none, so the second item shows A2.
  t.danfe.ImprimeCodigoEan = true;
  TDetCollectionItem& a = NovoItem(t.nota, "Chave de fenda");
  a.Prod.cEAN = "7891234567895";
  a.Prod.qCom = C(1234.5);
  // Three decimals against the two that are printed: 12.345 is rounded to 12,35, not cut to 12,34.
  a.Prod.vUnCom = 12.345;
  a.Prod.vProd = C(15239.90);
  a.Imposto.ICMS.orig = TnfeOrigemMercadoria::oeNacional;
  a.Imposto.ICMS.CSOSN = TnfeCSOSNIcms::csosn102;
  a.Imposto.ICMS.vBC = C(15239.90);
  a.Imposto.ICMS.vICMS = C(2743.18);
  a.Imposto.ICMS.pICMS = C(18);
  a.Imposto.IPI.vIPI = C(761.99);
  a.Imposto.IPI.pIPI = C(5);
  // No ICMS nor IPI groups: their zeros; no GTIN: its own code.
  TDetCollectionItem& b = NovoItem(t.nota, "Alicate");
  b.Prod.cEAN = "SEM GTIN";
  b.Imposto.ICMS.orig = TnfeOrigemMercadoria::oeEstrangeiraImportacaoDireta;
  b.Imposto.ICMS.CSOSN = TnfeCSOSNIcms::csosn500;
  t.Preparar();

  ASSERT_EQ(linhas.size(), 2u);
  const TLinhaImpressa& l = linhas[0];
  EXPECT_EQ(l.codigo, "7891234567895");
  EXPECT_EQ(l.descricao, "Chave de fenda");
  EXPECT_EQ(l.ncm, "73182200");
  EXPECT_EQ(l.cst, "0102");
  EXPECT_EQ(l.cfop, "5102");
  EXPECT_EQ(l.unidade, "UN");
  EXPECT_EQ(l.quantidade, "1.234,50");
  EXPECT_EQ(l.unitario, "12,35");
  EXPECT_EQ(l.base, "15.239,90");
  EXPECT_EQ(l.icms, "2.743,18");
  EXPECT_EQ(l.ipi, "761,99");
  EXPECT_EQ(l.aliqIcms, "18,00");
  EXPECT_EQ(l.aliqIpi, "5,00");
  const TLinhaImpressa& m = linhas[1];
  EXPECT_EQ(m.codigo, "A2");
  // Origin 1 followed by CSOSN 500.
  EXPECT_EQ(m.cst, "1500");
  for (const std::string* v : {&m.base, &m.icms, &m.ipi, &m.aliqIcms, &m.aliqIpi}) EXPECT_EQ(*v, "0,00");

  // Regular regime: origin and CST.
  TRetratoTeste n;
  std::vector<TLinhaImpressa> outras;
  Registrar(n, outras);
  // CRT is not set, and the note is then treated as one of the regular regime: origin 0 and CST 60
  // print as 060.
  NovoItem(n.nota).Imposto.ICMS.CST = TnfeCSTIcms::cst60;
  n.Preparar();
  ASSERT_EQ(outras.size(), 1u);
  EXPECT_EQ(outras[0].cst, "060");
}

// The three columns have to follow the print mode together, since a quantity shown beside the
// wrong unit would change its meaning.
TEST(RetratoItens, UnitQuantityAndValueByPrintMode) {
  struct Caso {
    TImprimirUnidQtdeValor modo;
    std::string uTrib;
    std::string unidade, quantidade, unitario;
  };
  // The item is 3 CX at 25.1234 or 36 KG at 2.09361. In the combined mode the two sides are
  // stacked in one field, commercial first, joined by a line break. The three fields break at the
  // same place, so unit, quantity and value stay level with each other.
  const Caso casos[] = {
      {TImprimirUnidQtdeValor::iuComercial, "KG", "CX", "3,0000", "25,1234"},
      {TImprimirUnidQtdeValor::iuTributavel, "KG", "KG", "36,0000", "2,0936"},
      {TImprimirUnidQtdeValor::iuComercialETributavel, "KG", "CX\r\nKG", "3,0000\r\n36,0000",
       "25,1234\r\n2,0936"},
      // The same unit twice: the commercial values alone.
      {TImprimirUnidQtdeValor::iuComercialETributavel, "CX", "CX", "3,0000", "25,1234"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.unidade);
    TRetratoTeste t;
    std::vector<TLinhaImpressa> linhas;
    Registrar(t, linhas);
    t.danfe.ImprimeValor = c.modo;
    // The decimals set for the commercial quantity and unit value also govern the taxable ones: 36
    // prints as 36,0000 and 2.09361 as 2,0936.
    t.danfe.CasasDecimais.SetqCom(4);
    t.danfe.CasasDecimais.SetvUnCom(4);
    TDetCollectionItem& d = NovoItem(t.nota);
    d.Prod.uCom = "CX";
    d.Prod.qCom = C(3);
    d.Prod.vUnCom = 25.1234;
    d.Prod.uTrib = c.uTrib;
    d.Prod.qTrib = C(36);
    d.Prod.vUnTrib = 2.09361;
    t.Preparar();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].unidade, c.unidade);
    EXPECT_EQ(linhas[0].quantidade, c.quantidade);
    EXPECT_EQ(linhas[0].unitario, c.unitario);
  }
}

// vProd 200 (40 x 5) with a discount of 10 (5%).
TEST(RetratoItens, TotalAndDiscountColumns) {
  struct Caso {
    const char* nome;
    bool liquido, percentual;
    TnfeImprimeDescAcrescItem coluna;
    std::string total, desconto, legendaTotal;
  };
  // With both flags on, the percentage wins: the total stays at 200,00 and the discount reads 10 /
  // 200 = 5,00. In net mode the total column shows the discount, 10,00, and the discount column
  // 200 - 10 = 190,00.
  const Caso casos[] = {
      {"gross", false, false, TnfeImprimeDescAcrescItem::idaiSempre, "200,00", "10,00", "TOTAL"},
      {"percentage", true, true, TnfeImprimeDescAcrescItem::idaiSempre, "200,00", "5,00", "TOTAL"},
      {"net", true, false, TnfeImprimeDescAcrescItem::idaiSempre, "10,00", "190,00", "DESCONTO"},
      // Without the discount column the total column keeps the item's net
      // value (the discount alone would leave the line without its value).
      {"net without column", true, false, TnfeImprimeDescAcrescItem::idaiNunca, "190,00", "",
       "VALOR LÍQUIDO"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TRetratoTeste t;
    std::vector<TLinhaImpressa> linhas;
    Registrar(t, linhas);
    t.danfe.ImprimeTotalLiquido = c.liquido;
    t.danfe.ImprimeDescPorPercentual = c.percentual;
    t.danfe.ImprimeDescAcrescItem = c.coluna;
    NovoItem(t.nota).Prod.vDesc = C(10);
    t.Preparar();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].total, c.total);
    // A hidden discount column is also emptied, so no value is left waiting in an invisible label.
    EXPECT_EQ(linhas[0].desconto, c.desconto);
    EXPECT_EQ(t.Texto("lblValorTotal"), c.legendaTotal);
  }
}

// A long note has its lines' texts made on another thread ahead of the
// pages: every line is the one made in place, in every column mode.
TEST(RetratoItens, LinesMadeAheadAreTheLinesMadeInPlace) {
  struct Caso {
    const char* nome;
    bool liquido, percentual;
    TnfeImprimeDescAcrescItem coluna;
    TImprimirUnidQtdeValor modo;
  };
  const Caso casos[] = {
      {"gross", false, false, TnfeImprimeDescAcrescItem::idaiSempre, TImprimirUnidQtdeValor::iuComercial},
      {"percentage", true, true, TnfeImprimeDescAcrescItem::idaiSempre, TImprimirUnidQtdeValor::iuTributavel},
      {"net", true, false, TnfeImprimeDescAcrescItem::idaiSempre,
       TImprimirUnidQtdeValor::iuComercialETributavel},
      {"net without column", true, false, TnfeImprimeDescAcrescItem::idaiNunca,
       TImprimirUnidQtdeValor::iuComercial},
  };
  // Prints the same 90 items with a given threshold and returns the recorded lines. The threshold
  // decides from how many items on the texts are made ahead, so two calls that differ just in it
  // can be compared line by line.
  auto linhas = [](const Caso& c, int limiar) {
    // The threshold is shared by the whole program, so the old value is saved here and put back
    // once the report is prepared; otherwise later tests would run with this one.
    const int antes = ItensParaTextosAdiante.exchange(limiar);
    TRetratoTeste t;
    std::vector<TLinhaImpressa> impressas;
    Registrar(t, impressas);
    t.danfe.ImprimeTotalLiquido = c.liquido;
    t.danfe.ImprimeDescPorPercentual = c.percentual;
    t.danfe.ImprimeDescAcrescItem = c.coluna;
    t.danfe.ImprimeValor = c.modo;
    t.danfe.ExibeInforAdicProduto = TinfAdcProd::infSeparadamente;
    t.nota.Emit.CRT = TnfeCRT::crtSimplesNacional;
    // The items vary in cycles of different length, so that a text handed to the wrong line would
    // show: a long description at each 7th, a discount at each 3rd, additional information at each
    // 10th, and the taxable unit and tax rate changing with odd and even.
    for (int i = 1; i <= 90; ++i) {
      TDetCollectionItem& d = NovoItem(t.nota, i % 7 == 0 ? "Cabo flexível 2,5 mm² azul, rolo de cem metros, "
                                                            "com certificação compulsória"
                                                          : "Conector " + std::to_string(i));
      // Odd items have the same unit on both sides and print one line in the combined mode; even
      // ones print two.
      d.Prod.uTrib = i % 2 ? "UN" : "CX";
      d.Prod.qCom = C(i);
      d.Prod.qTrib = C(i / 4.0);
      d.Prod.vUnCom = 1.25 * i;
      // Both sides come to the same product, 1.25 x i x i. For i = 8 that is 8 x 10 = 80 and 2 x
      // 40 = 80.
      d.Prod.vUnTrib = 5.0 * i;
      d.Prod.vProd = C(1.25 * i * i);
      d.Prod.vDesc = C(i % 3 ? 0 : 0.5 * i);
      d.Imposto.ICMS.vBC = C(1.25 * i * i);
      d.Imposto.ICMS.pICMS = C(i % 2 ? 18 : 12);
      d.Imposto.ICMS.vICMS = C(0.15 * i * i);
      d.Imposto.IPI.vIPI = C(0.01 * i);
      if (i % 10 == 0) d.infAdProd = "Lote " + std::to_string(i) + ";validade 12/2027";
    }
    t.Preparar();
    ItensParaTextosAdiante = antes;
    return impressas;
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // INT_MAX is out of reach for 90 items and keeps the texts made in place; 1 is passed at once
    // and has them made ahead.
    const std::vector<TLinhaImpressa> noLugar = linhas(c, INT_MAX), adiante = linhas(c, 1);
    // Without the full count, two equally short lists would compare as equal.
    ASSERT_EQ(noLugar.size(), 90u);
    ASSERT_EQ(adiante.size(), noLugar.size());
    // Stops at the first line that differs, because one line of another height shifts the ones
    // after it.
    for (std::size_t i = 0; i < noLugar.size(); ++i) ASSERT_TRUE(adiante[i] == noLugar[i]) << "item " << i + 1;
  }
}

TEST(RetratoItens, AdditionalInformationOnALineOfItsOwn) {
  struct Caso {
    TinfAdcProd modo;
    int linhasInfAd;  // RLBandInfAd prints
  };
  for (const Caso& c : {Caso{TinfAdcProd::infSeparadamente, 1}, Caso{TinfAdcProd::infNenhum, 0},
                        Caso{TinfAdcProd::infDescricao, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.modo));
    TRetratoTeste t;
    std::vector<TLinhaImpressa> linhas;
    Registrar(t, linhas);
    t.danfe.ExibeInforAdicProduto = c.modo;
    // The blanks at both ends and the semicolon in the middle are deliberate: the ends are
    // trimmed, while the blank after the semicolon is kept and starts the second line.
    NovoItem(t.nota).infAdProd = "  Lote 44; validade 12/2026 ";
    NovoItem(t.nota);  // nothing to add: no line
    std::vector<std::vector<std::string>> impressas;
    std::vector<int> alturas;
    Band& infAd = *t.form->RLBandInfAd;
    // This hook is on the additional-information band, so it does not displace the recorder on the
    // item band.
    infAd.OnAfterPrint = [&](Band& b) {
      impressas.push_back(TfrlDANFeRLRetrato::Ctl<Memo>(b, "RLMemoInfAd").Lines());
      alturas.push_back(b.PrintedHeight());
    };
    t.Preparar();

    // Two items but at most one printing: the item without a text must not leave an empty line
    // behind.
    ASSERT_EQ(static_cast<int>(impressas.size()), c.linhasInfAd);
    if (c.linhasInfAd == 1) {
      // Trimmed, each ";" a line break; the blank after it stays.
      EXPECT_EQ(impressas[0], (std::vector<std::string>{"Lote 44", " validade 12/2026"}));
      EXPECT_GT(alturas[0], 14);  // two lines make the band grow
    }
    ASSERT_EQ(linhas.size(), 2u);
    // In the description mode the text follows the product name inside the same memo. With
    // infNenhum it appears neither there nor on a line of its own.
    EXPECT_EQ(linhas[0].descricao, c.modo == TinfAdcProd::infDescricao
                                       ? "Arruela lisa\r\nLote 44\r\n validade 12/2026"
                                       : "Arruela lisa");
  }
}

// An item's IBS/CBS line comes after its other additional information:
// in the description, or in the item's own line with infSeparadamente.
TEST(RetratoItens, IbsCbsLineFollowsTheItemsAdditionalInformation) {
  // The text expected from the group filled in below: codes first, then base, IBS and CBS with two
  // decimals, so 0.2 prints as 0,20.
  const std::string reforma = "CST IBS/CBS: 000 cClassTrib: 000001 BC: 200,00 IBS: 0,20 CBS: 1,80";
  for (const TinfAdcProd modo : {TinfAdcProd::infSeparadamente, TinfAdcProd::infDescricao}) {
    SCOPED_TRACE(static_cast<int>(modo));
    TRetratoTeste t;
    std::vector<TLinhaImpressa> linhas;
    Registrar(t, linhas);
    t.danfe.ExibeInforAdicProduto = modo;
    TDetCollectionItem& item = NovoItem(t.nota);
    item.infAdProd = "Lote 44";
    TIBSCBS& ibscbs = item.Imposto.IBSCBS;
    ibscbs.CST = "000";
    ibscbs.cClassTrib = "000001";
    ibscbs.gIBSCBS.vBC = C(200);
    ibscbs.gIBSCBS.vIBS = C(0.2);
    ibscbs.gIBSCBS.gCBS.vCBS = C(1.8);
    std::vector<std::vector<std::string>> impressas;
    t.form->RLBandInfAd->OnAfterPrint = [&](Band& b) {
      impressas.push_back(TfrlDANFeRLRetrato::Ctl<Memo>(b, "RLMemoInfAd").Lines());
    };
    t.Preparar();

    ASSERT_EQ(linhas.size(), 1u);
    if (modo == TinfAdcProd::infSeparadamente) {
      EXPECT_EQ(linhas[0].descricao, "Arruela lisa");
      // One printing with two lines: the IBS/CBS text shares the band with the item's own
      // information and does not print the band a second time.
      EXPECT_EQ(impressas, (std::vector<std::vector<std::string>>{{"Lote 44", reforma}}));
    } else {
      EXPECT_EQ(linhas[0].descricao, "Arruela lisa\r\nLote 44\r\n" + reforma);
      EXPECT_TRUE(impressas.empty());
    }
  }
}

TEST(RetratoItens, AlternatingHighlightCoversWholeLines) {
  for (bool alterna : {true, false}) {
    SCOPED_TRACE(alterna ? "on" : "off");
    TRetratoTeste t;
    std::vector<TLinhaImpressa> linhas;
    Registrar(t, linhas);
    t.danfe.AlternaCoresProdutos = alterna;
    NovoItem(t.nota);
    // The long description is given to a highlighted line on purpose: its background has to grow
    // with the line, and a background of fixed height would go unnoticed on lines of normal
    // height.
    NovoItem(t.nota,
             "Jogo de chaves combinadas de aço cromo-vanádio com estojo plástico, doze peças, "
             "medidas de seis a vinte e dois milímetros");
    NovoItem(t.nota);
    NovoItem(t.nota);
    const report::PreparedReport& p = t.Preparar();

    ASSERT_EQ(linhas.size(), 4u);
    EXPECT_GT(linhas[1].altura, 12);  // the long description grows its line
    std::vector<report::RectF> fundos;
    // The backgrounds are picked out of the drawn page as filled rectangles of the highlight grey,
    // which tests what is printed beyond the control's visible flag.
    for (const report::Primitive& item : p.pages[0].items)
      if (const auto* r = std::get_if<report::RectItem>(&item))
        if (r->filled && r->fill == report::Color::Rgb(0xE5E5E5)) fundos.push_back(r->rect);
    if (!alterna) {
      EXPECT_TRUE(fundos.empty());
      for (const TLinhaImpressa& l : linhas) EXPECT_FALSE(l.destaque);
      continue;
    }
    // The 2nd and 4th lines, across the line and over its whole height.
    EXPECT_EQ((std::vector<bool>{linhas[0].destaque, linhas[1].destaque, linhas[2].destaque,
                                 linhas[3].destaque}),
              (std::vector<bool>{false, true, false, true}));
    // Exactly two: a third would be a background drawn for a line that should be plain. The check
    // also guards the indexing below.
    ASSERT_EQ(fundos.size(), 2u);
    EXPECT_EQ(fundos[0].y, linhas[1].topo);
    EXPECT_EQ(fundos[0].height, linhas[1].altura);
    EXPECT_EQ(fundos[0].width, 740);
    EXPECT_EQ(fundos[1].y, linhas[3].topo);
    EXPECT_EQ(fundos[1].height, linhas[3].altura);
  }
}

// 120 items fill at least three pages, so that there is a first page with its footers, one in
// between and a last one. Lines must keep their order across the breaks, with none lost or
// repeated.
TEST(RetratoItens, ItemsRunOverPagesInOrder) {
  TRetratoTeste t;
  std::vector<TLinhaImpressa> linhas;
  Registrar(t, linhas);
  // Acts as the least height of a line: short descriptions still take 20, and long ones may take
  // more.
  t.danfe.EspacoEntreProdutos = 20;
  // Brings the ISSQN band onto the first page, and its top then marks where the items have to
  // stop.
  t.danfe.ExibeDadosISSQN = true;
  const int total = 120;
  // The first of each five descriptions wraps, so page breaks are met by lines of differing
  // height.
  for (int i = 0; i < total; ++i)
    NovoItem(t.nota, i % 5 == 0 ? "Disjuntor termomagnético bipolar de vinte e cinco ampères "
                                  "para trilho DIN, curva C, com certificação"
                                : "Fusível");
  int topoRodape1 = 0;
  t.form->rlbISSQN->OnAfterPrint = [&](Band& b) {
    // The page test keeps a printing on another page from replacing the limit, which holds for
    // page 1 alone.
    if (t.form->RLNFe.PageNumber() == 1) topoRodape1 = b.Top();
  };
  const report::PreparedReport& p = t.Preparar();
  // Fewer pages would let the page checks below pass without having tested a page in between.
  ASSERT_GE(p.PageCount(), 3);
  ASSERT_EQ(static_cast<int>(linhas.size()), total);

  for (int i = 0; i < total; ++i) {
    const TLinhaImpressa& l = linhas[i];
    // An item out of place ends the test here, as the comparisons with its neighbour would mean
    // nothing after that.
    ASSERT_EQ(l.item, i);
    EXPECT_EQ(l.codigo, "A" + std::to_string(i + 1));
    EXPECT_GE(l.altura, 20) << i;
    // Lines of the page touch one another; the frame spans each line.
    if (i > 0 && linhas[i - 1].pagina == l.pagina) {
      EXPECT_EQ(l.topo, linhas[i - 1].topo + linhas[i - 1].altura);
    }
    // The frame's vertical lines have to grow with the line, and the closing line sits on its last
    // unit: for a height of 20 its top is 19.
    EXPECT_EQ(l.alturaLinhaFinal, l.altura) << i;
    EXPECT_EQ(l.topoLinhaFim, l.altura - 1) << i;
    // Page 1 keeps its footers free.
    if (l.pagina == 1) {
      EXPECT_LE(l.topo + l.altura, topoRodape1) << i;
    }
  }
  EXPECT_GT(linhas[0].altura, linhas[1].altura);  // a wrapped description
  // Pages are counted from 1 here. The last item on the last page means that no page without items
  // follows.
  EXPECT_EQ(linhas.back().pagina, p.PageCount());

  // The item header's title: plain on page 1, continued on the others.
  auto textos = [&](int pagina) {
    // Each text is followed by a line break, so a search with breaks at both ends finds a text as
    // a whole and not as a part of a longer one.
    std::string s;
    for (const report::Primitive& item : p.pages[static_cast<std::size_t>(pagina)].items)
      if (const auto* txt = std::get_if<report::TextItem>(&item)) s += txt->text + "\n";
    return s;
  };
  // The line breaks matter: the plain title is also the ending of the continued one and would
  // otherwise be found inside it.
  EXPECT_NE(textos(0).find("\nDADOS DO PRODUTO / SERVIÇOS\n"), std::string::npos);
  EXPECT_EQ(textos(0).find("CONTINUAÇÃO DOS DADOS DO PRODUTO"), std::string::npos);
  // The page list is indexed from 0, so 1 is the second page. From there on the title is the
  // continued one and the ISSQN block no longer appears.
  for (int pagina = 1; pagina < p.PageCount(); ++pagina) {
    EXPECT_NE(textos(pagina).find("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"), std::string::npos);
    EXPECT_EQ(textos(pagina).find("CÁLCULO DO ISSQN"), std::string::npos);
  }
}

}  // namespace
}  // namespace velmora
