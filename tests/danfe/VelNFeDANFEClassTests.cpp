// NF-e texts of the DANFE component: item details (approximate taxes,
// vehicle, medicine, batch, weapon, fuel), discounts, and the additional-data
// text, over small notes filled here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "danfe/VelNFeDANFEClass.h"
#include "document/nfeNFe.h"
#include "util/VelUtil.h"

namespace velmora {
namespace {

// A std::string and not a literal, so that CRLF + "..." below compiles as a concatenation.
const std::string CRLF = "\r\n";

// Shortens the money and quantity literals of the notes, whose fields are Currency.
Currency C(double v) { return Currency::FromDouble(v); }

// ---------------------------------------------------------------- item details

TEST(NFeDANFEItem, VehicleLinesFollowDetVeiculos) {
  TVelNFeDANFEClass d;
  TNFe nota;
  // A reference into the note, so the fields set later through v are seen by the next call on
  // nota.
  TveicProd& v = nota.Det.New().Prod.veicProd;
  v.xCor = "PRATA";
  v.nSerie = "123";
  v.tpComb = "16";
  v.nMotor = "M1";
  v.anoMod = 2020;
  v.anoFab = 2019;
  // The operation type and the capacity are filled but are not in the default set, so the first
  // expected text leaves them out.
  v.tpOP = TnfeTipoOperacao::toVendaDireta;
  v.lota = 5;

  // No chassis: no vehicle lines at all.
  EXPECT_EQ(d.ManterVeiculos(nota, 0), "");

  // The chassis switches the whole block on. The other fields were filled already and had printed
  // nothing without it.
  v.chassi = "9BWZZZ377VT004251";
  // One separator opens the block and another closes each line, so the text can be appended
  // straight to a description. The fuel code 16 is printed with its name.
  EXPECT_EQ(d.ManterVeiculos(nota, 0), CRLF +
                                           "CHASSI: 9BWZZZ377VT004251\r\n"
                                           "NOME DA COR: PRATA\r\n"
                                           "NÚMERO DE SÉRIE: 123\r\n"
                                           "COMBUSTÍVEL: 16-ÁLCOOL/GASOLINA\r\n"
                                           "NÚMERO DO MOTOR: M1\r\n"
                                           "ANO DO MODELO: 2020\r\n"
                                           "ANO DE FABRICAÇÃO: 2019\r\n");

  // Empty text fields still print their label; members go in member order.
  d.QuebraLinhaEmDetalhamentos = false;
  // Written out of order on purpose: the text below still runs operation, colour code, capacity,
  // restriction. The chassis member is absent, so its line goes, but the filled chassis field
  // still lets the block print.
  d.DetVeiculos = {TDetVeiculo::dv_tpRest, TDetVeiculo::dv_lota, TDetVeiculo::dv_cCor,
                   TDetVeiculo::dv_tpOp};
  // The unset colour code leaves its label followed by a space and then the separator, hence the
  // two spaces before the dash. The unset restriction prints as code 0.
  EXPECT_EQ(d.ManterVeiculos(nota, 0),
            " - TIPO DA OPERAÇÃO: 3-VENDA DIRETA - CÓDIGO DA COR:  - "
            "CAPACIDADE MÁXIMA DE LOTAÇÃO: 5 - RESTRIÇÃO: 0-NÃO HÁ - ");
}

TEST(NFeDANFEItem, MedicineLinesDependOnTheLayoutVersion) {
  TVelNFeDANFEClass d;
  TNFe nota;
  TProd& prod = nota.Det.New().Prod;
  // Filled completely, so that each layout version has something to print and something to leave
  // out.
  TmedCollectionItem& m1 = prod.med.New();
  m1.cProdANVISA = "1234567890123";
  m1.nLote = "L1";
  m1.qLote = C(10.5);
  m1.dFab = EncodeDate(2020, 1, 2);
  m1.dVal = EncodeDate(2022, 1, 2);
  m1.vPMC = C(12.3);
  TmedCollectionItem& m2 = prod.med.New();
  m2.cProdANVISA = "999";  // no maximum price

  // For version 4.0 the lines are the ANVISA code and the maximum price. The batch, quantity and
  // dates of m1 are ignored although they are filled, and m2 has no PMC line because its price is
  // zero.
  nota.infNFe.SetVersao(4.0);
  EXPECT_EQ(d.ManterMedicamentos(nota, 0), CRLF +
                                               "C.P. ANVISA 1234567890123\r\n"
                                               "PMC: R$12,30\r\n"
                                               "C.P. ANVISA 999\r\n");

  // For 3.10 the batch, quantity and dates take the place of the ANVISA code. Quantities have
  // three decimals, so 10.5 becomes 10,500. The unset fields of m2 still print, and a zero date
  // comes out as 30/12/1899, day zero of TDateTime.
  nota.infNFe.SetVersao(3.10);
  EXPECT_EQ(d.ManterMedicamentos(nota, 0), CRLF +
                                               "LOTE: L1\r\nQTD: 10,500\r\n"
                                               "FAB: 02/01/2020\r\nVAL: 02/01/2022\r\n"
                                               "PMC: R$12,30\r\n"
                                               "LOTE: \r\nQTD: 0,000\r\n"
                                               "FAB: 30/12/1899\r\nVAL: 30/12/1899\r\n");

  // The version is still 3.10 here, which is what makes the batch line available to the set.
  d.DetMedicamentos = {TDetMedicamento::dm_nLote};
  // Clearing the list drops both medicines, so m1 and m2 must not be used from here on.
  prod.med.Clear();
  prod.med.New().nLote = "L9";
  EXPECT_EQ(d.ManterMedicamentos(nota, 0), CRLF + "LOTE: L9\r\n");
}

TEST(NFeDANFEItem, BatchLinesFollowDetRastros) {
  TVelNFeDANFEClass d;
  TNFe nota;
  TProd& prod = nota.Det.New().Prod;
  // Without batches there is not even the opening separator.
  EXPECT_EQ(d.ManterRastro(nota, 0), "");

  TRastroCollectionItem& r1 = prod.rastro.New();
  r1.nLote = "L1";
  r1.qLote = C(2.5);
  r1.dFab = EncodeDate(2020, 1, 2);
  r1.dVal = EncodeDate(2022, 1, 2);
  // Has no dates, to show that they are printed as day zero and not skipped; only this batch has
  // an aggregation code.
  TRastroCollectionItem& r2 = prod.rastro.New();
  r2.nLote = "L2";
  r2.qLote = C(1);
  r2.cAgreg = "AG9";

  // Batch quantities have two decimals, against three for medicines. The aggregation line appears
  // only for the batch that has the code, so L1 goes without it.
  EXPECT_EQ(d.ManterRastro(nota, 0), CRLF +
                                         "LOTE: L1\r\nQTD: 2,50\r\n"
                                         "FAB: 02/01/2020\r\nVAL: 02/01/2022\r\n"
                                         "LOTE: L2\r\nQTD: 1,00\r\n"
                                         "FAB: 30/12/1899\r\nVAL: 30/12/1899\r\n"
                                         "C.AGREGAÇÃO: AG9\r\n");
  // One separator opens the whole block, not each batch, so the two lines follow each other
  // directly.
  d.DetRastros = {TDetRastro::dr_nLote};
  EXPECT_EQ(d.ManterRastro(nota, 0), CRLF + "LOTE: L1\r\nLOTE: L2\r\n");
  // With no members chosen the opening separator goes too, even though the note still has two
  // batches.
  d.DetRastros = {};
  EXPECT_EQ(d.ManterRastro(nota, 0), "");
}

TEST(NFeDANFEItem, WeaponLines) {
  TVelNFeDANFEClass d;
  TNFe nota;
  TProd& prod = nota.Det.New().Prod;
  // An item without weapons gives an empty text.
  EXPECT_EQ(d.ManterArma(nota, 0), "");
  TarmaCollectionItem& a = prod.arma.New();
  a.tpArma = TnfeTipoArma::taUsoRestrito;
  a.nSerie = "S1";
  a.nCano = "C1";
  a.descr = "PISTOLA";
  // The weapon type is printed as its numeric code and its name, the rest as they were filled.
  EXPECT_EQ(d.ManterArma(nota, 0), CRLF +
                                       "TIPO DE ARMA: 1-USO RESTRITO\r\n"
                                       "No. SÉRIE ARMA: S1\r\n"
                                       "No. SÉRIE CANO: C1\r\n"
                                       "DESCRIÇÃO ARMA: PISTOLA\r\n");
  d.DetArmamentos = {TDetArmamento::da_descr};
  EXPECT_EQ(d.ManterArma(nota, 0), CRLF + "DESCRIÇÃO ARMA: PISTOLA\r\n");
}

TEST(NFeDANFEItem, FuelLines) {
  TVelNFeDANFEClass d;
  TNFe nota;
  // All the fuel data of the item hangs on this one record; the steps below fill it bit by bit and
  // print it again.
  TComb& comb = nota.Det.New().Prod.comb;
  comb.UFcons = "SP";
  comb.qTemp = C(1000.5);
  EXPECT_EQ(d.ManterCombustivel(nota, 0), "");  // no ANP code

  // The ANP code is the switch of the block: the state and the quantity filled above print from
  // now on.
  comb.cProdANP = 320102001;
  // The default set holds every member, yet CODIF and CIDE print nothing while they are unset.
  // This differs from the vehicle lines, where an empty field keeps its label. The quantity has
  // four decimals.
  EXPECT_EQ(d.ManterCombustivel(nota, 0), CRLF +
                                              "CÓD. PRODUTO ANP: 320102001\r\n"
                                              "QTD. FATURADA TEMP. AMBIENTE: 1.000,5000\r\n"
                                              "UF DE CONSUMO: SP\r\n");

  comb.CODIF = "CF1";
  comb.CIDE.qBCProd = C(100);
  comb.CIDE.vAliqProd = C(0.05);
  comb.CIDE.vCIDE = C(5);
  // A nozzle and a tank but no pump number yet, to see what the pump meter lines do with a zero.
  comb.encerrante.nBico = 3;
  comb.encerrante.nTanque = 2;
  comb.encerrante.vEncIni = C(1000.123);
  comb.encerrante.vEncFin = C(2000.5);
  // Takes one member out and keeps the others, so the state line disappears while the CIDE lines
  // filled above come in.
  d.DetCombustiveis.Exclude(TDetCombustivel::dc_UFCons);
  // The decimals differ by kind: four for the CIDE base and rate, two for its value, three for the
  // meter readings. There is no BOMBA line because nBomba is still zero.
  EXPECT_EQ(d.ManterCombustivel(nota, 0), CRLF +
                                              "CÓD. PRODUTO ANP: 320102001\r\n"
                                              "AUTORIZAÇÃO/CODIF: CF1\r\n"
                                              "QTD. FATURADA TEMP. AMBIENTE: 1.000,5000\r\n"
                                              "BASE DE CÁLCULO CIDE: 100,0000\r\n"
                                              "ALÍQUOTA CIDE: 0,0500\r\n"
                                              "VALOR CIDE: 5,00\r\n"
                                              "ENCERRANTE\r\nBICO: 3\r\nTANQUE: 2\r\n"
                                              "NO INÍCIO: 1.000,123\r\nNO FINAL: 2.000,500\r\n");

  // The pump meter lines do not depend on the members.
  comb.encerrante.nBomba = 7;
  d.DetCombustiveis = {};
  // With the pump number set, its line takes its place between nozzle and tank. The opening
  // separator stays, since the block is not empty.
  EXPECT_EQ(d.ManterCombustivel(nota, 0), CRLF +
                                              "ENCERRANTE\r\nBICO: 3\r\nBOMBA: 7\r\nTANQUE: 2\r\n"
                                              "NO INÍCIO: 1.000,123\r\nNO FINAL: 2.000,500\r\n");
}

TEST(NFeDANFEItem, ApproximateTaxes) {
  // One item per case: whether the tax text is on, what the percentage is taken of, the amounts,
  // and the text expected.
  struct Caso {
    bool exibe;
    TnfePercentualTributos base;
    double vTotTrib, vProd, outros;  // outros: spread over freight, other, insurance, IPI, ST
    std::string esperado;
  };
  using enum TnfePercentualTributos;
  // The percentage is tax over base: 10 / 80 = 12,50% on the products, 10 / (80 + 20) = 10,00% on
  // the note value. The custom mode gives the product percentage here. With a product value of
  // zero the percentage is left out and the amount stays; with no tax, or with the option off, the
  // text is empty.
  const std::vector<Caso> casos = {
      {true, ptValorProdutos, 12.34, 100, 0, "\r\nVal Aprox Tributos: 12,34 (12,34%)"},
      {true, ptValorProdutos, 5, 0, 0, "\r\nVal Aprox Tributos: 5,00"},
      {true, ptValorProdutos, 10, 80, 20, "\r\nVal Aprox Tributos: 10,00 (12,50%)"},
      {true, ptValorNF, 10, 80, 20, "\r\nVal Aprox Tributos: 10,00 (10,00%)"},
      {true, ptPersonalizado, 10, 80, 20, "\r\nVal Aprox Tributos: 10,00 (12,50%)"},
      {true, ptValorProdutos, 0, 100, 0, ""},
      {false, ptValorProdutos, 12.34, 100, 0, ""},
  };
  for (const Caso& c : casos) {
    TVelNFeDANFEClass d;
    d.ExibeTotalTributosItem = c.exibe;
    d.SetTributosPercentual(c.base);
    TNFe nota;
    TDetCollectionItem& item = nota.Det.New();
    item.Imposto.vTotTrib = C(c.vTotTrib);
    item.Prod.vProd = C(c.vProd);
    // The shares 0.5, 0.2, 0.1, 0.1 and 0.1 add up to 1. For outros = 20 they are 10, 4, 2, 2 and
    // 2, so a part missing from the base would change the 10,00% case.
    item.Prod.vFrete = C(c.outros * 0.5);
    item.Prod.vOutro = C(c.outros * 0.2);
    item.Prod.vSeg = C(c.outros * 0.1);
    item.Imposto.IPI.vIPI = C(c.outros * 0.1);
    item.Imposto.ICMS.vICMSST = C(c.outros * 0.1);
    EXPECT_EQ(d.ManterValAprox(nota, 0), c.esperado) << c.vTotTrib << " " << c.vProd;
  }
}

TEST(NFeDANFEItem, DescriptionExtrasComeInOrder) {
  TVelNFeDANFEClass d;
  d.ExibeTotalTributosItem = true;
  // One member for each group keeps the expected text short while still showing where each group
  // starts and ends.
  d.DetVeiculos = {TDetVeiculo::dv_chassi};
  d.DetArmamentos = {TDetArmamento::da_nSerie};
  TNFe nota;
  TDetCollectionItem& item = nota.Det.New();
  item.Prod.xProd = "ITEM";
  item.infAdProd = "obs";
  item.Imposto.vTotTrib = C(1);
  // A product value of 100 makes the tax of 1 come out as 1,00%.
  item.Prod.vProd = C(100);
  item.Prod.veicProd.chassi = "X";
  item.Prod.arma.New().nSerie = "S1";

  // Between two groups the separator stands twice.
  EXPECT_EQ(d.ManterXProd(nota, 0), "ITEM\r\nobs\r\nVal Aprox Tributos: 1,00 (1,00%)"
                                    "\r\nCHASSI: X\r\n\r\nNo. SÉRIE ARMA: S1\r\n");
  // Drops the vehicle and weapon groups together with their separators. The additional information
  // and the taxes are not part of them and stay.
  d.ImprimeDetalhamentoEspecifico = false;
  EXPECT_EQ(d.ManterXProd(nota, 0), "ITEM\r\nobs\r\nVal Aprox Tributos: 1,00 (1,00%)");
}

// The item's IBS/CBS (and IS) line, regular or single-phase, and where it
// goes: after every other description extra, or to the item's own line.
TEST(NFeDANFEItem, IbsCbsLine) {
  // The regular and the single-phase amounts are separate columns because they go to different
  // groups of the item.
  struct Caso {
    const char* nome;
    const char* cst;
    double vBC, vIBS, vCBS, monoIBS, monoCBS;
    bool comIS;
    std::string esperado;
  };
  // The single-phase case has its amounts in the mono group alone and prints no BC. The last case
  // fills IS without a CST for IBS/CBS and expects nothing, so IS never stands alone on this line.
  const std::vector<Caso> casos = {
      {"regular with IS", "000", 500, 0.5, 4.5, 0, 0, true,
       "CST IBS/CBS: 000 cClassTrib: 000001 BC: 500,00 IBS: 0,50 CBS: 4,50 IS: 1,25"},
      {"regular", "000", 500, 0.5, 4.5, 0, 0, false,
       "CST IBS/CBS: 000 cClassTrib: 000001 BC: 500,00 IBS: 0,50 CBS: 4,50"},
      {"single phase", "620", 0, 0, 0, 1.2, 2.4, false,
       "CST IBS/CBS: 620 cClassTrib: 000001 IBS: 1,20 CBS: 2,40"},
      {"IS without IBSCBS", "", 0, 0, 0, 0, 0, true, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe nota;
    TDetCollectionItem& item = nota.Det.New();
    item.Prod.xProd = "ITEM";
    item.infAdProd = "obs";
    TIBSCBS& ibscbs = item.Imposto.IBSCBS;
    ibscbs.CST = c.cst;
    // True when the CST has at least one character; the case without IBSCBS gets no classification
    // either.
    ibscbs.cClassTrib = *c.cst ? "000001" : "";
    ibscbs.gIBSCBS.vBC = C(c.vBC);
    ibscbs.gIBSCBS.vIBS = C(c.vIBS);
    ibscbs.gIBSCBS.gCBS.vCBS = C(c.vCBS);
    ibscbs.gIBSCBSMono.vTotIBSMonoItem = C(c.monoIBS);
    ibscbs.gIBSCBSMono.vTotCBSMonoItem = C(c.monoCBS);
    if (c.comIS) {
      item.Imposto.IS.CSTIS = "000";
      item.Imposto.IS.vIS = C(1.25);
    }
    TVelNFeDANFEClass d;
    d.ExibeTotalTributosItem = true;
    item.Imposto.vTotTrib = C(1);
    item.Prod.vProd = C(100);
    EXPECT_EQ(d.ManterIBSCBSIS(nota, 0), c.esperado);
    // The line is added to the description behind a separator, but an empty line must not leave a
    // separator at the end.
    const std::string depois = c.esperado.empty() ? "" : CRLF + c.esperado;
    EXPECT_EQ(d.ManterXProd(nota, 0), "ITEM\r\nobs\r\nVal Aprox Tributos: 1,00 (1,00%)" + depois);
    // This mode takes two things out of the description, the item's own information and the
    // IBS/CBS line. The approximate taxes stay where they were.
    d.ExibeInforAdicProduto = TinfAdcProd::infSeparadamente;
    EXPECT_EQ(d.ManterXProd(nota, 0), "ITEM\r\nVal Aprox Tributos: 1,00 (1,00%)");
    // Both parts move to the separate line, joined by a semicolon and not by the description's
    // separator. Without an IBS/CBS line there is no trailing semicolon, so "obs" stands alone.
    EXPECT_EQ(d.ManterInfAdProdSeparado(nota, 0), c.esperado.empty() ? "obs" : "obs;" + c.esperado);
  }
}

TEST(NFeDANFEItem, InvalidItemIndexGivesEmptyTexts) {
  TVelNFeDANFEClass d;
  // The tax option, the tax amount, the chassis and the ANP code are set, so for those texts it is
  // the index and not a missing value that gives the empty result.
  d.ExibeTotalTributosItem = true;
  TNFe nota;
  TDetCollectionItem& item = nota.Det.New();
  item.Imposto.vTotTrib = C(1);
  item.Prod.veicProd.chassi = "X";
  item.Prod.med.New();
  item.Prod.rastro.New();
  item.Prod.arma.New();
  item.Prod.comb.cProdANP = 1;
  // One index below the first item and one just past the last, the two edges of a note with a
  // single item.
  for (int i : {-1, 1}) {
    EXPECT_EQ(d.ManterinfAdProd(nota, i), "") << i;
    EXPECT_EQ(d.ManterValAprox(nota, i), "") << i;
    EXPECT_EQ(d.ManterVeiculos(nota, i), "") << i;
    EXPECT_EQ(d.ManterMedicamentos(nota, i), "") << i;
    EXPECT_EQ(d.ManterRastro(nota, i), "") << i;
    EXPECT_EQ(d.ManterArma(nota, i), "") << i;
    EXPECT_EQ(d.ManterCombustivel(nota, i), "") << i;
    EXPECT_EQ(d.ManterIBSCBSIS(nota, i), "") << i;
    EXPECT_EQ(d.ManterInfAdProdSeparado(nota, i), "") << i;
  }
}

// ---------------------------------------------------------------- numbers

TEST(NFeDANFENumbers, DiscountValueOrPercentage) {
  // The result is the discount itself, or the share of the gross value it makes, depending on
  // percentual.
  struct Caso {
    bool percentual;
    double vDesc, vUnCom, qCom, esperado;
  };
  // As a percentage, 10 on 20 x 5 = 100 gives 10, and 5 on 20 x 10 = 200 gives 2.5. A price or
  // quantity of zero would divide by zero, so the result is 0; as a plain value the discount
  // passes through even then.
  for (const Caso& c : std::vector<Caso>{{false, 10, 20, 5, 10},
                                         {true, 10, 20, 5, 10},
                                         {true, 5, 20, 10, 2.5},
                                         {false, 5, 0, 0, 5},
                                         {true, 10, 0, 5, 0},
                                         {true, 10, 20, 0, 0},
                                         {true, 0, 20, 5, 0}}) {
    TVelNFeDANFEClass d;
    d.ImprimeDescPorPercentual = c.percentual;
    EXPECT_DOUBLE_EQ(d.ManterVDesc(C(c.vDesc), c.vUnCom, c.qCom), c.esperado)
        << c.percentual << " " << c.vDesc << " " << c.vUnCom << " " << c.qCom;
  }
}

TEST(NFeDANFENumbers, DiscountColumn) {
  using enum TnfeImprimeDescAcrescItem;
  // mostra tells whether the discount column is expected for this mode and discount.
  struct Caso {
    TnfeImprimeDescAcrescItem modo;
    double desconto;
    bool mostra;
  };
  // The fixed modes ignore the amount: shown with 0, hidden with 10. With idaiComValor one cent is
  // enough to show the column.
  for (const Caso& c : std::vector<Caso>{{idaiSempre, 0, true},
                                         {idaiNunca, 10, false},
                                         {idaiComValor, 0, false},
                                         {idaiComValor, 0.01, true}}) {
    TVelNFeDANFEClass d;
    d.ImprimeDescAcrescItem = c.modo;
    EXPECT_EQ(d.ManterColunaDesconto(c.desconto), c.mostra) << c.desconto;
  }
}

TEST(NFeDANFENumbers, TaxPercentage) {
  using enum TnfePercentualTributos;
  struct Caso {
    TnfePercentualTributos base;
    double vTotTrib, vProd, vNF, esperado;
  };
  // 10 of 50 is 20% of the products and 10 of 200 is 5% of the note. A base of zero gives 0
  // instead of a division by zero. The custom mode returns the 7.5 set below, whatever the amounts
  // are.
  for (const Caso& c : std::vector<Caso>{{ptValorProdutos, 10, 50, 200, 20},
                                         {ptValorNF, 10, 50, 200, 5},
                                         {ptValorProdutos, 10, 0, 200, 0},
                                         {ptValorNF, 10, 50, 0, 0},
                                         {ptPersonalizado, 10, 50, 200, 7.5}}) {
    TVelNFeDANFEClass d;
    d.SetTributosPercentual(c.base);
    // Has to come after the base is chosen, because the setter keeps the value only in the custom
    // mode; in the other cases this write has no effect.
    d.SetTributosPercentualPersonalizado(7.5);
    EXPECT_DOUBLE_EQ(d.ManterVTribPerc(c.vTotTrib, c.vProd, c.vNF), c.esperado);
  }
}

// ---------------------------------------------------------------- additional data

TEST(NFeDANFEAdicionais, ProtocolOnlyForAuthorisedContingencyAndRunsIntoSuframa) {
  TVelNFeDANFEClass d;
  TNFe nota;
  // An authorised note with normal emission: the protocol is filled and must still not print, so
  // the first text holds just the SUFRAMA registration.
  nota.procNFe.cStat = 100;
  nota.procNFe.nProt = "135200000000001";
  nota.procNFe.dhRecbto = EncodeDateTime(2020, 3, 4, 10, 20, 30, 0);
  nota.Dest.ISUF = "123456789";

  EXPECT_EQ(d.ManterInformacoesDadosAdicionais(nota), "INSCRIÇÃO SUFRAMA: 123456789");

  // Only the emission type changes, and it brings in both the protocol at the start and the
  // contingency statement at the end.
  nota.Ide.tpEmis = TnfeTipoEmissao::teFSDA;
  // The three parts follow each other with nothing between them. The line break at the end comes
  // from the semicolon that closes the contingency statement.
  EXPECT_EQ(d.ManterInformacoesDadosAdicionais(nota),
            "PROTOCOLO DE AUTORIZAÇÃO DE USO: 135200000000001 04/03/2020 10:20:30"
            "INSCRIÇÃO SUFRAMA: 123456789"
            "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS\r\n");

  // The emission type is still contingency, so the status alone makes the protocol disappear.
  nota.procNFe.cStat = 110;
  EXPECT_EQ(d.ManterProtocolo(nota), "");
}

TEST(NFeDANFEAdicionais, PaymentsOnlyInTheAdditionalDataMode) {
  TVelNFeDANFEClass d;
  TNFe nota;
  TpagCollectionItem& p1 = nota.pag.New();
  p1.tPag = TnfeFormaPagamento::fpDinheiro;
  p1.vPag = C(10);
  TpagCollectionItem& p2 = nota.pag.New();
  p2.tPag = TnfeFormaPagamento::fpCartaoCredito;
  p2.vPag = C(1234.5);

  // The default mode is eipNunca, so filled payments give no text.
  EXPECT_EQ(d.ManterPagamentos(nota), "");
  // This mode leaves the additional-data text empty as well; only eipAdicionais writes the
  // payments there.
  d.ExibeCampoDePagamento = TnfeInformacoesDePagamento::eipQuadro;
  EXPECT_EQ(d.ManterPagamentos(nota), "");
  d.ExibeCampoDePagamento = TnfeInformacoesDePagamento::eipAdicionais;
  // Payments share one pair of parentheses, parted by commas, each with its name and amount.
  EXPECT_EQ(d.ManterPagamentos(nota),
            "Pagamento(s): (Dinheiro R$10,00, Cartão de Crédito R$1.234,50)\r\n");
  // Without payments the label and the line break must go too, even in the mode that prints them.
  nota.pag.Clear();
  EXPECT_EQ(d.ManterPagamentos(nota), "");
}

TEST(NFeDANFEAdicionais, ReferencedKeysAreGroupedByLabel) {
  TVelNFeDANFEClass d;
  TNFe nota;
  // Digits 21 and 22 of an access key are the document model. These keys carry 55, 55, 65 and 59,
  // which choose the NFe, NFCe and CFe-SAT labels although all of them sit in refNFe.
  for (const char* chave : {"35200112345678000195550010000000011000000010",
                            "35200112345678000195550010000000021000000020",
                            "35200112345678000195650010000000031000000030",
                            "35200112345678000195590010000000051000000050"})
    nota.Ide.NFref.New().refNFe = chave;
  // The CT-e key has a field of its own.
  nota.Ide.NFref.New().refCTe = "35200112345678000195570010000000041000000040";

  // The 44 digits are printed in eleven groups of four. The second NFe key follows the first
  // without a label, and the line break comes once, after the last reference.
  EXPECT_EQ(d.ManterDocreferenciados(nota),
            "NFe Ref.:(3520 0112 3456 7800 0195 5500 1000 0000 0110 0000 0010), "
            "(3520 0112 3456 7800 0195 5500 1000 0000 0210 0000 0020), "
            "NFCe Ref.:(3520 0112 3456 7800 0195 6500 1000 0000 0310 0000 0030), "
            "CFe-SAT Ref.:(3520 0112 3456 7800 0195 5900 1000 0000 0510 0000 0050), "
            "CTe Ref.:(3520 0112 3456 7800 0195 5700 1000 0000 0410 0000 0040)\r\n");

  d.ExibeDadosDocReferenciados = false;
  EXPECT_EQ(d.ManterDocreferenciados(nota), "");
}

TEST(NFeDANFEAdicionais, ReferencedPaperDocuments) {
  TVelNFeDANFEClass d;
  // The list then ends with " - " instead of a line break, while the references stay parted by
  // commas.
  d.QuebraLinhaEmDetalhamentos = false;
  TNFe nota;
  // Each New() is one reference, and the group filled in it decides how it is printed.
  TRefECF& ecf = nota.Ide.NFref.New().RefECF;
  ecf.modelo = TnfeECFModRef::ECFModRef2D;
  ecf.nECF = "001";
  ecf.nCOO = "000123";
  TRefNF& nf = nota.Ide.NFref.New().RefNF;
  nf.CNPJ = "12345678000195";
  nf.serie = 1;
  nf.nNF = 123;
  nf.modelo = 1;
  TRefNFP& nfp = nota.Ide.NFref.New().RefNFP;
  // The state is held as its numeric code and printed as letters: 35 becomes SP.
  nfp.cUF = 35;
  // Eleven digits, so the issuer is masked as a CPF, while the 14-digit issuers of the NF
  // references get the CNPJ mask.
  nfp.CNPJCPF = "12345678909";
  nfp.IE = "ISENTO";
  nfp.modelo = "4";
  nfp.serie = 2;
  nfp.nNF = 77;
  // A second NF reference that comes after the NFP one. It keeps its place in the list and goes
  // without a label, and its unset series and model print as 0.
  TRefNF& nf2 = nota.Ide.NFref.New().RefNF;
  nf2.CNPJ = "12345678000195";
  nf2.nNF = 9;
  nota.Ide.NFref.New();  // an empty reference adds nothing

  // A label already written anywhere is not written again.
  EXPECT_EQ(d.ManterDocreferenciados(nota),
            "ECF Ref.:(modelo: 2D ECF: 001 COO: 000123), "
            "NF Ref.:(série: 1 número: 123 emit: 12.345.678/0001-95 modelo: 1), "
            "NFP Ref.:(série: 2 número: 77 modelo: 4 emit: 123.456.789-09 IE: ISENTO UF: SP), "
            "(série: 0 número: 9 emit: 12.345.678/0001-95 modelo: 0) - ");
}

TEST(NFeDANFEAdicionais, ContingencyStatement) {
  const std::string dpec =
      "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO "
      "BRASIL;DATA/HORA INÍCIO: ";
  // Ends in a semicolon and not in a line break, because ManterContingencia returns the raw text;
  // the breaks are made when the whole additional-data text is put together.
  const std::string tecnico =
      "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;";
  struct Caso {
    TnfeTipoEmissao tpEmis;
    TDateTime dhCont;
    std::string xJust, esperado;
  };
  using enum TnfeTipoEmissao;
  // The DPEC cases take the date apart: with a time it is printed in full, at midnight as the date
  // alone, and a zero date becomes a single space. An empty reason becomes a space too, hence the
  // two spaces before its semicolon. The other contingency types print the technical text and no
  // date.
  const std::vector<Caso> casos = {
      {teNormal, 0, "", ""},
      {teContingencia, 0, "", tecnico},
      {teSVCAN, 0, "", tecnico},
      {teOffLine, 0, "", tecnico},
      {teDPEC, EncodeDateTime(2020, 3, 4, 10, 20, 30, 0), "Falha",
       dpec + "04/03/2020 10:20:30;MOTIVO CONTINGÊNCIA: Falha;"},
      {teDPEC, EncodeDate(2020, 3, 4), "", dpec + "04/03/2020;MOTIVO CONTINGÊNCIA:  ;"},
      {teDPEC, 0, "", dpec + " ;MOTIVO CONTINGÊNCIA:  ;"},
  };
  for (const Caso& c : casos) {
    TVelNFeDANFEClass d;
    TNFe nota;
    nota.Ide.tpEmis = c.tpEmis;
    nota.Ide.dhCont = c.dhCont;
    nota.Ide.xJust = c.xJust;
    // The emission type is added as a number so that a failure tells which case it was.
    EXPECT_EQ(d.ManterContingencia(nota), c.esperado) << static_cast<int>(c.tpEmis);
  }
}

TEST(NFeDANFEAdicionais, WholeTextInOrderWithSemicolonsAsLineBreaks) {
  TVelNFeDANFEClass d;
  // Payments are off by default and would be missing from the whole text.
  d.ExibeCampoDePagamento = TnfeInformacoesDePagamento::eipAdicionais;
  TNFe nota;
  // Contingency together with status 100 is what brings in the protocol and the closing statement.
  nota.Ide.tpEmis = TnfeTipoEmissao::teContingencia;
  nota.procNFe.cStat = 100;
  nota.procNFe.nProt = "P1";
  nota.procNFe.dhRecbto = EncodeDateTime(2020, 3, 4, 10, 20, 30, 0);
  nota.Dest.ISUF = "S1";
  // The payment method is left at its default, which prints as Dinheiro.
  nota.pag.New().vPag = C(10);
  nota.Ide.NFref.New().refNFe = "35200112345678000195550010000000011000000010";
  nota.InfAdic.infAdFisco = "Fisco;";  // ends in ";": no "; " added
  // A semicolon inside the text becomes a line break too, so A and B end up on two lines.
  nota.InfAdic.infCpl = "A;B";
  TobsFiscoCollectionItem& fisco = nota.InfAdic.obsFisco.New();
  fisco.xCampo = "F";
  fisco.xTexto = "z";
  TprocRefCollectionItem& proc = nota.InfAdic.procRef.New();
  proc.nProc = "9";
  proc.indProc = TnfeIndicadorProcesso::ipOutros;
  TobsContCollectionItem& contr = nota.InfAdic.obsCont.New();
  contr.xCampo = "C";
  contr.xTexto = "x";

  // Every semicolon turns into a line break, but the space after it stays: "F: z; " becomes "F:
  // z", a break and a space, so the next part starts with that space. The fiscal text ended in a
  // bare semicolon and leaves none. The complementary text has no semicolon at its end, so the
  // contingency statement runs on right after B.
  EXPECT_EQ(d.ManterInformacoesDadosAdicionais(nota),
            "PROTOCOLO DE AUTORIZAÇÃO DE USO: P1 04/03/2020 10:20:30"
            "INSCRIÇÃO SUFRAMA: S1"
            "Pagamento(s): (Dinheiro R$10,00)\r\n"
            "NFe Ref.:(3520 0112 3456 7800 0195 5500 1000 0000 0110 0000 0010)\r\n"
            "Fisco\r\n"
            "F: z\r\n "
            "PROCESSO OU ATO CONCESSÓRIO Nº: 9 - ORIGEM: OUTROS\r\n "
            "C: x\r\n "
            "A\r\nB"
            "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS\r\n");
}

TEST(NFeDANFEAdicionais, EmptyNoteGivesEmptyText) {
  TVelNFeDANFEClass d;
  // The payments mode is on, so an empty payment list is tested as well: no part may leave a label
  // or separator behind.
  d.ExibeCampoDePagamento = TnfeInformacoesDePagamento::eipAdicionais;
  TNFe nota;
  EXPECT_EQ(d.ManterInformacoesDadosAdicionais(nota), "");
}

}  // namespace
}  // namespace velmora
