// Portrait DANFE, tax totals and transport: row geometry by AltLinhaComun,
// the first-row columns with and without the approximate tax burden, the
// carrier and vehicle texts, and one extra line per further volume.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "RetratoBlocosSupport.h"
#include "danfe/DANFeIBSCBSIS.h"
#include "report/TextMetrics.h"

namespace velmora {
namespace {

using report::Control;
using report::Label;
using test::C;
using test::Caixa;
using test::TRetratoTeste;

// Two heights run through the same formulas, so a position that is merely right for one row height
// fails at the other. At H = 30 the tax band prints 11 + 60 + 3 = 74 high and the transport band
// 11 + 90 + 3 = 104; at H = 24 they come to 62 and 86.
TEST(RetratoImpostos, RowsFollowTheCommonRowHeight) {
  for (int H : {30, 24}) {
    SCOPED_TRACE("H = " + std::to_string(H));
    // Where the framed box starts inside its band: d in the tax band, l in the transport band.
    // Both are 11, and the section title sits in that strip at top 0.
    const int d = 11, l = 11;
    TRetratoTeste t;
    t.danfe.AltLinhaComun = H;
    t.Preparar();

    EXPECT_EQ(t.form->rlbImposto->PrintedHeight(), d + 2 * H + 3);
    // The frame is one unit taller than its two rows. At H = 30 it runs from 11 to 72 in a band of
    // 74, which leaves 2 units below it.
    EXPECT_EQ(Caixa(t.Ctl("RLDraw29")), (std::vector<int>{0, d, 740, 2 * H + 1}));
    EXPECT_EQ(t.Ctl("RLLabel20").Top(), d - 11);
    // The label starts one unit right of the divider at 573 and is one unit lower than a row, so
    // it ends at 738, inside the frame's right edge at 740.
    EXPECT_EQ(Caixa(t.Ctl("RLLabel25")), (std::vector<int>{574, d + H, 164, H - 1}));
    EXPECT_EQ(t.Ctl("RLDraw30").Top(), d + H);
    // Captions are checked by their top and values by their bottom: captions hang from the upper
    // edge of the row and values stand on the lower one, so a change of H moves only the gap
    // between them.
    EXPECT_EQ(t.Ctl("rllTituloBaseICMS").Top(), d + 1);
    EXPECT_EQ(t.Ctl("RLLabel54").Top(), d + H + 1);
    EXPECT_EQ(t.Ctl("rllTotalProdutos").Bottom(), d + H);
    EXPECT_EQ(t.Ctl("rllTotalNF").Bottom(), d + 2 * H);
    EXPECT_EQ(Caixa(t.Ctl("rliDivImposto5")), (std::vector<int>{573, d, 1, H}));
    EXPECT_EQ(Caixa(t.Ctl("RLDraw33")), (std::vector<int>{112, d + H, 1, H}));

    EXPECT_EQ(t.form->rlbTransp->PrintedHeight(), l + 3 * H + 3);
    EXPECT_EQ(Caixa(t.Ctl("rliTransp")), (std::vector<int>{0, l, 740, 3 * H + 1}));
    EXPECT_EQ(t.Ctl("RLLabel21").Top(), l - 11);
    EXPECT_EQ(t.Ctl("RLDraw38").Top(), l + H);
    EXPECT_EQ(t.Ctl("RLDraw39").Top(), l + 2 * H);
    EXPECT_EQ(t.Ctl("RLLabel56").Top(), l + 1);
    EXPECT_EQ(t.Ctl("RLLabel64").Top(), l + H + 1);
    EXPECT_EQ(t.Ctl("RLLabel72").Top(), l + 2 * H + 1);
    EXPECT_EQ(t.Ctl("rllTransModFrete").Bottom(), l + H);
    EXPECT_EQ(t.Ctl("rllTransIE").Bottom(), l + 2 * H);
    EXPECT_EQ(t.Ctl("rllTransPesoLiq").Bottom(), l + 3 * H);
    // Vertical dividers differ in how many rows they cross: this one crosses two, RLDraw70 just
    // the second, rliTransp5 all three and rliTransp3 just the third. The last two carry one unit
    // more because they reach down to the frame's lower line.
    EXPECT_EQ(Caixa(t.Ctl("RLDraw49")), (std::vector<int>{581, l, 1, 2 * H}));
    EXPECT_EQ(Caixa(t.Ctl("RLDraw70")), (std::vector<int>{380, l + H, 1, H}));
    EXPECT_EQ(Caixa(t.Ctl("rliTransp5")), (std::vector<int>{614, l, 1, 3 * H + 1}));
    EXPECT_EQ(Caixa(t.Ctl("rliTransp3")), (std::vector<int>{356, l + 2 * H, 1, H + 1}));
  }
}

// A positive vTotTrib adds a fifth column to the first row and the other four shrink for it. With
// it the dividers stand at 112, 228, 344, 460 and 573; without it the one at 460 goes and the
// first three move to 141, 285 and 429.
TEST(RetratoImpostos, FirstRowColumnsWithAndWithoutTaxBurden) {
  struct Caso {
    double vTotTrib;
    std::vector<int> divisores;  // rliDivImposto1 to 3, then 5
    std::vector<int> larguras;   // base, ICMS, base ST, ICMS ST
  };
  // A value starts 7 after its divider and ends 3 before the next one. With the burden, 228 - 112
  // = 116 leaves 116 - 10 = 106; without it, 285 - 141 = 144 leaves 134. The first column follows
  // the same sum from 0: 112 - 10 = 102 and 141 - 10 = 131.
  const Caso casos[] = {
      {12.34, {112, 228, 344, 573}, {102, 106, 106, 106}},
      {0, {141, 285, 429, 573}, {131, 134, 134, 134}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE("vTotTrib " + std::to_string(caso.vTotTrib));
    // The expected visibility of the burden column hangs on this one condition; a zero value hides
    // it and does not print as 0,00.
    const bool comTributos = caso.vTotTrib > 0;
    TRetratoTeste t;
    TICMSTot& tot = t.nota.Total.ICMSTot;
    // The third decimal is there to be lost: the field shows two, with a point for thousands and a
    // comma for decimals.
    tot.vBC = C(1234567.891);
    tot.vICMS = C(0.5);
    tot.vNF = C(98765.4);
    tot.vTotTrib = C(caso.vTotTrib);
    t.Preparar();

    EXPECT_EQ((std::vector<int>{t.Ctl("rliDivImposto1").Left(), t.Ctl("rliDivImposto2").Left(),
                                t.Ctl("rliDivImposto3").Left(), t.Ctl("rliDivImposto5").Left()}),
              caso.divisores);
    EXPECT_EQ((std::vector<int>{t.Ctl("rllBaseICMS").Width(), t.Ctl("rllValorICMS").Width(),
                                t.Ctl("rllBaseICMSST").Width(), t.Ctl("rllValorICMSST").Width()}),
              caso.larguras);
    // Each caption 3 and each value 7 right of its divider.
    for (auto [legenda, valor, divisor] :
         {std::tuple{"rllTituloValorICMS", "rllValorICMS", "rliDivImposto1"},
          std::tuple{"rllTituloBaseICMSST", "rllBaseICMSST", "rliDivImposto2"},
          std::tuple{"rllTituloValorICMSST", "rllValorICMSST", "rliDivImposto3"}}) {
      EXPECT_EQ(t.Ctl(legenda).Left(), t.Ctl(divisor).Left() + 3) << legenda;
      EXPECT_EQ(t.Ctl(valor).Left(), t.Ctl(divisor).Left() + 7) << valor;
    }
    // Divider, caption and value have to switch together, since one left behind would print over
    // the widened ICMS ST column, which then runs from 429 to 573.
    EXPECT_EQ(t.Ctl("rliDivImposto4").Visible(), comTributos);
    EXPECT_EQ(t.Ctl("rllTituloTotalTributos").Visible(), comTributos);
    EXPECT_EQ(t.Ctl("rllTotalTributos").Visible(), comTributos);
    if (comTributos) {
      EXPECT_EQ(t.Ctl("rliDivImposto4").Left(), 460);
      // Left is 460 + 7, and 467 + 103 = 570 ends 3 before the divider at 573. The bottom, 27 + 14
      // = 41, is that of the first row at a height of 30: 11 + 30.
      EXPECT_EQ(Caixa(t.Ctl("rllTotalTributos")), (std::vector<int>{467, 27, 103, 14}));
      EXPECT_EQ(t.Texto("rllTotalTributos"), "12,34");
    }
    // The second row keeps its dividers.
    EXPECT_EQ((std::vector<int>{t.Ctl("RLDraw33").Left(), t.Ctl("RLDraw34").Left(), t.Ctl("RLDraw35").Left(),
                                t.Ctl("RLDraw3").Left(), t.Ctl("RLDraw5").Left()}),
              (std::vector<int>{112, 228, 344, 460, 573}));

    EXPECT_EQ(t.Texto("rllBaseICMS"), "1.234.567,89");
    EXPECT_EQ(t.Texto("rllValorICMS"), "0,50");
    // vFrete is never set here. Unlike the tax burden, an ordinary total of zero still prints its
    // 0,00.
    EXPECT_EQ(t.Texto("rllValorFrete"), "0,00");
    EXPECT_EQ(t.Texto("rllTotalNF"), "98.765,40");
  }
}

TEST(RetratoImpostos, CarrierVehicleAndFreightTextByVersion) {
  // One and the same freight mode has two wordings, chosen by the layout version of the note: 4.0
  // names the sender and 3.1 the issuer.
  for (auto [versao, frete] : {std::pair{4.0, "0 - REMETENTE"}, std::pair{3.1, "0 - EMITENTE"}}) {
    SCOPED_TRACE(frete);
    TRetratoTeste t;
    t.nota.infNFe.SetVersao(versao);
    TTransp& transp = t.nota.Transp;
    transp.modFrete = TnfeModalidadeFrete::mfContaEmitente;
    // Stored as bare digits. The punctuation is added when the field is filled, so 11222333000181
    // prints as 11.222.333/0001-81.
    transp.Transporta.CNPJCPF = "11222333000181";
    transp.Transporta.xNome = "TRANSPORTES ITAJAÍ LTDA";
    transp.Transporta.IE = "255888777";
    transp.Transporta.xEnder = "ROD. BR-470, KM 12";
    transp.Transporta.xMun = "GASPAR";
    transp.Transporta.UF = "SC";
    transp.veicTransp.placa = "MKZ4B21";
    transp.veicTransp.UF = "SC";
    transp.veicTransp.RNTC = "12345678";
    t.Preparar();

    EXPECT_EQ(t.Texto("rllTransModFrete"), frete);
    EXPECT_EQ(t.Texto("rllTransCNPJ"), "11.222.333/0001-81");
    EXPECT_EQ(t.Texto("rllTransNome"), "TRANSPORTES ITAJAÍ LTDA");
    EXPECT_EQ(t.Texto("rllTransIE"), "255888777");
    EXPECT_EQ(t.Texto("rllTransEndereco"), "ROD. BR-470, KM 12");
    EXPECT_EQ(t.Texto("rllTransCidade"), "GASPAR");
    EXPECT_EQ(t.Texto("rllTransUF"), "SC");
    EXPECT_EQ(t.Texto("rllTransPlaca"), "MKZ4B21");
    EXPECT_EQ(t.Texto("rllTransUFPlaca"), "SC");
    EXPECT_EQ(t.Texto("rllTransCodigoANTT"), "12345678");
  }

  // No carrier at all: the document field stays empty.
  TRetratoTeste t;
  t.Preparar();
  EXPECT_EQ(t.Texto("rllTransCNPJ"), "");
}

// The first volume fills the fields the form already has, and each one after it gets a set of new
// labels below. The font and the PDF adjustment are set beforehand so that the new labels can be
// compared with fields that have already been through both.
TEST(RetratoImpostos, EachFurtherVolumeGetsALineAndGrowsTheBox) {
  TRetratoTeste t;
  t.danfe.Fonte.Nome = TNomeFonte::nfArial;
  t.danfe.Fonte.Negrito = true;
  // This amount is taken off the width of left-aligned fields. The added lines must match the
  // narrowed width, 124 - 10 = 114, and not the 124 of the design.
  t.form->fpAuxDiferencaPDF = 10;
  struct Volume {
    int qVol;
    const char* esp;
    const char* marca;
    const char* nVol;
    double pesoL, pesoB;
  };
  // The second and third volumes carry the edge cases: a quantity of zero, weights of zero and
  // texts left empty.
  for (const Volume& v : {Volume{12, "CAIXA", "VELA", "1-12", 1234.5, 1300},
                          Volume{0, "PALETE", "VELA", "13", 0, 0.125},
                          Volume{3, "FARDO", "", "", 2, 0}}) {
    TVolCollectionItem& vol = t.nota.Transp.Vol.New();
    vol.qVol = v.qVol;
    vol.esp = v.esp;
    vol.marca = v.marca;
    vol.nVol = v.nVol;
    vol.pesoL = C(v.pesoL);
    vol.pesoB = C(v.pesoB);
  }
  // The report is kept because the end of the test looks for a value on the drawn page as well as
  // in the labels.
  const report::PreparedReport& p = t.Preparar();

  // Three volumes, H = 30: the box grows by two lines of 14.
  EXPECT_EQ(Caixa(t.Ctl("rliTransp")), (std::vector<int>{0, 11, 740, 91 + 28}));
  // One row is already in the box, so three volumes add 2 x 14 = 28 and the band grows by the same
  // amount as the frame. Were the band to stay at 104, the frame, which now ends at 11 + 119 =
  // 130, would run past it.
  EXPECT_EQ(t.form->rlbTransp->PrintedHeight(), 104 + 28);
  EXPECT_EQ(t.Ctl("rliTransp5").Height(), 119);
  // The dividers of the third row have to stretch with the frame, or the added volumes would stand
  // in open columns.
  for (const char* divisor : {"rliTransp1", "rliTransp2", "rliTransp3", "rliTransp4"})
    EXPECT_EQ(t.Ctl(divisor).Bottom(), t.Ctl("rliTransp").Bottom()) << divisor;

  // A zero quantity or weight prints as nothing, not as 0 or 0,000. Weights that are present show
  // three decimals: 1234.5 becomes 1.234,500.
  const std::vector<std::vector<std::string>> esperado = {
      {"12", "CAIXA", "VELA", "1-12", "1.234,500", "1.300,000"},
      {"", "PALETE", "VELA", "13", "", "0,125"},
      {"3", "FARDO", "", "", "2,000", ""},
  };
  const char* modelos[] = {"rllTransQTDE",      "rllTransEspecie", "rllTransMarca",
                           "rllTransNumeracao", "rllTransPesoLiq", "rllTransPesoBruto"};
  for (int i = 0; i < 3; ++i) {
    for (int c = 0; c < 6; ++c) {
      // The first volume keeps the plain field name and the later ones append their index, which
      // gives rllTransQTDE, rllTransQTDE1 and rllTransQTDE2.
      const std::string nome = std::string(modelos[c]) + (i == 0 ? "" : std::to_string(i));
      SCOPED_TRACE(nome);
      // The first volume's field serves as the model. For i = 0 both references name the same
      // label, so that pass really checks just its text, tag and parent.
      const Label& modelo = t.Ctl<Label>(modelos[c]);
      const Label& linha = t.Ctl<Label>(nome);
      EXPECT_EQ(linha.Text(), esperado[i][c]);
      // Same column and font as the first volume's field (after the font
      // pass), one field height further down per volume.
      EXPECT_EQ(linha.Top(), modelo.Top() + 14 * i);
      EXPECT_EQ(linha.Left(), modelo.Left());
      EXPECT_EQ(linha.Width(), modelo.Width());
      EXPECT_EQ(linha.Alignment(), modelo.Alignment());
      EXPECT_EQ(linha.Tag(), 703);
      EXPECT_EQ(linha.GetFont(), modelo.GetFont());
      // The added labels must belong to the transport band itself, because their tops are compared
      // with the model's and both count from that parent.
      EXPECT_EQ(linha.Parent(), t.form->rlbTransp);
    }
  }
  EXPECT_EQ(t.Ctl("rllTransEspecie").Width(), 124 - 10);  // left-aligned, narrowed for PDF
  EXPECT_EQ(t.Ctl("rllTransQTDE").Width(), 79);
  EXPECT_EQ(t.Ctl("rllTransQTDE").GetFont().name, "Arial");
  EXPECT_TRUE(t.Ctl("rllTransQTDE").GetFont().bold);
  // Suffixes stop at 2 for three volumes; a label with suffix 3 would mean one line too many.
  EXPECT_FALSE(t.Existe("rllTransQTDE3"));

  // The last line stays inside the grown box, on the printed page too.
  EXPECT_LE(t.Ctl("rllTransPesoBruto2").Bottom(), t.Ctl("rliTransp").Bottom());
  // 0,125 is the gross weight of the second volume, so finding it proves that an added label was
  // drawn and not merely created.
  EXPECT_NE(report::DumpPage(p.pages.at(0)).find("0,125"), std::string::npos);
}

// An empty volume list is valid. The box keeps its three rows, 3 x 30 + 1 = 91, with blank fields
// in the last one, and no extra label is created.
TEST(RetratoImpostos, NoVolumesLeaveRowThreeEmpty) {
  TRetratoTeste t;
  t.Preparar();
  EXPECT_EQ(t.Ctl("rliTransp").Height(), 91);
  for (const char* nome : {"rllTransQTDE", "rllTransEspecie", "rllTransMarca", "rllTransNumeracao",
                           "rllTransPesoLiq", "rllTransPesoBruto"})
    EXPECT_EQ(t.Texto(nome), "") << nome;
  EXPECT_FALSE(t.Existe("rllTransQTDE1"));
}

// ---------------------------------------------------------------- IBS / CBS / IS

// Where a band printed on page 1: its top and height.
struct TImpressa {
  // A top of -1 means that the band has not printed. Zero could not serve for this, as it is a
  // possible position.
  int topo = -1, altura = 0;
};
// The handler keeps a reference to onde, which therefore has to live until the report has been
// prepared. It replaces a handler already set on the band and records just the first printing, so
// later pages cannot overwrite it.
void Registrar(report::Band& b, TImpressa& onde) {
  b.OnAfterPrint = [&onde](report::Band& banda) {
    if (onde.topo < 0) onde = {banda.Top(), banda.PrintedHeight()};
  };
}

// Totals for a note with both groups marked as present. The IBS parts add up, 0.50 + 0.25 = 0.75,
// and vNF and vNFTot are far apart so that a test can tell which of them was printed.
void TotaisReforma(TNFe& nota) {
  TTotal& t = nota.Total;
  t.ICMSTot.vNF = C(600);
  t.IBSCBSTot.Informado = true;
  t.IBSCBSTot.vBCIBSCBS = C(500);
  t.IBSCBSTot.gIBS.vIBSUF = C(0.5);
  t.IBSCBSTot.gIBS.vIBSMun = C(0.25);
  t.IBSCBSTot.gIBS.vIBS = C(0.75);
  t.IBSCBSTot.gCBS.vCBS = C(4.5);
  t.ISTot.Informado = true;
  t.ISTot.vIS = C(1250);
  t.vNFTot = C(601856.25);
}

// The block prints right under the tax totals only for a note with
// IBSCBSTot or ISTot; otherwise the transport follows the taxes as before.
TEST(RetratoIBSCBSIS, PrintsBelowTheTaxTotalsOnlyWithTheGroups) {
  struct Caso {
    const char* nome;
    bool ibscbs, is;
  };
  // ISTot alone has to bring the block too, so its presence is tested apart from IBSCBSTot.
  for (const Caso& c : {Caso{"none", false, false}, Caso{"IBSCBSTot", true, false},
                        Caso{"ISTot only", false, true}}) {
    SCOPED_TRACE(c.nome);
    TRetratoTeste t;
    t.nota.Total.IBSCBSTot.Informado = c.ibscbs;
    t.nota.Total.ISTot.Informado = c.is;
    // Fresh records for each case. They are registered before Preparar because the handlers run
    // while the bands print.
    TImpressa imposto, bloco, transp;
    Registrar(*t.form->rlbImposto, imposto);
    Registrar(*t.form->rlbIBSCBSIS, bloco);
    Registrar(*t.form->rlbTransp, transp);
    const report::PreparedReport& r = t.Preparar();

    const bool com = c.ibscbs || c.is;
    EXPECT_EQ(bloco.topo >= 0, com);
    // The one-line summary of the simplified layout must agree with the block on whether there is
    // anything to show.
    EXPECT_EQ(ResumoIBSCBSIS(t.nota).empty(), !com);
    bool titulo = false;
    // The title is looked for among the texts drawn on the first page, which also catches a band
    // that printed without its caption.
    for (const report::Primitive& p : r.pages[0].items)
      if (const auto* texto = std::get_if<report::TextItem>(&p))
        titulo = titulo || texto->text == "CÁLCULO DO IBS / CBS / IS";
    EXPECT_EQ(titulo, com);
    if (com) {
      // The three bands follow each other without a gap: each top is the top of the band above
      // plus its printed height. Without the block the transport takes up the same place directly.
      EXPECT_EQ(bloco.topo, imposto.topo + imposto.altura);
      EXPECT_EQ(transp.topo, bloco.topo + bloco.altura);
    } else {
      EXPECT_EQ(transp.topo, imposto.topo + imposto.altura);
    }
  }
}

// Drawn as the tax totals: their fonts, roles and row height, captions over
// right-aligned values, every text inside its column; the single-phase row
// only when gMono has a value; the note's total is vNFTot, else vNF.
TEST(RetratoIBSCBSIS, RowsColumnsAndValues) {
  struct Caso {
    int H;
    bool mono;
    bool comVNFTot;
  };
  // The two cases change several things at once: one row of 30 with vNFTot given, then two rows of
  // 24 with vNFTot missing.
  for (const Caso& c : {Caso{30, false, true}, Caso{24, true, false}}) {
    SCOPED_TRACE("H = " + std::to_string(c.H));
    TRetratoTeste t;
    t.danfe.AltLinhaComun = c.H;
    TotaisReforma(t.nota);
    // A default Currency is zero and stands for a note without vNFTot; the last column then falls
    // back to vNF, 600,00.
    if (!c.comVNFTot) t.nota.Total.vNFTot = Currency();
    // One value above zero is enough for the whole second row, whose other five fields print 0,00.
    // The 2,40 stays out of the simplified summary, which still reads CBS: 4,50.
    if (c.mono) t.nota.Total.IBSCBSTot.gMono.vCBSMonoRet = C(2.4);
    t.Preparar();

    const int linhas = c.mono ? 2 : 1;
    const int d = 11;
    // One row of 30 gives 11 + 30 + 3 = 44, and two rows of 24 give 11 + 48 + 3 = 62.
    EXPECT_EQ(t.form->rlbIBSCBSIS->PrintedHeight(), d + linhas * c.H + 3);
    EXPECT_EQ(Caixa(t.Ctl("rliIBSCBSIS")), (std::vector<int>{0, d, 740, linhas * c.H + 1}));
    const Label& titulo = t.Ctl<Label>("rllTituloIBSCBSIS");
    EXPECT_EQ(titulo.Text(), "CÁLCULO DO IBS / CBS / IS");
    EXPECT_EQ(titulo.Top(), d - 11);
    EXPECT_EQ(titulo.GetFont(), t.Ctl("RLLabel20").GetFont());

    struct Campo { const char* legenda; const char* valor; };
    const std::vector<Campo> primeira = {
        {"BASE DE CÁLCULO IBS/CBS", "500,00"}, {"VALOR DO IBS UF", "0,50"},
        {"VALOR DO IBS MUNICIPAL", "0,25"},    {"VALOR TOTAL DO IBS", "0,75"},
        {"VALOR DA CBS", "4,50"},              {"VALOR DO IS", "1.250,00"},
        {"VALOR TOTAL DA NOTA", c.comVNFTot ? "601.856,25" : "600,00"}};
    const std::vector<Campo> segunda = {
        {"VALOR DO IBS MONOFÁSICO", "0,00"},    {"VALOR DA CBS MONOFÁSICA", "0,00"},
        {"IBS MONOFÁSICO RETENÇÃO", "0,00"},    {"CBS MONOFÁSICA RETENÇÃO", "0,00"},
        {"IBS MONOFÁSICO RETIDO ANT.", "0,00"}, {"CBS MONOFÁSICA RETIDA ANT.", "2,40"}};
    // A label's width says nothing about whether its text fits, so the texts are measured in the
    // fonts of their own labels.
    const report::TextMetrics& medida = *report::DefaultTextMetrics();
    // Both rows are visited in both cases, because the second must be shown to be absent when
    // there is no single-phase value.
    for (int linha = 1; linha <= 2; ++linha) {
      const auto& campos = linha == 1 ? primeira : segunda;
      const int topo = d + (linha - 1) * c.H;
      for (std::size_t i = 0; i < campos.size(); ++i) {
        // Names end in row and column, both counted from 1: the retained CBS of 2,40 sits in the
        // sixth column of the second row, 2_6.
        const std::string sufixo = std::to_string(linha) + "_" + std::to_string(i + 1);
        SCOPED_TRACE(sufixo);
        if (linha == 2 && !c.mono) {
          EXPECT_FALSE(t.Existe("rllLegendaIBSCBSIS" + sufixo));
          continue;
        }
        const Label& legenda = t.Ctl<Label>("rllLegendaIBSCBSIS" + sufixo);
        const Label& valor = t.Ctl<Label>("rllValorIBSCBSIS" + sufixo);
        EXPECT_EQ(legenda.Text(), campos[i].legenda);
        EXPECT_EQ(valor.Text(), campos[i].valor);
        EXPECT_EQ(legenda.Top(), topo + 1);
        EXPECT_EQ(valor.Bottom(), topo + c.H);
        EXPECT_EQ(legenda.GetFont(), t.Ctl("rllTituloBaseICMS").GetFont());
        EXPECT_EQ(valor.GetFont(), t.Ctl("rllBaseICMS").GetFont());
        EXPECT_EQ(valor.Tag(), t.Ctl("rllBaseICMS").Tag());
        EXPECT_EQ(valor.Alignment(), report::TextAlign::Right);
        // Inside the column, between its divider and the next.
        const int inicio = i == 0 ? 0 : t.Ctl("rliDivIBSCBSIS" + sufixo).Left();
        const int fim = i + 1 == campos.size()
                            ? 740
                            : t.Ctl("rliDivIBSCBSIS" + std::to_string(linha) + "_" + std::to_string(i + 2)).Left();
        // The first column starts at the frame's left edge, 0, and the last ends at its right
        // edge, 740; the others lie between two dividers. A caption may end exactly on the next
        // line but has to start past its own.
        EXPECT_GT(legenda.Left(), inicio);
        EXPECT_LE(legenda.Left() + medida.Advance(legenda.GetFont(), legenda.Text()), fim);
        // A right-aligned text starts at the right edge minus its measured width, so a number too
        // long for its column shows up here as one that reaches its left divider.
        EXPECT_GT(valor.Right() - medida.Advance(valor.GetFont(), valor.Text()), inicio);
        EXPECT_LT(valor.Right(), fim);
      }
    }
    // The note's total on grey, as in the tax totals.
    EXPECT_TRUE(t.Existe("rllFundoIBSCBSIS1_7"));
    // The simplified layout's line of the same totals.
    EXPECT_EQ(ResumoIBSCBSIS(t.nota), "IBS: 0,75 CBS: 4,50 IS: 1.250,00");
  }
}

}  // namespace
}  // namespace velmora
