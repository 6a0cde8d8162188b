// Portrait DANFE: the receipt stub (standard and bar-code forms, at the top
// or the bottom of page 1), the dotted cut line, the header band printed on
// every page (emitter, title block, access key, protocol, nature of the
// operation, registrations) and the status notices (red status text,
// cancelled/denied band, contingency band, test-environment notice).
#include <algorithm>
#include <array>
#include <string>

#include "danfe/DANFeControlTable.h"
#include "danfe/VelDFeReportTools.h"
#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLRetrato.h"
#include "danfe/VelNFeDANFeRLRetratoLinhas.h"
#include "document/nfeNFe.h"
#include "nfe/VelNFe.h"
#include "util/VelDFeUtil.h"
#include "util/VelUtil.h"
#include "util/VelValidador.h"

namespace velmora {

using namespace report;

namespace {

using namespace retrato;

// The %s is where DefinirEmitente puts the emitter's name; a caption without it would print
// unchanged.
constexpr std::string_view kRecebemosDe =
    "RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO";
constexpr std::string_view kDataRecebimento = "DATA DE RECEBIMENTO";
constexpr std::string_view kIdentificacao = "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR";
constexpr std::string_view kProtocoloAutorizacao = "PROTOCOLO DE AUTORIZAÇÃO DE USO";
constexpr std::string_view kCancelada = "NF-e CANCELADA";
constexpr std::string_view kDenegada = "NF-e DENEGADA";
// Sample text for the design. DefinirCabecalho overwrites it for each note, with an empty string
// when the note has neither entry time nor reason.
constexpr std::string_view kAmostraContingencia =
    "Data / Hora da entrada em contingência: 00/00/0000 00:00:00  Motivo: ";

// Standard stub geometry: the box is 57 high; the signature row starts at 25
// with the summary line above it, at 15 without.
constexpr int kAlturaRecibo = 57;
// The vertical divider under this row always ends on the box's bottom line: 57 - 25 = 32 high with
// the summary, 57 - 15 = 42 without.
constexpr int kLinhaAssinaturaComResumo = 25;
constexpr int kLinhaAssinaturaSemResumo = 15;

// Header geometry: the two rows start at 116, under the three upper boxes.
constexpr int kTopoLinhas = 116;
// The key text shrinks one point at a time to fit, but not below this size:
// smaller digits can no longer be read and copied by hand (a well-formed
// 44-digit key fits long before, in any of the three fonts).
constexpr double kMenorFonteChave = 6;

// Bar-code stub.
constexpr int kAlturaReciboBarra = 65;
// Both heights leave room for the 40-high bar code: with the summary it runs from 39 to 79 inside
// 85, without it from 23 to 63 inside 65.
constexpr int kAlturaReciboBarraComResumo = 85;
// ConfigurarRLBarcode derives three left edges from it: "NF-e" at 450, the number at 490 and the
// series at 600.
constexpr int kAlinhamentoBarra = 530;  // reference x of the number line

// The blocks' controls, in drawing order.
namespace tabela {

using enum TTipoControle;

// Numbers are left, top, width and height inside the band. The names are keys: the preparation
// steps look controls up by these strings, so a renamed entry must be renamed in each lookup too.
// The signature row is drawn for the layout with summary and moved by DefinirResumoCanhoto.
constexpr TDefControle kRecibo[] = {
    {"rliCanhoto", Caixa, 0, 0, 740, 57},
    {"rliCanhoto1", LinhaH, 0, 25, 603, 1},
    {"rliCanhoto2", LinhaV, 102, 25, 1, 32},
    {"rllRecebemosDe", Rotulo, 4, 4, 350, 7, Fonte(7), kPapelRecibo, kRecebemosDe},
    {"rllDataRecebimento", Rotulo, 3, 28, 88, 7, Fonte(7), 0, kDataRecebimento},
    {"rllIdentificacao", Rotulo, 105, 28, 172, 7, Fonte(7), 0, kIdentificacao},
    {"rliCanhoto3", LinhaV, 602, 0, 1, 57},
    {"rllNFe", RotuloFixo, 608, 2, 128, 16, Fonte(15), 0, "NF-e", kCentro},
    {"rllNumNF0", Rotulo, 625, 20, 94, 16, Negrito(13), 0, {}, kCentro},
    {"rllSERIE0", Rotulo, 639, 37, 68, 16, Fonte(13), 0, {}, kCentro},
    {"rllResumo", Rotulo, 60, 14, 486, 10, Fonte(8), 0, {}, kCentro, kOpOculto},
    // Never printed: measures additional-data texts at that block's width.
    {"rlmDadosAdicionaisAuxiliar", Memo, 136, 36, 458, 12, Fonte(9, "Times New Roman"),
     kPapelInformacoes, {}, kEsquerda, kOpOculto},
};

// Mostly starting values: ConfigurarCanhotoBarra replaces the frame's height of 88 with 65 or 85,
// and ConfigurarRLBarcode then moves the lines, captions and bar code and copies in the texts.
constexpr TDefControle kReciboBarra[] = {
    {"rlBarraiCanhoto", Caixa, 0, 0, 742, 88},
    {"RLBarraRecebemosDe", MemoFixo, 3, 1, 417, 12, Fonte(9, "Courier New"), kPapelInformacoes},
    {"RLBarraResumo", Memo, 3, 10, 417, 12, Fonte(9, "Courier New"), kPapelInformacoes},
    {"rlBarraDataRecebimento", Rotulo, 3, 32, 87, 7, Fonte(7), 0, kDataRecebimento},
    {"rlBarraIdentificacao", Rotulo, 109, 31, 172, 7, Fonte(7), 0, kIdentificacao},
    {"RLBarraBarcode", CodigoBarras, 540, 31, 122, 38, kSemFonte, 0, {}, kEsquerda},
    {"rllBarraNFe", RotuloFixo, 458, 3, 45, 16, Fonte(15), 0, "NF-e", kEsquerda},
    {"rlBarraNumNF0", Rotulo, 529, 3, 94, 16, Negrito(13), 0, {}, kCentro},
    {"rlBarraSERIE0", Rotulo, 639, 3, 68, 16, Fonte(13), 0, {}, kCentro},
    {"rlBarraiCanhoto1", LinhaH, 0, 25, 451, 1},
    {"rlBarraiCanhoto2", LinhaV, 102, 25, 1, 45},
    {"rlBarraiCanhoto3", LinhaV, 451, 0, 1, 70},
};

// The dotted line lies in the middle of Top 6, Height 8.
constexpr TDefControle kDivisaoRecibo[] = {
    {"rliDivisao", LinhaH, 0, 6, 741, 8, kSemFonte, 0, {}, kEsquerda, kOpPontilhado},
};

// Rows of the lower box are placed by AplicarParametrosEmitente; the design
// positions below are those of a row height of 30.
constexpr TDefControle kEmitente[] = {
    {"rliEmitente", Caixa, 0, 0, 273, 117},
    {"RLDraw6", Caixa, 0, 116, 740, 61},
    {"rliChave", Caixa, 429, 0, 311, 117},
    {"RLDraw8", LinhaH, 0, 146, 740, 1},
    {"RLDraw9", LinhaV, 429, 116, 1, 31},
    {"RLDraw10", LinhaV, 247, 146, 1, 31},
    {"RLDraw11", LinhaV, 493, 146, 1, 31},
    {"rllDANFE", RotuloFixo, 276, 6, 150, 20, Negrito(19), 0, "DANFE", kCentro},
    {"rllDocumento1", RotuloFixo, 276, 28, 150, 12, Negrito(9), 0, "DOCUMENTO AUXILIAR DA", kCentro},
    {"rllDocumento2", RotuloFixo, 276, 40, 150, 12, Negrito(9), 0, "NOTA FISCAL ELETRÔNICA",
     kCentro},
    {"rllTipoEntrada", Rotulo, 292, 55, 68, 14, Fonte(11), 0, "0 - ENTRADA"},
    {"rllTipoSaida", Rotulo, 292, 67, 51, 14, Fonte(11), 0, "1 - SAÍDA"},
    {"rliTipoEntrada", Caixa, 378, 54, 25, 25},
    {"rllEntradaSaida", RotuloFixo, 381, 57, 20, 20, Negrito(16), 0, {}, kCentro},
    {"rllNumNF1", Rotulo, 276, 82, 85, 16, Negrito(13), 0, {}, kEsquerda},
    {"rllSERIE1", Rotulo, 318, 98, 68, 16, Fonte(13), 0, {}, kCentro},
    {"rliChave2", LinhaH, 429, 48, 311, 1},
    {"rliChave3", LinhaH, 429, 78, 311, 1},
    {"rlbCodigoBarras", CodigoBarras, 520, 5, 132, 40, kSemFonte, 0, {}, kCentro},
    {"rllChaveAcesso", Rotulo, 432, 51, 71, 7, Fonte(7), kPapelLegenda, "CHAVE DE ACESSO"},
    {"rllDadosVariaveis1a", RotuloFixo, 436, 80, 300, 13, Fonte(9), kPapelConsulta,
     "Consulta de autenticidade no portal nacional da NF-e", kCentro, kOpOculto},
    {"rllDadosVariaveis1b", RotuloFixo, 436, 91, 300, 13, Fonte(9), kPapelConsulta,
     "www.nfe.fazenda.gov.br/portal", kCentro, kOpOculto},
    {"rllDadosVariaveis3_Descricao", Rotulo, 432, 119, 140, 7, Fonte(7), kPapelLegenda,
     kProtocoloAutorizacao},
    {"RLLabel28", Rotulo, 3, 119, 95, 7, Fonte(7), kPapelLegenda, "NATUREZA DE OPERAÇÃO"},
    {"RLLabel29", Rotulo, 3, 149, 82, 7, Fonte(7), kPapelLegenda, "INSCRIÇÃO ESTADUAL"},
    {"RLLabel30", Rotulo, 250, 149, 144, 7, Fonte(7), kPapelLegenda,
     "INSCRIÇÃO ESTADUAL DO SUBST. TRIB."},
    {"RLLabel31", Rotulo, 496, 149, 41, 7, Fonte(7), kPapelLegenda, "CNPJ / CPF"},
    {"rlmEmitente", MemoFixo, 8, 18, 258, 32, Negrito(11), kPapelNomeEmitente, {}, kCentro},
    {"rlmEndereco", MemoFixo, 80, 50, 185, 52, Negrito(9), kPapelValor},
    {"rliLogo", Imagem, 8, 48, 67, 63, kSemFonte, 0, {}, kEsquerda,
     kOpCentralizado | kOpProporcional},
    {"rllNatOperacao", RotuloFixo, 7, 129, 410, 14, Negrito(11), kPapelValor},
    {"rllDadosVariaveis3", RotuloFixo, 436, 129, 300, 14, Negrito(11), kPapelValor},
    {"rllInscricaoEstadual", RotuloFixo, 7, 159, 234, 14, Negrito(11), kPapelValor},
    {"rllInscrEstSubst", RotuloFixo, 254, 159, 233, 14, Negrito(11), kPapelValor},
    {"rllCNPJ", RotuloFixo, 499, 159, 223, 14, Negrito(11), kPapelValor},
    // Made auto-sized once the key is known (DefinirCabecalho).
    {"rllChave", RotuloFixo, 436, 61, 300, 14, Negrito(11), kPapelValor, {}, kCentro},
    {"rllEmitente", Rotulo, 3, 3, 108, 7, Fonte(7), kPapelLegenda, "IDENTIFICAÇAO DO EMITENTE"},
    {"rllXmotivo", Rotulo, 535, 14, 100, 22, ComCor(Negrito(19), kclRed), 0, {}, kCentro},
    {"rllDadosVariaveis1c", RotuloFixo, 436, 103, 300, 13, Fonte(9), kPapelConsulta,
     "ou no site da Sefaz Autorizadora", kCentro, kOpOculto},
    {"rlbCodigoBarrasFS", CodigoBarras, 512, 81, 144, 33, kSemFonte, 0, {}, kCentro, kOpOculto},
    {"rllPageNumber", NumPagina, 368, 82, 34, 16, Fonte(15), 0, "fl. ", kDireita},
    {"rllLastPage", UltimaPagina, 402, 82, 24, 16, Fonte(15), 0, "/", kEsquerda},
    {"RLDraw4", LinhaH, 272, 0, 158, 1},
};

// The caption is only a default. DefinirAvisosSituacao sets it to cancelled or denied whenever it
// shows the band.
constexpr TDefControle kCanceladaDenegada[] = {
    {"RLLCanceladaDenegada", Rotulo, 296, 3, 118, 19, ComCor(Negrito(16), kclWhite), 0, kCancelada,
     kCentro, kOpNenhuma, {}, HoldStyle::Column, kclGray},
};

// Both texts are rewritten by DefinirCabecalho, which also decides whether the band is visible at
// all.
constexpr TDefControle kAvisoContingencia[] = {
    {"rllContingencia", RotuloFixo, -1, 22, 738, 10, Fonte(8), 0, kAmostraContingencia, kCentro},
    // Across the top of the band as designed (742 wide), so that it lines up
    // with the boxes also when narrower margins widen the printed band.
    {"rllAvisoContingencia", RotuloFixo, 0, 0, 742, 19, ComCor(Negrito(16), kclWhite), 0, {},
     kCentro, kOpNenhuma, {}, HoldStyle::Column, kclGray},
};

}  // namespace tabela

// Puts `a` right before (or after) `b` in the drawing and printing order.
void PosicionarAntes(Container& pai, const Control& a, const Control& b) {
  // The target index counts positions with `a` already taken out. When `a` stands before `b`, its
  // removal shifts `b` down by one: in [a, x, b] the indexes are 0 and 2, so `a` goes to 1, giving
  // [x, a, b].
  const std::size_t de = pai.IndexOf(a), ib = pai.IndexOf(b);
  pai.MoveChild(a, de < ib ? ib - 1 : ib);
}
void PosicionarApos(Container& pai, const Control& a, const Control& b) {
  // Same counting as in PosicionarAntes: [a, x, b] moves `a` to 2 and gives [x, b, a], while [b,
  // x, a] moves it to 1 and gives [b, a, x].
  const std::size_t de = pai.IndexOf(a), ib = pai.IndexOf(b);
  pai.MoveChild(a, de < ib ? ib : ib + 1);
}

}  // namespace

// ---------------------------------------------------------------- controls

void TfrlDANFeRLRetrato::CriarControlesRecibo() {
  // This band is needed even when the bar-code stub is the one printed: DefinirEmitente,
  // DefinirNumeroSerie and DefinirResumoCanhoto write their texts here, and ConfigurarRLBarcode
  // copies them from here.
  CriarControles(*rlbReciboHeader, tabela::kRecibo, RLNFe);
}

void TfrlDANFeRLRetrato::CriarControlesReciboBarra() {
  CriarControles(*rlbReciboHeaderBarra, tabela::kReciboBarra, RLNFe);
}

void TfrlDANFeRLRetrato::CriarControlesDivisaoRecibo() {
  CriarControles(*rlbDivisaoRecibo, tabela::kDivisaoRecibo, RLNFe);
}

// Creation order is drawing order, so a control placed later in the table is drawn over the
// earlier ones.
void TfrlDANFeRLRetrato::CriarControlesEmitente() {
  CriarControles(*rlbEmitente, tabela::kEmitente, RLNFe);
}

void TfrlDANFeRLRetrato::CriarControlesCanceladaDenegada() {
  CriarControles(*rlbCanceladaDenegada, tabela::kCanceladaDenegada, RLNFe);
}

void TfrlDANFeRLRetrato::CriarControlesAvisoContingencia() {
  CriarControles(*rlbAvisoContingencia, tabela::kAvisoContingencia, RLNFe);
}

// ---------------------------------------------------------------- rows

void TfrlDANFeRLRetrato::AplicarParametrosEmitente() {
  // H is the height of one row. With H = 30 the results match the boxes and lines of the table:
  // lower box 61 high, middle line at 146, dividers 31 high.
  const int H = fpDANFe->AltLinhaComun;
  const int base = kTopoLinhas;
  auto& e = *rlbEmitente;

  Control& quadro = Ctl(e, "RLDraw6");
  // Two rows plus one unit for the closing line, since adjoining rows share the line between them.
  quadro.SetHeight(2 * H + 1);
  Ctl(e, "RLDraw8").SetTop(base + H);
  // One unit more than the row, so that the divider reaches through the middle line and leaves no
  // gap. Its top stays at 116 whatever the row height.
  Ctl(e, "RLDraw9").SetHeight(H + 1);
  for (const char* nome : {"RLDraw10", "RLDraw11"}) {
    Control& divisor = Ctl(e, nome);
    divisor.SetTop(base + H);
    divisor.SetHeight(H + 1);
  }

  // Captions hang from the upper line of their row, while the values below are measured from the
  // lower line; a taller row therefore opens space between the two.
  for (const char* nome : {"RLLabel28", "rllDadosVariaveis3_Descricao"})
    Ctl(e, nome).SetTop(base + 1);
  for (const char* nome : {"RLLabel29", "RLLabel30", "RLLabel31"})
    Ctl(e, nome).SetTop(base + H + 1);
  // Values sit on the bottom line of their row.
  for (const char* nome : {"rllNatOperacao", "rllDadosVariaveis3"}) {
    Control& valor = Ctl(e, nome);
    // The subtraction uses the control's current height, so a value whose height changes
    // afterwards no longer ends on the line. With H = 30 and a height of 14 the top is 132.
    valor.SetTop(base + H - valor.Height());
  }
  for (const char* nome : {"rllInscricaoEstadual", "rllInscrEstSubst", "rllCNPJ"}) {
    Control& valor = Ctl(e, nome);
    // Second row, same rule: 116 + 60 - 14 = 162.
    valor.SetTop(base + 2 * H - valor.Height());
  }

  // The upper and lower boxes overlap by one unit at 116. With H = 30 they end at 177 and the band
  // is 61 + 117 + 2 = 180 high, which leaves a gap of 3 before the next band.
  e.SetHeight(quadro.Height() + Ctl(e, "rliEmitente").Height() + 2);
}

// ---------------------------------------------------------------- preparation steps

void TfrlDANFeRLRetrato::DefinirResumoCanhoto() {
  // Must run before the bar-code stub is configured, because ConfigurarRLBarcode copies the font
  // and text of rllResumo.
  const TVelNFeDANFeRL& danfe = *fpDANFe;
  auto& r = *rlbReciboHeader;
  auto& resumo = Ctl<Label>(r, "rllResumo");

  if (danfe.ExibeResumoCanhoto) {
    resumo.SetVisible(true);
    resumo.SetText(TextoResumoCanhoto());
    // iAlturaCanhoto is a member, not a local: it holds the top of the signature row, and
    // everything placed below in this method is measured from it.
    iAlturaCanhoto = kLinhaAssinaturaComResumo;
  } else {
    resumo.SetVisible(false);
    iAlturaCanhoto = kLinhaAssinaturaSemResumo;
  }

  Ctl(r, "rliCanhoto1").SetTop(iAlturaCanhoto);
  Control& divisor = Ctl(r, "rliCanhoto2");
  divisor.SetTop(iAlturaCanhoto);
  // Keeps the foot of the divider on the frame: top plus height is 57 in both layouts.
  divisor.SetHeight(kAlturaRecibo - iAlturaCanhoto);
  Ctl(r, "rllDataRecebimento").SetTop(iAlturaCanhoto + 3);
  Ctl(r, "rllIdentificacao").SetTop(iAlturaCanhoto + 3);
}

std::string TfrlDANFeRLA4::TextoResumoCanhoto() const {
  const TVelNFeDANFeRL& danfe = *fpDANFe;
  // A configured text replaces the whole line; it is not combined with the note's date, recipient
  // and total.
  if (!danfe.TextoResumoCanhoto.empty()) return danfe.TextoResumoCanhoto;
  return "EMISSÃO: " + FormatDateBr(fpNFe->Ide.dEmi) + "  -  " + "DEST. / REM.: " + fpNFe->Dest.xNome +
         "  -  " + "VALOR TOTAL: R$ " + FormatFloatBr(fpNFe->Total.ICMSTot.vNF);
}

// Sets the red status text, the cancelled or denied band and the visibility of the protocol row.
// The tests run from strongest to weakest: a cancellation wins over whatever status code the
// protocol carries.
void TfrlDANFeRLA4::DefinirAvisosSituacao() {
  using enum TnfeTipoEmissao;
  const TNFe& nfe = *fpNFe;
  auto& e = *rlbEmitente;

  // Searched in the whole report because the label does not belong to the header band, and with
  // Find so that a layout without it is accepted.
  if (auto* homologacao = RLNFe.Find<Label>("rllHomologacao")) {
    homologacao->SetVisible(nfe.Ide.tpAmb == TnfeTipoAmbiente::taHomologacao);
    homologacao->SetText("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL");
  }

  auto& motivo = Ctl<Label>(e, "rllXmotivo");
  auto& faixa = Ctl<Label>(*rlbCanceladaDenegada, "RLLCanceladaDenegada");
  // Stays true unless a branch finds that there is no protocol to show; the row is then hidden
  // together with its caption.
  bool protocolo = true;
  // The text is shown by default and the band hidden, so each branch below states just its
  // departures. Setting both here also clears what a previous note left.
  motivo.SetVisible(true);
  rlbCanceladaDenegada->SetVisible(false);

  const int cStat = nfe.procNFe.cStat;
  // A cancellation event read with the note counts as the Cancelada setting.
  if (fpDANFe->NotaCancelada(nfe)) {
    // The protocol row stays visible for a cancelled note.
    motivo.SetText(std::string(kCancelada));
    rlbCanceladaDenegada->SetVisible(true);
    faixa.SetText(std::string(kCancelada));
  } else if (cStat <= 0) {
    // Zero or less means that no status has come back. Under these two issue types the note counts
    // as not sent and the protocol row is hidden. Other types may be printed before sending, so
    // the text is blank and the row stays: DefinirCabecalho uses it for the contingency data or
    // the registration number.
    if (nfe.Ide.tpEmis == teNormal || nfe.Ide.tpEmis == teSCAN) {
      motivo.SetText("NF-E NÃO ENVIADA PARA SEFAZ");
      protocolo = false;
    } else {
      motivo.SetText("");
    }
  } else if (cStat == 100) {
    // Status 100 is an authorised note, the one case that prints without any status text.
    motivo.SetVisible(false);
  } else if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155) {
    motivo.SetText(std::string(kCancelada));
  } else if (cStat == 110 || cStat == 205 || cStat == 301 || cStat == 302) {
    // The four denial codes produce the same wording in the header and in the gray band.
    motivo.SetText(std::string(kDenegada));
    rlbCanceladaDenegada->SetVisible(true);
    faixa.SetText(std::string(kDenegada));
  } else {
    // Any other status, such as a rejection, prints the reason received with it, and the protocol
    // row is hidden.
    motivo.SetText(nfe.procNFe.xMotivo);
    protocolo = false;
  }

