// Simplified DANFE: the page (a roll 90 mm wide, unlimited height), the
// bands in print order with their control tables, and the events that fill
// them.
#include "danfe/VelNFeDANFeRLSimplificado.h"

#include "danfe/DANFeIBSCBSIS.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "danfe/DANFeControlTable.h"
#include "danfe/DANFeIBSCBSIS.h"
#include "danfe/VelDFeReportTools.h"
#include "danfe/VelNFeDANFeRL.h"
#include "document/nfeConversao.h"
#include "document/nfeNFe.h"
#include "report/TextMetrics.h"
#include "util/VelDFeUtil.h"
#include "util/VelUtil.h"
#include "util/VelValidador.h"

namespace velmora {

using namespace report;

namespace {

// The blocks in Times name it through these two helpers; the invoice and duplicate tables call
// Fonte and Negrito directly and so take those helpers' default face. The constexpr form lets the
// control tables below be built at compile time.
constexpr std::string_view kTimes = "Times New Roman";
constexpr TFonteControle T(int altura) { return Fonte(altura, kTimes); }
constexpr TFonteControle TNegrito(int altura) { return Negrito(altura, kTimes); }
// Used by the item table and again by rlb05b_Desc_ItensBeforePrint, which restarts from it for
// each item. Changing the size here therefore changes both the design and the size from which long
// texts start shrinking.
constexpr TFonteControle kFonteItem = T(11);
constexpr TFonteControle kFonteValorFatura = Fonte(9);

// Band options.
enum : unsigned {
  // Bits combined in TDefBanda::opcoes and tested one by one in CriarBandas. The first two draw
  // the band's top and bottom lines; the third chooses the band's parent.
  kBordaTopo = 1u << 0,
  kBordaBase = 1u << 1,
  kNoSubDetalhe = 1u << 2,  // a detail of the item loop subItens
};

// One row of the band table. CriarBandas creates the band, stores it in the form's field `membro`
// and then calls `criar` to fill it, so a new band needs a field, a creation method and a row here
// at its place in the print order.
struct TDefBanda {
  Band* TfrlDANFeRLSimplificado::*membro;
  const char* nome;
  BandKind tipo;
  int altura;
  unsigned opcoes;
  void (TfrlDANFeRLSimplificado::*criar)();
  // May stay null: the band then prints with no event of its own, as the two invoice blocks do,
  // which InicializarDados prepares beforehand, and the closing line, whose content is fixed.
  void (TfrlDANFeRLSimplificado::*antesDeImprimir)(Band&, bool&) = nullptr;
};

using F = TfrlDANFeRLSimplificado;

// Every band grows with its content (none of them is ever cut), so the
// heights below are the least each band prints with.
const TDefBanda kBandas[] = {
    {&F::rlb01_Chave, "rlb01_Chave", BandKind::Title, 129, 0, &F::CriarControlesChave,
     &F::rlb01_ChaveBeforePrint},
    {&F::rlb02_Emitente, "rlb02_Emitente", BandKind::Title, 145, kBordaTopo,
     &F::CriarControlesEmitente, &F::rlb02_EmitenteBeforePrint},
    {&F::rlb03_DadosGerais, "rlb03_DadosGerais", BandKind::ColumnHeader, 86, kBordaTopo,
     &F::CriarControlesDadosGerais, &F::rlb03_DadosGeraisBeforePrint},
    {&F::rlb04_Destinatario, "rlb04_Destinatario", BandKind::ColumnHeader, 124, kBordaTopo,
     &F::CriarControlesDestinatario, &F::rlb04_DestinatarioBeforePrint},
    {&F::rlb05a_Cab_Itens, "rlb05a_Cab_Itens", BandKind::ColumnHeader, 34, kBordaTopo | kBordaBase,
     &F::CriarControlesCabItens, &F::rlb05a_Cab_ItensBeforePrint},
    {&F::rlb05b_Desc_Itens, "rlb05b_Desc_Itens", BandKind::Detail, 34, kBordaBase | kNoSubDetalhe,
     &F::CriarControlesDescItens, &F::rlb05b_Desc_ItensBeforePrint},
    {&F::rlb06a_Totais, "rlb06a_Totais", BandKind::Summary, 60, kBordaBase, &F::CriarControlesTotais,
     &F::rlb06a_TotaisBeforePrint},
    {&F::rlbFaturaReal, "rlbFaturaReal", BandKind::Summary, 37, kBordaBase,
     &F::CriarControlesFaturaReal},
    {&F::rlbFatura, "rlbFatura", BandKind::Summary, 222, 0, &F::CriarControlesFatura},
    {&F::rlb06b_Tributos, "rlb06b_Tributos", BandKind::Summary, 40, kBordaTopo,
     &F::CriarControlesTributos, &F::rlb06b_TributosBeforePrint},
    {&F::rlb05c_Lin_Itens, "rlb05c_Lin_Itens", BandKind::Footer, 1, 0, &F::CriarControlesLinItens},
};

// The design places of the controls that the events move.
constexpr int kAlturaEmitente = 145;
// Without a logo the emitter's memo moves up to the logo's top. From the design top of 1 its 76
// units end at 77, inside these 80.
constexpr int kAlturaEmitenteSemLogo = 80;
// Least height with the expanded logo, whose starting box runs from 13 to 121. The memo follows
// the logo's real bottom, so the band may still grow past this.
constexpr int kAlturaEmitenteLogoExpandido = 188;
constexpr int kTopoMemoEmitente = 69;
// Top of the recipient's lines while the notice has at most one line. The notice starts at 24 and
// is 15 high, so it ends at 39, leaving 9 units free; growth is added to this top to keep that
// gap.
constexpr int kTopoMemoDestinatario = 48;
constexpr int kAlturaAviso = 15;
// Equals the first row's top, 2, plus kAlturaDescricaoItem, 16. The two constants belong together:
// changing one alone opens a gap or makes the rows overlap for one-line items.
constexpr int kTopoSegundaLinhaItem = 18;
constexpr int kAlturaDescricaoItem = 16;
// Larger than the row step of 13 because it also has to pay for the captions above the rows. For
// one duplicate it gives 22 while the row ends at 36, so the band's growth does the rest; for
// three it gives 66 and the last row ends at 62.
constexpr int kAlturaPorDuplicata = 22;
// The smallest letters a text takes to fit its box, in points.
constexpr double kMenorFonte = 5;

namespace tabela {

using enum TTipoControle;

// The event fills the bar code, key and protocol by these names, so renaming a control here means
// changing rlb01_ChaveBeforePrint too. The text of rllDescricao is a starting value that the event
// replaces only for certain issue types and statuses.
constexpr TDefControle kChave[] = {
    {"RLLabel17", Rotulo, 55, 3, 160, 15, TNegrito(13), 0, "DANFE Simplificado da NF-e", kCentro},
    {"RLBarcode1", CodigoBarras, 0, 23, 260, 34, kSemFonte, 0, {}, kCentro},
    {"RLLabel9", Rotulo, 75, 58, 120, 15, TNegrito(13), 0, "CHAVE DE ACESSO", kCentro},
    {"rllChave", RotuloFixo, 0, 76, 258, 16, T(9), 0, {}, kCentro},
    {"rllDescricao", RotuloFixo, 2, 94, 256, 16, T(13), 0, "Protocolo de Autorização:", kCentro},
    {"rllProtocolo", RotuloFixo, 5, 113, 256, 16, T(13), 0, {}, kCentro},
};

// rlb02_EmitenteBeforePrint reads entry 0 to put the logo back at its design box; inserting a row
// before it would give the logo another control's bounds.
constexpr TDefControle kEmitente[] = {  // the logo first (its design box is restored)
    {"rliLogo", Imagem, 89, 1, 88, 65, kSemFonte, 0, {}, kEsquerda, kOpCentralizado | kOpEsticado},
    {"rlmEmitente", Memo, 2, kTopoMemoEmitente, 255, 76, T(11), 0, {}, kEsquerda, kOpExpandeSite},
};

constexpr TDefControle kDadosGerais[] = {
    {"rllTipoEmissao", Rotulo, 56, 3, 146, 19, T(16), 0, "EMISSÃO NORMAL", kCentro},
    {"RLShape102", Caixa, 60, 30, 22, 22},
    {"rllEntradaSaida", RotuloFixo, 64, 34, 14, 15, TNegrito(11), 0, {}, kCentro},
    {"RLLabel27", Rotulo, 88, 34, 107, 12, T(9), 0, "0 - ENTRADA / 1 - SAÍDA"},
    {"lblNumero", RotuloFixo, 2, 52, 256, 16, T(13), 0, {}, kCentro},
    {"rllEmissao", RotuloFixo, 2, 70, 256, 16, T(13), 0, {}, kCentro},
};

// The notice wraps inside its width (a long reason would otherwise run off
// the paper); the recipient's lines move down by what it grows.
constexpr TDefControle kDestinatario[] = {
    {"RLLabel1", Rotulo, 79, 3, 98, 15, TNegrito(13), 0, "DESTINATÁRIO", kCentro},
    {"rllMsgTipoEmissao", Memo, 24, 24, 230, kAlturaAviso, T(13), 0, {}, kEsquerda, kOpOculto},
    {"rlmDestinatario", Memo, 3, kTopoMemoDestinatario, 255, 76, T(11), 0, {}, kEsquerda,
     kOpExpandeSite},
};

// Captions in two rows matching the two rows of kDescItens. The "Cst" text is only a default: the
// event replaces it with the caption suited to the emitter's tax regime.
constexpr TDefControle kCabItens[] = {
    {"RLLabel2", Rotulo, 2, 2, 25, 14, T(11), 0, "Item"},
    {"RLLabel3", Rotulo, 34, 2, 35, 14, T(11), 0, "Codigo"},
    {"RLLabel4", Rotulo, 120, 2, 102, 14, T(11), 0, "Descrição do Produto"},
    {"rlcfop", RotuloFixo, 3, 18, 26, 15, T(11), 0, "Cfop"},
    {"rlCST", RotuloFixo, 34, 18, 30, 15, T(11), 0, "Cst"},
    {"RLLabel6", RotuloFixo, 72, 18, 23, 15, T(11), 0, "Qtd"},
    {"RLLabel5", Rotulo, 99, 18, 22, 14, T(11), 0, "Und"},
    {"RLLabel7", Rotulo, 136, 18, 61, 14, T(11), 0, "V.Unit. (R$)", kDireita},
    {"RLLabel8", Rotulo, 205, 18, 59, 14, T(11), 0, "V.Item (R$)", kDireita},
};

// The code and the description wrap inside their widths and take the
// height of their lines (an item's additional information starts on a line
// of its own); the second row moves down by what they grow. The unit keeps
// clear of the quantity's box.
constexpr TDefControle kDescItens[] = {
    {"rlmProdutoItem", RotuloFixo, 2, 2, 30, 16, kFonteItem},
    {"rlmProdutoCodigo", Memo, 34, 2, 55, kAlturaDescricaoItem, kFonteItem},
    {"rlmProdutoDescricao", Memo, 96, 2, 167, kAlturaDescricaoItem, kFonteItem},
    {"rlmProdutoCFOP", RotuloFixo, 3, kTopoSegundaLinhaItem, 25, 15, kFonteItem},
    {"rlmProdutoCST", RotuloFixo, 35, kTopoSegundaLinhaItem, 25, 15, kFonteItem},
    {"rlmProdutoQTDE", RotuloFixo, 64, kTopoSegundaLinhaItem, 48, 15, kFonteItem, 0, {}, kDireita},
    {"rlmProdutoUnidade", RotuloFixo, 112, kTopoSegundaLinhaItem, 21, 15, kFonteItem, 0, {}, kCentro},
    {"rlmProdutoValor", RotuloFixo, 133, kTopoSegundaLinhaItem, 69, 15, kFonteItem, 0, {}, kDireita},
    // Ends on the band's right edge (264), where the item's line ends.
    {"rlmProdutoTotal", RotuloFixo, 200, kTopoSegundaLinhaItem, 64, 15, kFonteItem, 0, {}, kDireita},
};
// The controls that move down together when the code or description takes more lines. Each name
// must exist in kDescItens as a label, since the item event fetches it as Label; a field added to
// the second row but not here would stay at 18 and be overprinted by a long description.
constexpr std::array<std::string_view, 6> kSegundaLinhaItem = {
    "rlmProdutoCFOP",    "rlmProdutoCST",   "rlmProdutoQTDE",
    "rlmProdutoUnidade", "rlmProdutoValor", "rlmProdutoTotal"};

// The first two memos form one table: line n of the captions belongs to line n of the values. They
// share font size and top so that the lines stay level.
constexpr TDefControle kTotais[] = {
    {"rlmPagDesc", Memo, 0, 0, 139, 60, T(13), 0, {}, kEsquerda, kOpExpandeSite},
    {"rlmPagValor", Memo, 139, 0, 105, 60, T(13), 0, {}, kDireita, kOpExpandeSite},
    // The IBS, CBS and IS totals, one line under the others (placed and shown
    // by the band's before-print).
    {"rlmIBSCBSIS", Memo, 0, 30, 244, 15, T(13), 0, {}, kEsquerda, kOpExpandeSite},
};

// Value names are looked up by AdicionarFaturaReal. The payment text is a Memo because it may
// wrap, while the values are fixed labels whose letters shrink instead.
constexpr TDefControle kFaturaReal[] = {
    {"RLLabel10", Rotulo, 0, 1, 34, 10, Negrito(8), 0, "FATURA"},
    {"RLLabelPag", Rotulo, 3, 14, 48, 7, Fonte(7), 0, "PAGAMENTO", kCentro},
    {"RLLabelNUmero", Rotulo, 70, 14, 33, 7, Fonte(7), 0, "NÚMERO", kCentro},
    {"RLLabelValor", Rotulo, 134, 14, 20, 7, Fonte(7), 0, "Valor", kCentro},
    {"C", Rotulo, 163, 14, 34, 7, Fonte(7), 0, "Desconto", kCentro},
    {"RLLabelLIQ", Rotulo, 213, 14, 46, 7, Fonte(7), 0, "Valor Liquido", kCentro},
    // The payment kind wraps under its caption; the values keep to their columns.
    {"RlbDadoPagamento", Memo, 3, 23, 48, 12, kFonteValorFatura, 0, "01"},
    {"RlbDadoNumero", RotuloFixo, 53, 23, 50, 12, kFonteValorFatura, 0, {}, kDireita},
    {"RlbDadoValorOriginal", RotuloFixo, 109, 23, 45, 12, kFonteValorFatura, 0, {}, kDireita},
    {"RlbDadoValorDesconto", RotuloFixo, 157, 23, 40, 12, kFonteValorFatura, 0, {}, kDireita},
    {"RlbDadoValorLiquido", RotuloFixo, 202, 23, 57, 12, kFonteValorFatura, 0, {}, kDireita},
};

// Only the fixed captions and the rule are listed; the labels of the duplicate rows are added by
// CriarControlesFatura from kColunasDuplicata.
constexpr TDefControle kFatura[] = {
    {"RLLabel19", Rotulo, 0, 1, 60, 10, Negrito(8), 0, "DUPLICATAS"},
    {"rllCabFatura1", Rotulo, 7, 14, 54, 7, Fonte(7), 0, "Nº DUPLICATA", kCentro},
    {"rllCabFatura2", Rotulo, 127, 13, 24, 7, Fonte(7), 0, "VENC.", kCentro},
    {"rllCabFatura3", Rotulo, 215, 14, 26, 7, Fonte(7), 0, "VALOR", kCentro},
    {"RLDraw69", LinhaH, 0, 20, 302, 3},
};

// Rows of duplicates: row i (from 1) at 26 + 13 (i - 1).
constexpr int kTopoDuplicata = 26;
// Each label is 10 high, which leaves 3 units between rows. Row 15 starts at 26 + 13 * 14 = 208
// and ends at 218, within the block's design height of 222.
constexpr int kPassoDuplicata = 13;
// One column of the duplicate rows. The prefix plus the row number, from 1, names a label, so the
// same prefixes must be used when the labels are created, cleared, filled and hidden.
struct TColunaDuplicata {
  std::string_view prefixo;
  int left, width;
  TextAlign alinhamento;
};
constexpr TColunaDuplicata kColunasDuplicata[] = {
    {"rllFatNum", 3, 66, kEsquerda},
    {"rllFatData", 98, 53, kDireita},
    {"rllFatValor", 183, 58, kDireita},
};

constexpr TDefControle kTributos[] = {
    {"rllTributos", Rotulo, 2, 4, 250, 15, T(11)},
};

constexpr TDefControle kLinItens[] = {
    {"RLShape68", Caixa, 0, 0, 378, 1},
};

}  // namespace tabela

// Builds a numbered control name: Nome("rllFatNum", 3) gives "rllFatNum3". Creation and lookup
// both go through it, which keeps the names in step.
std::string Nome(std::string_view prefixo, int i) { return std::string(prefixo) + std::to_string(i); }

// Gives `label` the font `fonte`, then letters half a point smaller at a
// time until its text fits its box (not below kMenorFonte).
void CaberNaCaixa(Label& label, Font fonte, const TextMetrics& metricas) {
  // The size is tested before it is reduced, so the limit is never crossed: from 6 points the
  // tries are 5.5 and 5, and a text still too wide at 5 stays at 5. The label's text must be set
  // before the call, because it is what gets measured.
  while (metricas.Advance(fonte, label.Text()) > label.Width() && fonte.size - 0.5 >= kMenorFonte)
    fonte.size -= 0.5;
  label.SetFont(fonte);
}

// Gives `memo` the font `fonte`, then letters half a point smaller at a time
// until its widest word fits its width (not below kMenorFonte; a word still
// wider breaks between characters).
void CaberPalavras(Memo& memo, Font fonte, const TextMetrics& metricas) {
  // Captures `fonte` by reference, so each call in the loop below measures with the size reached
  // so far. A copy would keep returning the first width and drive every too-wide text down to the
  // minimum.
  auto maisLarga = [&] {
    double largura = 0;
    for (std::string_view linha : memo.Lines())
      for (std::size_t inicio = 0; inicio <= linha.size();) {
        // min() turns the npos of a missing space into the end of the line, so the last word is
        // measured too. For "AB CD" the pieces are [0, 2) and [3, 5); then inicio becomes 6,
        // beyond the size of 5, and the loop ends. An empty line gives one empty piece.
        const std::size_t fim = std::min(linha.find(' ', inicio), linha.size());
        largura = std::max(largura, metricas.Advance(fonte, linha.substr(inicio, fim - inicio)));
        inicio = fim + 1;
      }
    return largura;
  };
  while (maisLarga() > memo.Width() && fonte.size - 0.5 >= kMenorFonte) fonte.size -= 0.5;
  // Applied even when nothing shrank: a control is reused from item to item, and this restores the
  // full size after an item that needed smaller letters.
  memo.SetFont(fonte);
}

}  // namespace

TfrlDANFeRLSimplificado::TfrlDANFeRLSimplificado() { CriarBandas(); }

TfrlDANFeRLSimplificado::~TfrlDANFeRLSimplificado() = default;

// Builds the report once, in three steps: page settings, then the bands with their controls, then
// the report and item-loop events. The handlers capture `this`, so the form must stay at the same
// address for as long as the report can run.
void TfrlDANFeRLSimplificado::CriarBandas() {
  // A roll 90 mm wide: one page that ends where the content ends.
  RLNFe.SetPaperSize(90, 280);
  RLNFe.SetOrientation(Orientation::Portrait);
  // Lets the page run past the 280 given as paper height; a note with many items would otherwise
  // be split over pages.
  RLNFe.SetUnlimitedHeight(true);
  RLNFe.SetMargins(10, 10, 10, 10);
  Font fonte = FonteDoControle(Fonte(8, "Courier New"));
  RLNFe.SetFont(fonte);
  RLNFe.SetShowPrinterDialog(false);
  RLNFe.SetUseGlobalPreviewOptions(true);

  // Bands are added in table order, and that order is also the print order within the report, so
  // rows cannot be rearranged just for tidiness.
  for (const TDefBanda& d : kBandas) {
    // The item loop is created when the first band that belongs to it comes up, which places it
    // after the headers and before the summaries. Later bands with the same flag would join the
    // same loop.
    if (d.opcoes & kNoSubDetalhe && !subItens) subItens = &RLNFe.Add<SubDetail>("subItens");
    Container& pai = d.opcoes & kNoSubDetalhe ? static_cast<Container&>(*subItens) : RLNFe;
    Band& b = pai.Add<Band>(d.nome, d.tipo);
    b.SetHeight(d.altura);
    Borders bordas;
    bordas.top = (d.opcoes & kBordaTopo) != 0;
    bordas.bottom = (d.opcoes & kBordaBase) != 0;
    b.SetBorders(bordas);
    // Must come before `criar`: the creation methods reach their band through this field, and it
    // is still null until here.
    this->*d.membro = &b;
    (this->*d.criar)();
    // The member pointer is captured by value because `antes` lives only for this pass of the
    // loop.
    if (auto antes = d.antesDeImprimir)
      b.OnBeforePrint = [this, antes](Band& banda, bool& imprimir) { (this->*antes)(banda, imprimir); };
  }

  RLNFe.OnBeforePrint = [this](Report& r, bool& p) { RLNFeBeforePrint(r, p); };
  RLNFe.OnDataRecord = [this](Report& r, int n, int c, bool& eof, RecordAction& a) {
    RLNFeDataRecord(r, n, c, eof, a);
  };
  // subItens is set by now because kBandas holds a row flagged kNoSubDetalhe; without one this
  // would dereference a null pointer.
  subItens->OnDataRecord = [this](SubDetail& s, int n, int c, bool& eof, RecordAction& a) {
    subItensDataRecord(s, n, c, eof, a);
  };
}

// ---------------------------------------------------------------- controls

void TfrlDANFeRLSimplificado::CriarControlesChave() {
  CriarControles(*rlb01_Chave, tabela::kChave, RLNFe);
  // Fixed: the bars fit the designed box instead of the box following them.
  Ctl<Barcode>(*rlb01_Chave, "RLBarcode1").SetAutoSize(false);
}

void TfrlDANFeRLSimplificado::CriarControlesEmitente() {
  CriarControles(*rlb02_Emitente, tabela::kEmitente, RLNFe);
}

void TfrlDANFeRLSimplificado::CriarControlesDadosGerais() {
  CriarControles(*rlb03_DadosGerais, tabela::kDadosGerais, RLNFe);
  // Unfilled, so that the box is only a frame around the digit of rllEntradaSaida, which lies
  // inside it.
  Ctl<Draw>(*rlb03_DadosGerais, "RLShape102").SetFilled(false);
}

void TfrlDANFeRLSimplificado::CriarControlesDestinatario() {
  CriarControles(*rlb04_Destinatario, tabela::kDestinatario, RLNFe);
}

void TfrlDANFeRLSimplificado::CriarControlesCabItens() {
  CriarControles(*rlb05a_Cab_Itens, tabela::kCabItens, RLNFe);
}

void TfrlDANFeRLSimplificado::CriarControlesDescItens() {
  CriarControles(*rlb05b_Desc_Itens, tabela::kDescItens, RLNFe);
}

void TfrlDANFeRLSimplificado::CriarControlesTotais() {
  CriarControles(*rlb06a_Totais, tabela::kTotais, RLNFe);
  // rlmIBSCBSIS is left out: its top is computed by the band's event from the height of the
  // caption lines, and it spans both columns.
  for (const char* nome : {"rlmPagDesc", "rlmPagValor"})
    Ctl(*rlb06a_Totais, nome).SetAlignInParent(ControlAlign::Left);
}

void TfrlDANFeRLSimplificado::CriarControlesFaturaReal() {
  CriarControles(*rlbFaturaReal, tabela::kFaturaReal, RLNFe);
}

void TfrlDANFeRLSimplificado::CriarControlesFatura() {
  CriarControles(*rlbFatura, tabela::kFatura, RLNFe);
  // Designed wider than the column; it runs across the band.
  Ctl(*rlbFatura, "RLDraw69").SetAlignInParent(ControlAlign::Width);
  const Font fonte = FonteDoControle(Fonte(9));
  // All 15 rows are created up front, 45 labels in all, and the events only fill, show or hide
  // them. Row 2 of the value column, for example, is "rllFatValor2" at left 183, top 39.
  for (int i = 1; i <= kMaxDuplicatas; ++i)
    for (const tabela::TColunaDuplicata& col : tabela::kColunasDuplicata) {
      Label& l = rlbFatura->Add<Label>(Nome(col.prefixo, i));
      // A fixed width keeps the right-aligned dates and values ending on the same column edge,
      // whatever their length.
      l.SetAutoSize(false);
      l.SetAlignment(col.alinhamento);
      l.SetFont(fonte);
      l.SetBounds(col.left, tabela::kTopoDuplicata + tabela::kPassoDuplicata * (i - 1), col.width, 10);
    }
}

void TfrlDANFeRLSimplificado::CriarControlesTributos() {
  CriarControles(*rlb06b_Tributos, tabela::kTributos, RLNFe);
}

void TfrlDANFeRLSimplificado::CriarControlesLinItens() {
  CriarControles(*rlb05c_Lin_Itens, tabela::kLinItens, RLNFe);
  // Designed wider than the band, to print as a line across it: kept to the band.
  Ctl(*rlb05c_Lin_Itens, "RLShape68").SetAlignInParent(ControlAlign::Width);
}

// ---------------------------------------------------------------- report events

void TfrlDANFeRLSimplificado::RLNFeBeforePrint(Report& /*Sender*/, bool& /*PrintIt*/) {
  // Runs before the bands print, so fpNFe and fpDANFe must already point to the note and its
  // settings. Both are dereferenced here and in the band events without a check.
  RLNFe.SetTitle("NF-e: " + FormatFloatBr(static_cast<long double>(fpNFe->Ide.nNF), "000,000,000"));
  TDFeReportTools::AjustarMargem(RLNFe, *fpDANFe);
  InicializarDados();
}

// Kept to the two blocks without a before-print of their own. Their visibility and height depend
// on the data and are settled here, before any band is laid out.
void TfrlDANFeRLSimplificado::InicializarDados() {
  AdicionarFaturaReal();
  AdicionarFatura();
}

void TfrlDANFeRLSimplificado::RLNFeDataRecord(Report& /*Sender*/, int RecNo, int /*CopyNo*/,
                                              bool& Eof, RecordAction& RecordAction) {
  // The report itself has a single record, the note: RecNo 1 is printed and RecNo 2 ends the loop.
  // The repetition over items happens in subItens.
  Eof = RecNo > 1;
  RecordAction = RecordAction::Use;
}

void TfrlDANFeRLSimplificado::subItensDataRecord(SubDetail& /*Sender*/, int RecNo, int /*CopyNo*/,
                                                 bool& Eof, RecordAction& RecordAction) {
  // Turns the record number, from 1, into the index from 0 that rlb05b_Desc_ItensBeforePrint
  // reads. With 3 items, record 3 gives index 2; record 4 gives index 3, past the end, but Eof is
  // set in the same call. With no items the first call already ends the loop.
  FNumItem = RecNo - 1;
  Eof = RecNo > fpNFe->Det.Count();
  RecordAction = RecordAction::Use;
}

// ---------------------------------------------------------------- invoice and duplicates

void TfrlDANFeRLSimplificado::AdicionarFaturaReal() {
  const TFat& fat = fpNFe->Cobr.Fat;
  const bool exibe = fpDANFe->ExibeCampoFatura;
  // The invoice number alone decides whether there is an invoice; amounts without a number are not
  // shown.
  const bool temFatura = !fat.nFat.empty();
  Band& banda = *rlbFaturaReal;
  Memo& pagamento = Ctl<Memo>(banda, "RlbDadoPagamento");

  // Layouts before 4.0 take the payment text from the note's payment indicator, and some of those
  // kinds are shown even without an invoice, as soComFatura tells. From 4.0 on the text is fixed
  // and the block needs an invoice number.
  if (fpNFe->infNFe.Versao() < 4.0) {
    const TPagamentoFatura tipo = PagamentoFatura(fpNFe->Ide.indPag);
    pagamento.SetText(tipo.texto);
    banda.SetVisible(exibe && (temFatura || !tipo.soComFatura));
  } else {
    pagamento.SetText("Fatura");
    banda.SetVisible(exibe && temFatura);
  }

  Label& numero = Ctl<Label>(banda, "RlbDadoNumero");
  Label& original = Ctl<Label>(banda, "RlbDadoValorOriginal");
  Label& desconto = Ctl<Label>(banda, "RlbDadoValorDesconto");
  Label& liquido = Ctl<Label>(banda, "RlbDadoValorLiquido");
  if (temFatura) {
    numero.SetText(fat.nFat);
    original.SetText(FormatFloatBr(fat.vOrig));
    desconto.SetText(FormatFloatBr(fat.vDesc));
    liquido.SetText(FormatFloatBr(fat.vLiq));
  } else {
    for (const char* legenda : {"RLLabelNUmero", "RLLabelValor", "RLLabelLIQ"})
      Ctl<Label>(banda, legenda).SetText("");
    // Blanked explicitly because the labels outlive a print and would otherwise still hold the
    // previous note's invoice.
    for (Label* valor : {&numero, &original, &desconto, &liquido}) valor->SetText("");
  }

  const TextMetrics& metricas = RLNFe.GetTextMetrics();
  const Font fonte = FonteDoControle(kFonteValorFatura);
  // Done after the texts are set, since the fit depends on them. The payment kind may wrap, so
  // only its widest word has to fit; each value has one line and must fit whole.
  CaberPalavras(pagamento, fonte, metricas);
  for (Label* valor : {&numero, &original, &desconto, &liquido}) CaberNaCaixa(*valor, fonte, metricas);
}

void TfrlDANFeRLSimplificado::AdicionarFatura() {
  // Decided anew on each print, so a block hidden for a note without duplicates returns for the
  // next one that has them. When hidden, the labels are left as they were, since nothing of them
  // prints.
  rlbFatura->SetVisible(fpNFe->Cobr.Dup.Count() > 0);
  if (!rlbFatura->Visible()) return;

  for (int i = 1; i <= kMaxDuplicatas; ++i)
    for (const tabela::TColunaDuplicata& col : tabela::kColunasDuplicata)
      Ctl<Label>(*rlbFatura, Nome(col.prefixo, i)).SetText("");
  // Only the first row's number follows its text; the other labels keep the fixed boxes given at
  // creation.
  Ctl<Label>(*rlbFatura, "rllFatNum1").SetAutoSize(true);
  ManterDuplicatas(kMaxDuplicatas);
}

void TfrlDANFeRLSimplificado::ManterDuplicatas(int AQuantidade) {
  const TDupCollection& dups = fpNFe->Cobr.Dup;
  // Bounds the loop by both the note and the labels that exist. With 4 duplicates n is 4; with 20
  // and a limit of 15, the first 15 are shown. AQuantidade must not exceed kMaxDuplicatas, because
  // no labels exist beyond it.
  const int n = std::min(dups.Count(), AQuantidade);
  for (int i = 0; i < n; ++i) {
    // The collection counts from 0 and the labels from 1, hence i + 1 in the names.
    const TDupCollectionItem& dup = dups[i];
    Ctl<Label>(*rlbFatura, Nome("rllFatNum", i + 1)).SetText(dup.nDup);
    Ctl<Label>(*rlbFatura, Nome("rllFatData", i + 1)).SetText(FormatDateBr(dup.dVenc));
    Ctl<Label>(*rlbFatura, Nome("rllFatValor", i + 1)).SetText(FormatFloatBr(dup.vDup));
  }
  // Only the rows in use count for the band's height.
  for (int i = 1; i <= kMaxDuplicatas; ++i)
    for (const tabela::TColunaDuplicata& col : tabela::kColunasDuplicata)
      Ctl(*rlbFatura, Nome(col.prefixo, i)).SetVisible(i <= n);
  // The least height; the band still grows to hold its last row.
  rlbFatura->SetHeight(kAlturaPorDuplicata * n);
}

// ---------------------------------------------------------------- band events

void TfrlDANFeRLSimplificado::rlb01_ChaveBeforePrint(Band& Sender, bool& PrintIt) {
  // Off page 1 the band is suppressed and the early return leaves its controls untouched.
  PrintIt = RLNFe.PageNumber() == 1;
  if (!PrintIt) return;
  const TNFe& nfe = *fpNFe;

  auto& barras = Ctl<Barcode>(Sender, "RLBarcode1");
  barras.SetText(OnlyNumber(nfe.infNFe.ID));
  Ctl<Label>(Sender, "rllChave").SetText(FormatarChaveAcesso(nfe.infNFe.ID));

  // For the other issue types, and for statuses not listed in the switch, the label keeps the text
  // it already has.
  if (nfe.Ide.tpEmis == TnfeTipoEmissao::teNormal || nfe.Ide.tpEmis == TnfeTipoEmissao::teSCAN) {
    auto& descricao = Ctl<Label>(Sender, "rllDescricao");
    switch (nfe.procNFe.cStat) {
      case 100: descricao.SetText("Protocolo de Autorização"); break;
      case 101:
      case 151:
      case 155: descricao.SetText("Protocolo de Homologação de Cancelamento"); break;
      case 110: descricao.SetText("Protocolo de Denegação de Uso"); break;
      default: break;
    }
  }
  // A protocol given in the settings takes precedence over the one in the note's own authorization
  // data.
  Ctl<Label>(Sender, "rllProtocolo")
      .SetText(!fpDANFe->Protocolo.empty() ? fpDANFe->Protocolo : ProtocoloComData(nfe.procNFe));
}

void TfrlDANFeRLSimplificado::rlb02_EmitenteBeforePrint(Band& Sender, bool& /*PrintIt*/) {
  const TVelNFeDANFeRL& danfe = *fpDANFe;
  auto& logo = Ctl<Image>(Sender, "rliLogo");
  auto& memo = Ctl<Memo>(Sender, "rlmEmitente");
  // From the design's places, whatever an earlier print moved.
  Sender.SetHeight(kAlturaEmitente);
  // The box comes from the table rather than from repeated numbers, so a change of the design
  // place is picked up here too.
  const TDefControle& projeto = tabela::kEmitente[0];
  logo.SetBounds(projeto.left, projeto.top, projeto.width, projeto.height);
  logo.SetScaled(false);
  logo.SetStretch(true);
  memo.SetTop(kTopoMemoEmitente);

  // Order matters: the box is adjusted before the picture is loaded, and the memo's top is read
  // from logo.Bottom() only after AjustarLogo, which may have changed the box. Left at 13 + 108 =
  // 121, the logo puts the memo at 124.
  if (danfe.ExpandeLogoMarca) {
    logo.SetBounds(2, 13, 284, 108);
    TDFeReportTools::AjustarLogo(logo, danfe.ExpandeLogoMarcaConfig);
    Sender.SetHeight(kAlturaEmitenteLogoExpandido);
    memo.SetTop(logo.Bottom() + 3);
  }
  const bool carregou = TDFeReportTools::CarregarLogo(logo, danfe.Logo);
  // An empty picture takes no room (the band would otherwise grow to its box).
  logo.SetVisible(carregou);
  // Comes last so that it overrides the expanded layout too: with no picture, the large height and
  // the lowered memo would leave blank paper. The memo takes the place where the logo would have
  // started.
  if (!carregou) {
    Sender.SetHeight(kAlturaEmitenteSemLogo);
    memo.SetTop(logo.Top());
  }

  const TEmit& emit = fpNFe->Emit;
  memo.SetLines({fpDANFe->ManterNomeImpresso(emit.xNome, emit.xFant), EnderecoLinha(emit.EnderEmit),
                 "CNPJ: " + FormatarCNPJouCPF(emit.CNPJCPF) + " IE: " + emit.IE});
}

void TfrlDANFeRLSimplificado::rlb03_DadosGeraisBeforePrint(Band& Sender, bool& /*PrintIt*/) {
  const TIde& ide = fpNFe->Ide;
  // Both paper-contingency types share one caption; every other issue type, the remaining
  // contingency ones included, prints as normal emission.
  const bool contingencia =
      ide.tpEmis == TnfeTipoEmissao::teContingencia || ide.tpEmis == TnfeTipoEmissao::teFSDA;
  Ctl<Label>(Sender, "rllTipoEmissao").SetText(contingencia ? "CONTINGENCIA FS-DA" : "EMISSÃO NORMAL");
  Ctl<Label>(Sender, "rllEntradaSaida").SetText(tpNFToStr(ide.tpNF));
  Ctl<Label>(Sender, "lblNumero")
      .SetText("Número: " + FormatFloatBr(static_cast<long double>(ide.nNF), "000,000,000") +
               " - Série: " + FormatFloatBr(static_cast<long double>(ide.serie), "000"));
  Ctl<Label>(Sender, "rllEmissao").SetText("Emissão: " + FormatDateTimeBr(ide.dEmi));
}

void TfrlDANFeRLSimplificado::rlb04_DestinatarioBeforePrint(Band& Sender, bool& /*PrintIt*/) {
  const TDest& dest = fpNFe->Dest;
  auto& memo = Ctl<Memo>(Sender, "rlmDestinatario");
  memo.SetLines({dest.xNome, EnderecoLinha(dest.EnderDest),
                 "CPF/CNPJ: " + FormatarCNPJouCPF(dest.CNPJCPF) + " IE: " + dest.IE});

  auto& aviso = Ctl<Memo>(Sender, "rllMsgTipoEmissao");
  // Having no notice is distinct from an empty one: only the former hides the control. The text is
  // cleared as well, so an earlier note's notice does not linger in it.
  const std::optional<std::string> texto = AvisoSituacao(*fpNFe, fpDANFe->Cancelada);
  aviso.SetVisible(texto.has_value());
  aviso.SetText(texto.value_or(""));
  // A notice of several lines pushes the recipient's lines down.
  const int crescimento = texto ? std::max(0, aviso.Height() - kAlturaAviso) : 0;
  // Computed from the design top and not from the current one, so repeated prints do not push the
  // memo further each time. A notice 45 high has grown by 30 and puts the memo at 78; a single
  // line leaves it at 48.
  memo.SetTop(kTopoMemoDestinatario + crescimento);
}

void TfrlDANFeRLSimplificado::rlb05a_Cab_ItensBeforePrint(Band& Sender, bool& /*PrintIt*/) {
  // The caption names what the items' column holds, from the first item on.
  Ctl<Label>(Sender, "rlCST").SetText(std::string(LegendaCST(*fpNFe)));
}

void TfrlDANFeRLSimplificado::rlb05b_Desc_ItensBeforePrint(Band& Sender, bool& /*PrintIt*/) {
  // Relies on subItensDataRecord having set FNumItem for this record; the index is not checked
  // here.
  const TDetCollectionItem& item = fpNFe->Det[FNumItem];
  const TProd& prod = item.Prod;

  const TextMetrics& metricas = RLNFe.GetTextMetrics();
  const Font fonte = FonteDoControle(kFonteItem);

  Ctl<Label>(Sender, "rlmProdutoItem").SetText(FormatFloatBr(static_cast<long double>(FNumItem + 1), "000"));
  auto& codigo = Ctl<Memo>(Sender, "rlmProdutoCodigo");
  codigo.SetText(fpDANFe->ManterCodigo(prod.cEAN, prod.cProd));
  // The column is only 55 wide and a product code is often one long word, so the letters shrink
  // before the memo has to break inside it. The description keeps its full size and simply wraps.
  CaberPalavras(codigo, fonte, metricas);
  std::string descricao = prod.xProd;
  // Two breaks leave an empty line between the product's name and its additional information. Both
  // are part of one memo, so its height covers them together.
  if (!item.infAdProd.empty())
    descricao.append(sLineBreak).append(sLineBreak).append("InfAd: ").append(item.infAdProd);
  auto& memo = Ctl<Memo>(Sender, "rlmProdutoDescricao");
  memo.SetText(descricao);

  Ctl<Label>(Sender, "rlmProdutoQTDE").SetText(fpDANFe->FormatarQuantidade(prod.qCom.ToDouble()));
  Ctl<Label>(Sender, "rlmProdutoValor").SetText(fpDANFe->FormatarValorUnitario(prod.vUnCom));
  Ctl<Label>(Sender, "rlmProdutoCFOP").SetText(prod.CFOP);
  Ctl<Label>(Sender, "rlmProdutoUnidade").SetText(prod.uCom);
  Ctl<Label>(Sender, "rlmProdutoTotal").SetText(FormatFloatBr(prod.vProd));
  Ctl<Label>(Sender, "rlmProdutoCST").SetText(CSTItem(*fpNFe, FNumItem));
  Ctl<Label>(*rlb05a_Cab_Itens, "rlCST").SetText(std::string(LegendaCST(*fpNFe)));

  // The second row stays under the code and the description, however many
  // lines they took, and each of its values keeps to its box.
  const int linhas = std::max(codigo.Height(), memo.Height());
  // The taller of the two memos decides. With a one-line code of 16 and a description of 48, the
  // row moves by 32, from 18 to 50. Heights up to 16 leave it at 18, because max() rules out a
  // move upwards. The heights are read after the texts and fonts are set, since those determine
  // them.
  const int topo = kTopoSegundaLinhaItem + std::max(0, linhas - kAlturaDescricaoItem);
  for (std::string_view nome : tabela::kSegundaLinhaItem) {
    auto& valor = Ctl<Label>(Sender, nome);
    valor.SetTop(topo);
    // Starts from the full item font each time, so a long value in one item does not leave small
    // letters for the next.
    CaberNaCaixa(valor, fonte, metricas);
  }
}

void TfrlDANFeRLSimplificado::rlb06a_TotaisBeforePrint(Band& Sender, bool& /*PrintIt*/) {
  const TNFe& nfe = *fpNFe;
  // One caption and one value per line.
  const std::pair<std::string, std::string> linhas[] = {
      {"Qtde Total de Itens", std::to_string(nfe.Det.Count())},
      {"Valor Total", FormatFloatBr(nfe.Total.ICMSTot.vNF)},
  };
  std::vector<std::string> legendas, valores;
  for (const auto& [legenda, valor] : linhas) {
    legendas.push_back(legenda);
    valores.push_back(valor);
  }
  auto& descricoes = Ctl<Memo>(Sender, "rlmPagDesc");
  descricoes.SetLines(std::move(legendas));
  Ctl<Memo>(Sender, "rlmPagValor").SetLines(std::move(valores));

  auto& reforma = Ctl<Memo>(Sender, "rlmIBSCBSIS");
  const std::string resumo = ResumoIBSCBSIS(nfe);
  reforma.SetVisible(!resumo.empty());
  reforma.SetLines({resumo});
  // Uses the height of the caption text, not of its box: the box is designed 60 high and would
  // leave a gap under two lines. It must follow SetLines, or it would measure the previous text.
  reforma.SetTop(descricoes.Top() + descricoes.TextHeight());
}

void TfrlDANFeRLSimplificado::rlb06b_TributosBeforePrint(Band& Sender, bool& /*PrintIt*/) {
  const TICMSTot& tot = fpNFe->Total.ICMSTot;
  // Share of the approximate taxes in the note's total: 25.00 of 200.00 gives 12.5. A total of
  // zero gives 0 instead of a division by zero.
  const double percentual =
      tot.vNF > Currency() ? tot.vTotTrib.ToDouble() / tot.vNF.ToDouble() * 100 : 0;
  Ctl<Label>(Sender, "rllTributos")
      .SetText("Valor aprox. dos tributos: " + FormatFloatBr(tot.vTotTrib) + "(" +
               FormatFloatBr(static_cast<long double>(percentual)) + "%)(Fonte: IBPT)");
}

// ---------------------------------------------------------------- texts

std::optional<std::string> TfrlDANFeRLSimplificado::AvisoSituacao(const TNFe& ANFe, bool ACancelada) {
  std::optional<std::string> aviso;
  if (ANFe.Ide.tpAmb == TnfeTipoAmbiente::taHomologacao) aviso = "HOMOLOGAÇÂO - SEM VALOR FISCAL";
  const int cStat = ANFe.procNFe.cStat;
  // While there is no status above 0, ACancelada has no effect either, and the test-environment
  // notice, if set, stands. Status 100 also leaves that notice in place, since none of the
  // branches assigns anything for it.
  if (cStat > 0) {
    if (ACancelada || cStat == 101 || cStat == 151 || cStat == 155)
      aviso = "NF-e CANCELADA";
    else if (cStat == 110)
      aviso = "NF-e DENEGADA";
    else if (cStat != 100)
      aviso = ANFe.procNFe.xMotivo;
  }
  // Last on purpose of precedence: even a cancelled or denied note issued in these modes shows the
  // contingency text.
  if (ANFe.Ide.tpEmis == TnfeTipoEmissao::teContingencia || ANFe.Ide.tpEmis == TnfeTipoEmissao::teFSDA)
    aviso = "DANFE em Contingencia - impresso em decorrencia de problemas tecnicos";
  return aviso;
}

std::string TfrlDANFeRLSimplificado::EnderecoLinha(const TEndereco& AEndereco) {
  const TEndereco& e = AEndereco;
  // The street "Rua A", number "10", no complement, district "Centro", city "Natal" and state "RN"
  // give "Rua A, 10, Centro, Natal/ RN". With number "0" the result is "Rua A, Centro, Natal/ RN".
  std::string linha = e.xLgr;
  if (e.nro != "0") linha += ", " + e.nro;
  if (!e.xCpl.empty()) linha += ", " + e.xCpl;
  if (!e.xBairro.empty()) linha += ", " + e.xBairro;
  return linha + ", " + e.xMun + "/ " + e.UF;
}

std::string TfrlDANFeRLSimplificado::CSTItem(const TNFe& ANFe, int AItem) {
  const TICMS& icms = ANFe.Det[AItem].Imposto.ICMS;
  // The origin digit goes in front of the code without a separator: origin 0 with CST 00 reads
  // "000", and with CSOSN 102 it reads "0102". AItem counts from 0 and must be a valid index.
  return OrigToStr(icms.orig) + (ANFe.Emit.CRT == TnfeCRT::crtSimplesNacional
                                     ? CSOSNIcmsToStr(icms.CSOSN)
                                     : CSTICMSToStr(icms.CST));
}

std::string_view TfrlDANFeRLSimplificado::LegendaCST(const TNFe& ANFe) {
  // Uses the same test as CSTItem, so the caption always names the kind of code printed under it;
  // the two conditions must change together. The view refers to a string literal and stays valid
  // after the call.
  return ANFe.Emit.CRT == TnfeCRT::crtSimplesNacional ? "Csosn" : "Cst";
}

}  // namespace velmora
