// Landscape DANFE: the receipt stub strip and the dotted cut strip of page
// 1, the header band printed on every page (emitter, title block, access
// key, protocol, nature of the operation, registrations) and the status
// notice bands.
#include <algorithm>
#include <string>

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

// The %s is still in the text when the table creates rllRecebemosDe. The length of the name that
// replaces it decides how far the sentence runs, so the fit in AjustarTextosCanhoto only means
// something after the replacement.
constexpr std::string_view kRecebemosDe =
    "RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO";

// Stub strip: the sentence column left of rliCanhoto1 and the signature
// column right of it, under the number area closed at 138.
constexpr int kLinhaAreaNumero = 138;
// Left edge of the signature column when the summary line is printed. The summary sits at 14 and
// is 10 wide, so it ends at 24, just clear of the divider. The kCanhoto table is laid out for this
// case.
constexpr int kColunaComResumo = 25;
// Without the summary only the receipt sentence needs room. It spans 4 to 11, so the divider can
// move left to 15 and the signature column grows from 32 to 42 units.
constexpr int kColunaSemResumo = 15;

// Rotated texts read from bottom to top: left-aligned ones start at their
// box's bottom edge.
constexpr TDefControle kCanhoto[] = {
    {"rliCanhoto", Caixa, 0, 0, 57, 740},
    {"rliCanhoto3", LinhaH, 0, kLinhaAreaNumero, 57, 1},
    {"rliCanhoto1", LinhaV, kColunaComResumo, kLinhaAreaNumero, 1, 602},
    {"rliCanhoto2", LinhaH, kColunaComResumo, 617, 57 - kColunaComResumo, 1},
    {"rllNFe", RotuloAngulo, 4, 53, 16, 32, Fonte(13), kPapelCanhoto, "NF-e", kCentro},
    {"rllNumNF0", RotuloAngulo, 22, 22, 16, 94, Negrito(13), kPapelCanhoto, {}, kCentro},
    {"rllSERIE0", RotuloAngulo, 38, 35, 16, 68, Fonte(13), kPapelCanhoto, {}, kCentro},
    {"rllIdentificacao", RotuloAngulo, kColunaComResumo + 3, 440, 7, 172, Fonte(7), kPapelCanhoto,
     "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", kEsquerda},
    {"rllDataRecebimento", RotuloAngulo, kColunaComResumo + 3, 647, 7, 87, Fonte(7), kPapelCanhoto,
     "DATA DE RECEBIMENTO", kEsquerda},
    {"rllRecebemosDe", RotuloAngulo, 4, 385, 7, 350, Fonte(7), kPapelCanhoto, kRecebemosDe, kEsquerda},
    {"rllResumo", RotuloAngulo, 14, 195, 10, 486, Fonte(8), kPapelCanhoto, {}, kEsquerda, kOpOculto},
    // Never printed: measures additional-data texts at that block's width.
    {"rlmDadosAdicionaisAuxiliar", Memo, 3, 13, 683, 12, Fonte(9, "Times New Roman"),
     kPapelInformacoes, {}, kEsquerda, kOpOculto},
};

// The dotted line runs down the middle of the cut strip.
constexpr TDefControle kDivisao[] = {
    {"rliDivisao", LinhaV, 0, 0, 16, 742, kSemFonte, 0, {}, kEsquerda, kOpPontilhado},
};