  // DefinirCabecalho fills these two labels but does not touch their visibility, so the decision
  // made here holds whichever of the two methods runs first.
  Ctl(e, "rllDadosVariaveis3_Descricao").SetVisible(protocolo);
  Ctl(e, "rllDadosVariaveis3").SetVisible(protocolo);
}

// Hides what the paper already carries and leaves the note's values visible, such as number, key
// and registrations.
void TfrlDANFeRLA4::AplicarFormularioContinuo() {
  // What a continuous form has pre-printed: frames, fixed captions, logo and
  // the emitter's identification.
  static constexpr std::array kPreImpressos = {
      "rllRecebemosDe", "rllResumo",     "rllDataRecebimento", "rllIdentificacao", "rllNFe",
      "rliCanhoto",     "rliCanhoto1",   "rliCanhoto2",        "rliCanhoto3",      "rliDivisao",
      "rliTipoEntrada", "rllDANFE",      "rllDocumento1",      "rllDocumento2",    "rllTipoEntrada",
      "rllTipoSaida",   "rllEmitente",   "rliLogo",            "rlmEmitente",      "rlmEndereco",
      "rliEmitente",    "rllChaveAcesso", "rliChave",          "rliChave2",        "rliChave3"};
  // The lookup covers the whole report because the names are spread over the stub, the cut line
  // and the header. DefinirResumoCanhoto makes rllResumo visible again while the summary is on, so
  // hiding it lasts only if this runs later.
  for (const char* nome : kPreImpressos) Ctl(nome).SetVisible(false);
}

