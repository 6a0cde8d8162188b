// Portrait DANFE: the page, the bands in print order, the data records, the
// preparation sequence, the font pass, the page-dependent switches and the
// watermark. The blocks' controls and fillers live in the block files.
#include "danfe/VelNFeDANFeRLRetrato.h"
#include "danfe/VelNFeDANFeRLRetratoLinhas.h"

#include <filesystem>

#include "danfe/VelDFeReportTools.h"
#include "danfe/VelNFeDANFeRL.h"
#include "document/nfeNFe.h"
#include "util/VelDFeUtil.h"
#include "util/VelUtil.h"

namespace velmora {

using namespace report;

namespace {

using namespace retrato;

// Drives the portrait report from page set-up to printing, together with the base class parts it
// shares with the landscape layout. The constructor creates the page and the bands from kBandas;
// when the report starts, InicializarDados loads the pictures, fits the fonts and fills the blocks
// from the note. The report then runs over a single record, while the sub-detail walks the items
// through FNumItem. From page 2 on, the emitter band's handler hides what belongs to page 1 and
// turns the item header into a continuation.
constexpr int kTopoMarcaDaguaContinuacao = 300;

// The bands in print order, each with its block's control creator and its
// before-print handler.
using F = TfrlDANFeRLRetrato;
using TDefBanda = TfrlDANFeRLA4::TDefBanda<F>;
// The stub and its cut line are of the header kind, so it takes their before-print handlers to
// keep them to page 1. Rows that end at the control creator have no handler.
const TDefBanda kBandas[] = {
    // band, kind, design height, options, controls, before print
    {&F::rlbReciboHeader, "rlbReciboHeader", F::kHeader, 57, 0, &F::CriarControlesRecibo,
     &F::rlbReciboHeaderBeforePrint},
    {&F::rlbReciboHeaderBarra, "rlbReciboHeaderBarra", F::kHeader, 88, F::kBandaAlturaFixa,
     &F::CriarControlesReciboBarra, &F::rlbReciboHeaderBarraBeforePrint},
    {&F::rlbDivisaoRecibo, "rlbDivisaoRecibo", F::kHeader, 16, 0, &F::CriarControlesDivisaoRecibo,
     &F::rlbDivisaoReciboBeforePrint},
    {&F::rlbEmitente, "rlbEmitente", F::kHeader, 182, F::kBandaAlturaFixa, &F::CriarControlesEmitente,
     &F::rlbEmitenteBeforePrint},
    {&F::rlbDestinatario, "rlbDestinatario", F::kTitle, 108, 0, &F::CriarControlesDestinatario},
    {&F::rlbRetirada, "rlbRetirada", F::kTitle, 112, 0, &F::CriarControlesRetirada},
    {&F::rlbEntrega, "rlbEntrega", F::kTitle, 112, 0, &F::CriarControlesEntrega},
    {&F::rlbFaturaReal, "rlbFaturaReal", F::kTitle, 46, 0, &F::CriarControlesFaturaReal},
    {&F::rlbFatura, "rlbFatura", F::kTitle, 230, 0, &F::CriarControlesFatura},
    {&F::rlbPagamentoReal, "rlbPagamentoReal", F::kTitle, 88, 0, &F::CriarControlesPagamentoReal},
    {&F::rlbImposto, "rlbImposto", F::kTitle, 79, 0, &F::CriarControlesImposto},
    // Its controls depend on the note: DefinirIBSCBSIS builds them.
    {&F::rlbIBSCBSIS, "rlbIBSCBSIS", F::kTitle, 44, F::kBandaOculta, nullptr},
    {&F::rlbTransp, "rlbTransp", F::kTitle, 110, 0, &F::CriarControlesTransporte},
    {&F::rlbCanceladaDenegada, "rlbCanceladaDenegada", F::kColumnHeader, 30, F::kBandaOculta,
     &F::CriarControlesCanceladaDenegada},
    {&F::rlbAvisoContingencia, "rlbAvisoContingencia", F::kColumnHeader, 36, 0,
     &F::CriarControlesAvisoContingencia},
    {&F::rlbCabecalhoItens, "rlbCabecalhoItens", F::kColumnHeader, 31, F::kBandaQuebraAntes,
     &F::CriarControlesCabecalhoItens},
    {&F::rlbItens, "rlbItens", F::kDetail, 12, F::kBandaNoSubDetalhe, &F::CriarControlesItens,
     &F::rlbItensBeforePrint},
    {&F::RLBandInfAd, "RLBandInfAd", F::kDetail, 14, F::kBandaNoSubDetalhe, &F::CriarControlesInfAd},
    {&F::rlbContinuacaoInformacoesComplementares, "rlbContinuacaoInformacoesComplementares",
     F::kSummary, 41, 0, &F::CriarControlesContinuacao,
     &F::rlbContinuacaoInformacoesComplementaresBeforePrint},
    {&F::rlbISSQN, "rlbISSQN", F::kFooter, 52, 0, &F::CriarControlesISSQN},
    {&F::rlbDadosAdicionais, "rlbDadosAdicionais", F::kFooter, 169, F::kBandaAlturaFixa | F::kBandaAlinhaAoFim,
     &F::CriarControlesDadosAdicionais, &F::rlbDadosAdicionaisBeforePrint},
};

}  // namespace

TfrlDANFeRLA4::TfrlDANFeRLA4() = default;

TfrlDANFeRLA4::~TfrlDANFeRLA4() = default;

// Shared page set-up, called before the bands are created. The watermark image is added to the
// report itself, not to a band, so it can be moved over the page independently of them; the
// position given here is only the first one.
void TfrlDANFeRLA4::CriarPagina(Orientation AOrientacao, const std::string& ATitulo, int AMarcaLeft,
                                int AMarcaTop, int AMarcaWidth, int AMarcaHeight) {
  RLNFe.SetPaperA4();
  RLNFe.SetOrientation(AOrientacao);
  RLNFe.SetMargins(7, 7, 7, 7);
  RLNFe.SetTitle(ATitulo);
  Font fonte;
  fonte.name = "Arial";
  fonte.size = PointsFromHeight(20);
  RLNFe.SetFont(fonte);
  RLNFe.SetShowPrinterDialog(false);
  RLNFe.SetUseGlobalPreviewOptions(true);

  rliMarcaDagua1 = &RLNFe.Add<Image>("rliMarcaDagua1");
  rliMarcaDagua1->SetBounds(AMarcaLeft, AMarcaTop, AMarcaWidth, AMarcaHeight);
  rliMarcaDagua1->SetCenter(true);
  rliMarcaDagua1->SetScaled(true);
}

// The base constructor builds nothing, so the page and bands are created here and exist before any
// handler can run.
TfrlDANFeRLRetrato::TfrlDANFeRLRetrato() { CriarBandas(); }

TfrlDANFeRLRetrato::~TfrlDANFeRLRetrato() = default;

void TfrlDANFeRLRetrato::CriarBandas() {
  CriarPagina(Orientation::Portrait, "Danfe Retrato", 241, 670, 327, 234);

  // The base function is named explicitly because this class has a CriarBandas of its own.
  TfrlDANFeRLA4::CriarBandas(*this, kBandas);
}

// ---------------------------------------------------------------- events

void TfrlDANFeRLRetrato::RLNFeBeforePrint(Report& /*Sender*/, bool& /*PrintIt*/) {
  // The bands are filled here, before the first one prints, and the document title changes from
  // the fixed name to the access key.
  InicializarDados();
  RLNFe.SetTitle(ChaveAcessoDe(fpNFe->infNFe.ID));
  // Last, so that these places win over those of the preparation.
  if (fpDANFe->LogoemCima) AplicarLogoEmCima();
}

// Gives the report exactly one record, the note: RecNo 1 is used and RecNo 2 ends the run.
void TfrlDANFeRLA4::RLNFeDataRecord(Report& /*Sender*/, int RecNo, int /*CopyNo*/, bool& Eof,
                                         RecordAction& RecordAction) {
  Eof = RecNo > 1;
  RecordAction = RecordAction::Use;
}

void TfrlDANFeRLA4::subItensDataRecord(SubDetail& /*Sender*/, int RecNo, int /*CopyNo*/,
                                            bool& Eof, RecordAction& RecordAction) {
  // RecNo counts from 1 and the item list from 0. With 3 items, RecNo 3 selects index 2 and RecNo
  // 4 ends the run; without items the run ends at RecNo 1. At the end FNumItem is past the last
  // item and must not be used as an index.
  FNumItem = RecNo - 1;
  Eof = RecNo > fpNFe->Det.Count();
  RecordAction = RecordAction::Use;
}

void TfrlDANFeRLRetrato::rlbReciboHeaderBeforePrint(Band& /*Sender*/, bool& PrintIt) {
  PrintIt = RLNFe.PageNumber() == 1;
}

void TfrlDANFeRLRetrato::rlbReciboHeaderBarraBeforePrint(Band& /*Sender*/, bool& PrintIt) {
  PrintIt = RLNFe.PageNumber() == 1;
}

void TfrlDANFeRLRetrato::rlbDivisaoReciboBeforePrint(Band& /*Sender*/, bool& PrintIt) {
  PrintIt = RLNFe.PageNumber() == 1;
}

// This band is printed at the head of the pages, which makes its handler the place to switch the
// layout. Page 1 leaves early with its bands untouched.
void TfrlDANFeRLRetrato::rlbEmitenteBeforePrint(Band& Sender, bool& /*PrintIt*/) {
  // The key's bar code is drawn over the status text.
  if (Control* barras = Sender.Find("rlbCodigoBarras")) barras->BringToFront();
  if (RLNFe.PageNumber() <= 1) return;

  PrepararPaginaSeguinte();
  // The stub and its cut line are page-1 bands; placed at the bottom they are
  // footers, whose space a page reserves from the visible ones, so they are
  // hidden rather than only declined (a declined footer leaves a blank).
  rlbReciboHeader->SetVisible(false);
  rlbReciboHeaderBarra->SetVisible(false);
  rlbDivisaoRecibo->SetVisible(false);
}

// Compares addresses, so it holds for these very band objects. The list must match the bands that
// the handlers above limit to page 1.
bool TfrlDANFeRLRetrato::SoNaPrimeiraPagina(const Band& ABanda) const {
  return &ABanda == rlbReciboHeader || &ABanda == rlbReciboHeaderBarra || &ABanda == rlbDivisaoRecibo;
}

void TfrlDANFeRLA4::PrepararPaginaSeguinte() {
  rlbISSQN->SetVisible(false);
  rlbDadosAdicionais->SetVisible(false);
  // fpQuantItens is set near the end of InicializarDados. A note without items gets no item header
  // on later pages and keeps title and watermark as they were.
  rlbCabecalhoItens->SetVisible(fpQuantItens > 0);
  if (fpQuantItens > 0) {
    if (auto* titulo = rlbCabecalhoItens->Find<Label>("lblDadosDoProduto"))
      titulo->SetText("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS");
    // With the additional-data footer hidden there is no lower limit to centre against, so a fixed
    // place is used.
    rliMarcaDagua1->SetTop(kTopoMarcaDaguaContinuacao);
  }
}

void TfrlDANFeRLRetrato::rlbDadosAdicionaisBeforePrint(Band& Sender, bool& /*PrintIt*/) {
  // Halfway between the item header and the additional data of this page.
  const int topoItens = rlbCabecalhoItens->Top();
  // Centres the image by its own height. With the item header at 600, the footer at 900 and a
  // height of 234: 300 / 2 + 600 - 117 = 633, which puts the middle at 750.
  rliMarcaDagua1->SetTop((Sender.Top() - topoItens) / 2 + topoItens - rliMarcaDagua1->Height() / 2);
}

// ---------------------------------------------------------------- preparation

void TfrlDANFeRLRetrato::InicializarDados() {
  const TVelNFeDANFeRL& danfe = *fpDANFe;

  TDFeReportTools::AjustarMargem(RLNFe, danfe);
  rlbCanceladaDenegada->SetVisible(false);
  // Takes the larger of the configured spacing and the minimum line height.
  rlbItens->SetHeight(danfe.EspacoEntreProdutos > iAlturaMinLinha ? danfe.EspacoEntreProdutos
                                                                  : iAlturaMinLinha);

  // Stays false when the layout has no logo control or the picture cannot be loaded; in both cases
  // the address is widened below.
  CarregouLogo = false;
  if (auto* logo = RLNFe.Find<Image>("rliLogo"))
    CarregouLogo = TDFeReportTools::CarregarLogo(*logo, danfe.Logo);
  if (!CarregouLogo) {
    // Without a logo the address takes the name's width.
    auto* endereco = RLNFe.Find("rlmEndereco");
    auto* emitente = RLNFe.Find("rlmEmitente");
    if (endereco && emitente) {
      endereco->SetLeft(emitente->Left());
      endereco->SetWidth(emitente->Width());
    }
  }

  // Cleared first, so a picture from an earlier run does not stay when no file is configured now.
  // The error_code form makes a failed file check count as no file instead of throwing.
  rliMarcaDagua1->Clear();
  std::error_code ec;
  if (!Trim(danfe.MarcadAgua).empty() && std::filesystem::is_regular_file(danfe.MarcadAgua, ec))
    rliMarcaDagua1->LoadFromFile(danfe.MarcadAgua);

  DefinirResumoCanhoto();
  DefinirSistemaUsuario();
  DefinirAvisosSituacao();
  DefinirColunasItens();
  if (danfe.FormularioContinuo) AplicarFormularioContinuo();
  if (danfe.ExpandeLogoMarca) AplicarExpandeLogoMarca();
  // Fonts are fitted before the blocks are filled, so the Definir methods work with controls that
  // already have their final font.
  AjustaFontesReport();
  AplicarParametros();

  DefinirDadosAdicionais();
  DefinirCabecalho();
  DefinirEmitente();
  DefinirDestinatario();
  DefinirImposto();
  DefinirIBSCBSIS();
  DefinirISSQN();
  DefinirTransporte();
  DefinirEntrega();
  DefinirRetirada();
  AdicionarFaturaReal();
  AdicionarFatura();
  AdicionarInformacoesPagamento();
  DefinirCabecalhoItens();
  DefinirObservacoes();
  posicionaCanhoto();

  // Visibility is tested only now, after the texts have been set, so the frame is fitted just when
  // the continuation will print.
  if (rlbContinuacaoInformacoesComplementares->Visible()) AjustarMolduraContinuacao();
  fpQuantItens = fpNFe->Det.Count();
  ReservarFaixaHomologacao();
  if (danfe.ExpandirDadosAdicionaisAuto) AplicarExpandirDadosAdicionais();
}

void TfrlDANFeRLRetrato::AplicarParametros() {
  AplicarParametrosEmitente();
  AplicarParametrosDestinatario();
  AplicarParametrosFaturaReal();
  AplicarParametrosImposto();
  AplicarParametrosTransporte();
}

// Walks the report's bands and gives their direct children the configured font according to their
// tag. The single controls found by name are handled around the loop, and a name that a layout
// does not have is skipped.
void TfrlDANFeRLRetrato::AjustaFontesReport() {
  const TFonte& cfg = fpDANFe->Fonte;

  if (auto* nome = RLNFe.Find("rlmEmitente")) {
    Font f = nome->GetFont();
    f.size = cfg.TamanhoFonteRazaoSocial;
    nome->SetFont(f);
  }

  // Only the bands of the report itself: the item lines of the sub-detail
  // keep their design font.
  for (const auto& filho : RLNFe.Children()) {
    auto* banda = dynamic_cast<Band*>(filho.get());
    // The report's children include more than bands, for instance the watermark image.
    if (!banda) continue;
    for (const auto& c : banda->Children()) {
      Control& ctl = *c;
      const int papel = ctl.Tag();
      // Taken before the font changes and put back for value fields, so that a control resizing to
      // its new font does not shift them.
      const int left = ctl.Left();
      const int width = ctl.Width();
      Font f = ctl.GetFont();
      if (papel == kPapelValor) {
        f.bold = cfg.Negrito;
        f.size = cfg.TamanhoFonteDemaisCampos;
      } else if (papel == kPapelInformacoes) {
        f.size = cfg.TamanhoFonteInformacoesComplementares;
      }
      // Courier New is applied to the additional-information texts too, whereas Arial and Times
      // New Roman leave those with their own font. It also takes 1 off the size of untagged, value
      // and consultation texts: a value set to 10 ends at 9.
      switch (cfg.Nome) {
        case TNomeFonte::nfCourierNew:
          f.name = "Courier New";
          if (papel == 0 || papel == kPapelValor || papel == kPapelConsulta) f.size -= 1;
          break;
        case TNomeFonte::nfArial:
          if (papel != kPapelInformacoes) f.name = "Arial";
          break;
        case TNomeFonte::nfTimesNewRoman:
          if (papel != kPapelInformacoes) f.name = "Times New Roman";
          break;
      }
      ctl.SetFont(f);
      if (papel == kPapelValor) {
        // Left is also the result for controls that are neither Label nor Memo. Only left-aligned
        // values are narrowed: with a width of 200 and fpAuxDiferencaPDF at 10, such a field gets
        // 190 and a right-aligned one keeps 200.
        TextAlign alinhamento = TextAlign::Left;
        if (auto* label = dynamic_cast<Label*>(&ctl))
          alinhamento = label->Alignment();
        else if (auto* memo = dynamic_cast<Memo*>(&ctl))
          alinhamento = memo->Alignment();
        ctl.SetLeft(left);
        ctl.SetWidth(alinhamento == TextAlign::Left ? width - fpAuxDiferencaPDF : width);
      }
    }
  }

  // Follows the loop, so these reductions come on top of any it made. The number also moves down
  // by 1 after losing 3 from its size.
  if (cfg.Nome == TNomeFonte::nfCourierNew) {
    if (auto* numero = RLNFe.Find("rllNumNF1")) {
      Font f = numero->GetFont();
      f.size -= 3;
      numero->SetFont(f);
      numero->SetTop(numero->Top() + 1);
    }
    if (auto* chave = RLNFe.Find("rllChave")) {
      Font f = chave->GetFont();
      f.size -= 1;
      chave->SetFont(f);
    }
  }

  if (auto* endereco = RLNFe.Find("rlmEndereco")) {
    Font f = endereco->GetFont();
    // An absolute size set last, so it replaces what the loop left; zero or a negative setting
    // falls back to 7.
    f.size = cfg.TamanhoFonteEndereco > 0 ? cfg.TamanhoFonteEndereco : 7;
    endereco->SetFont(f);
  }
}

}  // namespace velmora
