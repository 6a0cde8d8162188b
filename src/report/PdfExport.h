// PDF export of prepared pages, with the document information.
#pragma once

#include <string>
#include <string_view>

#include "report/Report.h"

namespace velmora::report {

// The engine's banner: the default author and producer of its PDF files.
inline constexpr const char* kEngineBanner = "Velmora Report";

struct DocumentInfo {
  std::string title;
  std::string subject;
  std::string author = kEngineBanner;
  std::string keywords;
  std::string creator;
  std::string producer = kEngineBanner;
};

// The PDF file of `pages` in memory: one PDF page per page at its own paper
// size, 1 report unit = 1/96 inch, fonts embedded as subsets, the document
// information in the Info dictionary and the XMP metadata. `progress` (when
// set) is called after each page. Needs no Qt application.
std::string PdfBytes(const PreparedReport& pages, const DocumentInfo& info, const ProgressFn& progress = {});

// Writes `bytes` to the file `fileName` in one go. Throws velmora::EFileError
// with the export's message when the file cannot be written.
void WritePdfFile(const std::string& fileName, std::string_view bytes);

class PdfExport {
 public:
  std::string fileName;
  bool showProgress = false;  // progress through Hooks().progress while writing
  DocumentInfo info;
  std::string displayName = "Documento PDF";

  // Writes the pages to `fileName` (see PdfBytes). Returns false, writing
  // nothing, when there are no pages. Throws velmora::EFileError when the
  // file cannot be written.
  bool Write(const PreparedReport& pages) const;

  // Prepares the report's job and writes it. A generation error is shown
  // (ShowGenerationError) and the pages completed before it are written all
  // the same.
  bool ExportReport(Report& report) const;
};

}  // namespace velmora::report
