// Portrait DANFE, recipient block, pick-up and delivery places, invoice
// summary, duplicates grid and payment box: row geometry by AltLinhaComun,
// filling rules, visibility, and the grids' frame heights.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "RetratoBlocosSupport.h"
#include "util/VelUtil.h"

namespace velmora {
namespace {

using report::Control;
using test::C;
using test::Caixa;
using test::TRetratoTeste;

// ---------------------------------------------------------------- geometry

TEST(RetratoDestinatario, RowsFollowTheCommonRowHeight) {
  // T is where the recipient's frame starts, below its heading at 0, and the line under row n lies
  // at T + 1 + n * H: with H = 30 at 42 and 72. The setting goes into danfe before Preparar
  // because every position below is read from the prepared form.
  struct Caso {
    int H;
    int topoValoresFatura;  // bottom-aligned, but never above the heading line (20)
    int bandaFatura;        // 12 + H + 3, or down to the values when they stand lower
  };
  // At H = 15 the sum 12 + 15 + 3 gives only 30, but the values stop at 21 instead of following
  // the row up to 15, so the band has to reach 33. The other two heights take the plain sum: 30
  // gives 45 and 22 gives 37.
  for (const Caso& caso : {Caso{30, 30, 45}, Caso{22, 22, 37}, Caso{15, 21, 33}}) {
    SCOPED_TRACE("H = " + std::to_string(caso.H));
    const int H = caso.H, T = 11;
    TRetratoTeste t;
    t.danfe.AltLinhaComun = H;
    t.Preparar();

    // With H = 30 the band prints 11 + 90 + 4 = 105 high, and its frame is 92 tall, from 11 to
    // 103.
    EXPECT_EQ(t.form->rlbDestinatario->PrintedHeight(), T + 3 * H + 4);
    EXPECT_EQ(Caixa(t.Ctl("RLDraw15")), (std::vector<int>{0, T, 740, 3 * H + 2}));
    EXPECT_EQ(t.Ctl("RLLabel18").Top(), 0);
    // Captions 1 below their row's top line, values on its bottom line.
    EXPECT_EQ(t.Ctl("RLLabel32").Top(), T + 2);
    EXPECT_EQ(t.Ctl("RLLabel38").Top(), T + H + 2);
    EXPECT_EQ(t.Ctl("RLLabel42").Top(), T + 2 * H + 2);
    // A value's bottom has the same coordinate as the line under its row, the one RLDraw16 and
    // RLDraw17 hold for the first two rows. A change to a value's height therefore has to move its
    // top and leave its bottom.
    EXPECT_EQ(t.Ctl("rllDestCNPJ").Bottom(), T + 1 + H);
    EXPECT_EQ(t.Ctl("rllDestCEP").Bottom(), T + 1 + 2 * H);
    EXPECT_EQ(t.Ctl("rllHoraSaida").Bottom(), T + 1 + 3 * H);
    EXPECT_EQ(t.Ctl("RLDraw16").Top(), T + 1 + H);
    EXPECT_EQ(t.Ctl("RLDraw17").Top(), T + 1 + 2 * H);
    // Each divider starts on its own row's upper line and is H + 1 tall, so it covers the lower
    // line too and leaves no gap at the crossing: with H = 30, RLDraw20 runs from 42 to 73 and
    // RLDraw23 from 72 to 103. RLDraw18 crosses all three rows, hence 3 * H + 1.
    EXPECT_EQ(Caixa(t.Ctl("RLDraw20")), (std::vector<int>{410, T + 1 + H, 1, H + 1}));
    EXPECT_EQ(Caixa(t.Ctl("RLDraw23")), (std::vector<int>{473, T + 1 + 2 * H, 1, H + 1}));
    EXPECT_EQ(Caixa(t.Ctl("RLDraw19")), (std::vector<int>{522, 12, 1, H + 1}));
    EXPECT_EQ(Caixa(t.Ctl("RLDraw18")), (std::vector<int>{647, 12, 1, 3 * H + 1}));

    // Invoice summary: one row below a heading strip.
    EXPECT_EQ(t.form->rlbFaturaReal->PrintedHeight(), caso.bandaFatura);
    EXPECT_EQ(Caixa(t.Ctl("RLDraw12")), (std::vector<int>{0, 12, 740, H + 1}));
    // The line and the caption strip keep their places at all three heights; only the frame grows
    // with H. This fixed line at 20 is what stops the values from rising in a low row.
    EXPECT_EQ(t.Ctl("RLDraw7").Top(), 20);
    EXPECT_EQ(Caixa(t.Ctl("RLLabel254")), (std::vector<int>{1, 13, 737, 6}));
    for (const char* valor : {"RlbDadoPagamento", "RlbDadoNumero", "RlbDadoValorOriginal",
                              "RlbDadoValorDesconto", "RlbDadoValorLiquido"})
      EXPECT_EQ(t.Ctl(valor).Top(), caso.topoValoresFatura) << valor;
  }
}

TEST(RetratoDestinatario, InvoiceValuesFollowTheirHeadingsOnThePage) {
  TRetratoTeste t;
  t.nota.infNFe.SetVersao(4.0);
  // The number has to be filled: with an empty nFat the headings and values compared below would
  // be blank. The zero discount still gets its place under its heading.
  t.nota.Cobr.Fat.nFat = "F-778";
  t.nota.Cobr.Fat.vOrig = C(1500);
  t.nota.Cobr.Fat.vDesc = C(0);
  t.nota.Cobr.Fat.vLiq = C(1500);
  t.Preparar();

  // The headings moved to make room for the number.
  EXPECT_EQ(t.Ctl("RLLabelNUmero").Left(), 264);
  EXPECT_EQ(t.Ctl("RLLabelValor").Left(), 439);
  EXPECT_EQ(t.Ctl("RLLabelDupl").Left(), 541);
  EXPECT_EQ(t.Ctl("RLLabelLIQ").Left(), 652);
  // Amounts end on their heading's right edge, the number is centred on its heading.
  for (auto [valor, cabecalho] : {std::pair{"RlbDadoValorOriginal", "RLLabelValor"},
                                  std::pair{"RlbDadoValorDesconto", "RLLabelDupl"},
                                  std::pair{"RlbDadoValorLiquido", "RLLabelLIQ"}})
    EXPECT_EQ(t.Ctl(valor).Right(), t.Ctl(cabecalho).Right()) << valor;
  // Positions are whole units, so centring a control on one whose width differs by an odd number
  // leaves half a unit over. Dividing by 2.0 keeps that half, and the tolerance of 1 accepts it on
  // either side.
  const Control& numero = t.Ctl("RlbDadoNumero");
  const Control& cabNumero = t.Ctl("RLLabelNUmero");
  EXPECT_NEAR(numero.Left() + numero.Width() / 2.0, cabNumero.Left() + cabNumero.Width() / 2.0, 1.0);
  EXPECT_EQ(t.Texto("RlbDadoValorLiquido"), "1.500,00");
}

// ---------------------------------------------------------------- recipient values

TEST(RetratoDestinatario, DocumentAndStreetLine) {
  struct Caso {
    const char* cnpjcpf;
    const char* estrangeiro;
    const char* nro;
    const char* xCpl;
    const char* documento;
    const char* rua;
  };
  // Fourteen digits come out in the CNPJ mask and eleven in the CPF one. In the street line a
  // number of "0" is dropped together with its comma, while "S/N" prints like any other number.
  // The complement follows after a space, and an empty one leaves no trailing space, since the
  // whole text is compared.
  const Caso casos[] = {
      {"12345678000195", "", "100", "SALA 2", "12.345.678/0001-95", "RUA DAS PALMEIRAS, 100 SALA 2"},
      {"12345678909", "", "0", "", "123.456.789-09", "RUA DAS PALMEIRAS"},
      // A recipient abroad: its identifier as stored, unformatted.
      {"", "AR-30714455", "S/N", "", "AR-30714455", "RUA DAS PALMEIRAS, S/N"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.documento);
    TRetratoTeste t;
    TDest& dest = t.nota.Dest;
    dest.CNPJCPF = caso.cnpjcpf;
    dest.idEstrangeiro = caso.estrangeiro;
    dest.xNome = "COOPERATIVA VALE DO TIMBÓ";
    dest.IE = "ISENTO";
    dest.EnderDest.xLgr = "RUA DAS PALMEIRAS";
    dest.EnderDest.nro = caso.nro;
    dest.EnderDest.xCpl = caso.xCpl;
    dest.EnderDest.xBairro = "CENTRO";
    dest.EnderDest.xMun = "BLUMENAU";
    dest.EnderDest.UF = "SC";
    // The CEP is held as a number and the telephone as bare digits; both get their mask only on
    // the form. Ten digits split as 2 + 4 + 4, giving (47)3322-1100.
    dest.EnderDest.CEP = 89010100;
    dest.EnderDest.fone = "4733221100";
    t.Preparar();

    EXPECT_EQ(t.Texto("rllDestCNPJ"), caso.documento);
    EXPECT_EQ(t.Texto("rllDestEndereco"), caso.rua);
    EXPECT_EQ(t.Texto("rllDestNome"), "COOPERATIVA VALE DO TIMBÓ");
    EXPECT_EQ(t.Texto("rllDestIE"), "ISENTO");
    EXPECT_EQ(t.Texto("rllDestBairro"), "CENTRO");
    EXPECT_EQ(t.Texto("rllDestCidade"), "BLUMENAU");
    EXPECT_EQ(t.Texto("rllDestUF"), "SC");
    EXPECT_EQ(t.Texto("rllDestCEP"), "89010-100");
    EXPECT_EQ(t.Texto("rllDestFone"), "(47)3322-1100");
  }
}

TEST(RetratoDestinatario, DatesAndExitTimeByVersion) {
  const TDateTime comHora = EncodeDateTime(2024, 3, 5, 14, 30, 15, 0);
  const TDateTime meiaNoite = EncodeDate(2024, 3, 5);
  const TDateTime horaV2 = EncodeTime(9, 5, 0, 0);
  struct Caso {
    double versao;
    TDateTime dSaiEnt;
    TDateTime hSaiEnt;
    const char* saida;
    const char* hora;
  };
  // A zero time part cannot be told from a date without a time, so midnight leaves the hour blank
  // instead of printing 00:00:00. In the fourth case only hSaiEnt is filled: under 4.0 it is not
  // used, and without dSaiEnt both fields stay empty.
  const Caso casos[] = {
      {4.0, comHora, 0, "05/03/2024", "14:30:15"},
      {3.1, comHora, 0, "05/03/2024", "14:30:15"},
      {4.0, meiaNoite, 0, "05/03/2024", ""},
      {4.0, 0, horaV2, "", ""},
      // Layout 2.00 keeps the time apart, and only there.
      {2.0, comHora, horaV2, "05/03/2024", "09:05:00"},
      {2.0, comHora, 0, "05/03/2024", ""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::to_string(caso.versao) + " " + caso.saida + " " + caso.hora);
    TRetratoTeste t;
    t.nota.infNFe.SetVersao(caso.versao);
    // One minute before midnight: taking the date by rounding the day count, instead of dropping
    // its fraction, would print 05/03/2024.
    t.nota.Ide.dEmi = EncodeDateTime(2024, 3, 4, 23, 59, 0, 0);
    t.nota.Ide.dSaiEnt = caso.dSaiEnt;
    t.nota.Ide.hSaiEnt = caso.hSaiEnt;
    t.Preparar();
    EXPECT_EQ(t.Texto("rllEmissao"), "04/03/2024");
    EXPECT_EQ(t.Texto("rllSaida"), caso.saida);
    EXPECT_EQ(t.Texto("rllHoraSaida"), caso.hora);
  }
}

// ---------------------------------------------------------------- pick-up and delivery

TEST(RetratoDestinatario, PlacesPrintOnlyWithAStreet) {
  TRetratoTeste t;
  TEntrega& entrega = t.nota.Entrega;
  entrega.CNPJCPF = "98765432000110";
  entrega.xNome = "DEPÓSITO SUL";
  entrega.IE = "254123987";
  entrega.xLgr = "AV. BEIRA RIO";
  entrega.nro = "1500";
  entrega.xCpl = "GALPÃO 3";
  entrega.xBairro = "PONTA AGUDA";
  entrega.xMun = "BLUMENAU";
  entrega.UF = "SC";
  entrega.CEP = 89050000;
  // Eleven digits: the extra one goes to the middle group, 2 + 5 + 4, unlike the recipient's
  // ten-digit number.
  entrega.fone = "47988776655";
  // A pick-up place with everything but a street does not print.
  t.nota.Retirada.xNome = "SEM RUA";
  t.nota.Retirada.CNPJCPF = "12345678909";
  const report::PreparedReport& p = t.Preparar();

  EXPECT_FALSE(t.form->rlbRetirada->Visible());
  EXPECT_TRUE(t.form->rlbEntrega->Visible());
  EXPECT_EQ(t.Texto("RLLquadroEntregaNome"), "DEPÓSITO SUL");
  EXPECT_EQ(t.Texto("RLLquadroEntregaDocumento"), "98.765.432/0001-10");
  EXPECT_EQ(t.Texto("RLLquadroEntregaIE"), "254123987");
  // The complement is joined with " - " here, whereas the recipient's street line uses a plain
  // space. The two formats are separate, so sharing one helper between them would change one of
  // the printed texts.
  EXPECT_EQ(t.Texto("RLLquadroEntregaEndereco"), "AV. BEIRA RIO, 1500 - GALPÃO 3");
  EXPECT_EQ(t.Texto("RLLquadroEntregaBairro"), "PONTA AGUDA");
  EXPECT_EQ(t.Texto("RLLquadroEntregaCep"), "89050-000");
  EXPECT_EQ(t.Texto("RLLquadroEntregaMunicipio"), "BLUMENAU");
  EXPECT_EQ(t.Texto("RLLquadroEntregaUF"), "SC");
  EXPECT_EQ(t.Texto("RLLquadroEntregaTelefone"), "(47)98877-6655");

  // The flags above tell only what the form decided. Searching the dump of the printed page also
  // catches a heading or a name that reaches the paper some other way.
  const std::string pagina = report::DumpPage(p.pages.at(0));
  EXPECT_NE(pagina.find("INFORMAÇÕES DO LOCAL DE ENTREGA"), std::string::npos);
  EXPECT_EQ(pagina.find("INFORMAÇÕES DO LOCAL DE RETIRADA"), std::string::npos);
  EXPECT_EQ(pagina.find("SEM RUA"), std::string::npos);
}

// ---------------------------------------------------------------- invoice summary

TEST(RetratoDestinatario, InvoiceSummaryByVersion) {
  struct Caso {
    double versao;
    TnfeIndicadorPagamento indPag;
    const char* nFat;
    bool exibeCampoFatura;
    bool visivel;
    const char* pagamento;
    const char* cabecalhoPagamento;
  };
  using enum TnfeIndicadorPagamento;
  // The band shows when ExibeCampoFatura is on and there is something to say: an invoice number,
  // or, before 4.00, an indication of cash or term payment. Under 4.0 indPag no longer counts, so
  // ipVista without a number stays hidden.
  const Caso casos[] = {
      {3.1, ipVista, "", true, true, "PAGAMENTO A VISTA", "PAGAMENTO"},
      {3.1, ipPrazo, "", true, true, "PAGAMENTO A PRAZO", "PAGAMENTO"},
      {3.1, ipPrazo, "", false, false, "PAGAMENTO A PRAZO", "PAGAMENTO"},
      {3.1, ipOutras, "", true, false, "OUTROS", "PAGAMENTO"},
      {3.1, ipOutras, "NF-12", true, true, "OUTROS", "PAGAMENTO"},
      // No indication at all: never the design's sample text.
      {3.1, ipNenhum, "", true, false, "", "PAGAMENTO"},
      {3.1, ipNenhum, "NF-12", true, true, "", "PAGAMENTO"},
      {4.0, ipVista, "", true, false, "DADOS DA FATURA", ""},
      {4.0, ipVista, "NF-12", true, true, "DADOS DA FATURA", ""},
      {4.0, ipVista, "NF-12", false, false, "DADOS DA FATURA", ""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::to_string(caso.versao) + " indPag " + std::to_string(static_cast<int>(caso.indPag)) +
                 " nFat '" + caso.nFat + "' " + (caso.exibeCampoFatura ? "on" : "off"));
    TRetratoTeste t;
    t.nota.infNFe.SetVersao(caso.versao);
    t.nota.Ide.indPag = caso.indPag;
    t.nota.Cobr.Fat.nFat = caso.nFat;
    t.nota.Cobr.Fat.vOrig = C(1234.5);
    t.nota.Cobr.Fat.vDesc = C(34.5);
    t.nota.Cobr.Fat.vLiq = C(1200);
    t.danfe.ExibeCampoFatura = caso.exibeCampoFatura;
    t.Preparar();

    EXPECT_EQ(t.form->rlbFaturaReal->Visible(), caso.visivel);
    // The texts are checked for hidden bands too: in the third case the field is switched off and
    // the label still reads PAGAMENTO A PRAZO. Visibility and filling are decided apart from each
    // other.
    EXPECT_EQ(t.Texto("RlbDadoPagamento"), caso.pagamento);
    EXPECT_EQ(t.Texto("RLLabelPag"), caso.cabecalhoPagamento);
    // Tests the first character, so it means a number that is not empty. Without one the headings
    // and amounts are blank although vOrig, vDesc and vLiq are set in each case; the number alone
    // decides.
    if (*caso.nFat) {
      EXPECT_EQ(t.Texto("RLLabelNUmero"), "NÚMERO");
      EXPECT_EQ(t.Texto("RLLabelLIQ"), "VALOR LÍQUIDO");
      EXPECT_EQ(t.Texto("RlbDadoNumero"), caso.nFat);
      EXPECT_EQ(t.Texto("RlbDadoValorOriginal"), "1.234,50");
      EXPECT_EQ(t.Texto("RlbDadoValorDesconto"), "34,50");
      EXPECT_EQ(t.Texto("RlbDadoValorLiquido"), "1.200,00");
    } else {
      for (const char* nome : {"RLLabelNUmero", "RLLabelValor", "RLLabelDupl", "RLLabelLIQ", "RlbDadoNumero",
                               "RlbDadoValorOriginal", "RlbDadoValorDesconto", "RlbDadoValorLiquido"})
        EXPECT_EQ(t.Texto(nome), "") << nome;
    }
  }
}

// ---------------------------------------------------------------- grids

TEST(RetratoDestinatario, DuplicatesGridShrinksToItsRows) {
  // The grid has four slots to a row and 13 units a row. The frame is 27 + 13 * (rows - 1) and the
  // band 17 more: 5 duplicates need 2 rows, so 40 and 57, and 60 need 15 rows, so 27 + 182 = 209
  // and 226.
  struct Caso {
    int duplicatas;
    int quadro;
    int banda;
  };
  // The counts sit on the edges: 4 still fits one row and 5 opens the second, while 60 fills the
  // grid and 61 must leave its size unchanged.
  for (const Caso& caso : {Caso{1, 27, 44}, Caso{4, 27, 44}, Caso{5, 40, 57}, Caso{60, 209, 226},
                           Caso{61, 209, 226}}) {
    SCOPED_TRACE(std::to_string(caso.duplicatas) + " duplicates");
    TRetratoTeste t;
    for (int i = 1; i <= caso.duplicatas; ++i) {
      TDupCollectionItem& dup = t.nota.Cobr.Dup.New();
      dup.nDup = "D" + std::to_string(i);
      // Number, date and amount all depend on i, so a slot that took another duplicate's data
      // shows up in the checks below.
      dup.dVenc = EncodeDate(2024, 4, 1) + i;
      dup.vDup = C(1000 + i + 0.25);
    }
    t.Preparar();

    EXPECT_TRUE(t.form->rlbFatura->Visible());
    EXPECT_EQ(t.form->rlbFatura->PrintedHeight(), caso.banda);
    EXPECT_EQ(Caixa(t.Ctl("rliFatura")), (std::vector<int>{0, 12, 740, caso.quadro}));
    EXPECT_EQ(Caixa(t.Ctl("rliFatura2")), (std::vector<int>{370, 12, 1, caso.quadro}));

    // Duplicates past the sixtieth are not printed, so with 61 the last slot to look at is still
    // 60, due 60 days after 1 April, on 31 May.
    const int n = std::min(caso.duplicatas, 60);
    const std::string ultimo = std::to_string(n);
    EXPECT_EQ(t.Texto("rllFatNum1"), "D1");
    EXPECT_EQ(t.Texto("rllFatNum" + ultimo), "D" + ultimo);
    EXPECT_EQ(t.Texto("rllFatData" + ultimo), FormatDateBr(EncodeDate(2024, 4, 1) + n));
    EXPECT_EQ(t.Texto("rllFatValor" + ultimo), FormatFloatBr(C(1000 + n + 0.25)));
    // The slots after the last duplicate lose their design sample texts.
    if (n < 60) {
      const std::string seguinte = std::to_string(n + 1);
      for (const char* prefixo : {"rllFatNum", "rllFatData", "rllFatValor"})
        EXPECT_EQ(t.Texto(prefixo + seguinte), "") << prefixo << seguinte;
    }
    EXPECT_FALSE(t.Existe("rllFatNum61"));
  }

  // The slots' places: slot 6 is row 1, column 1.
  TRetratoTeste t;
  // This form is read without calling Preparar. Slot n is in row (n - 1) / 4 and column (n - 1) %
  // 4, and row r has its top at 26 + 13 * r: slot 6 gives 39, and slot 60, in row 14, gives 208.
  EXPECT_EQ(Caixa(t.Ctl("rllFatNum6")), (std::vector<int>{188, 39, 66, 10}));
  EXPECT_EQ(Caixa(t.Ctl("rllFatValor60")), (std::vector<int>{679, 208, 58, 10}));
}

TEST(RetratoDestinatario, NoDuplicatesNoGrid) {
  TRetratoTeste t;
  const report::PreparedReport& p = t.Preparar();
  EXPECT_FALSE(t.form->rlbFatura->Visible());
  EXPECT_EQ(report::DumpPage(p.pages.at(0)).find("DUPLICATAS"), std::string::npos);
}

TEST(RetratoDestinatario, PaymentBoxOnlyAsABoxAndCutAtSixteen) {
  TRetratoTeste t;
  // Payment slots are numbered from 0, unlike the duplicates' slots. The sixteenth payment, i =
  // 15, is the only one by card, so its description proves that slot 15 holds that payment; the
  // seventeenth, 170,00, has no slot.
  for (int i = 0; i < 17; ++i) {
    TpagCollectionItem& pag = t.nota.pag.New();
    pag.tPag = i == 15 ? TnfeFormaPagamento::fpCartaoCredito : TnfeFormaPagamento::fpDinheiro;
    pag.vPag = C(10 * (i + 1));
  }
  t.danfe.ExibeCampoDePagamento = TnfeInformacoesDePagamento::eipQuadro;
  const report::PreparedReport& p = t.Preparar();

  EXPECT_TRUE(t.form->rlbPagamentoReal->Visible());
  // Sixteen payments make four rows of four: 44 for the one-row box plus 3 * 13 gives 83.
  EXPECT_EQ(t.form->rlbPagamentoReal->PrintedHeight(), 83);
  EXPECT_EQ(Caixa(t.Ctl("rliPagamentoReal")), (std::vector<int>{0, 11, 740, 66}));
  EXPECT_EQ(Caixa(t.Ctl("rliPagamentoReal3")), (std::vector<int>{558, 11, 1, 66}));
  EXPECT_EQ(t.Texto("RLPagDescricao15"), "Cartão de Crédito");
  EXPECT_EQ(t.Texto("RLPagValor15"), "160,00");
  EXPECT_FALSE(t.Existe("RLPagValor16"));
  EXPECT_EQ(report::DumpPage(p.pages.at(0)).find("170,00"), std::string::npos);

  // Values follow their column's heading: its left edge and its width.
  const Control& valor = t.Ctl("RLPagValor5");
  EXPECT_EQ(valor.Left(), t.Ctl("RLLabelValor02").Left());
  EXPECT_EQ(valor.Width(), 80);
  // Slots 4 and 5 are both in the second row, 13 below the first, but the first column stands one
  // unit higher than the second: 26 against 27. Slot 6 is in the third column, whose heading ends
  // in 03.
  EXPECT_EQ(valor.Top(), 27 + 13);
  EXPECT_EQ(t.Ctl("RLPagValor4").Top(), 26 + 13);
  EXPECT_EQ(t.Ctl("RLPagDescricao6").Left(), t.Ctl("RLLabelDescricao03").Left());
}

TEST(RetratoDestinatario, PaymentBoxClearsUnusedSlotsAndHidesOtherwise) {
  using enum TnfeInformacoesDePagamento;
  struct Caso {
    TnfeInformacoesDePagamento exibe;
    int pagamentos;
    bool visivel;
  };
  // The box needs both the eipQuadro setting and at least one payment. The other two settings hide
  // it even with payments present.
  for (const Caso& caso : {Caso{eipQuadro, 2, true}, Caso{eipQuadro, 0, false}, Caso{eipAdicionais, 2, false},
                           Caso{eipNunca, 2, false}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(caso.exibe)) + " " + std::to_string(caso.pagamentos));
    TRetratoTeste t;
    for (int i = 0; i < caso.pagamentos; ++i) t.nota.pag.New().vPag = C(5);
    t.danfe.ExibeCampoDePagamento = caso.exibe;
    t.Preparar();
    EXPECT_EQ(t.form->rlbPagamentoReal->Visible(), caso.visivel);
    if (!caso.visivel) continue;
    EXPECT_EQ(t.form->rlbPagamentoReal->PrintedHeight(), 44);
    // Two payments fill slots 0 and 1, so slot 1 is the last one used and slot 2 the first that
    // has to be emptied.
    EXPECT_EQ(t.Texto("RLPagDescricao1"), "Dinheiro");
    EXPECT_EQ(t.Texto("RLPagDescricao2"), "");
    EXPECT_EQ(t.Texto("RLPagValor2"), "");
  }
}

}  // namespace
}  // namespace velmora