// The logo takes the place of the emitter's name and address, which are hidden rather than
// emptied. The caller passes the rectangle because it depends on the layout's emitter box.
void TfrlDANFeRLA4::AplicarExpandeLogoMarca(int ALeft, int ATop, int AWidth, int AHeight) {
  auto& e = *rlbEmitente;
  Ctl(e, "rlmEmitente").SetVisible(false);
  Ctl(e, "rlmEndereco").SetVisible(false);
  auto& logo = Ctl<Image>(e, "rliLogo");
  logo.SetBounds(ALeft, ATop, AWidth, AHeight);
  TDFeReportTools::AjustarLogo(logo, fpDANFe->ExpandeLogoMarcaConfig);
}

// The rectangle spans 2 to 270 across and 14 to 115 down: inside the 273 by 117 emitter box and
// below its caption, which ends at 10.
void TfrlDANFeRLRetrato::AplicarExpandeLogoMarca() { TfrlDANFeRLA4::AplicarExpandeLogoMarca(2, 14, 268, 101); }

// Has to follow DefinirEmitente, which puts the address right under the name and sizes it to the
// box; run earlier, the address bounds given here would be overwritten. The name starts where the
// logo ends, at 16 + 42 = 58.
void TfrlDANFeRLRetrato::AplicarLogoEmCima() {
  auto& e = *rlbEmitente;
  Ctl(e, "rliLogo").SetBounds(8, 16, 258, 42);
  Ctl(e, "rlmEmitente").SetBounds(8, 58, 255, 28);
  Ctl(e, "rlmEndereco").SetBounds(8, 80, 255, 25);
}

