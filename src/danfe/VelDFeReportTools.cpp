#include "danfe/VelDFeReportTools.h"

#include <filesystem>
#include <system_error>

#include "danfe/VelDFeReport.h"
#include "report/Printer.h"
#include "util/VelExceptions.h"
#include "util/VelUtil.h"

namespace velmora {

namespace fs = std::filesystem;

void TDFeReportTools::AjustarReport(report::Report& FReport, const TVelDFeReport& AConfig) {
  FReport.SetShowProgress(AConfig.MostraStatus);
  FReport.SetShowPrinterDialog(AConfig.MostraSetup && !AConfig.MostraPreview);
}

void TDFeReportTools::AjustarImpressora(const TVelDFeReport& AConfig) {
  report::Printer& impressora = report::Printer::Shared();
  if (!AConfig.Impressora.empty() && AConfig.Impressora != impressora.PrinterName())
    impressora.SetPrinterName(AConfig.Impressora);  // an unknown name is reported when printing
  // Off whatever the printer offers (a printer without duplex prints on one side anyway).
  impressora.SetDuplex(false);
  if (AConfig.NumCopias() > 0 && AConfig.NumCopias() != impressora.Copies())
    impressora.SetCopies(AConfig.NumCopias());
}

void TDFeReportTools::AjustarMargem(report::Report& FReport, const TVelDFeReport& AConfig) {
  // The layout is drawn for the room its design margins leave; with other
  // margins it keeps that width, centred between them (the first call takes
  // it, before the design margins are replaced).
  if (FReport.FormWidth() == 0) FReport.SetFormWidth(FReport.InnerWidth());
  FReport.SetMargins(AConfig.MargemSuperior, AConfig.MargemInferior, AConfig.MargemEsquerda,
                     AConfig.MargemDireita);
}

void TDFeReportTools::AjustarFiltroPDF(report::PdfExport& PDFFilter, const TVelDFeReport& AConfig,
                                       std::string_view AFile) {
  std::string arquivo = Trim(AFile);
  if (arquivo.empty()) throw Exception("Erro ao gerar PDF. Arquivo não informado");

  const fs::path caminho(arquivo);
  if (!caminho.has_parent_path()) {
    arquivo = ApplicationPath() + arquivo;
  } else {
    const fs::path pasta = caminho.parent_path();
    std::error_code ec;
    fs::create_directories(pasta, ec);
    if (ec || !fs::is_directory(pasta, ec))
      throw Exception("Erro ao gerar PDF. Diretório: " + pasta.string() + " não pode ser criado");
  }

  PDFFilter.showProgress = AConfig.MostraStatus;
  PDFFilter.fileName = arquivo;
}

bool TDFeReportTools::CarregarLogo(report::Image& ALogoImage, const std::string& ALogo) {
  ALogoImage.Clear();
  if (Trim(ALogo).empty()) return false;

  // A long picture held as text is no file name: the check then fails quietly.
  std::error_code ec;
  if (fs::is_regular_file(fs::path(ALogo), ec)) return ALogoImage.LoadFromFile(ALogo);

  // The picture's bytes carried as text, one character per byte.
  const std::string bytes = IsValidUtf8(ALogo) ? NativeToAnsiString(ALogo) : ALogo;
  if (ALogoImage.LoadFromData(bytes)) return true;
  ALogoImage.Clear();
  return false;
}

void TDFeReportTools::AjustarLogo(report::Image& ALogoImage,
                                  const TExpandeLogoMarcaConfig& APropExpandeLogoMarca) {
  const TExpandeLogoMarcaConfig& c = APropExpandeLogoMarca;
  ALogoImage.SetScaled(c.Dimensionar);
  ALogoImage.SetStretch(c.Esticar);
  if (c.Altura > 0 || c.Esquerda > 0 || c.Topo > 0 || c.Largura > 0) {
    ALogoImage.SetTop(c.Topo);
    ALogoImage.SetLeft(c.Esquerda);
    ALogoImage.SetHeight(c.Altura);
    ALogoImage.SetWidth(c.Largura);
  }
}

}  // namespace velmora
