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

class PdfExport {
 public:
  std::string fileName;
  bool showProgress = false;  // progress through Hooks().progress while writing
  DocumentInfo info;
  std::string displayName = "Documento PDF";

  // Writes the pages to `fileName`, one PDF page per page at its own paper
  // size, 1 report unit = 1/96 inch, fonts embedded. The document
  // information goes into the file's Info dictionary and its XMP metadata.
  // Returns false, writing nothing, when there are no pages. Throws
  // velmora::EFileError when the file cannot be written.
  bool Write(const PreparedReport& pages) const;

  // Prepares the report's job and writes it. A generation error is shown
  // (ShowGenerationError) and the pages completed before it are written all
  // the same.
  bool ExportReport(Report& report) const;
};

// The incremental update that gives the PDF `pdf` (as Qt writes it) an Info
// dictionary holding every field of `info`: a new Info object, an xref
// section and a trailer pointing back to the previous one, to be appended to
// the file. Empty when `pdf` has no classic trailer.
std::string DocumentInfoUpdate(std::string_view pdf, const DocumentInfo& info);

// Replaces the Info dictionary of a PDF written by Qt (which sets only title,
// creator and its own producer) with one holding every field of `info`, by
// appending an incremental update (a new Info object, an xref section and a
// trailer pointing back to the previous one), the standard way of amending
// a PDF without rewriting it. False, with the file untouched, when the file
// cannot be read or has no classic trailer.
bool WriteDocumentInfo(const std::string& fileName, const DocumentInfo& info);

}  // namespace velmora::report