// ---------------------------------------------------------------- fillers

double TfrlDANFeRLA4::LarguraNaCaixaChave(const Barcode& ABarras) const {
  // Inside the key box's outline (1 unit on each side), around the bar
  // code's own centre.
  const Control& caixa = Ctl(*rlbEmitente, "rliChave");
  // Uses the code's position and width at the moment of the call. For rlbCodigoBarras as designed
  // the centre is 520 + 66 = 586.
  const double centro = ABarras.Left() + ABarras.Width() / 2.0;
  // Twice the shorter side, so the code can grow evenly around its centre without crossing either
  // line. For a centre of 586 in a box from 429 to 740 the sides are 156 and 153, and the limit is
  // 306.
  return 2 * std::min(centro - (caixa.Left() + 1), (caixa.Right() - 1) - centro);
}

// Fills the header from the note: number, operation, key with its bar code, protocol row,
// consultation lines and contingency band. ConfigurarRLBarcode later copies the bar code's text
// and height, so this must come before the stub is placed.
void TfrlDANFeRLA4::DefinirCabecalho() {
  using enum TnfeTipoEmissao;
  const TNFe& nfe = *fpNFe;
  const TVelNFeDANFeRL& danfe = *fpDANFe;
  auto& e = *rlbEmitente;

  // Virtual call: each layout decides which of its labels receive the number and series.
  DefinirNumeroSerie();
  Ctl<Label>(e, "rllEntradaSaida").SetText(tpNFToStr(nfe.Ide.tpNF));
  Ctl<Label>(e, "rllNatOperacao").SetText(nfe.Ide.natOp);

  // Access key: the text shrinks until it ends inside the key box.
  auto& chave = Ctl<Label>(e, "rllChave");
  // Auto-size has to be on before the loop below, since the right edge then follows the text width
  // and shrinks along with the font.
  chave.SetText(FormatarChaveAcesso(nfe.infNFe.ID));
  chave.SetAutoSize(true);
  // The key text must end at least 10 units inside the key box.
  const int limiteDireitoChave = Ctl(e, "rliChave").Right() - 10;
  // The size after the reduction is tested, so the limit itself can be reached but not passed:
  // from 11 the loop takes at most five steps, down to 6. A text still too wide at that size is
  // left as it is.
  while (chave.Right() > limiteDireitoChave && chave.GetFont().size - 1 >= kMenorFonteChave) {
    Font f = chave.GetFont();
    f.size -= 1;
    chave.SetFont(f);
  }
  auto& barras = Ctl<Barcode>(e, "rlbCodigoBarras");
  barras.SetVisible(true);
  barras.SetMaxWidth(LarguraNaCaixaChave(barras));
  barras.SetText(ChaveAcessoDe(nfe.infNFe.ID));

  // Protocol row, consultation lines and contingency data, by issue type.
  auto& descricao = Ctl<Label>(e, "rllDadosVariaveis3_Descricao");
  auto& valor = Ctl<Label>(e, "rllDadosVariaveis3");
  auto& consulta1a = Ctl(e, "rllDadosVariaveis1a");
  auto& consulta1b = Ctl(e, "rllDadosVariaveis1b");
  // A third consultation line only where the layout has one.
  Control* consulta1c = e.Find("rllDadosVariaveis1c");
  auto& barrasFS = Ctl<Barcode>(e, "rlbCodigoBarrasFS");
  barrasFS.SetMaxWidth(LarguraNaCaixaChave(barrasFS));
  // The defaults are set first and the cases below change just what differs. Without this, a note
  // printed after a contingency one would keep its caption and second bar code.
  descricao.SetText(std::string(kProtocoloAutorizacao));
  consulta1a.SetVisible(false);
  consulta1b.SetVisible(false);
  if (consulta1c) consulta1c->SetVisible(false);
  barrasFS.SetVisible(false);

  const bool temProtocolo = !nfe.procNFe.nProt.empty();
  switch (nfe.Ide.tpEmis) {
    case teNormal:
    case teSCAN:
    case teSVCAN:
    case teSVCRS:
    case teSVCSP: {
      // A protocol given in the settings takes precedence over the one read with the note.
      valor.SetText(!danfe.Protocolo.empty() ? danfe.Protocolo : ProtocoloComData(nfe.procNFe));
      // The consultation lines appear only once a status exists; before that there is nothing to
      // look up.
      const bool consulta = nfe.procNFe.cStat > 0;
      consulta1a.SetVisible(consulta);
      consulta1b.SetVisible(consulta);
      if (consulta1c) consulta1c->SetVisible(consulta);
      break;
    }
    case teContingencia:
    case teFSDA: {
      // The note's own component computes the code; a form printed without
      // one still gets it (the computation reads nothing but the note).
      std::string codigo;
      if (const TVelNFe* velNFe = danfe.VelNFe())
        codigo = velNFe->GerarChaveContingencia(nfe);
      else
        codigo = TVelNFe().GerarChaveContingencia(nfe);
      // The row changes its meaning here: it shows the contingency code in digits and the second
      // bar code repeats it. The consultation lines stay hidden because that bar code, from 81 to
      // 114, occupies their place.
      descricao.SetText("DADOS DA NF-E");
      valor.SetText(FormatarChaveAcesso(codigo));
      barrasFS.SetVisible(true);
      barrasFS.SetText(codigo);
      break;
    }
    case teDPEC:
      // With a protocol the note prints like an authorised one and the default caption stays.
      // Without one, the caption changes and the value is the registration number taken from the
      // Protocolo setting.
      if (temProtocolo) {
        valor.SetText(ProtocoloComData(nfe.procNFe));
      } else {
        descricao.SetText("NÚMERO DE REGISTRO DO EPEC");
        valor.SetText(danfe.Protocolo);
      }
      consulta1a.SetVisible(true);
      consulta1b.SetVisible(true);
      break;
    case teOffLine:
      // Clears the value, which could otherwise still hold the sample or a previous note's
      // protocol.
      valor.SetText("");
      break;
  }

  // Contingency band.
  rlbAvisoContingencia->SetVisible(nfe.Ide.tpEmis != teNormal &&
                                   !(nfe.Ide.tpEmis == teDPEC && temProtocolo));
  // The band covers each type other than normal, so SCAN and the SVC types show it too, with the
  // second text, although their protocol row is filled as for a normal note. An EPEC note that
  // already has its protocol does not show it.
  Ctl<Label>(*rlbAvisoContingencia, "rllAvisoContingencia")
      .SetText(nfe.Ide.tpEmis == teDPEC
                   ? "DANFE impresso em contingência - DPEC regularmente recebida pela Receita "
                     "Federal do Brasil"
                   : "DANFE em Contingência - Impresso em decorrência de problemas técnicos");
  // Only what the note tells is printed: the entry date-time and the reason
  // each when present, nothing in place of an absent one.
  std::string entrada;
  // A date-time of zero counts as absent.
  if (nfe.Ide.dhCont > 0)
    entrada = "Data / Hora da entrada em contingência: " + FormatDateTimeBr(nfe.Ide.dhCont);
  // The separating space is added only when the date-time precedes it, so a lone reason starts at
  // its caption.
  if (!nfe.Ide.xJust.empty())
    entrada += (entrada.empty() ? "" : " ") + std::string("Motivo contingência: ") + nfe.Ide.xJust;
  Ctl<Label>(*rlbAvisoContingencia, "rllContingencia").SetText(entrada);

  // The key text follows the bar code's centre.
  chave.SetHolder(&barras, HoldStyle::Column);
}