// Positions for H = 30 (rows at 104 and 134); AplicarParametrosEmitente
// places the rows from H.
constexpr TDefControle kEmitente[] = {
    {"rliEmitente", Caixa, 0, 0, 465, 105},
    {"rliNatOpe", Caixa, 0, 104, 997, 61},
    {"rliChave", Caixa, 636, 0, 361, 105},
    {"rliNatOpe1", LinhaH, 0, 134, 997, 1},
    {"RLDraw9", LinhaV, 636, 104, 1, 31},
    {"RLDraw10", LinhaV, 332, 134, 1, 31},
    {"RLDraw2", LinhaV, 664, 134, 1, 31},
    {"RLDraw4", LinhaH, 465, 0, 172, 1},
    {"rllDANFE", RotuloFixo, 476, 3, 150, 18, Negrito(16), 0, "DANFE", kCentro},
    {"rllDocumento1", RotuloFixo, 476, 20, 150, 10, Negrito(9), 0, "DOCUMENTO AUXILIAR DA", kCentro},
    {"rllDocumento2", RotuloFixo, 476, 30, 150, 10, Negrito(9), 0, "NOTA FISCAL ELETRÔNICA", kCentro},
    {"rllTipoEntrada", Rotulo, 492, 44, 68, 14, Fonte(11), 0, "0 - ENTRADA"},
    {"rllTipoSaida", Rotulo, 492, 56, 51, 14, Fonte(11), 0, "1 - SAÍDA"},
    {"rliTipoEntrada", Caixa, 578, 44, 25, 25},
    {"rllEntradaSaida", RotuloFixo, 581, 47, 20, 20, Negrito(16), 0, {}, kCentro},
    {"rllNumNF1", Rotulo, 476, 72, 87, 15, Negrito(12), 0, {}, kEsquerda},
    // 36 wide (not 41), so that it ends where the number of pages starts.
    {"rllPageNumber", NumPagina, 572, 72, 36, 16, Fonte(12), 0, "FL. ", kDireita},
    {"rllLastPage", UltimaPagina, 608, 72, 24, 16, Fonte(12), 0, "/", kEsquerda},
    {"rllSERIE1", RotuloFixo, 476, 87, 150, 16, Fonte(12), 0, {}, kCentro},
    {"rliChave2", LinhaH, 636, 40, 361, 1},
    {"rliChave3", LinhaH, 636, 66, 361, 1},
    {"rlbCodigoBarras", CodigoBarras, 750, 3, 132, 35, kSemFonte, 0, {}, kCentro},
    {"rllChaveAcesso", Rotulo, 639, 43, 71, 7, kFonteLegenda, kPapelLegenda, "CHAVE DE ACESSO"},
    // Made auto-sized once the key is known (DefinirCabecalho).
    {"rllChave", RotuloFixo, 640, 51, 354, 14, kFonteValor, kPapelValor, {}, kCentro},
    {"rllDadosVariaveis1a", RotuloFixo, 640, 72, 354, 13, Fonte(11), 0,
     "Consulta de autenticidade no portal nacional da NF-e", kCentro, kOpOculto},
    {"rllDadosVariaveis1b", RotuloFixo, 640, 85, 354, 13, Fonte(11), 0,
     "www.nfe.fazenda.gov.br/portal ou no site da Sefaz autorizadora", kCentro, kOpOculto},
    {"rlbCodigoBarrasFS", CodigoBarras, 744, 70, 144, 33, kSemFonte, 0, {}, kCentro, kOpOculto},
    {"rllXmotivo", Rotulo, 766, 9, 100, 22, ComCor(Negrito(19), kclRed), 0, {}, kCentro},
    {"rllEmitente", Rotulo, 3, 3, 108, 7, kFonteLegenda, kPapelLegenda, "IDENTIFICAÇAO DO EMITENTE"},
    {"rliLogo", Imagem, 8, 16, 89, 81, kSemFonte, 0, {}, kEsquerda, kOpCentralizado | kOpProporcional},
    {"rlmEmitente", MemoFixo, 116, 12, 342, 26, Negrito(13), kPapelNomeEmitente},
    {"rlmEndereco", MemoFixo, 116, 38, 342, 52, Negrito(11), kPapelEndereco},
    {"RLLabel28", Rotulo, 3, 105, 94, 7, kFonteLegenda, kPapelLegenda, "NATUREZA DE OPERAÇÃO"},
    {"rllDadosVariaveis3_Descricao", Rotulo, 639, 105, 140, 7, kFonteLegenda, kPapelLegenda,
     "PROTOCOLO DE AUTORIZAÇÃO DE USO"},
    {"RLLabel29", Rotulo, 3, 135, 82, 7, kFonteLegenda, kPapelLegenda, "INSCRIÇÃO ESTADUAL"},
    {"RLLabel30", Rotulo, 335, 135, 144, 7, kFonteLegenda, kPapelLegenda,
     "INSCRIÇÃO ESTADUAL DO SUBST. TRIB."},
    {"RLLabel31", Rotulo, 667, 135, 21, 7, kFonteLegenda, kPapelLegenda, "CNPJ"},
    {"rllNatOperacao", RotuloFixo, 7, 120, 602, 14, kFonteValor, kPapelValor},
    {"rllDadosVariaveis3", RotuloFixo, 643, 120, 350, 14, kFonteValor, kPapelValor},
    {"rllInscricaoEstadual", RotuloFixo, 7, 150, 314, 14, kFonteValor, kPapelValor},
    {"rllInscrEstSubst", RotuloFixo, 339, 150, 318, 14, kFonteValor, kPapelValor},
    {"rllCNPJ", RotuloFixo, 671, 150, 314, 14, kFonteValor, kPapelValor},
};

