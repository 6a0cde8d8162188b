// Landscape DANFE: the continuation of the complementary information (after
// the items) and the two footers of page 1, ISSQN and additional data. The
// rules that fill and split their texts are the shared A4 ones.
#include "danfe/DANFeControlTable.h"
#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLPaisagem.h"
#include "danfe/VelNFeDANFeRLPaisagemLinhas.h"

namespace velmora {

using namespace report;

namespace {

using namespace paisagem;
using enum TTipoControle;

constexpr TFonteControle kTexto = Fonte(9, "Times New Roman");

// In the order of the portrait's continuation rows, whose further page
// parts copy these controls one by one. The memo ends inside the band of
// page 1 (998 wide); it widens with the layout from page 2 on.
constexpr TDefControle kContinuacao[] = {
    {"rlmContinuacaoDadosAdicionais", Memo, 8, 24, 985, 14, kTexto, kPapelInformacoes, {}, kEsquerda,
     kOpExpandeSite},
    {"RLLabel16", Rotulo, 3, 13, 195, 7, kFonteLegenda, kPapelLegenda,
     "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"},
    {"LinhaDCSuperior", LinhaH, 0, 10, 997, 1},
    {"LinhaDCInferior", LinhaH, 0, 34, 997, 1},
    {"LinhaDCEsquerda", LinhaV, 0, 10, 1, 25},
    {"LinhaDCDireita", LinhaV, 996, 10, 1, 25},
};

constexpr TDefControle kISSQN[] = {
    {"RLDraw52", Caixa, 0, 0, 997, 27},
    {"RLDraw3", LinhaV, kLinhaFaixaTitulo, 0, 1, 27},
    {"RLDraw56", LinhaV, 273, 0, 1, 27},
    {"RLDraw57", LinhaV, 514, 0, 1, 27},
    {"RLDraw58", LinhaV, 756, 0, 1, 27},
    Titulo("rllTituloISSQN", kTituloUnico, "ISSQN", Negrito(7)),
    {"RLLabel73", Rotulo, 35, 3, 82, 7, kFonteLegenda, kPapelLegenda, "INSCRIÇÃO MUNICIPAL"},
    {"RLLabel74", Rotulo, 276, 3, 108, 7, kFonteLegenda, kPapelLegenda, "VALOR TOTAL DOS SERVIÇOS"},
    {"RLLabel75", Rotulo, 517, 3, 105, 7, kFonteLegenda, kPapelLegenda, "BASE DE CÁLCULO DO ISSQN"},
    {"RLLabel76", Rotulo, 759, 3, 62, 7, kFonteLegenda, kPapelLegenda, "VALOR DO ISSQN"},
    {"rllISSQNInscricao", RotuloFixo, 39, 11, 226, 14, kFonteValor, kPapelValor, {}, kEsquerda},
    {"rllISSQNValorServicos", RotuloFixo, 279, 11, 226, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"rllISSQNBaseCalculo", RotuloFixo, 521, 11, 224, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"rllISSQNValorISSQN", RotuloFixo, 763, 11, 222, 14, kFonteValor, kPapelValor, {}, kDireita},
};

// The two texts print whole lines only, so that none crosses the frame.
constexpr TDefControle kDadosAdicionais[] = {
    {"RLDraw50", Caixa, 0, 4, 997, 112},
    {"RLDraw5", LinhaV, kLinhaFaixaTitulo, 4, 1, 112},
    {"RLDraw51", LinhaV, 724, 4, 1, 112},
    Titulo("rllTituloDadosAdicionais", kTituloUnico, "DADOS ADICIONAIS"),
    {"RLLabel77", Rotulo, 35, 7, 124, 7, kFonteLegenda, kPapelLegenda, "INFORMAÇÕES COMPLEMENTARES"},
    {"RLLabel78", Rotulo, 727, 7, 82, 7, kFonteLegenda, kPapelLegenda, "RESERVADO AO FISCO"},
    {"rlmDadosAdicionais", MemoFixo, 39, 18, 683, 92, kTexto, kPapelInformacoes, {}, kEsquerda,
     kOpExpandeSite | kOpAlturaIntegral},
    {"rlmDadosFisco", MemoFixo, 731, 18, 262, 92, kTexto, kPapelInformacoes, {}, kEsquerda,
     kOpExpandeSite | kOpAlturaIntegral},
    {"rllHomologacao", Rotulo, 423, 51, 152, 22, ComCor(Negrito(19), kclGray), 0,
     "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL", kCentro, kOpOculto},
    {"rllUsuario", Rotulo, 3, 117, 212, 7, kFonteLegenda, kPapelLegenda, {}, kEsquerda},
    {"rllSistema", RotuloFixo, 818, 117, 176, 7, kFonteLegenda, kPapelLegenda, {}, kDireita},
};

}  // namespace

void TfrlDANFeRLPaisagem::CriarControlesContinuacao() {
  CriarControles(*rlbContinuacaoInformacoesComplementares, kContinuacao, RLNFe);
  rlbContinuacaoInformacoesComplementares->SetVisible(false);
}

void TfrlDANFeRLPaisagem::CriarControlesISSQN() {
  CriarControles(*rlbISSQN, kISSQN, RLNFe);
  AjustarTitulo(Ctl(*rlbISSQN, "rllTituloISSQN"), Ctl(*rlbISSQN, "RLDraw52"));
}

void TfrlDANFeRLPaisagem::CriarControlesDadosAdicionais() {
  Band& banda = *rlbDadosAdicionais;
  CriarControles(banda, kDadosAdicionais, RLNFe);
  AjustarTitulo(Ctl(banda, "rllTituloDadosAdicionais"), Ctl(banda, "RLDraw50"));
  // The test-environment notice stays at the band's centre, both ways.
  Ctl(banda, "rllHomologacao").SetAlignInParent(ControlAlign::Center);
}

void TfrlDANFeRLPaisagem::AplicarExpandirDadosAdicionais() {
  Band& banda = *rlbDadosAdicionais;
  Control& caixa = Ctl(banda, "RLDraw50");
  const int alturaFixa = caixa.Height();
  TfrlDANFeRLA4::AplicarExpandirDadosAdicionais();
  // The box grows with a long text but keeps the fixed box's height for a
  // short one: the turned title needs it.
  if (caixa.Height() < alturaFixa) {
    banda.SetHeight(banda.Height() + alturaFixa - caixa.Height());
    caixa.SetHeight(alturaFixa);
    Ctl(banda, "RLDraw51").SetHeight(alturaFixa);
    Ctl(banda, "rllSistema").SetTop(caixa.Bottom());
    Ctl(banda, "rllUsuario").SetTop(caixa.Bottom());
  }
  // The title strip follows the box.
  Ctl(banda, "RLDraw5").SetHeight(caixa.Height());
  AjustarTitulo(Ctl(banda, "rllTituloDadosAdicionais"), caixa);
}

}  // namespace velmora
