// Routines that apply the DANFE settings to the report engine's objects: a
// report (printer choices, margins), a PDF export (file, progress) and a
// logo picture.
#pragma once

#include <string>
#include <string_view>

#include "report/Controls.h"
#include "report/PdfExport.h"
#include "report/Report.h"

namespace velmora {

class TVelDFeReport;
class TExpandeLogoMarcaConfig;

class TDFeReportTools {
 public:
  // Progress window (MostraStatus); printer dialog only when printing
  // without preview (MostraSetup and not MostraPreview). Touches no printer.
  static void AjustarReport(report::Report& FReport, const TVelDFeReport& AConfig);
  // For a job that may print (preview or printer): on the engine's shared
  // printer, which keeps them for later jobs, the printer named by
  // Impressora (when set and different), duplex off, and NumCopias when
  // above 0 and different. Asks the printer system for its printers.
  static void AjustarImpressora(const TVelDFeReport& AConfig);
  // The four margins of the settings, in millimetres.
  static void AjustarMargem(report::Report& FReport, const TVelDFeReport& AConfig);
  // Trims AFile; a blank path raises velmora::Exception "Erro ao gerar PDF.
  // Arquivo não informado". A bare file name goes to the executable's
  // folder; otherwise the folder is created with its parents, and when that
  // fails: "Erro ao gerar PDF. Diretório: <folder> não pode ser criado".
  // Then the export's file name and progress window are set.
  static void AjustarFiltroPDF(report::PdfExport& PDFFilter, const TVelDFeReport& AConfig,
                               std::string_view AFile);
  // Clears the image, then loads ALogo: a file when a file of that name
  // exists, else the text itself taken as picture bytes (UTF-8 text is
  // first turned into one byte per character, Windows-1252). Returns
  // whether a picture was loaded; a blank ALogo loads nothing.
  static bool CarregarLogo(report::Image& ALogoImage, const std::string& ALogo);
  // Scaled and stretch from the settings; with any of Altura, Esquerda,
  // Topo, Largura above 0, all four replace the image's box.
  static void AjustarLogo(report::Image& ALogoImage,
                          const TExpandeLogoMarcaConfig& APropExpandeLogoMarca);
};

}  // namespace velmora