// Centred on the page-wide frame of the header: 440 + 118 / 2 = 499, against 997 / 2 for
// rliNatOpe. The text here is only the initial one, so a different status has to replace it before
// the band prints.
constexpr TDefControle kCanceladaDenegada[] = {
    {"RLLCanceladaDenegada", Rotulo, 440, 5, 118, 19, ComCor(Negrito(16), kclWhite), 0,
     "NF-e CANCELADA", kCentro, kOpNenhuma, {}, HoldStyle::Column, kclGray},
};

// Both texts are centred on x 500 of the band.
constexpr TDefControle kAvisoContingencia[] = {
    {"rllAvisoContingencia", Rotulo, 400, 0, 200, 16, ComCor(Negrito(13), kclWhite), 0, {}, kCentro,
     kOpNenhuma, {}, HoldStyle::Column, kclGray},
    {"rllContingencia", Rotulo, 400, 16, 200, 12, Fonte(9), 0, {}, kCentro},
};

// Shrinks a rotated text one point at a time until it fits between
// ADe and AAte along the strip (never below 4 points).
void CaberNaFaixa(AngleLabel& ATexto, int ADe, int AAte) {
  // The bounds are read again on each pass because they follow the font size. The size floor also
  // guarantees an end: a text that still does not fit at 4 points stays too long instead of
  // looping forever.
  while ((ATexto.Top() < ADe || ATexto.Bottom() > AAte) && ATexto.GetFont().size > 4) {
    // Changing a copy and setting it back keeps the family, style and colour of the label; only
    // the size differs.
    Font f = ATexto.GetFont();
    f.size -= 0.5;
    ATexto.SetFont(f);
  }
}

}  // namespace

// ---------------------------------------------------------------- controls

void TfrlDANFeRLPaisagem::CriarControlesCanhoto() {
  // Coordinates in both tables are relative to their own panel, which is why each starts at 0, 0.
  // These controls must exist before DefinirResumoCanhoto, AjustarTextosCanhoto and
  // DefinirNumeroSerie look them up by name.
  CriarControles(*pnlCanhoto, kCanhoto, RLNFe);
  CriarControles(*pnlDivisao, kDivisao, RLNFe);
}

// The rows come out at the table's height of 30 whatever the configuration says;
// AplicarParametrosEmitente has to run afterwards to apply the configured one.
void TfrlDANFeRLPaisagem::CriarControlesEmitente() { CriarControles(*rlbEmitente, kEmitente, RLNFe); }

void TfrlDANFeRLPaisagem::CriarControlesCanceladaDenegada() {
  CriarControles(*rlbCanceladaDenegada, kCanceladaDenegada, RLNFe);
}

void TfrlDANFeRLPaisagem::CriarControlesAvisoContingencia() {
  CriarControles(*rlbAvisoContingencia, kAvisoContingencia, RLNFe);
}

// ---------------------------------------------------------------- rows

void TfrlDANFeRLPaisagem::AplicarParametrosEmitente() {
  const int H = fpDANFe->AltLinhaComun;
  Band& e = *rlbEmitente;
  Control& quadro = Ctl(e, "rliNatOpe");
  // The top of the frame is read from the control, so both rows follow if its table entry moves.
  // With the current table it is 104.
  const int t = quadro.Top();

  // The extra unit is the closing border: for H = 30 the frame is 61 high and covers 104 to 165,
  // with the row line at 134.
  quadro.SetHeight(2 * H + 1);
  Ctl(e, "rliNatOpe1").SetTop(t + H);
  // This divider belongs to the first row, whose top does not depend on H, so only its height
  // changes. The extra unit makes it meet the row line.
  Ctl(e, "RLDraw9").SetHeight(H + 1);
  // The second-row dividers start at the row line, so they have to move as well as stretch.
  for (const char* nome : {"RLDraw10", "RLDraw2"}) {
    Control& divisor = Ctl(e, nome);
    divisor.SetTop(t + H);
    divisor.SetHeight(H + 1);
  }
  // Captions and values are listed per row, left to right. A field added to the kEmitente table
  // must be listed here too, or it stays at its position for H = 30 when the rows move.
  constexpr const char* kLegendas1[] = {"RLLabel28", "rllDadosVariaveis3_Descricao"};
  constexpr const char* kValores1[] = {"rllNatOperacao", "rllDadosVariaveis3"};
  constexpr const char* kLegendas2[] = {"RLLabel29", "RLLabel30", "RLLabel31"};
  constexpr const char* kValores2[] = {"rllInscricaoEstadual", "rllInscrEstSubst", "rllCNPJ"};
  PosicionarLinha(e, t, H, kLegendas1, kValores1);
  PosicionarLinha(e, t + H, H, kLegendas2, kValores2);

  // Must come after the frame has its new height. For H = 30 this gives 61 + 105 + 2 = 168, which
  // leaves a small gap below the frame's bottom edge at 165.
  e.SetHeight(quadro.Height() + Ctl(e, "rliEmitente").Height() + 2);
}

