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

constexpr int kTopoMarcaDaguaContinuacao = 300;

// The bands in print order, each with its block's control creator and its
// before-print handler.
enum : unsigned {
  kAlturaFixa = 1u << 0,    // neither grows with its content nor with its memos
  kOculta = 1u << 1,        // hidden in the design
  kQuebraAntes = 1u << 2,   // page break before (kept from the design; no effect on column headers)
  kAlinhaAoFim = 1u << 3,   // aligned to the page bottom
  kNoSubDetalhe = 1u << 4,  // a detail of the item loop subItens
};

struct TDefBanda {
  report::Band* TfrlDANFeRLRetrato::*membro;
  const char* nome;
  BandKind tipo;
  int altura;
  unsigned opcoes;
  void (TfrlDANFeRLRetrato::*criar)();
  void (TfrlDANFeRLRetrato::*antesDeImprimir)(report::Band&, bool&) = nullptr;
};

using F = TfrlDANFeRLRetrato;
constexpr BandKind kHeader = BandKind::Header, kTitle = BandKind::Title,
                   kColumnHeader = BandKind::ColumnHeader, kDetail = BandKind::Detail,
                   kSummary = BandKind::Summary, kFooter = BandKind::Footer;

const TDefBanda kBandas[] = {
    // band, kind, design height, options, controls, before print
    {&F::rlbReciboHeader, "rlbReciboHeader", kHeader, 57, 0, &F::CriarControlesRecibo,
     &F::rlbReciboHeaderBeforePrint},
    {&F::rlbReciboHeaderBarra, "rlbReciboHeaderBarra", kHeader, 88, kAlturaFixa,
     &F::CriarControlesReciboBarra, &F::rlbReciboHeaderBarraBeforePrint},
    {&F::rlbDivisaoRecibo, "rlbDivisaoRecibo", kHeader, 16, 0, &F::CriarControlesDivisaoRecibo,
     &F::rlbDivisaoReciboBeforePrint},
    {&F::rlbEmitente, "rlbEmitente", kHeader, 182, kAlturaFixa, &F::CriarControlesEmitente,
     &F::rlbEmitenteBeforePrint},
    {&F::rlbDestinatario, "rlbDestinatario", kTitle, 108, 0, &F::CriarControlesDestinatario},
    {&F::rlbRetirada, "rlbRetirada", kTitle, 112, 0, &F::CriarControlesRetirada},
    {&F::rlbEntrega, "rlbEntrega", kTitle, 112, 0, &F::CriarControlesEntrega},
    {&F::rlbFaturaReal, "rlbFaturaReal", kTitle, 46, 0, &F::CriarControlesFaturaReal},
    {&F::rlbFatura, "rlbFatura", kTitle, 230, 0, &F::CriarControlesFatura},
    {&F::rlbPagamentoReal, "rlbPagamentoReal", kTitle, 88, 0, &F::CriarControlesPagamentoReal},
    {&F::rlbImposto, "rlbImposto", kTitle, 79, 0, &F::CriarControlesImposto},
    // Its controls depend on the note: DefinirIBSCBSIS builds them.
    {&F::rlbIBSCBSIS, "rlbIBSCBSIS", kTitle, 44, kOculta, nullptr},
    {&F::rlbTransp, "rlbTransp", kTitle, 110, 0, &F::CriarControlesTransporte},
    {&F::rlbCanceladaDenegada, "rlbCanceladaDenegada", kColumnHeader, 30, kOculta,
     &F::CriarControlesCanceladaDenegada},
    {&F::rlbAvisoContingencia, "rlbAvisoContingencia", kColumnHeader, 36, 0,
     &F::CriarControlesAvisoContingencia},
    {&F::rlbCabecalhoItens, "rlbCabecalhoItens", kColumnHeader, 31, kQuebraAntes,
     &F::CriarControlesCabecalhoItens},
    {&F::rlbItens, "rlbItens", kDetail, 12, kNoSubDetalhe, &F::CriarControlesItens,
     &F::rlbItensBeforePrint},
    {&F::RLBandInfAd, "RLBandInfAd", kDetail, 14, kNoSubDetalhe, &F::CriarControlesInfAd},
    {&F::rlbContinuacaoInformacoesComplementares, "rlbContinuacaoInformacoesComplementares",
     kSummary, 41, 0, &F::CriarControlesContinuacao,
     &F::rlbContinuacaoInformacoesComplementaresBeforePrint},
    {&F::rlbISSQN, "rlbISSQN", kFooter, 52, 0, &F::CriarControlesISSQN},
    {&F::rlbDadosAdicionais, "rlbDadosAdicionais", kFooter, 169, kAlturaFixa | kAlinhaAoFim,
     &F::CriarControlesDadosAdicionais, &F::rlbDadosAdicionaisBeforePrint},
};

}  // namespace

TfrlDANFeRLA4::TfrlDANFeRLA4() = default;

TfrlDANFeRLA4::~TfrlDANFeRLA4() = default;

TfrlDANFeRLRetrato::TfrlDANFeRLRetrato() { CriarBandas(); }

TfrlDANFeRLRetrato::~TfrlDANFeRLRetrato() = default;