void TfrlDANFeRLA4::DefinirEmitente() {
  const TNFe& nfe = *fpNFe;
  const TVelNFeDANFeRL& danfe = *fpDANFe;
  const TEmit& emit = nfe.Emit;
  const TenderEmit& ender = emit.EnderEmit;
  auto& e = *rlbEmitente;

  auto& recebemos = Ctl<Label>("rllRecebemosDe");
  // The caption with its %s is kept on the first run, because the next line overwrites the label.
  // Without the copy, a second note would find no %s and would keep the first emitter's name.
  if (FRecebemoDe.empty()) FRecebemoDe = recebemos.Text();
  recebemos.SetText(FastStringReplace(FRecebemoDe, "%s", emit.xNome, false));

  auto& nome = Ctl<Memo>(e, "rlmEmitente");
  nome.SetText(danfe.ManterNomeImpresso(emit.xNome, emit.xFant));

  auto& endereco = Ctl<Memo>(e, "rlmEndereco");
  // The address follows the name's actual bottom edge, so the name must be set first.
  endereco.SetTop(nome.Bottom());
  // AddLine appends, so the lines of the previous note must go first.
  endereco.ClearLines();
  std::string linha = Trim(ender.xLgr);
  // A number of "0" stands for an address without one and is left out. With street "RUA A", number
  // "10" and complement "SALA 2" the line begins "RUA A, 10 SALA 2 - ", followed by the district.
  if (ender.nro != "0") linha += ", " + ender.nro;
  linha += " ";
  if (const std::string complemento = Trim(ender.xCpl); !complemento.empty()) linha += complemento;
  linha += " - " + Trim(ender.xBairro) + std::string(fSeparadorCEP) + FormatarCEP(ender.CEP) + " - " + ender.xMun +
           " - " + ender.UF;
  endereco.AddLine(std::move(linha));
  std::string telefone = "TEL: " + FormatarFone(ender.fone);
  // Fax, site and e-mail come from the settings, not from the note, and are left out when empty.
  if (!danfe.Fax.empty()) telefone += " - FAX: " + FormatarFone(danfe.Fax);
  endereco.AddLine(std::move(telefone));
  if (!danfe.Site.empty()) endereco.AddLine(danfe.Site);
  if (!danfe.Email.empty()) endereco.AddLine(danfe.Email);
  // What remains of the emitter box less 15 units at its foot: with the name ending at 50 this is
  // 117 - 50 - 15 = 52, and a name ending at 60 leaves 42. The box starts at 0, so its height
  // serves as its bottom edge.
  endereco.SetHeight(Ctl(e, "rliEmitente").Height() - endereco.Top() - 15);

  Ctl<Label>(e, "rllInscricaoEstadual").SetText(emit.IE);
  Ctl<Label>(e, "rllInscrEstSubst").SetText(emit.IEST);
  Ctl<Label>(e, "rllCNPJ").SetText(FormatarCNPJouCPF(emit.CNPJCPF));
}

