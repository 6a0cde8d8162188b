// Landscape DANFE: the item column header and the item lines.
//
// The header's columns stand in two panels: pnlCabecalho (code, EAN,
// description) and pnlCabecalho1 (from NCM to the rates), and every item
// line has two panels that follow them (pnlItens, pnlItens1), so that the
// line's fields stay under their captions when the layout widens from
// page 2 on (the description column takes the strips' width). The item
// fields are grandchildren of their band, out of reach of the font pass:
// they keep Arial 8.
#include <initializer_list>
#include <string>
#include <string_view>

#include "danfe/DANFeControlTable.h"
#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLPaisagem.h"
#include "danfe/VelNFeDANFeRLPaisagemLinhas.h"
#include "document/nfeNFe.h"
#include "util/VelUtil.h"

namespace velmora {

using namespace report;

namespace {

using namespace paisagem;
using enum TTipoControle;

// Builds the landscape item table from control tables, then fits its columns to the settings and
// fills it line by line. The header's controls must exist before the item panels are built,
// because item controls take header controls as holders. DefinirColunasItens then shifts the
// columns for the configured code width and the optional EAN column, and ends with the discount
// column. While printing, the before-print handler writes the item selected by FNumItem, and the
// after-print handlers set fills and widths for what prints next. Header and item tables repeat
// the same x positions, so a column moved in one must be moved in the other.
constexpr TFonteControle kCampo = Fonte(8);

// The two panels split the 998 wide frame: 0 to 363 on the left, then 364 + 634 = 998 on the
// right. The 1 wide gap between them belongs to neither panel, and controls inside a panel are
// placed relative to that panel, not to the band.
constexpr TDefControle kCabecalhoItens[] = {
    {"rllborda", Caixa, 0, 13, 998, 22},
    // Inside the frame's lines.
    {"rllCinza", Preenchimento, 1, 14, 996, 19},
    {"lblDadosDoProduto", Rotulo, 0, 0, 130, 10, Negrito(7), kPapelTitulo, "DADOS DO PRODUTO / SERVIÇOS"},
    // Never printed: measures additional-data texts at that block's width.
    {"rlmDadosAdicionaisAuxiliar", Memo, 3, 13, 683, 12, Fonte(9, "Times New Roman"), kPapelInformacoes,
     {}, kEsquerda, kOpOculto},
    {"pnlCabecalho", Painel, 0, 15, 363, 18},
    {"pnlCabecalho1", Painel, 364, 15, 634, 18},
};

// Positions for LarguraCodProd 54, without the EAN column and with the
// discount column; DefinirColunasItens and ControlaExibicaoColunaDesconto
// move what depends on them.
constexpr TDefControle kPainelCabecalho[] = {
    {"RlsLinhaCabecalho_Esquerda", LinhaV, 0, 0, 1, 18},
    {"rlmCodProd", MemoFixo, 1, 3, 54, 14, kFonteLegenda, kPapelLegenda, "CÓDIGO DO PROD. / SERV.", kCentro},
    {"rlsProd", LinhaV, 56, -1, 1, 20},
    {"rllEAN", RotuloFixo, 58, 8, 70, 7, kFonteLegenda, kPapelLegenda, "EAN", kCentro, kOpOculto},
    {"rlsProdEAN", LinhaV, 130, 0, 1, 20, kSemFonte, 0, {}, kEsquerda, kOpOculto},
    {"rlmDescricaoProduto", MemoFixo, 58, 8, 303, 7, kFonteLegenda, kPapelLegenda,
     "DESCRIÇÃO DO PRODUTO / SERVIÇO", kCentro},
    {"rlsMcm", LinhaV, 362, 0, 1, 20},
};

// Positions count from the panel's left edge, so the last line at 633 falls at 364 + 633 = 997 in
// the band, on the frame's right side. Captions in two lines are two separate labels at different
// heights, so moving such a column means moving both. ICMS and IPI share the ALÍQUOTAS caption,
// and LinhaProd15 at 606 parts the two rates below it.
constexpr TDefControle kPainelCabecalho1[] = {
    {"lblncm", RotuloFixo, 0, 8, 42, 7, kFonteLegenda, kPapelLegenda, "NCM / SH", kCentro},
    {"rlsCst", LinhaV, 45, -1, 1, 20},
    {"lblCST", RotuloFixo, 48, 8, 22, 7, kFonteLegenda, kPapelLegenda, "CST", kCentro},
    {"rlsCfop", LinhaV, 71, -1, 1, 20},
    {"lblcfop", RotuloFixo, 72, 8, 22, 7, kFonteLegenda, kPapelLegenda, "CFOP", kCentro},
    {"rlsUnd", LinhaV, 95, -1, 1, 20},
    {"lblUnd", RotuloFixo, 97, 8, 25, 7, kFonteLegenda, kPapelLegenda, "UNID.", kCentro},
    {"rlsqtd", LinhaV, 124, -1, 1, 20},
    {"lblqtd", RotuloFixo, 128, 8, 51, 7, kFonteLegenda, kPapelLegenda, "QUANTIDADE", kCentro},
    {"rlsVunitario", LinhaV, 180, -1, 1, 20},
    {"lblValorUnit", RotuloFixo, 182, 2, 62, 7, kFonteLegenda, kPapelLegenda, "VALOR", kCentro},
    {"lblValorUnitarioInf", RotuloFixo, 182, 8, 62, 7, kFonteLegenda, kPapelLegenda, "VALOR UNITÁRIO",
     kCentro},
    {"rlsDivvalortotal", LinhaV, 244, -1, 1, 20},
    {"lblValorTotalSup", RotuloFixo, 247, 2, 43, 7, kFonteLegenda, kPapelLegenda, "VALOR", kCentro},
    {"lblValorTotal", RotuloFixo, 247, 10, 43, 7, kFonteLegenda, kPapelLegenda, "TOTAL", kCentro},
    {"rlsDivdesconto", LinhaV, 292, -1, 1, 20},
    {"lblPercValorDesc", RotuloFixo, 295, 2, 53, 7, kFonteLegenda, kPapelLegenda, "VALOR", kCentro},
    {"lblPercValorDesc1", RotuloFixo, 295, 10, 53, 7, kFonteLegenda, kPapelLegenda, "DESCONTO", kCentro},
    {"rlsDivBaseicms", LinhaV, 349, -1, 1, 20},
    {"RLLabel8", RotuloFixo, 351, 2, 56, 7, kFonteLegenda, kPapelLegenda, "BASE", kCentro},
    {"RLLabel9", RotuloFixo, 351, 10, 56, 7, kFonteLegenda, kPapelLegenda, "CÁLC. ICMS", kCentro},
    {"rlsDivValorICMS", LinhaV, 408, -1, 1, 20},
    {"RLLabel10", RotuloFixo, 409, 2, 38, 7, kFonteLegenda, kPapelLegenda, "VALOR", kCentro},
    {"RLLabel11", RotuloFixo, 409, 10, 38, 7, kFonteLegenda, kPapelLegenda, "I.C.M.S.", kCentro},
    {"rlsDivBaseICMSST", LinhaV, 448, -1, 1, 20},
    {"RLLabel1", RotuloFixo, 449, 2, 50, 7, kFonteLegenda, kPapelLegenda, "BASE CALC", kCentro},
    {"RLLabel2", RotuloFixo, 449, 10, 50, 7, kFonteLegenda, kPapelLegenda, "ICMS S.T.", kCentro},
    {"rlsDivValorICMSST", LinhaV, 500, -1, 1, 20},
    {"RLLabel3", RotuloFixo, 501, 2, 40, 7, kFonteLegenda, kPapelLegenda, "VALOR", kCentro},
    {"RLLabel4", RotuloFixo, 501, 10, 40, 7, kFonteLegenda, kPapelLegenda, "ICMS S.T.", kCentro},
    {"rlsAliqICMS", LinhaV, 542, -1, 1, 20},
    {"RLLabel13", RotuloFixo, 543, 2, 38, 7, kFonteLegenda, kPapelLegenda, "VALOR", kCentro},
    {"RLLabel14", RotuloFixo, 543, 10, 38, 7, kFonteLegenda, kPapelLegenda, "I.P.I.", kCentro},
    {"rlsValorIPI", LinhaV, 581, -1, 1, 20},
    {"RLLabel15", RotuloFixo, 582, 2, 51, 7, kFonteLegenda, kPapelLegenda, "ALÍQUOTAS", kCentro},
    {"RLLabel17", RotuloFixo, 582, 11, 24, 7, kFonteLegenda, 0, "ICMS", kCentro},
    {"RLLabel18", RotuloFixo, 608, 11, 24, 7, kFonteLegenda, 0, "IPI", kCentro},
    {"LinhaProd15", LinhaV, 606, 11, 1, 8},
    {"RLDraw26", LinhaV, 633, 0, 1, 18},
    // Under "ALÍQUOTAS", over the two rates (not across the IPI value's
    // captions), inside the panel.
    {"RLDraw1", LinhaH, 582, 10, 51, 1},
};

// The last value names the header panel each item panel follows. Left and width repeat the
// header's (0/363 and 364/634), so the lines match their captions before anything widens.
constexpr TDefControle kItens[] = {
    {"pnlItens", Painel, 0, 0, 363, 11, kSemFonte, 0, {}, kEsquerda, kOpNenhuma, "pnlCabecalho"},
    {"pnlItens1", Painel, 364, 0, 634, 11, kSemFonte, 0, {}, kEsquerda, kOpNenhuma, "pnlCabecalho1"},
};

// FundoItem starts hidden, which makes the first item line plain; rlbItensAfterPrint switches it
// from there. The code and the description may grow in height with a long text, so the vertical
// lines are later anchored to the panel's height instead of keeping the 11 given here.
constexpr TDefControle kPainelItens[] = {
    {"FundoItem", Preenchimento, 0, 0, 363, 11, kSemFonte, 0, {}, kEsquerda, kOpOculto},
    {"RLDraw7", LinhaH, 0, 10, 363, 1},
    {"LinhaCodigo", LinhaV, 0, 0, 1, 11},
    {"txtCodigo", Memo, 2, 0, 54, 10, kCampo, kPapelItem, {}, kEsquerda, kOpExpandeSite},
    {"LinhaDescricao", LinhaV, 56, 0, 1, 11},
    {"txtEAN", RotuloFixo, 58, 0, 70, 10, kCampo, kPapelItem, {}, kEsquerda, kOpOculto},
    {"LinhaProdEAN", LinhaV, 130, 0, 1, 11, kSemFonte, 0, {}, kEsquerda, kOpOculto},
    {"rlmDescricao", Memo, 58, 0, 303, 10, kCampo, kPapelItem, {}, kEsquerda, kOpExpandeSite},
    {"LinhaNCM", LinhaV, 362, 0, 1, 11},
};

// Each vertical line has the x of its header counterpart: 45, 71, 95, 124, 180 and so on up to
// 633. Take care with the names: LinhaAliqICMS at 542 stands before the IPI value, and
// LinhaValorIPI at 581 stands before the ICMS rate, just as rlsAliqICMS and rlsValorIPI do in the
// header.
constexpr TDefControle kPainelItens1[] = {
    {"FundoItem1", Preenchimento, 0, 0, 634, 11, kSemFonte, 0, {}, kEsquerda, kOpOculto},
    {"RLDraw11", LinhaH, 0, 10, 634, 1},
    {"txtNCM", RotuloFixo, 0, 0, 42, 10, kCampo, kPapelItem, {}, kCentro},
    {"LinhaCST1", LinhaV, 45, 0, 1, 11},
    {"txtCST", RotuloFixo, 48, 0, 22, 10, kCampo, kPapelItem, {}, kCentro},
    {"linhaCFOP1", LinhaV, 71, 0, 1, 11},
    {"txtCFOP", RotuloFixo, 72, 0, 22, 10, kCampo, kPapelItem, {}, kEsquerda},
    {"LinhaUnidade", LinhaV, 95, 0, 1, 11},
    {"txtUnidade", Memo, 97, 0, 25, 10, kCampo, kPapelItem, {}, kEsquerda, kOpExpandeSite},
    {"LinhaQuantidade", LinhaV, 124, 0, 1, 11},
    {"txtQuantidade", MemoFixo, 128, 0, 51, 10, kCampo, kPapelItem, {}, kDireita, kOpExpandeSite},
    {"LinhaValorUnitario", LinhaV, 180, 0, 1, 11},
    {"txtValorUnitario", MemoFixo, 182, 0, 62, 10, kCampo, kPapelItem, {}, kDireita, kOpExpandeSite},
    {"LinhaValorTotal1", LinhaV, 244, 0, 1, 11},
    {"txtValorTotal", RotuloFixo, 247, 0, 43, 10, kCampo, kPapelItem, {}, kDireita},
    {"LinhaDesconto", LinhaV, 292, 0, 1, 11},
    {"txtValorDesconto", RotuloFixo, 295, 0, 53, 10, kCampo, kPapelItem, {}, kDireita},
    {"LinhaBaseICMS1", LinhaV, 349, 0, 1, 11},
    {"txtBaseICMS", RotuloFixo, 351, 0, 56, 10, kCampo, kPapelItem, {}, kDireita},
    {"LinhaValorICMS", LinhaV, 408, 0, 1, 11},
    {"txtValorICMS", RotuloFixo, 409, 0, 38, 10, kCampo, kPapelItem, {}, kDireita},
    {"LinhaBaseICMSST", LinhaV, 448, 0, 1, 11},
    {"txtBaseICMSST", RotuloFixo, 449, 0, 50, 10, kCampo, kPapelItem, {}, kDireita},
    {"LInhaValorICMSST", LinhaV, 500, 0, 1, 11},
    {"txtValorICMSST", RotuloFixo, 501, 0, 40, 10, kCampo, kPapelItem, {}, kDireita},
    {"LinhaAliqICMS", LinhaV, 542, 0, 1, 11},
    {"txtValorIPI", RotuloFixo, 543, 0, 38, 10, kCampo, kPapelItem, {}, kDireita},
    {"LinhaValorIPI", LinhaV, 581, 0, 1, 11},
    {"txtAliqICMS", RotuloFixo, 582, 0, 24, 10, kCampo, kPapelItem, {}, kDireita},
    {"LinhaSepararprod", LinhaV, 606, 0, 1, 11},
    {"txtAliqIPI", RotuloFixo, 608, 0, 24, 10, kCampo, kPapelItem, {}, kDireita},
    {"RLDraw61", LinhaV, 633, 0, 1, 11},
};

// The item's additional information on a line of its own.
constexpr TDefControle kInfAd[] = {
    {"RLDInfAdcBarra", LinhaH, 0, 14, 998, 1},
    {"RLDraw31", LinhaV, 0, 0, 1, 15},
    {"RLMemoInfAd", Memo, 3, 2, 993, 10, kCampo, kPapelItem, {}, kEsquerda, kOpExpandeSite},
    {"RLDrawFinal", LinhaV, 997, 0, 1, 15},
};

// Lines and fills drawn over a panel's (or band's) whole printed height,
// and the line on its bottom edge.
void AncorarNaAltura(const Container& pai, std::initializer_list<std::string_view> altura,
                     std::string_view rodape) {
  // The tables give these controls a fixed design height, but a memo that wraps makes the row
  // taller. Without this alignment the column borders and the fill would stop short of the row's
  // bottom.
  for (std::string_view nome : altura) TfrlDANFeRL::Ctl(pai, nome).SetAlignInParent(ControlAlign::Height);
  // The closing line keeps its own thickness and only moves down with the bottom edge.
  TfrlDANFeRL::Ctl(pai, rodape).SetAlignInParent(ControlAlign::BottomOnly);
}

}  // namespace

// ---------------------------------------------------------------- controls

void TfrlDANFeRLPaisagem::CriarControlesCabecalhoItens() {
  Band& cab = *rlbCabecalhoItens;
  // The band's own controls come first because the next two calls look up the panels this one
  // creates.
  CriarControles(cab, kCabecalhoItens, RLNFe);
  CriarControles(Ctl<Panel>(cab, "pnlCabecalho"), kPainelCabecalho, RLNFe);
  CriarControles(Ctl<Panel>(cab, "pnlCabecalho1"), kPainelCabecalho1, RLNFe);
  // The description's right border stays on the panel's right edge when
  // the panel widens.
  Ctl(cab, "rlsMcm").SetAlignInParent(ControlAlign::RightOnly);
}

// Needs the header band's controls in place: the panels name pnlCabecalho and pnlCabecalho1 as
// holders, and the last two statements look up rlsMcm and rlmDescricaoProduto there.
void TfrlDANFeRLPaisagem::CriarControlesItens() {
  Band& itens = *rlbItens;
  CriarControles(itens, kItens, RLNFe);
  auto& esquerdo = Ctl<Panel>(itens, "pnlItens");
  auto& direito = Ctl<Panel>(itens, "pnlItens1");
  CriarControles(esquerdo, kPainelItens, RLNFe);
  CriarControles(direito, kPainelItens1, RLNFe);
  // Both panels take the band's height, so when a text in one of them makes the row grow, the
  // borders of the other reach the same bottom.
  esquerdo.SetAlignInParent(ControlAlign::Height);
  direito.SetAlignInParent(ControlAlign::Height);
  AncorarNaAltura(esquerdo, {"FundoItem", "LinhaCodigo", "LinhaDescricao", "LinhaProdEAN", "LinhaNCM"},
                  "RLDraw7");
  AncorarNaAltura(direito,
                  {"FundoItem1", "LinhaCST1", "linhaCFOP1", "LinhaUnidade", "LinhaQuantidade",
                   "LinhaValorUnitario", "LinhaValorTotal1", "LinhaDesconto", "LinhaBaseICMS1",
                   "LinhaValorICMS", "LinhaBaseICMSST", "LInhaValorICMSST", "LinhaAliqICMS",
                   "LinhaValorIPI", "LinhaSepararprod", "RLDraw61"},
                  "RLDraw11");
  // The description's right border follows the header's (on the panel's
  // right edge), and the description follows its caption.
  Ctl(esquerdo, "LinhaNCM").SetHolder(&Ctl(*rlbCabecalhoItens, "rlsMcm"));
  Ctl(esquerdo, "rlmDescricao").SetSecondHolder(&Ctl(*rlbCabecalhoItens, "rlmDescricaoProduto"));
}

// These controls sit directly in the band, without panels, so RLMemoInfAdAfterPrint has to widen
// them itself when the layout changes.
void TfrlDANFeRLPaisagem::CriarControlesInfAd() {
  CriarControles(*RLBandInfAd, kInfAd, RLNFe);
  AncorarNaAltura(*RLBandInfAd, {"RLDraw31", "RLDrawFinal"}, "RLDInfAdcBarra");
}

// ---------------------------------------------------------------- preparation

void TfrlDANFeRLPaisagem::DefinirColunasItens() {
  // Works from left to right: the code width fixes the first divider, the divider fixes the EAN
  // column or the description, and the description takes what is left up to rlsMcm. Header and
  // item controls are moved in pairs.
  const Band& cab = *rlbCabecalhoItens;
  const Band& itens = *rlbItens;
  // With L = 54 the results equal the design positions: divider at 56, and without EAN the
  // description at 58 with a width of 303.
  const int L = fpDANFe->LarguraCodProd;
  const bool ean = fpDANFe->ExibeEAN();

  auto& rlmCodProd = Ctl<report::Memo>(cab, "rlmCodProd");
  auto& rlmDescricaoProduto = Ctl<report::Memo>(cab, "rlmDescricaoProduto");
  auto& rlmDescricao = Ctl<report::Memo>(itens, "rlmDescricao");

  // The code field of the item line starts at 2, so with width L it ends exactly at the divider
  // placed at L + 2.
  Ctl(itens, "txtCodigo").SetWidth(L);
  rlmCodProd.SetWidth(L);
  Ctl(cab, "rlsProd").SetLeft(L + 2);
  Ctl(itens, "LinhaDescricao").SetLeft(L + 2);

  // Caption, field and both dividers are switched together; a divider left visible would cut
  // through the description, which starts further left when there is no EAN.
  for (Control* c : {&Ctl(cab, "rllEAN"), &Ctl(itens, "txtEAN"), &Ctl(cab, "rlsProdEAN"),
                     &Ctl(itens, "LinhaProdEAN")})
    c->SetVisible(ean);
  // The description's limit is read from the header's border, at 362 by design, so the widths
  // below follow that line wherever it stands.
  const int direita = Ctl(cab, "rlsMcm").Left();
  if (ean) {
    Ctl(cab, "rllEAN").SetLeft(L + 4);
    Ctl(itens, "txtEAN").SetLeft(L + 4);
    Ctl(cab, "rlsProdEAN").SetLeft(L + 76);
    Ctl(itens, "LinhaProdEAN").SetLeft(L + 76);
    rlmDescricaoProduto.SetLeft(L + 78);
    // Reads the divider set just above, so it must come after it. With L = 54: divider at 130,
    // description at 132, width 362 - 130 - 3 = 229, ending at 361, one short of the border.
    rlmDescricaoProduto.SetWidth(direita - Ctl(cab, "rlsProdEAN").Left() - 3);
  } else {
    rlmDescricaoProduto.SetLeft(L + 4);
    // Depends on rlsProd having been moved already. With L = 54 the width is 362 - 56 - 3 = 303.
    rlmDescricaoProduto.SetWidth(direita - Ctl(cab, "rlsProd").Left() - 3);
  }
  // The item text copies the final place of its caption, so this has to follow both branches.
  rlmDescricao.SetLeft(rlmDescricaoProduto.Left());
  rlmDescricao.SetWidth(rlmDescricaoProduto.Width());

  // Captions in one line when wide enough, else in two; the long texts
  // only where they fit.
  rlmCodProd.SetTop(3);
  // The height of 14 holds two lines of 7. With L = 54 the short text takes two lines, with L =
  // 100 the short text takes one, and with L = 120 the long text takes one.
  rlmCodProd.SetHeight(rlmCodProd.Width() < 91 ? 14 : 7);
  rlmCodProd.SetText(rlmCodProd.Width() < 114 ? "CÓDIGO DO PROD. / SERV." : "CÓDIGO DO PRODUTO / SERVIÇO");
  // With the border at 362 and the EAN column shown, the width is 283 - L, so the caption goes to
  // two lines once L passes 154 and to the short text once L passes 210.
  const bool estreita = rlmDescricaoProduto.Width() < 129;
  rlmDescricaoProduto.SetTop(estreita ? 3 : 8);
  rlmDescricaoProduto.SetHeight(estreita ? 14 : 7);
  rlmDescricaoProduto.SetText(rlmDescricaoProduto.Width() < 73 ? "DESCR. PROD. / SERV."
                                                                : "DESCRIÇÃO DO PRODUTO / SERVIÇO");

  // These only serve the reference parameters; the values they hold after the call are not used
  // here.
  int vWidthAux = 0;
  int vLeftAux = 0;
  ControlaExibicaoColunaDesconto(vWidthAux, vLeftAux);
}

// The numbers repeat design positions from the tables: quantity at 128 with width 51, its divider
// at 180, unit value at 182 with width 62, the next divider at 244 and the total at 247 with width
// 43. A change to those table rows has to be repeated here.
void TfrlDANFeRLPaisagem::ControlaExibicaoColunaDesconto(int& vWidthAux, int& vLeftAux) {
  static constexpr TColunasDesconto kColunas{
      128, 348, 51, 180, 182, 62, 244, 247, 43,
      "lblqtd", "lblValorUnit", "lblValorUnitarioInf", "lblValorTotal", "lblValorTotalSup",
      "rlsVunitario", "LinhaValorUnitario", "rlsDivvalortotal", "LinhaValorTotal1", "rlsDivdesconto"};
  AplicarColunaDesconto(kColunas, vWidthAux, vLeftAux);
}

// The configured spacing counts only when it exceeds the base height by more than 2; otherwise the
// base stands. With base 11 a spacing of 13 still gives 11, while 14 gives 14; with Courier New a
// spacing of 12 gives 10 and 13 gives 13.
void TfrlDANFeRLPaisagem::DefinirAlturaLinhaItem() {
  const int base = fpDANFe->Fonte.Nome == TNomeFonte::nfCourierNew ? 10 : 11;
  const int altura = base + 2 < fpDANFe->EspacoEntreProdutos ? fpDANFe->EspacoEntreProdutos : base;
  rlbItens->SetHeight(altura);
  for (const char* nome : {"pnlItens", "pnlItens1"}) {
    auto& painel = Ctl<Panel>(*rlbItens, nome);
    painel.SetHeight(altura);
    // Only the item fields carry this tag. Lines and fills have tag 0 and are left to their
    // alignment, so the bottom line is not pulled to the top.
    for (const auto& c : painel.Children())
      if (c->Tag() == kPapelItem) c->SetTop(0);
  }
}

// The shared version runs first so that the test below sees the caption it leaves. CSOSN has five
// letters for a label 22 wide, hence the smaller size; other captions get 5.
void TfrlDANFeRLPaisagem::DefinirCabecalhoItens() {
  TfrlDANFeRLA4::DefinirCabecalhoItens();
  auto& cst = Ctl<Label>(*rlbCabecalhoItens, "lblCST");
  Font f = cst.GetFont();
  f.size = cst.Text() == "CSOSN" ? 4 : 5;
  cst.SetFont(f);
}

// ---------------------------------------------------------------- events

std::string TfrlDANFeRLPaisagem::CodigoDoItem(const TProd& AProd) const { return AProd.cProd; }

// Relies on subItensDataRecord having set FNumItem for this record. PreencherLinhaItem fills the
// line's shared part; the EAN and the two ICMS ST values are written here. The EAN text is set
// even while its column is hidden.
void TfrlDANFeRLPaisagem::rlbItensBeforePrint(Band& Sender, bool& /*PrintIt*/) {
  const TDetCollectionItem& det = fpNFe->Det[FNumItem];
  const TICMS& icms = det.Imposto.ICMS;
  Ctl<Label>(Sender, "txtEAN").SetText(det.Prod.cEAN);
  PreencherLinhaItem(Sender);
  Ctl<Label>(Sender, "txtBaseICMSST").SetText(FormatFloatBr(icms.vBCST));
  Ctl<Label>(Sender, "txtValorICMSST").SetText(FormatFloatBr(icms.vICMSST));
}

void TfrlDANFeRLPaisagem::rlbItensAfterPrint(Band& Sender) {
  // Every second line (2nd, 4th, ...) highlighted across both panels.
  auto& fundo = Ctl(Sender, "FundoItem");
  auto& fundo1 = Ctl(Sender, "FundoItem1");
  // The design fill is replaced by the configured colour, and transparency must be off for that
  // colour to show.
  for (Control* c : {&fundo, &fundo1}) {
    c->SetBackColor(fpCorDestaqueProdutos);
    c->SetTransparent(false);
  }
  fundo.SetVisible(!fundo.Visible() && fpDANFe->AlternaCoresProdutos);
  // Copies the first panel's state instead of switching its own, so the halves of a row cannot get
  // out of step.
  fundo1.SetVisible(fundo.Visible());
}

// While the stub strip is visible this only records the band's current line width. Afterwards the
// new width is computed from that record and not from the widened line, so repeated calls give the
// same result instead of growing each time.
void TfrlDANFeRLPaisagem::RLMemoInfAdAfterPrint(report::Memo& /*Sender*/) {
  if (pnlCanhoto->Visible()) {
    fTamanhoBandInf = Ctl(*RLBandInfAd, "RLDInfAdcBarra").Width();
    return;
  }
  // Once the strips are gone the band takes their width too.
  const int largura = kLarguraFaixas + fTamanhoBandInf;
  // The three controls keep their design relation: for a width of 998 the memo is 993 wide and the
  // closing line stands at 997, as in kInfAd.
  Ctl(*RLBandInfAd, "RLDInfAdcBarra").SetWidth(largura);
  Ctl(*RLBandInfAd, "RLMemoInfAd").SetWidth(largura - 5);
  Ctl(*RLBandInfAd, "RLDrawFinal").SetLeft(largura - 1);
}

}  // namespace velmora
