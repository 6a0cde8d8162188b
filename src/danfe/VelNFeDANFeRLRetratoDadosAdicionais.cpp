// Portrait DANFE: ISSQN, additional data and continuation.
//
// Page 1 ends with two footers: the ISSQN totals (when shown) and the
// additional data, whose left box holds the complementary information and
// whose right box is reserved to the tax authority. The complementary text
// either keeps to its fixed box, what does not fit going to the continuation
// band printed once after the items, or (ExpandirDadosAdicionaisAuto) makes
// the box grow to hold it.
//
// Two limits of one page are handled here, so that no text is ever lost
// below the paper's edge:
//   - in the growing mode the box grows at most to what page 1 can give
//     beside its other bands; the rest goes to the continuation;
//   - a continuation taller than a page is cut, between wrapped lines, into
//     page-sized parts, each printed in a framed band of its own under the
//     same title (further summary bands, created at preparation).
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "danfe/DANFeControlTable.h"
#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLRetrato.h"
#include "danfe/VelNFeDANFeRLRetratoLinhas.h"
#include "document/nfeNFe.h"
#include "report/TextMetrics.h"
#include "util/VelUtil.h"

namespace velmora {

using namespace report;

namespace {

using namespace retrato;

constexpr TFonteControle kTexto = Fonte(9, "Times New Roman");

constexpr std::string_view kNomeContinuacao = "rlbContinuacaoInformacoesComplementares";

std::span<const TDefControle> TabelaContinuacao() {
  using enum TTipoControle;
  // The frame's bottom line and side lines follow the memo at preparation.
  static constexpr TDefControle tabela[] = {
      {"rlmContinuacaoDadosAdicionais", Memo, 8, 24, 673, 14, kTexto, kPapelInformacoes, {},
       kEsquerda, kOpExpandeSite},
      {"RLLabel16", Rotulo, 3, 13, 195, 7, kFonteLegenda, kPapelLegenda,
       "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"},
      {"LinhaDCSuperior", LinhaH, 0, 10, 740, 1},
      {"LinhaDCInferior", LinhaH, 0, 40, 740, 1},
      {"LinhaDCEsquerda", LinhaV, 0, 10, 1, 31},
      {"LinhaDCDireita", LinhaV, 739, 10, 1, 31},
  };
  return tabela;
}

// Name of the k-th band of a continuation cut into pages (k from 1; the
// first is the design's band), and of its controls.
std::string Sufixo(int k) { return k <= 1 ? std::string() : std::to_string(k); }

bool Separador(char c) { return c == ' ' || c == '\r' || c == '\n'; }

struct TPartes {
  std::string mantido;      // what stays in the box
  std::string continuacao;  // what goes on
};

// Cuts `texto` at its last blank or line break after which the part before
// still measures no taller than `alturaMax` in `medidor` (the separator at
// the cut belongs to neither part). Without such a place the box keeps
// nothing and the whole text goes on. The measuring memo is left holding
// the part kept.
//
// The kept part is the longest one that fits: a longer prefix never wraps
// to fewer lines, so the candidates are searched by halves instead of
// trying every separator from the end (a long text would be re-wrapped
// once per word).
TPartes DividirTexto(Memo& medidor, std::string_view texto, int alturaMax) {
  std::vector<std::size_t> cortes;
  for (std::size_t i = 0; i < texto.size(); ++i)
    if (Separador(texto[i])) cortes.push_back(i);

  auto cabe = [&](std::size_t k) {
    medidor.SetText(texto.substr(0, cortes[k]));
    return medidor.TextHeight() <= alturaMax;
  };
  std::ptrdiff_t melhor = -1;
  std::ptrdiff_t lo = 0;
  std::ptrdiff_t hi = static_cast<std::ptrdiff_t>(cortes.size()) - 1;
  while (lo <= hi) {
    const std::ptrdiff_t meio = lo + (hi - lo) / 2;
    if (cabe(static_cast<std::size_t>(meio))) {
      melhor = meio;
      lo = meio + 1;
    } else {
      hi = meio - 1;
    }
  }

  TPartes partes;
  if (melhor < 0) {
    partes.continuacao = std::string(texto);
  } else {
    const std::size_t corte = cortes[static_cast<std::size_t>(melhor)];
    partes.mantido = std::string(texto.substr(0, corte));
    partes.continuacao = std::string(texto.substr(corte + 1));
  }
  medidor.SetText(partes.mantido);
  return partes;
}

// The height a band will print with, as far as it can be told before the
// pages are made: its design height, or the bottom of its lowest control
// when it grows with its content.
int AlturaPrevista(const Band& banda) {
  int altura = banda.Height();
  if (!banda.AutoSize()) return altura;
  for (const auto& filho : banda.Children()) {
    if (!filho->Visible()) continue;
    switch (filho->AlignInParent()) {
      case ControlAlign::None:
      case ControlAlign::Top:
      case ControlAlign::TopOnly:
      case ControlAlign::Width:
      case ControlAlign::LeftOnly:
      case ControlAlign::RightOnly: altura = std::max(altura, filho->Bottom()); break;
      default: break;  // placed by the band's height, so they cannot tell it
    }
  }
  return altura;
}

// Height between the page's top and bottom margins.
int AlturaCorpo(const Report& r) {
  return r.PageHeight() - MmToWholeUnits(r.TopMarginMm()) - MmToWholeUnits(r.BottomMarginMm());
}

// Fits the continuation frame of `banda` to its memo: the bottom line 2
// units under the text, the side lines from the top line to the bottom one.
void AjustarMoldura(const Band& banda, const std::string& sufixo) {
  auto& memo = TfrlDANFeRL::Ctl<Memo>(banda, "rlmContinuacaoDadosAdicionais" + sufixo);
  auto& superior = TfrlDANFeRL::Ctl(banda, "LinhaDCSuperior" + sufixo);
  auto& inferior = TfrlDANFeRL::Ctl(banda, "LinhaDCInferior" + sufixo);
  inferior.SetTop(memo.Bottom() + 2);
  const int altura = inferior.Top() - superior.Top() + 1;
  TfrlDANFeRL::Ctl(banda, "LinhaDCEsquerda" + sufixo).SetHeight(altura);
  TfrlDANFeRL::Ctl(banda, "LinhaDCDireita" + sufixo).SetHeight(altura);
}

}  // namespace

// ---------------------------------------------------------------- controls

void TfrlDANFeRLRetrato::CriarControlesContinuacao() {
  CriarControles(*rlbContinuacaoInformacoesComplementares, TabelaContinuacao(), RLNFe);
  rlbContinuacaoInformacoesComplementares->SetVisible(false);
}

void TfrlDANFeRLRetrato::CriarControlesISSQN() {
  using enum TTipoControle;
  static constexpr TDefControle tabela[] = {
      {"RLDraw52", Caixa, 0, 20, 740, 31},
      {"RLLabel24", Rotulo, 0, 8, 82, 10, kFonteTitulo, kPapelTitulo, "CÁLCULO DO ISSQN", kEsquerda,
       kOpNenhuma, "RLDraw52", HoldStyle::Relative},
      {"RLLabel73", Rotulo, 3, 23, 82, 7, kFonteLegenda, kPapelLegenda, "INSCRIÇÃO MUNICIPAL", kEsquerda,
       kOpNenhuma, "RLDraw52", HoldStyle::Relative},
      {"RLLabel74", Rotulo, 188, 23, 108, 7, kFonteLegenda, kPapelLegenda, "VALOR TOTAL DOS SERVIÇOS"},
      {"RLLabel75", Rotulo, 373, 23, 105, 7, kFonteLegenda, kPapelLegenda, "BASE DE CÁLCULO DO ISSQN"},
      {"RLLabel76", Rotulo, 558, 23, 62, 7, kFonteLegenda, kPapelLegenda, "VALOR DO ISSQN"},
      {"RLDraw56", LinhaV, 185, 20, 1, 30},
      {"RLDraw57", LinhaV, 370, 20, 1, 30},
      {"RLDraw58", LinhaV, 555, 20, 1, 30},
      {"rllISSQNValorServicos", RotuloFixo, 196, 33, 170, 14, kFonteValor, kPapelValor, {}, kDireita},
      {"rllISSQNBaseCalculo", RotuloFixo, 380, 33, 170, 14, kFonteValor, kPapelValor, {}, kDireita},
      {"rllISSQNValorISSQN", RotuloFixo, 564, 33, 170, 14, kFonteValor, kPapelValor, {}, kDireita},
      {"rllISSQNInscricao", RotuloFixo, 7, 33, 170, 14, kFonteValor, kPapelValor, {}, kEsquerda},
  };
  CriarControles(*rlbISSQN, tabela, RLNFe);
  // Fixed geometry.
  rlbISSQN->SetAutoSize(false);
  rlbISSQN->SetAutoExpand(false);
}

void TfrlDANFeRLRetrato::CriarControlesDadosAdicionais() {
  using enum TTipoControle;
  // The two texts print whole lines only, so that none crosses the frame.
  static constexpr TDefControle tabela[] = {
      {"RLDraw50", Caixa, 0, 20, 740, 136},
      {"RLLabel23", Rotulo, 0, 8, 77, 10, kFonteTitulo, kPapelTitulo, "DADOS ADICIONAIS", kEsquerda,
       kOpNenhuma, "RLDraw50", HoldStyle::Relative},
      {"RLDraw51", LinhaV, 468, 20, 1, 136},
      {"RLLabel77", Rotulo, 3, 23, 126, 7, kFonteLegenda, kPapelLegenda, "INFORMAÇÕES COMPLEMENTARES",
       kEsquerda, kOpNenhuma, "RLDraw50", HoldStyle::Relative},
      {"RLLabel78", Rotulo, 471, 23, 82, 7, kFonteLegenda, kPapelLegenda, "RESERVADO AO FISCO"},
      {"rlmDadosAdicionais", MemoFixo, 8, 34, 458, 120, kTexto, kPapelInformacoes, {}, kEsquerda,
       kOpExpandeSite | kOpAlturaIntegral},
      {"rllHomologacao", Rotulo, 295, 73, 152, 22, ComCor(Negrito(19), kclGray), 0,
       "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL", kCentro, kOpOculto},
      {"rllUsuario", Rotulo, 0, 158, 212, 7, kFonteLegenda, kPapelLegenda, {}, kEsquerda},
      {"rllSistema", Rotulo, 562, 158, 177, 7, kFonteLegenda, kPapelLegenda, {}, kDireita},
      {"rlmDadosFisco", MemoFixo, 475, 34, 261, 120, kTexto, kPapelInformacoes, {}, kEsquerda,
       kOpExpandeSite | kOpAlturaIntegral},
  };
  CriarControles(*rlbDadosAdicionais, tabela, RLNFe);
}

void TfrlDANFeRLRetrato::ReservarFaixaHomologacao() {
  // Centred over the whole band, the notice would cover the complementary
  // information and the reserved area's caption. When it prints, the band
  // opens with a strip of its own for it, centred across the band, and
  // everything else moves down by the strip's height. Measured from the
  // box's design top, so that preparing again moves nothing twice.
  constexpr int kTopoCaixa = 20;
  Band& banda = *rlbDadosAdicionais;
  auto& aviso = Ctl<Label>(banda, "rllHomologacao");
  auto& caixa = Ctl(banda, "RLDraw50");
  const int faixa =
      aviso.Visible() ? static_cast<int>(std::ceil(RLNFe.GetTextMetrics().LineHeight(aviso.GetFont()))) + 2
                      : 0;
  const int desloca = faixa - (caixa.Top() - kTopoCaixa);
  aviso.SetAlignInParent(ControlAlign::None);
  aviso.SetTop(1);
  if (desloca == 0) return;
  for (const auto& filho : banda.Children())
    if (filho.get() != &aviso) filho->SetTop(filho->Top() + desloca);
  banda.SetHeight(banda.Height() + desloca);
}

// ---------------------------------------------------------------- preparation

void TfrlDANFeRLA4::DefinirSistemaUsuario() {
  const TVelNFeDANFeRL& danfe = *fpDANFe;
  auto& sistema = Ctl<Label>(*rlbDadosAdicionais, "rllSistema");
  sistema.SetText(danfe.Sistema);
  sistema.SetVisible(!danfe.Sistema.empty());
  auto& usuario = Ctl<Label>(*rlbDadosAdicionais, "rllUsuario");
  const TDateTime momento = fpDataHoraImpressao != 0 ? fpDataHoraImpressao : Now();
  usuario.SetText("DATA / HORA DA IMPRESSÃO: " + FormatDateTimeBr(momento) + " - " + danfe.Usuario);
  usuario.SetVisible(!danfe.Usuario.empty());
}

void TfrlDANFeRLA4::DefinirDadosAdicionais() {
  Ctl<Memo>("rlmDadosAdicionaisAuxiliar").SetText(fpDANFe->ManterInformacoesDadosAdicionais(*fpNFe));
}

void TfrlDANFeRLA4::DefinirISSQN() {
  const TISSQNtot& tot = fpNFe->Total.ISSQNtot;
  const bool exibir = fpDANFe->ExibeDadosISSQN ||
                      (tot.vServ + tot.vBC + tot.vISS > Currency() && !fpNFe->Emit.IM.empty());
  rlbISSQN->SetVisible(exibir);
  if (!exibir) return;
  Ctl<Label>(*rlbISSQN, "rllISSQNValorServicos").SetText(FormatFloatBr(tot.vServ));
  Ctl<Label>(*rlbISSQN, "rllISSQNBaseCalculo").SetText(FormatFloatBr(tot.vBC));
  Ctl<Label>(*rlbISSQN, "rllISSQNValorISSQN").SetText(FormatFloatBr(tot.vISS));
  Ctl<Label>(*rlbISSQN, "rllISSQNInscricao").SetText(fpNFe->Emit.IM);
}

void TfrlDANFeRLA4::DefinirObservacoes() {
  auto& medidor = Ctl<Memo>("rlmDadosAdicionaisAuxiliar");
  auto& dados = Ctl<Memo>(*rlbDadosAdicionais, "rlmDadosAdicionais");
  Band& continuacao = *rlbContinuacaoInformacoesComplementares;

  const bool dividir =
      !fpDANFe->ExpandirDadosAdicionaisAuto && medidor.TextHeight() > dados.Height();
  continuacao.SetVisible(dividir);
  if (dividir) {
    TPartes partes = DividirTexto(medidor, medidor.Text(), dados.Height());
    Ctl<Memo>(continuacao, "rlmContinuacaoDadosAdicionais").SetText(partes.continuacao);
  }
  dados.SetText(medidor.Text());

  auto& fisco = Ctl<Memo>(*rlbDadosAdicionais, "rlmDadosFisco");
  fisco.ClearLines();
  fisco.SetText(fpNFe->procNFe.xMsg);
}

void TfrlDANFeRLA4::AjustarMolduraContinuacao() {
  Band& principal = *rlbContinuacaoInformacoesComplementares;
  auto& memo = Ctl<Memo>(principal, "rlmContinuacaoDadosAdicionais");

  // Parts of a continuation cut into pages, from an earlier preparation,
  // are dropped first.
  for (int k = 2;; ++k) {
    auto* extra = RLNFe.Find<Band>(std::string(kNomeContinuacao) + Sufixo(k));
    if (!extra) break;
    extra->SetVisible(false);
  }

  // Lines that fit in a continuation band on an empty later page: the page
  // between its margins, less the headers and column headers that open
  // every later page (the receipt-stub bands print on page 1 only), less
  // the frame around the text, and one line kept spare for what cannot be
  // told before the pages are made.
  int livre = AlturaCorpo(RLNFe);
  for (const auto& filho : RLNFe.Children()) {
    auto* banda = dynamic_cast<const Band*>(filho.get());
    if (!banda || !banda->Visible()) continue;
    const bool primeiraPagina = SoNaPrimeiraPagina(*banda);
    if (banda->Kind() == BandKind::Header && !primeiraPagina) livre -= AlturaPrevista(*banda);
    if (banda->Kind() == BandKind::ColumnHeader &&
        (banda != rlbCabecalhoItens || fpNFe->Det.Count() > 0))
      livre -= AlturaPrevista(*banda);
  }
  const int moldura = principal.Height() - memo.DesignHeight();
  const double alturaLinha = RLNFe.GetTextMetrics().LineHeight(memo.GetFont());
  const int linhasPorPagina =
      std::max(1, static_cast<int>(std::floor((livre - moldura - 1) / alturaLinha)) - 1);

  const std::vector<std::string>& quebradas = memo.WrappedLines();
  if (static_cast<int>(quebradas.size()) > linhasPorPagina) {
    // Each part holds lines already wrapped at the memo's width, so every
    // band wraps them again just as they are.
    std::vector<std::string> linhas = quebradas;
    const std::size_t porPagina = static_cast<std::size_t>(linhasPorPagina);
    memo.SetLines({linhas.begin(), linhas.begin() + static_cast<std::ptrdiff_t>(porPagina)});
    int k = 2;
    for (std::size_t inicio = porPagina; inicio < linhas.size(); inicio += porPagina, ++k) {
      const std::string sufixo = Sufixo(k);
      auto* extra = RLNFe.Find<Band>(std::string(kNomeContinuacao) + sufixo);
      if (!extra) {
        extra = &RLNFe.Add<Band>(std::string(kNomeContinuacao) + sufixo, BandKind::Summary);
        extra->SetHeight(principal.Height());
        // The design's rows under names of their own; the fonts and places
        // the preparation gave the first band's controls carry over.
        std::vector<std::string> nomes;
        std::vector<TDefControle> linhasTabela;
        for (const TDefControle& d : TabelaContinuacao()) nomes.push_back(std::string(d.nome) + sufixo);
        for (std::size_t i = 0; i < TabelaContinuacao().size(); ++i) {
          TDefControle d = TabelaContinuacao()[i];
          d.nome = nomes[i];
          linhasTabela.push_back(d);
        }
        CriarControles(*extra, linhasTabela, RLNFe);
        for (std::size_t i = 0; i < principal.Children().size() && i < extra->Children().size(); ++i) {
          const Control& de = *principal.Children()[i];
          Control& para = *extra->Children()[i];
          para.SetFont(de.GetFont());
          para.SetLeft(de.Left());
          para.SetTop(de.Top());
          para.SetWidth(de.Width());
        }
      }
      extra->SetVisible(true);
      const std::size_t fim = std::min(linhas.size(), inicio + porPagina);
      Ctl<Memo>(*extra, "rlmContinuacaoDadosAdicionais" + sufixo)
          .SetLines({linhas.begin() + static_cast<std::ptrdiff_t>(inicio),
                     linhas.begin() + static_cast<std::ptrdiff_t>(fim)});
      AjustarMoldura(*extra, sufixo);
    }
  }
  AjustarMoldura(principal, {});
}

void TfrlDANFeRLA4::AplicarExpandirDadosAdicionais() {
  Band& banda = *rlbDadosAdicionais;
  auto& dados = Ctl<Memo>(banda, "rlmDadosAdicionais");
  auto& fisco = Ctl<Memo>(banda, "rlmDadosFisco");
  auto& caixa = Ctl(banda, "RLDraw50");
  // What the band holds below and above the text (169 - 120 in the design).
  const int folga = banda.Height() - dados.DesignHeight();

  // The box grows at most to what page 1 leaves free: the page between its
  // margins, less every other band printed there and the first item line (never
  // less than the fixed box). What does not fit goes on in the
  // continuation, as when the box does not grow.
  int livre = AlturaCorpo(RLNFe);
  for (const auto& filho : RLNFe.Children()) {
    auto* outra = dynamic_cast<const Band*>(filho.get());
    if (!outra || !outra->Visible() || outra == &banda) continue;
    if (outra->Kind() == BandKind::Detail || outra->Kind() == BandKind::Summary) continue;
    livre -= AlturaPrevista(*outra);
  }
  if (fpNFe->Det.Count() > 0) {
    // The first item's line, grown with its wrapped description.
    const auto& descricao = Ctl<Memo>(*rlbItens, "rlmDescricao");
    const TextMetrics& medidas = RLNFe.GetTextMetrics();
    const std::size_t linhas =
        WrapText(medidas, descricao.GetFont(), fpDANFe->ManterXProd(*fpNFe, 0), descricao.Width()).size();
    const int alturaTexto =
        static_cast<int>(std::ceil(static_cast<double>(linhas) * medidas.LineHeight(descricao.GetFont())));
    livre -= rlbItens->Height() + std::max(0, alturaTexto - descricao.DesignHeight());
  }
  const int limite = std::max(dados.DesignHeight(), livre - folga);
  if (dados.TextHeight() > limite) {
    auto& medidor = Ctl<Memo>("rlmDadosAdicionaisAuxiliar");
    TPartes partes = DividirTexto(medidor, dados.Text(), limite);
    dados.SetText(partes.mantido);
    Band& continuacao = *rlbContinuacaoInformacoesComplementares;
    Ctl<Memo>(continuacao, "rlmContinuacaoDadosAdicionais").SetText(partes.continuacao);
    continuacao.SetVisible(true);
    AjustarMolduraContinuacao();
  }

  banda.SetAutoSize(true);
  banda.SetAutoExpand(true);
  dados.SetAutoSize(true);
  // The box holds the taller of its two texts (the authority's message
  // too, which would otherwise run out of a box shorter than the design's);
  // the band ends right under the print and system lines, as designed, so
  // that a short text leaves no gap at the page's bottom.
  const int altura = std::max(dados.Height(), fisco.TextHeight());
  dados.SetHeight(altura);
  fisco.SetHeight(altura);
  const int alturaCaixa = dados.Top() + altura - Ctl(banda, "RLLabel77").Top() + 10;
  caixa.SetHeight(alturaCaixa);
  Ctl(banda, "RLDraw51").SetHeight(alturaCaixa);
  Ctl(banda, "rllSistema").SetTop(caixa.Bottom());
  Ctl(banda, "rllUsuario").SetTop(caixa.Bottom());
  banda.SetHeight(folga + altura);
}

// ---------------------------------------------------------------- events

void TfrlDANFeRLA4::rlbContinuacaoInformacoesComplementaresBeforePrint(Band& /*Sender*/,
                                                                            bool& /*PrintIt*/) {
  if (!fpDANFe->ImprimeContinuacaoDadosAdicionaisPrimeiraPagina && RLNFe.PageNumber() == 1)
    RLNFe.SetNewPageNeeded(true);
}

}  // namespace velmora
