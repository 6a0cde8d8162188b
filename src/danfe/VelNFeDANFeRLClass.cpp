#include "danfe/VelNFeDANFeRLClass.h"

#include <cmath>
#include <cstdint>

#include "danfe/VelDFeReportTools.h"
#include "danfe/VelNFeDANFeRL.h"
#include "document/nfeNFe.h"
#include "util/VelUtil.h"

namespace velmora {

// The pattern "000,000,000" under a Brazilian locale: at least nine digits,
// grouped by three with points.
std::string TfrlDANFeRL::NumeroAgrupado(std::int64_t n) {
  std::string digitos = std::to_string(n < 0 ? -n : n);
  if (digitos.size() < 9) digitos.insert(0, 9 - digitos.size(), '0');
  std::string s;
  for (std::size_t i = 0; i < digitos.size(); ++i) {
    if (i > 0 && (digitos.size() - i) % 3 == 0) s += '.';
    s += digitos[i];
  }
  return n < 0 ? "-" + s : s;
}

namespace {

// The layouts are designed at 96 units per inch, and the engine lays out in
// those units whatever the screen: the screen's density never rescales a
// form here, so the factor is the asked scale over the design's.
constexpr double kDensidadeProjeto = 96.0;

void ReescalarControle(report::Control& c, double fator) {
  auto escala = [fator](int v) { return static_cast<int>(std::lround(v * fator)); };
  c.SetBounds(escala(c.Left()), escala(c.Top()), escala(c.Width()), escala(c.Height()));
  if (!c.UsesParentFont()) {
    report::Font f = c.GetFont();
    f.size *= fator;
    c.SetFont(f);
  }
  if (auto* container = dynamic_cast<report::Container*>(&c))
    for (const auto& filho : container->Children()) ReescalarControle(*filho, fator);
}

// The preview keeps a pointer to the export it offers; it must not outlive
// the forms of the job.
struct EscolhaExportacao {
  ~EscolhaExportacao() { report::SetPreviewExportChoice(nullptr); }
};

}  // namespace

TfrlDANFeRL::TfrlDANFeRL() : fpCorDestaqueProdutos(report::Color::Rgb(0xE5E5E5)) {
  RLNFe.SetPaperA4();
  report::Font fonte;
  fonte.name = "Arial";
  fonte.size = report::PointsFromHeight(13);
  RLNFe.SetFont(fonte);
  RLNFe.SetShowProgress(false);
  RLPDFFilter1.info.creator = "Velmora (Componente NF-e)";
  RLPDFFilter1.info.author = report::kEngineBanner;
  RLPDFFilter1.displayName = "Documento PDF";
}

TfrlDANFeRL::~TfrlDANFeRL() = default;

void TfrlDANFeRL::Reescalar(double AFator) {
  report::Font f = RLNFe.GetFont();
  f.size *= AFator;
  RLNFe.SetFont(f);
  for (const auto& filho : RLNFe.Children()) ReescalarControle(*filho, AFator);
}

void TfrlDANFeRL::PrepararForm(TfrlDANFeRL& AForm, TVelNFeDANFeRL& ADANFe, const TNFe& ANFe) {
  AForm.fpNFe = &ANFe;
  AForm.fpDANFe = &ADANFe;
  if (ADANFe.AlterarEscalaPadrao && ADANFe.NovaEscala > 0 &&
      ADANFe.NovaEscala != static_cast<int>(kDensidadeProjeto))
    AForm.Reescalar(ADANFe.NovaEscala / kDensidadeProjeto);
}

void TfrlDANFeRL::Imprimir(const TFabricaForm& ACriar, TVelNFeDANFeRL& ADANFe,
                           const std::vector<const TNFe*>& ANotas) {
  if (ANotas.empty()) return;

  std::vector<std::unique_ptr<TfrlDANFeRL>> forms;  // freed on every way out
  forms.reserve(ANotas.size());
  for (const TNFe* nota : ANotas) {
    std::unique_ptr<TfrlDANFeRL> form = ACriar();
    PrepararForm(*form, ADANFe, *nota);
    form->RLNFe.SetResetPageNumber(true);
    form->fpAuxDiferencaPDF = 0;
    if (!forms.empty()) forms.back()->RLNFe.SetNextReport(&form->RLNFe);
    forms.push_back(std::move(form));
  }

  report::Report& job = forms.front()->RLNFe;
  TDFeReportTools::AjustarReport(job, ADANFe);
  TDFeReportTools::AjustarImpressora(ADANFe);
  if (ADANFe.MostraPreview) {
    EscolhaExportacao limpar;
    // Saved from the preview, the job is named and described as the batch
    // names and describes its first note.
    report::PdfExport& exportacao = forms.back()->RLPDFFilter1;
    exportacao.fileName = ADANFe.NomeArquivoPDF(*ANotas.front());
    exportacao.info.title = TituloPDF(*ANotas.front());
    exportacao.info.keywords = PalavrasChavePDF(*ANotas.front());
    report::SetPreviewExportChoice(&exportacao);
    job.Preview();
  } else {
    job.Print();
  }
}

bool TfrlDANFeRL::SalvarPDF(const TFabricaForm& ACriar, TVelNFeDANFeRL& ADANFe, const TNFe& ANFe,
                            const std::string& AFile) {
  std::unique_ptr<TfrlDANFeRL> form = ACriar();
  PrepararForm(*form, ADANFe, ANFe);
  TDFeReportTools::AjustarReport(form->RLNFe, ADANFe);
  TDFeReportTools::AjustarFiltroPDF(form->RLPDFFilter1, ADANFe, AFile);
  form->RLPDFFilter1.info.title = TituloPDF(ANFe);
  form->RLPDFFilter1.info.keywords = PalavrasChavePDF(ANFe);
  form->fpAuxDiferencaPDF = 10;
  // A generation error is shown by the engine; the pages before it are written.
  return form->RLPDFFilter1.ExportReport(form->RLNFe);
}

std::string TfrlDANFeRL::TituloPDF(const TNFe& ANFe) {
  return "DANFE - Nota fiscal nº " + NumeroAgrupado(ANFe.Ide.nNF);
}

std::string TfrlDANFeRL::ProtocoloComData(const TProcNFe& AProc) {
  std::string texto = AProc.nProt + " ";
  if (AProc.dhRecbto != 0) texto += FormatDateTimeBr(AProc.dhRecbto);
  return texto;
}

TfrlDANFeRL::TPagamentoFatura TfrlDANFeRL::PagamentoFatura(TnfeIndicadorPagamento AIndPag) {
  switch (AIndPag) {
    case TnfeIndicadorPagamento::ipVista: return {"PAGAMENTO A VISTA", false};
    case TnfeIndicadorPagamento::ipPrazo: return {"PAGAMENTO A PRAZO", false};
    case TnfeIndicadorPagamento::ipOutras: return {"OUTROS", true};
    case TnfeIndicadorPagamento::ipNenhum: break;
  }
  return {"", true};
}

std::string TfrlDANFeRL::PalavrasChavePDF(const TNFe& ANFe) {
  return "Número:" + NumeroAgrupado(ANFe.Ide.nNF) +
         "; Data de emissão: " + FormatDateBr(ANFe.Ide.dEmi) +
         "; Destinatário: " + ANFe.Dest.xNome + "; CNPJ: " + ANFe.Dest.CNPJCPF +
         "; Valor total: " + FormatFloatBr(ANFe.Total.ICMSTot.vNF);
}

}  // namespace velmora