void TfrlDANFeRLRetrato::CriarBandas() {
  RLNFe.SetPaperA4();
  RLNFe.SetOrientation(Orientation::Portrait);
  RLNFe.SetMargins(7, 7, 7, 7);
  RLNFe.SetTitle("Danfe Retrato");
  Font fonte;
  fonte.name = "Arial";
  fonte.size = PointsFromHeight(20);
  RLNFe.SetFont(fonte);
  RLNFe.SetShowPrinterDialog(false);
  RLNFe.SetUseGlobalPreviewOptions(true);

  // The watermark lies on the page itself (page coordinates), under the bands.
  rliMarcaDagua1 = &RLNFe.Add<Image>("rliMarcaDagua1");
  rliMarcaDagua1->SetBounds(241, 670, 327, 234);
  rliMarcaDagua1->SetCenter(true);
  rliMarcaDagua1->SetScaled(true);

  for (const TDefBanda& d : kBandas) {
    if (d.opcoes & kNoSubDetalhe && !subItens) subItens = &RLNFe.Add<SubDetail>("subItens");
    Container& pai = d.opcoes & kNoSubDetalhe ? static_cast<Container&>(*subItens) : RLNFe;
    Band& b = pai.Add<Band>(d.nome, d.tipo);
    b.SetHeight(d.altura);
    if (d.opcoes & kAlturaFixa) {
      b.SetAutoSize(false);
      b.SetAutoExpand(false);
    }
    if (d.opcoes & kOculta) b.SetVisible(false);
    if (d.opcoes & kQuebraAntes) b.SetPageBreakBefore(true);
    if (d.opcoes & kAlinhaAoFim) b.SetAlignToBottom(true);
    this->*d.membro = &b;
    if (d.criar) (this->*d.criar)();
    if (auto antes = d.antesDeImprimir)
      b.OnBeforePrint = [this, antes](Band& banda, bool& imprimir) {
        (this->*antes)(banda, imprimir);
      };
  }

  RLNFe.OnBeforePrint = [this](Report& r, bool& p) { RLNFeBeforePrint(r, p); };
  RLNFe.OnDataRecord = [this](Report& r, int n, int c, bool& eof, RecordAction& a) {
    RLNFeDataRecord(r, n, c, eof, a);
  };
  subItens->OnDataRecord = [this](SubDetail& s, int n, int c, bool& eof, RecordAction& a) {
    subItensDataRecord(s, n, c, eof, a);
  };
}

// ---------------------------------------------------------------- events

void TfrlDANFeRLRetrato::RLNFeBeforePrint(Report& /*Sender*/, bool& /*PrintIt*/) {
  InicializarDados();
  RLNFe.SetTitle(ChaveAcessoDe(fpNFe->infNFe.ID));
  // Last, so that these places win over those of the preparation.
  if (fpDANFe->LogoemCima) AplicarLogoEmCima();
}

void TfrlDANFeRLA4::RLNFeDataRecord(Report& /*Sender*/, int RecNo, int /*CopyNo*/, bool& Eof,
                                         RecordAction& RecordAction) {
  Eof = RecNo > 1;
  RecordAction = RecordAction::Use;
}

void TfrlDANFeRLA4::subItensDataRecord(SubDetail& /*Sender*/, int RecNo, int /*CopyNo*/,
                                            bool& Eof, RecordAction& RecordAction) {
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

bool TfrlDANFeRLRetrato::SoNaPrimeiraPagina(const Band& ABanda) const {
  return &ABanda == rlbReciboHeader || &ABanda == rlbReciboHeaderBarra || &ABanda == rlbDivisaoRecibo;
}

void TfrlDANFeRLA4::PrepararPaginaSeguinte() {
  rlbISSQN->SetVisible(false);
  rlbDadosAdicionais->SetVisible(false);
  rlbCabecalhoItens->SetVisible(fpQuantItens > 0);
  if (fpQuantItens > 0) {
    if (auto* titulo = rlbCabecalhoItens->Find<Label>("lblDadosDoProduto"))
      titulo->SetText("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS");
    rliMarcaDagua1->SetTop(kTopoMarcaDaguaContinuacao);
  }
}

void TfrlDANFeRLRetrato::rlbDadosAdicionaisBeforePrint(Band& Sender, bool& /*PrintIt*/) {
  // Halfway between the item header and the additional data of this page.
  const int topoItens = rlbCabecalhoItens->Top();
  rliMarcaDagua1->SetTop((Sender.Top() - topoItens) / 2 + topoItens - rliMarcaDagua1->Height() / 2);
}

// ---------------------------------------------------------------- preparation

void TfrlDANFeRLRetrato::InicializarDados() {
  const TVelNFeDANFeRL& danfe = *fpDANFe;

  TDFeReportTools::AjustarMargem(RLNFe, danfe);
  rlbCanceladaDenegada->SetVisible(false);
  rlbItens->SetHeight(danfe.EspacoEntreProdutos > iAlturaMinLinha ? danfe.EspacoEntreProdutos
                                                                  : iAlturaMinLinha);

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
    if (!banda) continue;
    for (const auto& c : banda->Children()) {
      Control& ctl = *c;
      const int papel = ctl.Tag();
      const int left = ctl.Left();
      const int width = ctl.Width();
      Font f = ctl.GetFont();
      if (papel == kPapelValor) {
        f.bold = cfg.Negrito;
        f.size = cfg.TamanhoFonteDemaisCampos;
      } else if (papel == kPapelInformacoes) {
        f.size = cfg.TamanhoFonteInformacoesComplementares;
      }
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
    f.size = cfg.TamanhoFonteEndereco > 0 ? cfg.TamanhoFonteEndereco : 7;
    endereco->SetFont(f);
  }
}

}  // namespace velmora
