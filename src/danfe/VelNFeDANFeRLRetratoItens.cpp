// Portrait DANFE: item header and item lines.
//
// The column header (rlbCabecalhoItens) repeats on every page that shows
// items; one line (rlbItens) prints per item, followed by its additional
// information (RLBandInfAd) when that prints on a line of its own. The item
// lines lie in the sub-detail, out of reach of the font pass: they keep
// their design font, Arial 6 pt.
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "danfe/DANFeControlTable.h"
#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLRetrato.h"
#include "danfe/VelNFeDANFeRLRetratoLinhas.h"
#include "document/nfeConversao.h"
#include "document/nfeNFe.h"
#include "util/VelUtil.h"

namespace velmora {

using namespace report;

namespace {

using namespace retrato;

// Shared by the value controls of both the item line and the additional information line, so
// changing it alters where the text of both bands wraps. The column header uses its own fonts.
constexpr TFonteControle kCampo = Fonte(8);

// The controls of `banda` drawn over its whole printed height (vertical
// lines, the highlight) or on its bottom edge (the closing line).
void AncorarNaAltura(const Band& banda, std::initializer_list<std::string_view> altura,
                     std::string_view rodape) {
  // Controls are looked up by name, so CriarControles must already have created them on this band.
  // A control renamed in a table has to be renamed in the matching list as well.
  for (std::string_view nome : altura)
    TfrlDANFeRL::Ctl(banda, nome).SetAlignInParent(ControlAlign::Height);
  // Only the position follows the bottom edge here. The closing line keeps its own thickness,
  // while the controls above are stretched.
  TfrlDANFeRL::Ctl(banda, rodape).SetAlignInParent(ControlAlign::BottomOnly);
}

}  // namespace

// Fits a caption to its column by using one label or two. When `curta` is true the upper label
// shows and the lower one takes the short text. Otherwise the upper label is hidden and the lower
// one carries the whole caption at its own height. The upper label's text is never written here,
// so it must already hold the first word: "VALOR" above "TOTAL" becomes a single "VALOR TOTAL".
void TfrlDANFeRLA4::LegendaDuasLinhas(Label& superior, Label& inferior, bool curta,
                                      std::string_view textoCurto, std::string_view textoLongo) const {
  superior.SetVisible(curta);
  inferior.SetTop(curta ? fTopoLegendaCurta : fTopoLegendaLonga);
  inferior.SetText(std::string(curta ? textoCurto : textoLongo));
}

// Each divider here has a twin at the same Left in the item table of CriarControlesItens, for
// example rlsDivProd2 and LinhaNCM at 243, or rlsDivProd9 and LinhaBaseICMS at 554. Move both
// together, or the header and the item lines no longer line up. Other methods find these controls
// by name.
void TfrlDANFeRLRetrato::CriarControlesCabecalhoItens() {
  using enum TTipoControle;
  // Column header. Positions as designed for LarguraCodProd 54; the code and
  // description columns and the quantity, unit-value and total columns move
  // at preparation.
  static constexpr TDefControle kCabecalhoItens[] = {
      {"rlsRectProdutos", Caixa, 0, 12, 740, 19},
      {"RLLabel26", Preenchimento, 1, 13, 737, 17},
      {"lblDadosDoProduto", Rotulo, 0, 0, 132, 10, Negrito(8), kPapelTitulo,
       "DADOS DO PRODUTO / SERVIÇOS", kEsquerda, kOpNenhuma, "rlsRectProdutos", HoldStyle::Relative},
      {"RLDraw54", LinhaH, 690, 21, 50, 1},
      {"rlsDivProd", LinhaV, 56, 12, 1, 19},
      {"rlsDivProd2", LinhaV, 243, 12, 1, 19},
      {"rlsDivProd3", LinhaV, 282, 12, 1, 19},
      {"rlsDivProd4", LinhaV, 307, 12, 1, 19},
      {"rlsDivProd5", LinhaV, 330, 12, 1, 19},
      {"rlsDivProd6", LinhaV, 359, 12, 1, 19},
      {"rlsDivProd7", LinhaV, 404, 12, 1, 19},
      {"rlsDivProd8", LinhaV, 455, 12, 1, 19},
      {"rlsDivProd9", LinhaV, 554, 12, 1, 19},
      {"rlsDivProd10", LinhaV, 609, 12, 1, 19},
      {"rlsDivProd11", LinhaV, 650, 12, 1, 19},
      {"rlsDivProd12", LinhaV, 690, 12, 1, 19},
      {"rlsDivProd13", LinhaV, 714, 21, 1, 9},
      {"RLLabel82", RotuloFixo, 244, 18, 38, 7, kFonteLegenda, kPapelLegenda, "NCM / SH", kCentro},
      {"lblCST", RotuloFixo, 284, 18, 22, 7, kFonteLegenda, kPapelLegenda, "CST", kCentro},
      {"RLLabel84", RotuloFixo, 308, 18, 22, 7, kFonteLegenda, kPapelLegenda, "CFOP", kCentro},
      {"RLLabel85", RotuloFixo, 331, 18, 27, 7, kFonteLegenda, kPapelLegenda, "UNID.", kCentro},
      {"lblQuantidade", RotuloFixo, 359, 18, 45, 7, kFonteLegenda, kPapelLegenda, "QUANT.", kCentro},
      {"lblValorUnitarioSup", RotuloFixo, 405, 14, 50, 7, kFonteLegenda, kPapelLegenda, "VALOR", kCentro},
      {"lblValorUnitarioInf", RotuloFixo, 405, 21, 50, 7, kFonteLegenda, kPapelLegenda, "UNITÁRIO", kCentro},
      {"lblValorTotal", RotuloFixo, 455, 21, 52, 7, kFonteLegenda, kPapelLegenda, "TOTAL", kCentro},
      {"RLLabel89", RotuloFixo, 556, 14, 52, 7, kFonteLegenda, kPapelLegenda, "BASE", kCentro},
      {"RLLabel90", RotuloFixo, 556, 21, 52, 7, kFonteLegenda, kPapelLegenda, "CÁLC. ICMS", kCentro},
      {"RLLabel92", RotuloFixo, 611, 14, 38, 7, kFonteLegenda, kPapelLegenda, "VALOR", kCentro},
      {"RLLabel93", RotuloFixo, 611, 21, 38, 7, kFonteLegenda, kPapelLegenda, "I.C.M.S.", kCentro},
      {"RLLabel94", RotuloFixo, 652, 14, 38, 7, kFonteLegenda, kPapelLegenda, "VALOR", kCentro},
      {"RLLabel95", RotuloFixo, 652, 21, 38, 7, kFonteLegenda, kPapelLegenda, "I.P.I.", kCentro},
      {"RLLabel96", RotuloFixo, 692, 13, 46, 7, kFonteLegenda, kPapelLegenda, "ALÍQUOTAS", kCentro},
      {"RLLabel97", RotuloFixo, 692, 22, 22, 7, kFonteLegenda, 0, "ICMS", kCentro},
      {"RLLabel98", RotuloFixo, 716, 22, 22, 7, kFonteLegenda, 0, "IPI", kCentro},
      {"rlmDescricaoProduto", MemoFixo, 58, 18, 184, 7, kFonteLegenda, kPapelLegenda,
       "DESCRIÇÃO DO PRODUTO / SERVIÇO", kCentro, kOpExpandeSite},
      {"rlmCodProd", MemoFixo, 3, 14, 54, 14, kFonteLegenda, kPapelLegenda, "CÓDIGO DO PROD. / SERV.",
       kCentro, kOpExpandeSite},
      {"lblPercValorDesc", RotuloFixo, 509, 14, 44, 7, kFonteLegenda, kPapelLegenda, "VALOR", kCentro},
      {"lblPercValorDesc1", RotuloFixo, 509, 21, 44, 7, kFonteLegenda, kPapelLegenda, "DESCONTO", kCentro},
      {"rlsDivProd14", LinhaV, 508, 12, 1, 19},
      {"lblValorTotalSup", RotuloFixo, 455, 14, 52, 7, kFonteLegenda, kPapelLegenda, "VALOR", kCentro},
  };
  CriarControles(*rlbCabecalhoItens, kCabecalhoItens, RLNFe);
}

// Lefts repeat those of the column header. Two controls are also tied by name to header controls:
// LinhaDescricao to rlsDivProd and txtUnidade to RLLabel85. FundoItem starts hidden, and
// rlbItensBeforePrint decides for each item whether it shows.
void TfrlDANFeRLRetrato::CriarControlesItens() {
  using enum TTipoControle;
  // One item line. The vertical lines and the highlight take the line's full
  // printed height and the bottom line sits on its bottom edge (set below).
  static constexpr TDefControle kItens[] = {
      {"FundoItem", Preenchimento, 0, 0, 740, 12, kSemFonte, 0, {}, kEsquerda, kOpOculto},
      {"LinhaCST", LinhaV, 282, 0, 1, 12},
      {"LinhaCFOP", LinhaV, 307, 0, 1, 12},
      {"LinhaUnidade", LinhaV, 330, 0, 1, 12},
      {"LinhaQuantidade", LinhaV, 359, 0, 1, 12},
      {"LinhaValorUnitario", LinhaV, 404, 0, 1, 12},
      {"LinhaValorTotal", LinhaV, 455, 0, 1, 12},
      {"LinhaBaseICMS", LinhaV, 554, 0, 1, 12},
      {"LinhaValorICMS", LinhaV, 609, 0, 1, 12},
      {"LinhaValorIPI", LinhaV, 650, 0, 1, 12},
      {"LinhaAliqICMS", LinhaV, 690, 0, 1, 12},
      {"LinhaAliqIPI", LinhaV, 714, 0, 1, 12},
      {"LinhaNCM", LinhaV, 243, 0, 1, 12},
      {"LinhaDescricao", LinhaV, 56, 0, 1, 12, kSemFonte, 0, {}, kEsquerda, kOpNenhuma, "rlsDivProd",
       HoldStyle::Column},
      {"LinhaFimItens", LinhaH, 0, 11, 740, 1},
      {"rlmDescricao", Memo, 58, 0, 163, 10, kCampo, kPapelItem, {}, kEsquerda, kOpExpandeSite},
      {"txtCodigo", Memo, 1, 1, 54, 10, kCampo, kPapelItem, {}, kEsquerda, kOpExpandeSite},
      {"txtCFOP", RotuloFixo, 308, 1, 21, 11, kCampo, kPapelItem, {}, kEsquerda},
      {"txtUnidade", Memo, 331, 1, 27, 10, kCampo, kPapelItem, {}, kEsquerda, kOpExpandeSite,
       "RLLabel85", HoldStyle::Column},
      {"txtQuantidade", MemoFixo, 359, 1, 45, 11, kCampo, kPapelItem, {}, kDireita, kOpExpandeSite},
      {"txtValorUnitario", MemoFixo, 405, 1, 50, 11, kCampo, kPapelItem, {}, kDireita,
       kOpExpandeSite},
      {"txtValorTotal", RotuloFixo, 455, 1, 52, 11, kCampo, kPapelItem, {}, kDireita},
      {"txtValorDesconto", RotuloFixo, 509, 1, 44, 11, kCampo, kPapelItem, {}, kDireita},
      {"txtBaseICMS", RotuloFixo, 556, 1, 52, 11, kCampo, kPapelItem, {}, kDireita},
      {"txtValorICMS", RotuloFixo, 611, 1, 38, 11, kCampo, kPapelItem, {}, kDireita},
      {"txtValorIPI", RotuloFixo, 652, 1, 37, 11, kCampo, kPapelItem, {}, kDireita},
      {"txtAliqICMS", RotuloFixo, 692, 1, 22, 11, kCampo, kPapelItem, {}, kDireita},
      {"txtAliqIPI", RotuloFixo, 716, 1, 22, 11, kCampo, kPapelItem, {}, kDireita},
      {"txtCST", RotuloFixo, 284, 1, 22, 11, kCampo, kPapelItem, {}, kCentro},
      {"txtNCM", Rotulo, 244, 1, 38, 10, kCampo, kPapelItem, {}, kCentro},
      {"LinhaDesconto", LinhaV, 508, 0, 1, 12},
      {"LinhaFinal", LinhaV, 739, 0, 1, 12},
      {"LinhaItem", LinhaV, 0, 0, 1, 12},
  };
  // Creation comes first because the anchoring below looks the same controls up by name.
  CriarControles(*rlbItens, kItens, RLNFe);
  AncorarNaAltura(*rlbItens,
                  {"FundoItem", "LinhaCST", "LinhaCFOP", "LinhaUnidade", "LinhaQuantidade",
                   "LinhaValorUnitario", "LinhaValorTotal", "LinhaBaseICMS", "LinhaValorICMS",
                   "LinhaValorIPI", "LinhaAliqICMS", "LinhaAliqIPI", "LinhaNCM", "LinhaDescricao",
                   "LinhaDesconto", "LinhaFinal", "LinhaItem"},
                  "LinhaFimItens");
}

void TfrlDANFeRLRetrato::CriarControlesInfAd() {
  using enum TTipoControle;
  // The item's additional information, on a line of its own.
  static constexpr TDefControle kInfAd[] = {
      {"RLDraw59", LinhaH, 0, 13, 740, 1},
      {"RLDraw63", LinhaV, 0, 0, 1, 14},
      {"RLMemoInfAd", Memo, 4, 1, 736, 10, kCampo, kPapelItem, {}, kEsquerda, kOpExpandeSite},
      {"RLDraw2", LinhaV, 739, 0, 1, 14},
  };
  CriarControles(*RLBandInfAd, kInfAd, RLNFe);
  // The side lines stretch with the band and the closing line stays at its foot, so the frame
  // still closes around a note that wraps to several lines.
  AncorarNaAltura(*RLBandInfAd, {"RLDraw63", "RLDraw2"}, "RLDraw59");
}

// Places the columns that depend on LarguraCodProd, then the quantity, unit-value and total
// columns. The right limit of the description, rlsDivProd2 and LinhaNCM, stays fixed, so each unit
// added to the code column is taken from the description. The order matters: the divider moves
// first and the description is measured from it.
void TfrlDANFeRLRetrato::DefinirColunasItens() {
  const Band& cab = *rlbCabecalhoItens;
  const Band& itens = *rlbItens;
  const int L = fpDANFe->LarguraCodProd;

  auto& rlmCodProd = Ctl<Memo>(cab, "rlmCodProd");
  auto& rlmDescricaoProduto = Ctl<Memo>(cab, "rlmDescricaoProduto");
  auto& rlsDivProd = Ctl(cab, "rlsDivProd");
  auto& linhaDescricao = Ctl(itens, "LinhaDescricao");
  auto& rlmDescricao = Ctl<Memo>(itens, "rlmDescricao");

  Ctl(itens, "txtCodigo").SetWidth(L);
  rlmCodProd.SetWidth(L);
  // With L = 54 the divider lands on 56 and the description starts at 58, which are the designed
  // positions.
  rlsDivProd.SetLeft(L + 2);
  // The line's divider follows rlsDivProd when the line is laid out; it is
  // moved now as well, because the description is measured from it.
  linhaDescricao.SetLeft(rlsDivProd.Left());

  rlmDescricaoProduto.SetLeft(L + 4);
  // With L = 54 and rlsDivProd2 at 243 the caption gets 243 - 56 - 3 = 184 units.
  rlmDescricaoProduto.SetWidth(Ctl(cab, "rlsDivProd2").Left() - rlsDivProd.Left() - 3);
  rlmDescricao.SetLeft(linhaDescricao.Left() + 2);
  // The item text is kept 21 units narrower than its caption: 243 - 56 - 24 = 163 when L = 54. A
  // wider code column therefore makes descriptions wrap sooner and the item lines grow taller.
  rlmDescricao.SetWidth(Ctl(itens, "LinhaNCM").Left() - linhaDescricao.Left() - 24);

  // Captions in one line when wide enough, else in two; the long texts
  // only where they fit.
  auto legenda = [](Memo& m, int umaLinha, int textoLongo, std::string_view longo,
                    std::string_view curto) {
    // The number of lines and the choice of text are tested separately, so the long text can also
    // be set over two lines. Both tests are strict: a width equal to the limit counts as too
    // narrow. The widths must be final before this runs.
    const bool larga = m.Width() > umaLinha;
    m.SetTop(larga ? 18 : 14);
    m.SetHeight(larga ? 7 : 14);
    m.SetText(m.Width() > textoLongo ? longo : curto);
  };
  // At the designed width of 54 the code caption takes two lines with the short text. From 91 to
  // 113 it is the short text on one line, and from 114 the long one.
  legenda(rlmCodProd, 90, 113, "CÓDIGO DO PRODUTO / SERVIÇO", "CÓDIGO DO PROD. / SERV.");
  // Here the long text needs less width than the single line does. At 184 it prints long on one
  // line, from 73 to 128 long on two lines, and at 72 or less the short text is used.
  legenda(rlmDescricaoProduto, 128, 72, "DESCRIÇÃO DO PRODUTO / SERVIÇO", "DESCR. PROD. / SERV.");

  // These receive the working width and position of the column calculation. Nothing in this method
  // reads them afterwards.
  int vWidthAux = 0;
  int vLeftAux = 0;
  ControlaExibicaoColunaDesconto(vWidthAux, vLeftAux);
}

void TfrlDANFeRLRetrato::ControlaExibicaoColunaDesconto(int& vWidthAux, int& vLeftAux) {
  // Portrait measures for the shared calculation. They repeat the Lefts and widths of the two
  // control tables: quantity at 359 and 45 wide, divider at 404, unit value at 405 and 50 wide,
  // total at 455 and 52 wide. The end, 553, is where the discount column ends (509 + 44). A change
  // in the tables has to be made here too, because these numbers overwrite the designed ones.
  static constexpr TColunasDesconto kColunas{
      359, 553, 45, 404, 405, 50, 455, 455, 52,
      "lblQuantidade", "lblValorUnitarioSup", "lblValorUnitarioInf", "lblValorTotal", "lblValorTotalSup",
      "rlsDivProd7", "LinhaValorUnitario", "rlsDivProd8", "LinhaValorTotal", "rlsDivProd14"};
  AplicarColunaDesconto(kColunas, vWidthAux, vLeftAux);
}

// Shows or hides the discount column and lays out the quantity, unit-value and total columns to
// match, in the header and the item line alike. The two output arguments are written only when the
// column is hidden, and vLeftAux then ends as the Left of the unit-value column.
void TfrlDANFeRLA4::AplicarColunaDesconto(const TColunasDesconto& k, int& vWidthAux, int& vLeftAux) {
  const Band& cab = *rlbCabecalhoItens;
  const Band& itens = *rlbItens;
  const int kInicio = k.inicio;
  const int kFim = k.fim;

  // The decision rests on the discount total of the whole document, so the column is the same for
  // all items and a single line cannot drop it.
  const bool exibir = fpDANFe->ManterColunaDesconto(fpNFe->Total.ICMSTot.vDesc.ToDouble());
  for (Control* c : {&Ctl(itens, "txtValorDesconto"), &Ctl(cab, "lblPercValorDesc"),
                     &Ctl(cab, "lblPercValorDesc1"), &Ctl(itens, "LinhaDesconto"),
                     &Ctl(cab, k.divDescontoCab)})
    c->SetVisible(exibir);

  auto& lblQuantidade = Ctl<Label>(cab, k.lblQuantidade);
  auto& lblUnitSup = Ctl<Label>(cab, k.lblUnitarioSup);
  auto& lblUnitInf = Ctl<Label>(cab, k.lblUnitarioInf);
  auto& lblTotal = Ctl<Label>(cab, k.lblTotal);
  auto& lblTotalSup = Ctl<Label>(cab, k.lblTotalSup);
  using Grupo = std::initializer_list<Control*>;
  // Each group pairs header controls with their item-line counterparts, so one call moves both.
  // The pointer arrays behind these lists last until the method ends, which is what lets `colocar`
  // take a list by value.
  const Grupo quantidade = {&lblQuantidade, &Ctl(itens, "txtQuantidade")};
  const Grupo divisoresUnit = {&Ctl(cab, k.divUnitarioCab), &Ctl(itens, k.divUnitarioLinha)};
  const Grupo unitario = {&lblUnitSup, &lblUnitInf, &Ctl(itens, "txtValorUnitario")};
  const Grupo divisoresTotal = {&Ctl(cab, k.divTotalCab), &Ctl(itens, k.divTotalLinha)};
  const Grupo total = {&lblTotal, &lblTotalSup, &Ctl(itens, "txtValorTotal")};

  // A width of 0 means "leave the width alone". The dividers use it, since they only move.
  auto colocar = [](Grupo cs, int left, int width) {
    for (Control* c : cs) {
      c->SetLeft(left);
      if (width > 0) c->SetWidth(width);
    }
  };

  // The designed positions are written out again instead of being assumed, so the layout is also
  // right if an earlier preparation had spread the columns.
  if (exibir) {
    colocar(quantidade, kInicio, k.larguraQuantidade);
    colocar(divisoresUnit, k.divisorUnitario, 0);
    colocar(unitario, k.leftUnitario, k.larguraUnitario);
    colocar(divisoresTotal, k.divisorTotal, 0);
    colocar(total, k.leftTotal, k.larguraTotal);
  } else {
    // Three equal columns share the freed space, with 2 units beside each
    // divider; the total takes what rounding left over, so that it ends
    // exactly where the discount column ended.
    vWidthAux = (kFim - kInicio - 12) / 3;
    vLeftAux = kInicio;
    colocar(quantidade, vLeftAux, vWidthAux);
    colocar(divisoresUnit, vLeftAux + vWidthAux + 2, 0);
    vLeftAux += vWidthAux + 4;
    colocar(unitario, vLeftAux, vWidthAux);
    colocar(divisoresTotal, vLeftAux + vWidthAux + 2, 0);
    const int leftTotal = vLeftAux + vWidthAux + 4;
    int larguraTotal = vWidthAux;
    // Continuing the portrait numbers, the total starts at 487 and would end at 547, so its width
    // becomes 553 - 60 - 423 - 4 = 66 and it ends at 553.
    if (leftTotal + vWidthAux != kFim) larguraTotal = kFim - vWidthAux - vLeftAux - 4;
    colocar(total, leftTotal, larguraTotal);
  }

  // Captions are chosen from the widths just set, so this must follow the placement. In portrait
  // with the discount column, widths 45, 50 and 52 give "QUANT." and two-line captions. Without
  // it, widths 60, 60 and 66 give "QUANTIDADE", a two-line unit value and a one-line "VALOR
  // TOTAL".
  lblQuantidade.SetText(lblQuantidade.Width() < 48 ? "QUANT." : "QUANTIDADE");
  LegendaDuasLinhas(lblUnitSup, lblUnitInf, lblUnitInf.Width() < 62, "UNITÁRIO", "VALOR UNITÁRIO");
  LegendaDuasLinhas(lblTotalSup, lblTotal, lblTotal.Width() < 53, "TOTAL", "VALOR TOTAL");
}

// Must run after AplicarColunaDesconto, because it reads the visibility and width set there and
// replaces captions written there. It must also run before any item text is made, since
// TextosDoItem reads the ImprimeTotalLiquido that may be cleared here.
void TfrlDANFeRLA4::DefinirCabecalhoItens() {
  const Band& cab = *rlbCabecalhoItens;
  TVelNFeDANFeRL& danfe = *fpDANFe;

  Ctl<Label>(cab, "lblCST").SetText(CRTUsaCSOSN(fpNFe->Emit.CRT) ? "CSOSN" : "CST");

  if (danfe.ImprimeDescPorPercentual) {
    Ctl<Label>(cab, "lblPercValorDesc").SetText("PERC.(%)");
    // A percentage is no amount to subtract: the net-total mode goes, and
    // the change stays on the component.
    danfe.ImprimeTotalLiquido = false;
  } else {
    // Puts the amount caption back if these controls were last prepared for percentages.
    Ctl<Label>(cab, "lblPercValorDesc").SetText("VALOR");
  }

  // These captions have to agree with the branches in TextosDoItem: with the discount column
  // visible, the total column carries the discount and the discount column carries the net value.
  if (danfe.ImprimeTotalLiquido) {
    auto& lblTotal = Ctl<Label>(cab, "lblValorTotal");
    if (Ctl(*rlbItens, "txtValorDesconto").Visible()) {
      lblTotal.SetText("DESCONTO");
      Ctl<Label>(cab, "lblPercValorDesc1").SetText("LÍQUIDO");
    } else {
      // Without the discount column the total column keeps the item's
      // value, net of its discount (see rlbItensBeforePrint).
      LegendaDuasLinhas(Ctl<Label>(cab, "lblValorTotalSup"), lblTotal, lblTotal.Width() < 53,
                        "LÍQUIDO", "VALOR LÍQUIDO");
    }
  }
}

// Turns semicolons into line breaks, so a note "A;B" prints as two lines. Trimming comes first, so
// a note of blanks alone becomes empty.
std::string TfrlDANFeRLA4::InfAdProdImpressa(const std::string& sInforAdicProduto) {
  return FastStringReplace(Trim(sInforAdicProduto), ";", "\r\n");
}

// TextosDoItem calls this for the code column, possibly on the worker thread, so it should only
// read.
std::string TfrlDANFeRLRetrato::CodigoDoItem(const TProd& AProd) const {
  return fpDANFe->ManterCodigo(AProd.cEAN, AProd.cProd);
}

void TfrlDANFeRLRetrato::rlbItensBeforePrint(Band& Sender, bool& /*PrintIt*/) {
  const TVelNFeDANFeRL& danfe = *fpDANFe;
  // The texts go in first, so the height read below for the highlight is taken with this item's
  // contents in place.
  PreencherLinhaItem(Sender);

  // Every second line (2nd, 4th, ...) on a light grey background, across
  // the line's whole printed height.
  auto& fundo = Ctl<Label>(Sender, "FundoItem");
  if (danfe.AlternaCoresProdutos) {
    fundo.SetHeight(Sender.Height());
    fundo.SetBackColor(fpCorDestaqueProdutos);
    // FNumItem counts from 0, so the second item has index 1 and is the first one highlighted.
    fundo.SetVisible(FNumItem % 2 == 1);
  } else {
    // The same controls serve every item line, so the highlight is switched off explicitly and
    // cannot carry over.
    fundo.SetVisible(false);
  }
}

// Builds all the computed texts of one item without touching a control. It may run on the worker
// and on the printing thread at the same time for different items, so it writes no member and
// takes the item number and memo shapes as arguments. Reading FNumItem or a control here would
// give the state of whichever line is printing at that moment.
TfrlDANFeRLA4::TTextosItem TfrlDANFeRLA4::TextosDoItem(int AItem, const TFormasItem& AFormas) const {
  const TVelNFeDANFeRL& danfe = *fpDANFe;
  const TNFe& nfe = *fpNFe;
  const TDetCollectionItem& det = nfe.Det[AItem];
  const TProd& prod = det.Prod;
  const TICMS& icms = det.Imposto.ICMS;
  const TIPI& ipi = det.Imposto.IPI;

  TTextosItem t;
  // Wrapping needs the target memo's shape, so the texts of the memo columns are wrapped here in
  // advance. A result is only valid for the shape it was made with.
  t.codigo = WrapAhead(AFormas.codigo, CodigoDoItem(prod));
  t.descricao = WrapAhead(AFormas.descricao, danfe.ManterXProd(nfe, AItem));
  t.infAd = WrapAhead(AFormas.infAd, InfAdProdImpressa(danfe.ManterInfAdProdSeparado(nfe, AItem)));
  // The origin is put in front of the tax code with no separator: origin "0" and code "00" print
  // as "000".
  t.cst = OrigToStr(icms.orig) + danfe.ManterCst(nfe.Emit.CRT, icms.CSOSN, icms.CST);

  // Printing both units is pointless when they are the same, so equal units fall back to the
  // commercial values alone. Only the unit names are compared: "UN" with "UN" prints one set of
  // values, "CX" with "UN" prints both.
  const TImprimirUnidQtdeValor modo =
      danfe.ImprimeValor == TImprimirUnidQtdeValor::iuComercialETributavel && prod.uCom == prod.uTrib
          ? TImprimirUnidQtdeValor::iuComercial
          : danfe.ImprimeValor;
  std::string unidade, quantidade, valorUnitario;
  // There is no default branch, so a mode added to the enumeration needs a case here, or unit,
  // quantity and unit value print empty.
  switch (modo) {
    case TImprimirUnidQtdeValor::iuComercial:
      unidade = prod.uCom;
      quantidade = danfe.FormatarQuantidade(prod.qCom.ToDouble(), true);
      valorUnitario = danfe.FormatarValorUnitario(prod.vUnCom);
      break;
    case TImprimirUnidQtdeValor::iuTributavel:
      unidade = prod.uTrib;
      quantidade = danfe.FormatarQuantidade(prod.qTrib.ToDouble(), true);
      valorUnitario = danfe.FormatarValorUnitario(prod.vUnTrib);
      break;
    case TImprimirUnidQtdeValor::iuComercialETributavel:
      unidade = danfe.ManterUnidades(prod.uCom, prod.uTrib);
      quantidade = danfe.ManterQuantidades(prod.qCom.ToDouble(), prod.qTrib.ToDouble());
      valorUnitario = danfe.ManterValoresUnitarios(prod.vUnCom, prod.vUnTrib);
      break;
  }
  t.unidade = WrapAhead(AFormas.unidade, unidade);
  t.quantidade = WrapAhead(AFormas.quantidade, quantidade);
  t.valorUnitario = WrapAhead(AFormas.valorUnitario, valorUnitario);

  // The discount (or its percentage of vUnCom x qCom).
  const double desconto = danfe.ManterVDesc(prod.vDesc, prod.vUnCom, prod.qCom.ToDouble());
  // Meaningful only while the discount is an amount. For percentages DefinirCabecalhoItens has
  // turned the net-total mode off, so this value is then not used.
  const long double liquido = prod.vProd.ToExtended() - desconto;
  // Take an item of 100.00 with a discount of 10.00. Normally the total column shows 100.00 and
  // the discount column 10.00. In net-total mode they show 10.00 and 90.00, and with the discount
  // column hidden the total column shows 90.00 alone.
  if (!danfe.ImprimeTotalLiquido) {
    t.valorTotal = FormatFloatBr(prod.vProd);
    t.valorDesconto = FormatFloatBr(desconto);
  } else if (AFormas.descontoVisivel) {
    t.valorTotal = FormatFloatBr(desconto);
    t.valorDesconto = FormatFloatBr(liquido);
  } else {
    // Without the discount column the discount alone would replace the
    // item's value; the column keeps the net value instead.
    t.valorTotal = FormatFloatBr(liquido);
  }

  t.baseICMS = FormatFloatBr(icms.vBC);
  t.valorICMS = FormatFloatBr(icms.vICMS);
  t.valorIPI = FormatFloatBr(ipi.vIPI);
  t.aliqICMS = FormatFloatBr(icms.pICMS);
  t.aliqIPI = FormatFloatBr(ipi.pIPI);
  return t;
}

// Fills the item line for FNumItem and the separate additional-information band that belongs to
// it. Texts come from the worker if ready, otherwise from a direct call to TextosDoItem, and are
// then moved into the controls. All control access stays on the calling thread.
void TfrlDANFeRLA4::PreencherLinhaItem(Band& Sender) {
  const TProd& prod = fpNFe->Det[FNumItem].Prod;
  auto& txtCodigo = Ctl<Memo>(Sender, "txtCodigo");
  auto& rlmDescricao = Ctl<Memo>(Sender, "rlmDescricao");
  auto& RLMemoInfAd = Ctl<Memo>(*RLBandInfAd, "RLMemoInfAd");
  auto& txtUnidade = Ctl<Memo>(Sender, "txtUnidade");
  auto& txtQuantidade = Ctl<Memo>(Sender, "txtQuantidade");
  auto& txtValorUnitario = Ctl<Memo>(Sender, "txtValorUnitario");
  auto& txtValorTotal = Ctl<Label>(Sender, "txtValorTotal");
  auto& txtValorDesconto = Ctl<Label>(Sender, "txtValorDesconto");
  // A snapshot of the shapes as they are now. It includes the discount column's visibility,
  // because that also changes which values the texts hold.
  const TFormasItem formas{txtCodigo.Shape(),        rlmDescricao.Shape(),  RLMemoInfAd.Shape(),
                           txtUnidade.Shape(),       txtQuantidade.Shape(), txtValorUnitario.Shape(),
                           txtValorDesconto.Visible()};

  // A long note has its lines' texts made ahead on another thread while
  // this one lays out the pages. They depend on nothing that changes while
  // the items print but the memos' shapes (a landscape page after the first
  // is wider): from an item where those change, they are made anew. A text
  // not made yet is made here.
  if (FNumItem == 0 || (fTextosAdiante && !(formas == fFormasAdiante))) {
    fTextosAdiante.reset();
    // Asked once per process. The library may answer 0 when the count is unknown, and the test
    // below then chooses to work without a second thread.
    static const unsigned nucleos = std::thread::hardware_concurrency();
    const int restantes = fpQuantItens - FNumItem;
    // Only the items still to print count, so a restart near the end of a long note may no longer
    // be worth a thread. The lower bound of 1 keeps a zero or negative setting from starting a
    // worker with nothing to do.
    if (restantes >= std::max(ItensParaTextosAdiante.load(std::memory_order_relaxed), 1) && nucleos > 1) {
      fInicioAdiante = FNumItem;
      fFormasAdiante = formas;
      try {
        // The shapes and the first item number are captured by value, because the local goes away
        // and FNumItem moves on while the worker runs. The worker counts from 0: after a restart
        // at item index 40, its text 5 is index 45.
        fTextosAdiante = std::make_unique<TAdiante<TTextosItem>>(
            restantes, [this, formas, de = FNumItem](int i) { return TextosDoItem(de + i, formas); });
      } catch (const std::system_error&) {
        // No thread to be had: every line is made here.
      }
    }
  }
  // Converts the item number back to the worker's own count, using the start recorded when it was
  // created.
  std::optional<TTextosItem> pronto =
      fTextosAdiante ? fTextosAdiante->Tomar(FNumItem - fInicioAdiante) : std::nullopt;
  // Both routes go through TextosDoItem with equal shapes, so a line prints the same whichever
  // thread made it.
  TTextosItem t = pronto ? std::move(*pronto) : TextosDoItem(FNumItem, formas);

  txtCodigo.SetText(std::move(t.codigo));
  rlmDescricao.SetText(std::move(t.descricao));
  // The additional information prints on a line of its own, when there is any.
  RLBandInfAd->SetVisible(!t.infAd.paragraphs.empty() &&
                          fpDANFe->ExibeInforAdicProduto == TinfAdcProd::infSeparadamente);
  // Moved only after the paragraphs were tested for the band's visibility. Swapping the two steps
  // would test a moved-from text.
  RLMemoInfAd.SetText(std::move(t.infAd));
  Ctl<Label>(Sender, "txtNCM").SetText(prod.NCM);
  Ctl<Label>(Sender, "txtCST").SetText(std::move(t.cst));
  Ctl<Label>(Sender, "txtCFOP").SetText(prod.CFOP);
  txtUnidade.SetText(std::move(t.unidade));
  txtQuantidade.SetText(std::move(t.quantidade));
  txtValorUnitario.SetText(std::move(t.valorUnitario));
  txtValorTotal.SetText(std::move(t.valorTotal));
  // In net-total mode with the column hidden TextosDoItem leaves this text unset, so the hidden
  // label is not written.
  if (!fpDANFe->ImprimeTotalLiquido || formas.descontoVisivel)
    txtValorDesconto.SetText(std::move(t.valorDesconto));
  Ctl<Label>(Sender, "txtBaseICMS").SetText(std::move(t.baseICMS));
  Ctl<Label>(Sender, "txtValorICMS").SetText(std::move(t.valorICMS));
  Ctl<Label>(Sender, "txtValorIPI").SetText(std::move(t.valorIPI));
  Ctl<Label>(Sender, "txtAliqICMS").SetText(std::move(t.aliqICMS));
  Ctl<Label>(Sender, "txtAliqIPI").SetText(std::move(t.aliqIPI));
}

}  // namespace velmora