// ---------------------------------------------------------------- fillers

void TfrlDANFeRLPaisagem::DefinirResumoCanhoto() {
  const bool exibe = fpDANFe->ExibeResumoCanhoto;
  Panel& p = *pnlCanhoto;
  auto& resumo = Ctl<AngleLabel>(p, "rllResumo");
  resumo.SetVisible(exibe);
  if (exibe) resumo.SetText(TextoResumoCanhoto());
  // Despite the name, this holds a horizontal position: the left edge of the signature column, 25
  // or 15. Everything below is placed from it.
  iAlturaCanhoto = exibe ? kColunaComResumo : kColunaSemResumo;

  // Set in both cases, not just without the summary, so that a repeated call with the other
  // setting restores the layout.
  Ctl(p, "rliCanhoto1").SetLeft(iAlturaCanhoto);
  Control& assinatura = Ctl(p, "rliCanhoto2");
  assinatura.SetLeft(iAlturaCanhoto);
  // The right end stays on the edge of the stub box at 57, so the line is 32 wide from 25 and 42
  // wide from 15. Moving it without resizing would leave it short of the edge.
  assinatura.SetWidth(Ctl(p, "rliCanhoto").Right() - iAlturaCanhoto);
  Ctl(p, "rllDataRecebimento").SetLeft(iAlturaCanhoto + 3);
  Ctl(p, "rllIdentificacao").SetLeft(iAlturaCanhoto + 3);
}

// Call this once both texts are final, because the fit is measured on the text each label holds at
// that moment. It only shrinks: a shorter text set later does not get its larger font back.
void TfrlDANFeRLPaisagem::AjustarTextosCanhoto() {
  // The receipt sentence (with the emitter's name) and the summary line run
  // along the sentence column, under the number area.
  Panel& p = *pnlCanhoto;
  // With the table's box this is 740 - 3 = 737, and the upper limit is 138 + 3 = 141, so each line
  // has 596 units. The texts read upwards, so a long one first runs over the upper limit, into the
  // number area.
  const int fim = Ctl(p, "rliCanhoto").Bottom() - 3;
  CaberNaFaixa(Ctl<AngleLabel>(p, "rllRecebemosDe"), kLinhaAreaNumero + 3, fim);
  CaberNaFaixa(Ctl<AngleLabel>(p, "rllResumo"), kLinhaAreaNumero + 3, fim);
}

void TfrlDANFeRLPaisagem::DefinirNumeroSerie() {
  const TIde& ide = fpNFe->Ide;
  // Number and series are each built once and written to both the stub and the header, so the two
  // parts of the page cannot disagree.
  const std::string numero = "Nº " + NumeroAgrupado(ide.nNF);
  const std::string serie = "SÉRIE " + std::to_string(ide.serie);
  // The stub labels are created as rotated ones, but setting the text needs nothing beyond Label.
  // Their boxes are not refitted here, unlike the sentence and the summary.
  Ctl<Label>(*pnlCanhoto, "rllNumNF0").SetText(numero);
  Ctl<Label>(*pnlCanhoto, "rllSERIE0").SetText(serie);
  Ctl<Label>(*rlbEmitente, "rllNumNF1").SetText(numero);
  Ctl<Label>(*rlbEmitente, "rllSERIE1").SetText(serie);
}

}  // namespace velmora