void TfrlDANFeRLRetrato::DefinirNumeroSerie() {
  const TNFe& nfe = *fpNFe;
  // Padded with zeros to a fixed width: number 1234 gives "Nº 000001234" and series 1 gives "SÉRIE
  // 001".
  const std::string numero = "Nº " + PadLeft(std::to_string(nfe.Ide.nNF), 9, U'0');
  const std::string serie = "SÉRIE " + PadLeft(std::to_string(nfe.Ide.serie), 3, U'0');
  // Written to the standard stub even when it is hidden, because the bar-code stub takes both
  // texts from these labels.
  Ctl<Label>(*rlbReciboHeader, "rllNumNF0").SetText(numero);
  Ctl<Label>(*rlbReciboHeader, "rllSERIE0").SetText(serie);
  Ctl<Label>(*rlbEmitente, "rllNumNF1").SetText(numero);
  Ctl<Label>(*rlbEmitente, "rllSERIE1").SetText(serie);
}

// ---------------------------------------------------------------- stub placement

void TfrlDANFeRLRetrato::posicionaCanhoto() {
  // Leaves one stub in use. The texts of the standard stub and the header's bar code must already
  // be final, since the bar-code form copies them here.
  switch (fpDANFe->PosCanhotoLayout) {
    case TPosReciboLayout::prlPadrao:
      CanhotoDesabilita(*rlbReciboHeaderBarra);
      Canhoto(*rlbReciboHeader);
      break;
    case TPosReciboLayout::prlBarra:
      CanhotoDesabilita(*rlbReciboHeader);
      // The frame height must be set before ConfigurarRLBarcode, which measures the vertical lines
      // down to the frame's bottom.
      ConfigurarCanhotoBarra();
      ConfigurarRLBarcode();
      Canhoto(*rlbReciboHeaderBarra);
      break;
  }
}

