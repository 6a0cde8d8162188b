// Portrait DANFE: tax totals and transport.
//
// Both boxes are built from rows of the common height AltLinhaComun (H):
// the tables hold the positions for H = 30 and a title 10 high, and
// AplicarParametros recomputes the tops from H. The tax box's first row
// changes its columns when the note has an approximate tax burden; the
// transport box grows by one line per volume after the first.
#include <array>
#include <string>

#include "danfe/DANFeControlTable.h"
#include "danfe/DANFeIBSCBSIS.h"
#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLRetrato.h"
#include "danfe/VelNFeDANFeRLRetratoLinhas.h"
#include "document/nfeNFe.h"
#include "util/VelUtil.h"
#include "util/VelValidador.h"

namespace velmora {

using namespace report;

namespace {

using namespace retrato;
using TT = TTipoControle;

// The block titles sit this far above their box (they follow the box).
constexpr int kDistanciaTitulo = 11;

// ---------------------------------------------------------------- tax totals

// First-row columns as laid out with a tax burden (box top d = 11).
constexpr TDefControle kImposto[] = {
    {"RLDraw29", TT::Caixa, 0, 11, 740, 61},
    {"RLLabel25", TT::Preenchimento, 574, 41, 164, 29},
    {"RLLabel20", TT::Rotulo, 0, 0, 94, 10, kFonteTitulo, kPapelTitulo, "CÁLCULO DO IMPOSTO", kEsquerda,
     kOpNenhuma, "RLDraw29", HoldStyle::Relative},
    {"rllTituloBaseICMS", TT::Rotulo, 3, 12, 100, 7, kFonteLegenda, kPapelLegenda, "BASE DE CÁLCULO DO ICMS"},
    {"rllBaseICMS", TT::RotuloFixo, 7, 27, 102, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLLabel49", TT::Rotulo, 3, 42, 64, 7, kFonteLegenda, kPapelLegenda, "VALOR DO FRETE"},
    {"rllValorFrete", TT::RotuloFixo, 7, 57, 101, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"rllTituloValorICMS", TT::Rotulo, 115, 12, 57, 7, kFonteLegenda, kPapelLegenda, "VALOR DO ICMS"},
    {"rllValorICMS", TT::RotuloFixo, 119, 27, 106, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLLabel50", TT::Rotulo, 115, 42, 70, 7, kFonteLegenda, kPapelLegenda, "VALOR DO SEGURO"},
    {"rllValorSeguro", TT::RotuloFixo, 119, 57, 106, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLLabel51", TT::Rotulo, 231, 42, 42, 7, kFonteLegenda, kPapelLegenda, "DESCONTO"},
    {"rllDescontos", TT::RotuloFixo, 235, 57, 106, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"rllTituloBaseICMSST", TT::Rotulo, 231, 12, 93, 7, kFonteLegenda, kPapelLegenda, "BASE CÁLC. ICMS SUBST."},
    {"rllBaseICMSST", TT::RotuloFixo, 235, 27, 106, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLLabel52", TT::Rotulo, 347, 42, 85, 7, kFonteLegenda, kPapelLegenda, "OUTRAS DESP. ACESS."},
    {"rllAcessorias", TT::RotuloFixo, 351, 57, 106, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"rllTituloValorICMSST", TT::Rotulo, 347, 12, 86, 7, kFonteLegenda, kPapelLegenda, "VALOR DO ICMS SUBST."},
    {"rllValorICMSST", TT::RotuloFixo, 351, 27, 106, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLLabel53", TT::Rotulo, 463, 42, 49, 7, kFonteLegenda, kPapelLegenda, "VALOR DO IPI"},
    {"rllValorIPI", TT::RotuloFixo, 467, 57, 103, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLLabel48", TT::Rotulo, 576, 12, 111, 7, kFonteLegenda, kPapelLegenda, "VALOR TOTAL DOS PRODUTOS"},
    {"rllTotalProdutos", TT::RotuloFixo, 581, 27, 154, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLDraw30", TT::LinhaH, 0, 41, 740, 1},
    {"rliDivImposto1", TT::LinhaV, 112, 11, 1, 30},
    {"RLDraw33", TT::LinhaV, 112, 41, 1, 30},
    {"RLDraw34", TT::LinhaV, 228, 41, 1, 30},
    {"RLDraw35", TT::LinhaV, 344, 41, 1, 30},
    {"rliDivImposto2", TT::LinhaV, 228, 11, 1, 30},
    {"RLLabel54", TT::Rotulo, 576, 42, 86, 7, kFonteLegenda, kPapelLegenda, "VALOR TOTAL DA NOTA"},
    {"rllTotalNF", TT::RotuloFixo, 581, 57, 154, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLDraw3", TT::LinhaV, 460, 41, 1, 30},
    {"RLDraw5", TT::LinhaV, 573, 41, 1, 30},
    {"rliDivImposto3", TT::LinhaV, 344, 11, 1, 30},
    {"rliDivImposto4", TT::LinhaV, 460, 11, 1, 30},
    {"rliDivImposto5", TT::LinhaV, 573, 11, 1, 30},
    {"rllTituloTotalTributos", TT::Rotulo, 463, 12, 111, 7, kFonteLegenda, kPapelLegenda,
     "VALOR APROX. DOS TRIBUTOS"},
    {"rllTotalTributos", TT::RotuloFixo, 467, 27, 103, 14, kFonteValor, kPapelValor, {}, kDireita},
};

// Captions and values of each row of a box, and the row's dividers.
constexpr const char* kLegendasImposto1[] = {"rllTituloBaseICMS", "rllTituloValorICMS",
                                             "rllTituloBaseICMSST", "rllTituloValorICMSST",
                                             "RLLabel48", "rllTituloTotalTributos"};
// These strings are lookup keys, not texts: each must match the name of an entry in kImposto, so
// renaming a control means changing the table and the list together.
constexpr const char* kLegendasImposto2[] = {"RLLabel49", "RLLabel50", "RLLabel51",
                                             "RLLabel52", "RLLabel53", "RLLabel54"};
// The product total comes before the tax burden here although it stands to its right on the page.
// Each value has the same index as its caption in kLegendasImposto1, so keep the two lists in step
// when a column is added.
constexpr const char* kValoresImposto1[] = {"rllBaseICMS", "rllValorICMS", "rllBaseICMSST",
                                            "rllValorICMSST", "rllTotalProdutos", "rllTotalTributos"};
constexpr const char* kValoresImposto2[] = {"rllValorFrete", "rllValorSeguro", "rllDescontos",
                                            "rllAcessorias", "rllValorIPI", "rllTotalNF"};
// Listed from left to right. DefinirImposto moves the first four sideways to suit the note, while
// the fifth stays put and serves as the fixed left edge of the products' total column.
constexpr const char* kDivisoresImposto1[] = {"rliDivImposto1", "rliDivImposto2", "rliDivImposto3",
                                              "rliDivImposto4", "rliDivImposto5"};
// DefinirImposto leaves these second-row dividers alone, so their columns stay as laid out in the
// table even when those of the first row shift.
constexpr const char* kDivisoresImposto2[] = {"RLDraw33", "RLDraw34", "RLDraw35", "RLDraw3", "RLDraw5"};

// A caption starts 3 after its divider, a value 7 after it and ends 3 before the next.
constexpr int kRecuoLegenda = 3;
// A divider at 112, for example, puts the caption at 115 and the value at 119, as the table has
// them for the ICMS value.
constexpr int kRecuoValor = 7;
// Taken from the distance between two dividers to get a value's width: 7 of indent on the left
// plus 3 of clearance on the right. Dividers at 112 and 228 give 228 - 112 - 10 = 106, so the
// value runs from 119 to 225. A change to kRecuoValor has to be carried over here.
constexpr int kFolgaValor = 10;

// ---------------------------------------------------------------- transport

// Positions for H = 30 and a single volume (box top l = 11).
constexpr TDefControle kTransporte[] = {
    {"rliTransp", TT::Caixa, 0, 11, 740, 91},
    {"RLLabel21", TT::Rotulo, 0, 0, 192, 10, kFonteTitulo, kPapelTitulo,
     "TRANSPORTADOR / VOLUMES TRANSPORTADOS", kEsquerda, kOpNenhuma, "rliTransp", HoldStyle::Relative},
    {"RLLabel55", TT::Rotulo, 3, 12, 54, 7, kFonteLegenda, kPapelLegenda, "RAZÃO SOCIAL"},
    {"rllTransNome", TT::RotuloFixo, 7, 27, 306, 14, kFonteValor, kPapelValor},
    {"RLLabel63", TT::Rotulo, 3, 42, 42, 7, kFonteLegenda, kPapelLegenda, "ENDEREÇO"},
    {"rllTransEndereco", TT::RotuloFixo, 7, 57, 370, 14, kFonteValor, kPapelValor},
    {"RLLabel67", TT::Rotulo, 3, 72, 49, 7, kFonteLegenda, kPapelLegenda, "QUANTIDADE"},
    {"rllTransQTDE", TT::RotuloFixo, 7, 87, 79, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLLabel68", TT::Rotulo, 94, 72, 34, 7, kFonteLegenda, kPapelLegenda, "ESPÉCIE"},
    {"rllTransEspecie", TT::RotuloFixo, 98, 87, 124, 14, kFonteValor, kPapelValor},
    {"RLLabel69", TT::Rotulo, 229, 72, 27, 7, kFonteLegenda, kPapelLegenda, "MARCA"},
    {"rllTransMarca", TT::RotuloFixo, 233, 87, 120, 14, kFonteValor, kPapelValor},
    {"RLLabel56", TT::Rotulo, 319, 12, 70, 7, kFonteLegenda, kPapelLegenda, "FRETE POR CONTA"},
    {"RLLabel64", TT::Rotulo, 383, 42, 38, 7, kFonteLegenda, kPapelLegenda, "MUNICÍPIO"},
    {"rllTransCidade", TT::RotuloFixo, 387, 57, 192, 14, kFonteValor, kPapelValor},
    {"RLLabel70", TT::Rotulo, 359, 72, 47, 7, kFonteLegenda, kPapelLegenda, "NUMERAÇÃO"},
    {"rllTransNumeracao", TT::RotuloFixo, 363, 87, 118, 14, kFonteValor, kPapelValor},
    {"RLLabel59", TT::Rotulo, 427, 12, 51, 7, kFonteLegenda, kPapelLegenda, "CÓDIGO ANTT"},
    {"rllTransCodigoANTT", TT::RotuloFixo, 431, 27, 66, 14, kFonteValor, kPapelValor},
    {"RLLabel60", TT::Rotulo, 504, 12, 71, 7, kFonteLegenda, kPapelLegenda, "PLACA DO VEÍCULO"},
    {"rllTransPlaca", TT::RotuloFixo, 508, 27, 70, 14, kFonteValor, kPapelValor},
    {"RLLabel71", TT::Rotulo, 490, 72, 49, 7, kFonteLegenda, kPapelLegenda, "PESO BRUTO"},
    {"rllTransPesoBruto", TT::RotuloFixo, 495, 87, 114, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLLabel61", TT::Rotulo, 584, 12, 11, 7, kFonteLegenda, kPapelLegenda, "UF"},
    {"rllTransUFPlaca", TT::RotuloFixo, 588, 27, 25, 14, kFonteValor, kPapelValor},
    {"RLLabel65", TT::Rotulo, 584, 42, 11, 7, kFonteLegenda, kPapelLegenda, "UF"},
    {"rllTransUF", TT::RotuloFixo, 588, 57, 25, 14, kFonteValor, kPapelValor},
    {"RLLabel62", TT::Rotulo, 618, 12, 41, 7, kFonteLegenda, kPapelLegenda, "CNPJ / CPF"},
    {"rllTransCNPJ", TT::RotuloFixo, 615, 27, 124, 14, kFonteValor, kPapelValor, {}, kCentro},
    {"RLLabel66", TT::Rotulo, 618, 42, 82, 7, kFonteLegenda, kPapelLegenda, "INSCRIÇÃO ESTADUAL"},
    {"rllTransIE", TT::RotuloFixo, 621, 57, 116, 14, kFonteValor, kPapelValor},
    {"RLDraw38", TT::LinhaH, 0, 41, 740, 1},
    {"RLDraw39", TT::LinhaH, 0, 71, 740, 1},
    {"rliTransp1", TT::LinhaV, 91, 71, 1, 31},
    {"rliTransp2", TT::LinhaV, 226, 71, 1, 31},
    {"RLDraw41", TT::LinhaV, 316, 11, 1, 30},
    {"rliTransp4", TT::LinhaV, 487, 71, 1, 31},
    {"RLDraw47", TT::LinhaV, 424, 11, 1, 30},
    {"RLDraw48", TT::LinhaV, 501, 11, 1, 30},
    {"RLDraw49", TT::LinhaV, 581, 11, 1, 60},
    {"rliTransp5", TT::LinhaV, 614, 11, 1, 91},
    {"rllTransModFrete", TT::RotuloFixo, 323, 27, 98, 14, kFonteValor, kPapelValor},
    {"RLLabel72", TT::Rotulo, 618, 72, 52, 7, kFonteLegenda, kPapelLegenda, "PESO LÍQUIDO"},
    {"rllTransPesoLiq", TT::RotuloFixo, 620, 87, 114, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLDraw70", TT::LinhaV, 380, 41, 1, 30},
    {"rliTransp3", TT::LinhaV, 356, 71, 1, 31},
};

constexpr const char* kLegendasTransp1[] = {"RLLabel55", "RLLabel56", "RLLabel59",
                                            "RLLabel60", "RLLabel61", "RLLabel62"};
constexpr const char* kLegendasTransp2[] = {"RLLabel63", "RLLabel64", "RLLabel65", "RLLabel66"};
// Gross weight comes before net weight here, but kValoresVolume has them the other way round, so
// captions and values of this row must not be paired by index.
constexpr const char* kLegendasTransp3[] = {"RLLabel67", "RLLabel68", "RLLabel69",
                                            "RLLabel70", "RLLabel71", "RLLabel72"};
constexpr const char* kValoresTransp1[] = {"rllTransNome",    "rllTransModFrete", "rllTransCodigoANTT",
                                           "rllTransPlaca",   "rllTransUFPlaca",  "rllTransCNPJ"};
constexpr const char* kValoresTransp2[] = {"rllTransEndereco", "rllTransCidade", "rllTransUF",
                                           "rllTransIE"};
// The volume fields of row 3, in the order of the extra volume lines:
// quantity, kind, brand, numbering, net weight, gross weight.
constexpr const char* kValoresVolume[] = {"rllTransQTDE",      "rllTransEspecie", "rllTransMarca",
                                          "rllTransNumeracao", "rllTransPesoLiq", "rllTransPesoBruto"};
// Only the dividers confined to the first row are listed. RLDraw49 and rliTransp5 also cross it
// but span further rows, so AplicarParametrosTransporte sizes them one by one.
constexpr const char* kDivisoresTransp1[] = {"RLDraw41", "RLDraw47", "RLDraw48"};
// Unlike the dividers of the other rows, these get a height that depends on the number of volumes,
// because the third row holds one line per volume.
constexpr const char* kDivisoresTransp3[] = {"rliTransp1", "rliTransp2", "rliTransp3", "rliTransp4"};

// The six texts of one volume; a quantity or weight of zero is left blank.
std::array<std::string, 6> TextosVolume(const TVolCollectionItem& AVol) {
  const std::string mascaraPeso = FloatMask(3, true);
  // The order must be that of kValoresVolume, since DefinirTransporte pairs the two by index.
  // Swapping two entries here alone would print, for instance, the net weight under the gross
  // weight caption. Kind, brand and numbering are passed on as they are, so they are blank only
  // when the note has them blank.
  return {AVol.qVol > 0 ? std::to_string(AVol.qVol) : std::string(),
          AVol.esp,
          AVol.marca,
          AVol.nVol,
          AVol.pesoL.Raw() > 0 ? FormatFloatBr(AVol.pesoL, mascaraPeso) : std::string(),
          AVol.pesoB.Raw() > 0 ? FormatFloatBr(AVol.pesoB, mascaraPeso) : std::string()};
}

}  // namespace

// ==================================================================== controls

void TfrlDANFeRLRetrato::CriarControlesImposto() { CriarControles(*rlbImposto, kImposto, RLNFe); }

// The controls have to exist before AplicarParametrosTransporte and DefinirTransporte run, because
// both look them up in rlbTransp by the names given in the table.
void TfrlDANFeRLRetrato::CriarControlesTransporte() { CriarControles(*rlbTransp, kTransporte, RLNFe); }

// ==================================================================== row geometry

void TfrlDANFeRLRetrato::AplicarParametrosImposto() {
  // Everything below is computed from H and the title's height rather than from the controls'
  // present tops, so running it again with the same settings gives the same layout. With H = 30
  // and a title 10 high it reproduces the tops and heights in kImposto.
  const int H = fpDANFe->AltLinhaComun;
  Band& banda = *rlbImposto;

  Control& titulo = Ctl(banda, "RLLabel20");
  // The box starts one unit below the title's height: a title 10 high gives d = 11, and the
  // title's own top then comes to 11 - 11 = 0.
  const int d = titulo.Height() + 1;
  Control& caixa = Ctl(banda, "RLDraw29");
  caixa.SetTop(d);
  // Two rows plus one unit for the closing border: 61 for H = 30, so the box runs from 11 to 72.
  caixa.SetHeight(2 * H + 1);
  titulo.SetTop(d - kDistanciaTitulo);

  Control& fundoTotal = Ctl(banda, "RLLabel25");
  // The fill lies behind the note's total, the last cell of the second row. With H = 30 it covers
  // 41 to 70 and so stops short of the box's bottom edge at 72.
  fundoTotal.SetTop(d + H);
  fundoTotal.SetHeight(H - 1);

  PosicionarLinha(banda, d, H, kLegendasImposto1, kValoresImposto1);
  // The second row begins exactly one H below the first. The horizontal line RLDraw30 and the
  // second row's dividers use the same d + H, so these offsets must change together.
  PosicionarLinha(banda, d + H, H, kLegendasImposto2, kValoresImposto2);
  Ctl(banda, "RLDraw30").SetTop(d + H);
  PosicionarDivisores(banda, kDivisoresImposto1, d, H);
  PosicionarDivisores(banda, kDivisoresImposto2, d + H, H);

  // Leaves 2 units between the box's bottom and the end of the band: for H = 30 the box ends at 72
  // and the band is 74 high.
  banda.SetHeight(d + 2 * H + 3);
}

void TfrlDANFeRLRetrato::AplicarParametrosTransporte() {
  // The note must already be in fpNFe, since the number of volumes decides the height. This also
  // has to run before DefinirTransporte, which places the extra volume lines relative to the tops
  // set here.
  const int H = fpDANFe->AltLinhaComun;
  Band& banda = *rlbTransp;

  Control& titulo = Ctl(banda, "RLLabel21");
  const int l = titulo.Height() + 1;
  const int V = fpNFe->Transp.Vol.Count();
  // Extra height for the volumes after the first: three volumes with labels 14 high give 2 * 14 =
  // 28. The test on V keeps a note without volumes from yielding -14 and shrinking the box.
  // DefinirTransporte spaces each column by that column's own label height, so the quantity label
  // stands for all six here and none of the others may be taller.
  const int E = V > 1 ? (V - 1) * Ctl(banda, "rllTransQTDE").Height() : 0;

  Control& caixa = Ctl(banda, "rliTransp");
  caixa.SetTop(l);
  // For H = 30 this is 91 with one volume and 119 with three. Only the third row grows, so the
  // tops of all three rows are independent of E.
  caixa.SetHeight(3 * H + 1 + E);
  titulo.SetTop(l - kDistanciaTitulo);

  PosicionarLinha(banda, l, H, kLegendasTransp1, kValoresTransp1);
  PosicionarLinha(banda, l + H, H, kLegendasTransp2, kValoresTransp2);
  PosicionarLinha(banda, l + 2 * H, H, kLegendasTransp3, kValoresVolume);
  Ctl(banda, "RLDraw38").SetTop(l + H);
  Ctl(banda, "RLDraw39").SetTop(l + 2 * H);

  PosicionarDivisores(banda, kDivisoresTransp1, l, H);
  // Closes the left side of both UF cells, the plate's in the first row and the carrier's in the
  // second, which share a column. It therefore spans two rows and stops at the top of the third.
  Control& divisorLinhas12 = Ctl(banda, "RLDraw49");
  divisorLinhas12.SetTop(l);
  divisorLinhas12.SetHeight(2 * H);
  Control& divisorTodas = Ctl(banda, "rliTransp5");
  divisorTodas.SetTop(l);
  // Taken from the box after it has grown, so this line reaches the bottom edge for any number of
  // volumes. The box's height must be set before this point.
  divisorTodas.SetHeight(caixa.Height());
  Control& divisorLinha2 = Ctl(banda, "RLDraw70");
  divisorLinha2.SetTop(l + H);
  // The second row's town column starts where no other row has a divider, so this line is one row
  // high.
  divisorLinha2.SetHeight(H);
  // Row 3 reaches the (grown) box bottom.
  PosicionarDivisores(banda, kDivisoresTransp3, l + 2 * H, caixa.Bottom() - (l + 2 * H));

  // E has to be added here as well as to the box, or the added volume lines would run past the end
  // of the band. For H = 30 the band is 104 high with one volume and 132 with three.
  banda.SetHeight(l + 3 * H + 3 + E);
}

// ==================================================================== fillers

void TfrlDANFeRLA4::DefinirImposto() {
  // Works in two passes: first the totals are written as text, then the first row's dividers are
  // placed from right to left, with captions and values following them. Only horizontal positions
  // and widths change here; tops and heights belong to AplicarParametrosImposto.
  const TICMSTot& tot = fpNFe->Total.ICMSTot;
  Band& banda = *rlbImposto;
  auto valor = [&banda](std::string_view nome, Currency v) {
    // Zero totals are formatted and written like any other, in contrast to the volume weights,
    // which are left blank at zero.
    Ctl<Label>(banda, nome).SetText(FormatFloatBr(v));
  };

  valor("rllBaseICMS", tot.vBC);
  valor("rllValorICMS", tot.vICMS);
  valor("rllBaseICMSST", tot.vBCST);
  valor("rllValorICMSST", tot.vST);
  valor("rllTotalProdutos", tot.vProd);
  valor("rllValorFrete", tot.vFrete);
  valor("rllValorSeguro", tot.vSeg);
  valor("rllDescontos", tot.vDesc);
  valor("rllAcessorias", tot.vOutro);
  valor("rllValorIPI", tot.vIPI);
  valor("rllTotalNF", tot.vNF);

  Control& div1 = Ctl(banda, "rliDivImposto1");
  Control& div2 = Ctl(banda, "rliDivImposto2");
  Control& div3 = Ctl(banda, "rliDivImposto3");
  Control& div4 = Ctl(banda, "rliDivImposto4");
  Control& div5 = Ctl(banda, "rliDivImposto5");
  Control& tituloTributos = Ctl(banda, "rllTituloTotalTributos");
  Label& totalTributos = Ctl<Label>(banda, "rllTotalTributos");

  // With a tax burden the first row gets a fifth column for it, between
  // the ICMS ST value and the products' total; the other columns narrow.
  const bool comTributos = tot.vTotTrib.Raw() > 0;
  // The fourth divider exists only for the tax burden column, so it is shown and hidden together
  // with that column's caption and value. When hidden they keep their former positions, which is
  // why the columns below must not be measured against div4 in that case.
  div4.SetVisible(comTributos);
  tituloTributos.SetVisible(comTributos);
  totalTributos.SetVisible(comTributos);
  int larguraCampo = 0;
  if (comTributos) {
    totalTributos.SetText(FormatFloatBr(tot.vTotTrib));
    div4.SetLeft(fLeftDivTributos);
    tituloTributos.SetLeft(fLeftDivTributos + kRecuoLegenda);
    totalTributos.SetLeft(fLeftDivTributos + kRecuoValor);
    // From the column's divider to the fixed fifth one: with the divider at 460 and the fifth at
    // 573 the width is 573 - 460 - 10 = 103.
    totalTributos.SetWidth(div5.Left() - fLeftDivTributos - kFolgaValor);
    // The ICMS ST value column ends at the tax burden's divider. The extra 1 is the thickness of
    // the divider itself: a field width of 115 and a divider at 460 would put div3 at 344.
    div3.SetLeft(fLeftDivTributos - (fLarguraCampoComTributos + 1));
    larguraCampo = fLarguraCampoComTributos;
  } else {
    // Without the tax burden column the ICMS ST value reaches up to the fifth divider, so the
    // count back to the left starts there instead.
    div3.SetLeft(div5.Left() - (fLarguraCampoSemTributos + 1));
    larguraCampo = fLarguraCampoSemTributos;
  }

  // Each column runs from its divider to the next one on its right.
  auto coluna = [&banda](const char* legenda, const char* campo, const Control& divisor,
                         const Control& proximo) {
    Ctl(banda, legenda).SetLeft(divisor.Left() + kRecuoLegenda);
    Control& v = Ctl(banda, campo);
    v.SetLeft(divisor.Left() + kRecuoValor);
    // Needs both dividers in their final places, so each call has to come after the SetLeft of the
    // divider on its left and of the one on its right.
    v.SetWidth(proximo.Left() - divisor.Left() - kFolgaValor);
  };
  coluna("rllTituloValorICMSST", "rllValorICMSST", div3, comTributos ? div4 : div5);
  // Each divider is derived from the one just placed to its right, so the order of these steps
  // matters. With div3 at 344 and a field width of 115, div2 lands at 228 and div1 at 112.
  // Whatever width remains goes to the first column.
  div2.SetLeft(div3.Left() - larguraCampo - 1);
  coluna("rllTituloBaseICMSST", "rllBaseICMSST", div2, div3);
  div1.SetLeft(div2.Left() - larguraCampo - 1);
  coluna("rllTituloValorICMS", "rllValorICMS", div1, div2);
  // The first column starts at the box's left edge, or at the line that
  // closes a title strip on its left.
  const Control* div0 = banda.Find("rliDivImposto0");
  // Only the width is adapted, as the first column's left edge does not move here. Without
  // rliDivImposto0 the edge counts as 0, so div1 at 112 gives a width of 102; with it, the strip's
  // width is deducted too.
  Ctl(banda, "rllBaseICMS").SetWidth(div1.Left() - (div0 ? div0->Left() : 0) - kFolgaValor);
}

void TfrlDANFeRLRetrato::DefinirIBSCBSIS() {
  // Visibility is set on every call, so the band is shown again for a note with these totals after
  // one without. A hidden band is not built at all.
  rlbIBSCBSIS->SetVisible(TemTotaisIBSCBSIS(*fpNFe));
  if (!rlbIBSCBSIS->Visible()) return;
  const Band& imposto = *rlbImposto;
  // The block takes its width, row height and models for title, caption and value from the tax
  // box, so both boxes look alike. The controls of rlbImposto must therefore exist before this is
  // called, and a change to their style can show up in this block too.
  MontarBlocoIBSCBSIS(*rlbIBSCBSIS, *fpNFe,
                      {0, Ctl(imposto, "RLDraw29").Width(), fpDANFe->AltLinhaComun,
                       &Ctl(imposto, "RLLabel20"), &Ctl(imposto, "rllTituloBaseICMS"),
                       &Ctl(imposto, "rllBaseICMS")});
}

void TfrlDANFeRLA4::DefinirTransporte() {
  const TTransp& transp = fpNFe->Transp;
  const TTransporta& transporta = transp.Transporta;
  const TveicTransp& veiculo = transp.veicTransp;
  Band& banda = *rlbTransp;
  auto texto = [&banda](std::string_view nome, std::string valor) {
    Ctl<Label>(banda, nome).SetText(std::move(valor));
  };

  bool versaoOk = false;
  // The description of the freight mode is looked up for the note's own layout version, which is
  // why the version number is converted first.
  texto("rllTransModFrete",
        modFreteToDesStr(transp.modFrete, DblToVersaoDF(versaoOk, fpNFe->infNFe.Versao())));
  texto("rllTransCNPJ", FormatarCNPJouCPF(transporta.CNPJCPF));
  texto("rllTransNome", transporta.xNome);
  texto("rllTransIE", transporta.IE);
  texto("rllTransEndereco", transporta.xEnder);
  texto("rllTransCidade", transporta.xMun);
  texto("rllTransUF", transporta.UF);
  texto("rllTransCodigoANTT", veiculo.RNTC);
  texto("rllTransPlaca", veiculo.placa);
  texto("rllTransUFPlaca", veiculo.UF);

  const TVolCollection& vols = transp.Vol;
  if (vols.Count() == 0) {
    // All six fields are cleared and the method ends here, because the code below reads vols[0]
    // and needs at least one volume.
    for (const char* nome : kValoresVolume) texto(nome, "");
    return;
  }

  // The first volume uses the labels from kTransporte themselves; these then serve as models for
  // the lines of the other volumes.
  const auto primeiro = TextosVolume(vols[0]);
  for (std::size_t c = 0; c < primeiro.size(); ++c) {
    // A blank field keeps the (empty) design text.
    if (!primeiro[c].empty()) texto(kValoresVolume[c], primeiro[c]);
  }

  // Every further volume gets a line of its own under the first, in the
  // same columns; AplicarParametros has already grown the box for them.
  for (int i = 1; i < vols.Count(); ++i) {
    // Index i is both the volume's position and its line number below the first, so the second
    // volume (i = 1) sits one label height down.
    const auto textos = TextosVolume(vols[i]);
    for (std::size_t c = 0; c < textos.size(); ++c) {
      const Label& modelo = Ctl<Label>(banda, kValoresVolume[c]);
      // The copy joins the model's own parent, so the model's coordinates hold for it unchanged.
      // The index keeps names distinct: the second volume's quantity becomes rllTransQTDE1, the
      // third's rllTransQTDE2. Each run adds new labels and removes none.
      Label& linha = modelo.Parent()->Add<Label>(modelo.Name() + std::to_string(i));
      // Automatic sizing stays off while font and bounds are copied, so that it cannot alter the
      // column's width meanwhile. The model's own setting is restored once the bounds are in
      // place.
      linha.SetAutoSize(false);
      linha.SetAlignment(modelo.Alignment());
      // A font is copied only if the model has one of its own; otherwise both labels can rely on
      // the parent they share.
      if (!modelo.UsesParentFont()) linha.SetFont(modelo.GetFont());
      linha.SetTag(modelo.Tag());
      // With the model at top 87 and 14 high, the second volume goes to 101 and the third to 115.
      // The third ends at 129, just inside a box grown for three volumes, which ends at 130.
      linha.SetBounds(modelo.Left(), modelo.Top() + modelo.Height() * i, modelo.Width(), modelo.Height());
      linha.SetAutoSize(modelo.AutoSize());
      // Set without the test for blanks used for the first volume: a new label has no design text
      // to keep, so an empty string simply leaves the cell blank.
      linha.SetText(textos[c]);
    }
  }
}

}  // namespace velmora
