// Landscape DANFE: the page with its two strips, the bands in print order,
// the preparation sequence, the font pass, the page switches and the
// widening of the layout once the strips are gone.
#include "danfe/VelNFeDANFeRLPaisagem.h"

#include <filesystem>

#include "danfe/VelDFeReportTools.h"
#include "report/TextMetrics.h"
#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLPaisagemLinhas.h"
#include "document/nfeNFe.h"
#include "util/VelDFeUtil.h"
#include "util/VelUtil.h"

namespace velmora {

using namespace report;

namespace {

using namespace paisagem;

// A fixed text longer than its box is set smaller, but not below this size.
constexpr double kMenorFonteAjustada = 5;

// The bands in print order, with their design heights (H = 30).
using F = TfrlDANFeRLPaisagem;
using TDefBanda = TfrlDANFeRLA4::TDefBanda<F>;
// Each row ties a member pointer to the control name, band type, design height, flags, control
// builder and, where needed, the before-print handler. TfrlDANFeRLA4::CriarBandas builds the bands
// from these rows, so moving a row moves the band on the page. Names and members can differ:
// rlbRetirada is named "rlbQuandoRetirada".
const TDefBanda kBandas[] = {
    {&F::rlbEmitente, "rlbEmitente", F::kHeader, 168, F::kBandaAlturaFixa, &F::CriarControlesEmitente,
     &F::rlbEmitenteBeforePrint},
    {&F::rlbDestinatario, "rlbDestinatario", F::kTitle, 93, 0, &F::CriarControlesDestinatario},
    {&F::rlbRetirada, "rlbQuandoRetirada", F::kTitle, 67, 0, &F::CriarControlesRetirada},
    {&F::rlbEntrega, "rlbQuandoEntrega", F::kTitle, 67, 0, &F::CriarControlesEntrega},
    {&F::rlbFaturaReal, "RLBFaturaReal", F::kTitle, 36, 0, &F::CriarControlesFaturaReal},
    {&F::rlbFatura, "rlbFatura", F::kTitle, 28, F::kBandaSemAutoAltura, &F::CriarControlesFatura},
    {&F::rlbPagamentoReal, "rlbPagamentoReal", F::kTitle, 28, F::kBandaSemAutoAltura,
     &F::CriarControlesPagamentoReal},
    {&F::rlbImposto, "rlbImposto", F::kTitle, 62, 0, &F::CriarControlesImposto},
    // Its controls depend on the note: DefinirIBSCBSIS builds them.
    {&F::rlbIBSCBSIS, "rlbIBSCBSIS", F::kTitle, 33, F::kBandaOculta, nullptr},
    {&F::rlbTransp, "rlbTransp", F::kTitle, 94, 0, &F::CriarControlesTransporte},
    {&F::rlbCanceladaDenegada, "rlbCanceladaDenegada", F::kColumnHeader, 30, F::kBandaOculta,
     &F::CriarControlesCanceladaDenegada},
    {&F::rlbAvisoContingencia, "rlbAvisoContingencia", F::kColumnHeader, 28, 0,
     &F::CriarControlesAvisoContingencia},
    {&F::rlbCabecalhoItens, "rlbCabecalhoItens", F::kColumnHeader, 35, F::kBandaAlturaFixa | F::kBandaQuebraAntes,
     &F::CriarControlesCabecalhoItens, &F::rlbCabecalhoItensBeforePrint},
    {&F::rlbItens, "rlbItens", F::kDetail, 11, F::kBandaNoSubDetalhe, &F::CriarControlesItens,
     &F::rlbItensBeforePrint},
    {&F::RLBandInfAd, "RLBandInfAd", F::kDetail, 15, F::kBandaNoSubDetalhe, &F::CriarControlesInfAd},
    {&F::rlbContinuacaoInformacoesComplementares, "rlbContinuacaoInformacoesComplementares",
     F::kSummary, 35, 0, &F::CriarControlesContinuacao,
     &F::rlbContinuacaoInformacoesComplementaresBeforePrint},
    {&F::rlbISSQN, "rlbISSQN", F::kFooter, 29, F::kBandaAlturaFixa, &F::CriarControlesISSQN},
    {&F::rlbDadosAdicionais, "rlbDadosAdicionais", F::kFooter, 124, F::kBandaAlturaFixa | F::kBandaAlinhaAoFim,
     &F::CriarControlesDadosAdicionais, &F::rlbDadosAdicionaisBeforePrint},
};

}  // namespace

TfrlDANFeRLPaisagem::TfrlDANFeRLPaisagem() {
  // Both counts must match the grid tables of the blocks code, which build 15 slots in rows of
  // five; the fillers cap their counts with them.
  fSlotsDuplicatas = 15;
  fSlotsPagamentos = 15;
  // 638 is also the x of rliDivImposto4 in the tax table, and 151 is its distance to
  // rliDivImposto5 at 789. Change these together with that table.
  fLeftDivTributos = 638;
  fLarguraCampoComTributos = 151;
  fLarguraCampoSemTributos = 189;
  fSeparadorCEP = " CEP:";
  fTopoLegendaCurta = 10;
  fTopoLegendaLonga = 8;
  CriarBandas();
}

TfrlDANFeRLPaisagem::~TfrlDANFeRLPaisagem() = default;

// Page first, then the strips, then the bands, since each step needs the one before. The design
// bounds give the stub 26 to 83 and the cut strip 83 to 99, together 73 units, the same as
// kLarguraFaixas.
void TfrlDANFeRLPaisagem::CriarBandas() {
  CriarPagina(Orientation::Landscape, "Danfe Paisagem", 450, 427, 336, 234);

  // The stub and the cut strip beside the bands of page 1.
  pnlCanhoto = &RLNFe.Add<Panel>("pnlCanhoto");
  pnlCanhoto->SetBounds(26, 26, 57, 742);
  pnlCanhoto->SetAlignInParent(ControlAlign::LeftMost);
  pnlDivisao = &RLNFe.Add<Panel>("pnlDivisao");
  pnlDivisao->SetBounds(83, 26, 16, 742);
  pnlDivisao->SetAlignInParent(ControlAlign::LeftMost);
  CriarControlesCanhoto();

  TfrlDANFeRLA4::CriarBandas(*this, kBandas);
  // The band table has a slot for the before-print handler alone, so the two after-print handlers
  // are attached here, once rlbItens and RLBandInfAd exist. Both lambdas capture this, so the form
  // must outlive the printing.
  rlbItens->OnAfterPrint = [this](Band& b) { rlbItensAfterPrint(b); };
  Ctl<Memo>(*RLBandInfAd, "RLMemoInfAd").OnAfterPrint = [this](Memo& m) { RLMemoInfAdAfterPrint(m); };
}

// ---------------------------------------------------------------- events

void TfrlDANFeRLPaisagem::RLNFeBeforePrint(Report& /*Sender*/, bool& /*PrintIt*/) {
  // The whole document is filled here, when the report starts, and not when the form is built.
  // fpNFe and fpDANFe must therefore be set before printing begins.
  InicializarDados();
  RLNFe.SetTitle(ChaveAcessoDe(fpNFe->infNFe.ID));
}

void TfrlDANFeRLPaisagem::rlbEmitenteBeforePrint(Band& Sender, bool& /*PrintIt*/) {
  // The key's bar code is drawn over the status text.
  if (Control* barras = Sender.Find("rlbCodigoBarras")) barras->BringToFront();
  // Page 1 keeps the layout left by InicializarDados. From page 2 on the shared code prepares the
  // page, and the item header goes back to its design height of 35 from the band table, with
  // automatic sizing switched off so that it stays there.
  if (RLNFe.PageNumber() <= 1) return;
  PrepararPaginaSeguinte();
  rlbCabecalhoItens->SetHeight(35);
  rlbCabecalhoItens->SetAutoSize(false);
  rlbCabecalhoItens->SetAutoExpand(false);
}

void TfrlDANFeRLPaisagem::rlbDadosAdicionaisBeforePrint(Band& /*Sender*/, bool& /*PrintIt*/) {
  // This handler runs for each print of the footer, while AlargarLayout adds to the current
  // widths. Without the flag the layout would grow by 73 units again on each page.
  if (!fAlargado) AlargarLayout();
}

void TfrlDANFeRLPaisagem::rlbCabecalhoItensBeforePrint(Band& Sender, bool& /*PrintIt*/) {
  // The right panel is placed from the left panel's current width at each print, so it follows
  // both the column setup and the later widening.
  Ctl(Sender, "pnlCabecalho1").SetLeft(Ctl(Sender, "pnlCabecalho").Width() + 1);
}

// Changes are relative to the present positions, so they hold whatever the earlier steps did to
// the layout, but they must be applied once. The flag is set first and the caller tests it.
void TfrlDANFeRLPaisagem::AlargarLayout() {
  fAlargado = true;
  pnlCanhoto->SetVisible(false);
  pnlDivisao->SetVisible(false);
  // Boxes grow by the full 73 units, while items centred in them move by W / 2, which is 36 in
  // integer division, because the centre of a widened box shifts by half the gain.
  constexpr int W = kLarguraFaixas;
  auto alargar = [](Control& c) { c.SetWidth(c.Width() + W); };
  auto mover = [](Control& c, int dx) { c.SetLeft(c.Left() + dx); };

  Band& e = *rlbEmitente;
  for (const char* nome : {"rliChave", "rliChave2", "rliChave3", "rliNatOpe", "rliNatOpe1"})
    alargar(Ctl(e, nome));
  // Centred in the wider key box; the key text follows the bar code.
  for (const char* nome : {"rllDadosVariaveis1a", "rllDadosVariaveis1b", "rlbCodigoBarras",
                           "rlbCodigoBarrasFS", "rllXmotivo"})
    mover(Ctl(e, nome), W / 2);

  // The continuation and the further parts it was cut into (same controls,
  // each name followed by the part's number).
  const std::string continuacao = rlbContinuacaoInformacoesComplementares->Name();
  for (const auto& filho : RLNFe.Children()) {
    auto* banda = dynamic_cast<Band*>(filho.get());
    // rfind with position 0 is a prefix test, so it accepts the original band and the further
    // parts, and skips panels and other bands.
    if (!banda || banda->Name().rfind(continuacao, 0) != 0) continue;
    // For the original band the suffix is empty; for a part whose name ends in "2" it is "2", and
    // the control sought is then "LinhaDCDireita2".
    const std::string sufixo = banda->Name().substr(continuacao.size());
    mover(Ctl(*banda, "LinhaDCDireita" + sufixo), W);
    alargar(Ctl(*banda, "LinhaDCSuperior" + sufixo));
    alargar(Ctl(*banda, "LinhaDCInferior" + sufixo));
    auto& memo = Ctl<Memo>(*banda, "rlmContinuacaoDadosAdicionais" + sufixo);
    alargar(memo);
    // The wider text wraps to fewer lines: the frame closes under it again.
    Control& inferior = Ctl(*banda, "LinhaDCInferior" + sufixo);
    // The bottom line is set from the memo after the memo has been widened; done earlier, it would
    // still follow the old line breaks.
    inferior.SetTop(memo.Bottom() + 2);
    const int altura = inferior.Top() - Ctl(*banda, "LinhaDCSuperior" + sufixo).Top() + 1;
    for (const char* lado : {"LinhaDCEsquerda", "LinhaDCDireita"}) Ctl(*banda, lado + sufixo).SetHeight(altura);
  }

  Band& cab = *rlbCabecalhoItens;
  for (const char* nome : {"rllborda", "rllCinza", "pnlCabecalho", "rlmDescricaoProduto"})
    alargar(Ctl(cab, nome));
  mover(Ctl(cab, "pnlCabecalho1"), W);
  // The parts of the item line that span its left panel.
  for (const char* nome : {"FundoItem", "RLDraw7"}) alargar(Ctl(*rlbItens, nome));
  // The item information under the lines, from its next print on.
  if (fTamanhoBandInf == 0) fTamanhoBandInf = Ctl(*RLBandInfAd, "RLDInfAdcBarra").Width();
  // The handler is called directly instead of waiting for the memo's next print. The bar's width
  // has just been stored in fTamanhoBandInf if it was still 0.
  RLMemoInfAdAfterPrint(Ctl<Memo>(*RLBandInfAd, "RLMemoInfAd"));
}

// ---------------------------------------------------------------- preparation

void TfrlDANFeRLPaisagem::InicializarDados() {
  // The order of this method matters. Margins, columns and strip positions come first, then the
  // fonts, then the row geometry that reads those fonts, then the texts, and last the steps that
  // measure the filled texts.
  const TVelNFeDANFeRL& danfe = *fpDANFe;

  // Must precede PosicionarCanhoto and the centring of the watermark, which read the margins and
  // the band area from RLNFe.
  TDFeReportTools::AjustarMargem(RLNFe, danfe);
  rlbCanceladaDenegada->SetVisible(false);

  CarregouLogo = TDFeReportTools::CarregarLogo(Ctl<Image>(*rlbEmitente, "rliLogo"), danfe.Logo);
  if (!CarregouLogo) {
    // The address keeps its place right of the empty logo area.
    Control& endereco = Ctl(*rlbEmitente, "rlmEndereco");
    const Control& nome = Ctl(*rlbEmitente, "rlmEmitente");
    // Without a logo the address takes the left edge and the width of rlmEmitente, so the two
    // texts line up.
    endereco.SetLeft(nome.Left());
    endereco.SetWidth(nome.Width());
  }

  rliMarcaDagua1->Clear();
  // With an error_code, is_regular_file returns false on failure instead of throwing. A blank,
  // missing or unreadable path just leaves the watermark cleared.
  std::error_code ec;
  if (!Trim(danfe.MarcadAgua).empty() && std::filesystem::is_regular_file(danfe.MarcadAgua, ec))
    rliMarcaDagua1->LoadFromFile(danfe.MarcadAgua);

  DefinirResumoCanhoto();
  DefinirSistemaUsuario();
  DefinirAvisosSituacao();
  PosicionarAvisoHomologacao();
  DefinirColunasItens();
  DefinirAlturaLinhaItem();
  PosicionarCanhoto();

  // Centred over the item lines of page 1.
  rliMarcaDagua1->SetLeft(RLNFe.BandAreaLeft() + (RLNFe.BandAreaWidth() - rliMarcaDagua1->Width()) / 2);

  if (danfe.FormularioContinuo) {
    AplicarFormularioContinuo();
    Ctl(*rlbEmitente, "RLDraw4").SetVisible(false);
  }
  if (danfe.ExpandeLogoMarca) AplicarExpandeLogoMarca(8, 16, 450, 81);
  // Must run before AplicarParametros: the place boxes copy the font that this pass gives to
  // rllDestNome, and the invoice row is placed from the height of its value label.
  AjustaFontesReport();
  AplicarParametros();

  DefinirDadosAdicionais();
  DefinirCabecalho();
  DefinirEmitente();
  AjustarTextosCanhoto();
  DefinirDestinatario();
  DefinirRetirada();
  DefinirEntrega();
  DefinirImposto();
  DefinirIBSCBSIS();
  DefinirISSQN();
  DefinirTransporte();
  AdicionarFaturaReal();
  AdicionarFatura();
  AdicionarInformacoesPagamento();
  DefinirCabecalhoItens();
  DefinirObservacoes();

  // The frame is fitted after the texts are in place, and just when the continuation is going to
  // print.
  if (rlbContinuacaoInformacoesComplementares->Visible()) AjustarMolduraContinuacao();
  fpQuantItens = fpNFe->Det.Count();
  if (danfe.ExpandirDadosAdicionaisAuto) AplicarExpandirDadosAdicionais();
  // Comes last because it measures final texts in final fonts and widths. The cast passes over the
  // two strips, which are panels; AjustarTextosCanhoto deals with the stub's texts.
  for (const auto& filho : RLNFe.Children())
    if (auto* banda = dynamic_cast<Band*>(filho.get())) CaberTextosFixos(*banda);
}

void TfrlDANFeRLPaisagem::PosicionarAvisoHomologacao() {
  Band& banda = *rlbDadosAdicionais;
  auto& aviso = Ctl<Label>(banda, "rllHomologacao");
  // Alignment None doubles as the mark that the row has already been made, so a second call does
  // not push the controls down again.
  if (!aviso.Visible() || aviso.AlignInParent() == ControlAlign::None) return;
  // A row of its own above the box, so that it covers no text.
  const int linha = aviso.Height() + 2;
  // A notice 20 high makes a row of 22: the other controls move down by 22, the band grows by 22,
  // and the notice stands at top 1.
  for (const auto& c : banda.Children())
    if (c.get() != &aviso) c->SetTop(c->Top() + linha);
  banda.SetHeight(banda.Height() + linha);
  // The alignment is dropped before the explicit top and left are set, so that the notice can keep
  // them.
  aviso.SetAlignInParent(ControlAlign::None);
  aviso.SetTop(1);
  aviso.SetLeft((Ctl(banda, "RLDraw50").Width() - aviso.Width()) / 2);
}

// Goes down into panels by calling itself. Auto-sized labels have no fixed box to fit, and turned,
// system and empty labels are skipped as well.
void TfrlDANFeRLPaisagem::CaberTextosFixos(Container& APai) {
  const TextMetrics& medidas = RLNFe.GetTextMetrics();
  for (const auto& filho : APai.Children()) {
    if (auto* c = dynamic_cast<Container*>(filho.get())) {
      CaberTextosFixos(*c);
      continue;
    }
    auto* rotulo = dynamic_cast<Label*>(filho.get());
    if (!rotulo || rotulo->AutoSize() || dynamic_cast<AngleLabel*>(rotulo) ||
        dynamic_cast<SystemInfo*>(rotulo) || rotulo->Text().empty())
      continue;
    // Shrinks by half a point at a time: a label at 6 is tried at 5.5 and then at 5, and a text
    // that is still too long at 5 is left as it is.
    while (medidas.Advance(rotulo->GetFont(), rotulo->Text()) > rotulo->Width() &&
           rotulo->GetFont().size > kMenorFonteAjustada) {
      Font f = rotulo->GetFont();
      f.size -= 0.5;
      rotulo->SetFont(f);
    }
  }
}

void TfrlDANFeRLPaisagem::PosicionarCanhoto() {
  // Margins are kept in millimetres, so they are turned into whole page units before the strips
  // are placed. With a right limit of 1000, the stub would stand at 943 and the cut strip at 927.
  const int esquerda = MmToWholeUnits(RLNFe.LeftMarginMm());
  const int direita = RLNFe.PageWidth() - MmToWholeUnits(RLNFe.RightMarginMm());
  if (fpDANFe->PosCanhoto == TPosRecibo::prRodape) {
    // Right-most strips are taken in declaration order from the right
    // edge: the stub outermost, the cut strip left of it.
    pnlCanhoto->SetAlignInParent(ControlAlign::RightMost);
    pnlDivisao->SetAlignInParent(ControlAlign::RightMost);
    pnlCanhoto->SetLeft(direita - pnlCanhoto->Width());
    pnlDivisao->SetLeft(pnlCanhoto->Left() - pnlDivisao->Width());
  } else {
    pnlCanhoto->SetAlignInParent(ControlAlign::LeftMost);
    pnlDivisao->SetAlignInParent(ControlAlign::LeftMost);
    pnlCanhoto->SetLeft(esquerda);
    pnlDivisao->SetLeft(pnlCanhoto->Right());
  }
}

void TfrlDANFeRLPaisagem::AplicarParametros() {
  // Duplicates and payments have no step here: the height of their grids depends on how many slots
  // are filled and is worked out in AjustaQuadro.
  AplicarParametrosEmitente();
  AplicarParametrosDestinatario();
  AplicarParametrosRetirada();
  AplicarParametrosEntrega();
  AplicarParametrosFaturaReal();
  AplicarParametrosImposto();
  AplicarParametrosTransporte();
}

void TfrlDANFeRLPaisagem::AjustaFontesReport() {
  const TFonte& cfg = fpDANFe->Fonte;
  // Values are set one point above the configured size. With 8 configured, a value is set at 9 and
  // an address field, which loses a point further down, at 8.
  const double tamanhoValor = cfg.TamanhoFonteDemaisCampos + 1;

  {
    Control& nome = Ctl(*rlbEmitente, "rlmEmitente");
    Font f = nome.GetFont();
    f.size = cfg.TamanhoFonteRazaoSocial;
    nome.SetFont(f);
  }

  // The name of the configured font, and the size change it brings.
  const char* nomeFonte = cfg.Nome == TNomeFonte::nfTimesNewRoman ? "Times New Roman"
                          : cfg.Nome == TNomeFonte::nfCourierNew  ? "Courier New"
                                                                  : "Arial";
  const bool courier = cfg.Nome == TNomeFonte::nfCourierNew;

  // Every direct child of the report (the strips, the bands and the item
  // loop) and every direct child of those: the item fields, grandchildren
  // of their band, keep their design font.
  for (const auto& filho : RLNFe.Children()) {
    auto* c = dynamic_cast<Container*>(filho.get());
    if (!c) continue;
    for (const auto& x : c->Children()) {
      Control& ctl = *x;
      const int papel = ctl.Tag();
      // Left and width are read before SetFont because they are written back after it for the
      // address and value roles.
      const int left = ctl.Left();
      const int width = ctl.Width();
      Font f = ctl.GetFont();
      // Grid slots carry no value role, so in rlbFatura the size decides: a 9 point slot with
      // values at 8 counts as a value and is brought down to 8.
      const bool valor = papel == kPapelEndereco || papel == kPapelValor ||
                         (c == rlbFatura && f.size > tamanhoValor);
      if (valor) {
        f.bold = cfg.Negrito;
        f.size = tamanhoValor;
      } else if (papel == kPapelInformacoes) {
        f.size = cfg.TamanhoFonteInformacoesComplementares;
      }
      if (auto* xc = dynamic_cast<Container*>(&ctl)) {
        for (const auto& y : xc->Children()) {
          Font fy = y->GetFont();
          fy.name = nomeFonte;
          if (courier && y->Tag() == 0) fy.size -= 1;
          y->SetFont(fy);
        }
      }
      if (courier) {
        f.name = nomeFonte;
        if (papel == 0 || papel == kPapelEndereco) f.size -= 1;
        if (papel == 40) ctl.SetTop(ctl.Top() - 1);
      } else {
        // The additional information keeps its own font name here; Courier New, in the branch
        // above, replaces it too.
        if (papel != kPapelInformacoes) f.name = nomeFonte;
        if (papel == kPapelEndereco) f.size -= 1;
      }
      ctl.SetFont(f);
      if (papel == kPapelEndereco || papel == kPapelValor) {
        TextAlign alinhamento = TextAlign::Left;
        if (auto* label = dynamic_cast<Label*>(&ctl))
          alinhamento = label->Alignment();
        else if (auto* memo = dynamic_cast<Memo*>(&ctl))
          alinhamento = memo->Alignment();
        ctl.SetLeft(left);
        // Left-aligned fields give up fpAuxDiferencaPDF units at their right end. Centred and
        // right-aligned ones keep the full width, since narrowing them would shift their text.
        ctl.SetWidth(alinhamento == TextAlign::Left ? width - fpAuxDiferencaPDF : width);
      }
    }
  }

  if (courier) {
    Control& numero = Ctl(*rlbEmitente, "rllNumNF1");
    Font f = numero.GetFont();
    f.size -= 2;
    numero.SetFont(f);
    numero.SetTop(numero.Top() + 1);
  }

  Control& endereco = Ctl(*rlbEmitente, "rlmEndereco");
  Font f = endereco.GetFont();
  // Runs after the loop so that it overrides the size given there. A configured size of 0 or less
  // falls back to 7.
  f.size = cfg.TamanhoFonteEndereco > 0 ? cfg.TamanhoFonteEndereco : 7;
  endereco.SetFont(f);
}

}  // namespace velmora