// Hides the band as a whole and leaves its controls as they are, so a hidden standard stub can
// still supply texts to the other one.
void TfrlDANFeRLRetrato::CanhotoDesabilita(Band& ABand) { ABand.SetVisible(false); }

void TfrlDANFeRLRetrato::Canhoto(Band& ABand) {
  // Kind and order are set together: the kind chooses the top or the foot of the page, and the
  // order among the report's bands fixes the stacking there.
  switch (fpDANFe->PosCanhoto) {
    case TPosRecibo::prCabecalho:
      // Stub, cut line, then the header band.
      ABand.SetKind(BandKind::Header);
      rlbDivisaoRecibo->SetKind(BandKind::Header);
      // The order of these two moves matters. The stub goes right before the header and the cut
      // line then slips in between; reversed, the cut line would end up above the stub.
      PosicionarAntes(RLNFe, ABand, *rlbEmitente);
      PosicionarAntes(RLNFe, *rlbDivisaoRecibo, *rlbEmitente);
      break;
    case TPosRecibo::prRodape:
      // Footers stack in their order, the last on the bottom margin: the
      // additional data, the cut line, the stub.
      ABand.SetKind(BandKind::Footer);
      rlbDivisaoRecibo->SetKind(BandKind::Footer);
      // The cut line must be in place first, because the stub is then positioned relative to it.
      PosicionarApos(RLNFe, *rlbDivisaoRecibo, *rlbDadosAdicionais);
      PosicionarApos(RLNFe, ABand, *rlbDivisaoRecibo);
      break;
    case TPosRecibo::prEsquerda:
      break;  // stays at the top, as designed
  }
}

void TfrlDANFeRLRetrato::ConfigurarCanhotoBarra() {
  // The extra 20 units make room for the summary line, and the frame takes the same height as its
  // band.
  const int altura =
      fpDANFe->ExibeResumoCanhoto ? kAlturaReciboBarraComResumo : kAlturaReciboBarra;
  rlbReciboHeaderBarra->SetHeight(altura);
  Ctl(*rlbReciboHeaderBarra, "rlBarraiCanhoto").SetHeight(altura);
}

// Lays out the bar-code stub from top to bottom, each position derived from a control placed
// before it, so the order of the steps matters. In this method `nfe` is the "NF-e" label, not the
// note.
void TfrlDANFeRLRetrato::ConfigurarRLBarcode() {
  auto& b = *rlbReciboHeaderBarra;
  auto& r = *rlbReciboHeader;
  const Control& moldura = Ctl(b, "rlBarraiCanhoto");
  auto& recebemos = Ctl<Memo>(b, "RLBarraRecebemosDe");
  auto& resumo = Ctl<Memo>(b, "RLBarraResumo");
  auto& linha1 = Ctl(b, "rlBarraiCanhoto1");
  auto& linha2 = Ctl(b, "rlBarraiCanhoto2");
  auto& linha3 = Ctl(b, "rlBarraiCanhoto3");
  auto& barras = Ctl<Barcode>(b, "RLBarraBarcode");
  auto& nfe = Ctl<Label>(b, "rllBarraNFe");
  auto& numero = Ctl<Label>(b, "rlBarraNumNF0");
  auto& serie = Ctl<Label>(b, "rlBarraSERIE0");

  recebemos.SetTop(1);
  const auto& rllRecebemosDe = Ctl<Label>(r, "rllRecebemosDe");
  recebemos.SetFont(rllRecebemosDe.GetFont());
  recebemos.AddLine(rllRecebemosDe.Text());

  // Position without the summary: 10 + 10 = 20. The summary branch below replaces it.
  linha1.SetTop(resumo.Top() + 10);

  const auto& chave = Ctl<Barcode>(*rlbEmitente, "rlbCodigoBarras");
  // Same key and height as the header's bar code, 40 units as designed.
  barras.SetText(chave.Text());
  barras.SetHeight(chave.Height());

  int topoNumero;  // the "NF-e", number and series line
  if (fpDANFe->ExibeResumoCanhoto) {
    // With the summary the values are 1 + 15 = 16 for its top, 16 + 20 = 36 for the line, and 36 /
    // 2 - 5 = 13 for the number line, which is thus roughly centred in the space above the line.
    resumo.SetTop(recebemos.Top() + 15);
    const auto& rllResumo = Ctl<Label>(r, "rllResumo");
    resumo.SetFont(rllResumo.GetFont());
    resumo.AddLine(rllResumo.Text());
    linha1.SetTop(resumo.Top() + 20);
    topoNumero = linha1.Top() / 2 - 5;
  } else {
    topoNumero = moldura.Top() + 1;
  }

  // From here on linha1 has its final position, and the captions and bar code hang from it.
  Ctl(b, "rlBarraDataRecebimento").SetTop(linha1.Top() + 1);
  Ctl(b, "rlBarraIdentificacao").SetTop(linha1.Top() + 1);
  barras.SetTop(linha1.Top() + 3);

  linha1.SetWidth(moldura.Width());
  linha2.SetTop(linha1.Top());
  // Measured down to the frame: 85 - 36 = 49 with the summary, 65 - 20 = 45 without.
  linha2.SetHeight(moldura.Bottom() - linha1.Top());
  linha3.SetHeight(moldura.Bottom() - linha3.Top());

  // Reads the vertical line before the last step of this method moves it: from the designed 451
  // the bar code starts at 454.
  barras.SetLeft(linha3.Left() + 3);
  // Depends on the left edge just set: 742 - 1 - 454 = 287.
  barras.SetMaxWidth(moldura.Right() - 1 - barras.Left());  // up to the frame's right line

  nfe.SetTop(topoNumero);
  nfe.SetLeft(kAlinhamentoBarra - 80);

  // A copy, so that the number becomes bold while the "NF-e" label and the series keep the regular
  // font.
  Font negrito = nfe.GetFont();
  negrito.bold = true;
  // The table centres the number and series; left alignment makes both start exactly at the edges
  // given below.
  numero.SetAlignment(TextAlign::Left);
  numero.SetFont(negrito);
  numero.SetText(Ctl<Label>(r, "rllNumNF0").Text());
  numero.SetTop(topoNumero);
  numero.SetLeft(kAlinhamentoBarra - 40);

  serie.SetAlignment(TextAlign::Left);
  serie.SetFont(nfe.GetFont());
  serie.SetText(Ctl<Label>(r, "rllSERIE0").Text());
  serie.SetTop(topoNumero);
  serie.SetLeft(kAlinhamentoBarra + 70);

  // The line closes up to the "NF-e" label, at 450 - 3 = 447, which is why the label must be
  // placed first.
  linha3.SetLeft(nfe.Left() - 3);
}

}  // namespace velmora
