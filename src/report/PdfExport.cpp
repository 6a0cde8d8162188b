#include "report/PdfExport.h"

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>

#include "report/PagePainter.h"
#include "report/TextMetrics.h"
#include "util/VelArquivo.h"
#include "util/VelExceptions.h"

namespace velmora::report {

namespace {

std::string XmlEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

QByteArray XmpMetadata(const DocumentInfo& info) {
  std::string x =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
      " xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n";
  x += "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + XmlEscaped(info.title) +
       "</rdf:li></rdf:Alt></dc:title>\n";
  x += "   <dc:creator><rdf:Seq><rdf:li>" + XmlEscaped(info.author) + "</rdf:li></rdf:Seq></dc:creator>\n";
  x += "   <dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + XmlEscaped(info.subject) +
       "</rdf:li></rdf:Alt></dc:description>\n";
  x += "   <pdf:Keywords>" + XmlEscaped(info.keywords) + "</pdf:Keywords>\n";
  x += "   <pdf:Producer>" + XmlEscaped(info.producer) + "</pdf:Producer>\n";
  x += "   <xmp:CreatorTool>" + XmlEscaped(info.creator) + "</xmp:CreatorTool>\n";
  x += "  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
  return QByteArray::fromStdString(x);
}

// A PDF text string: UTF-16BE with its byte order mark, in hexadecimal.
std::string PdfTextString(const std::string& utf8) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out = "<FEFF";
  for (QChar ch : QString::fromStdString(utf8)) {
    char16_t unit = ch.unicode();
    for (int shift : {12, 8, 4, 0}) out.push_back(kHex[(unit >> shift) & 0xF]);
  }
  out.push_back('>');
  return out;
}

// The `count` whitespace-separated whole numbers that follow `key` in
// `text` (as one view, "12 0" for two), or an empty view when they are not there.
std::string_view NumbersAfter(std::string_view text, std::string_view key, int count) {
  std::size_t at = text.find(key);
  if (at == std::string_view::npos) return {};
  std::size_t i = at + key.size();
  auto skipBlanks = [&] {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  };
  skipBlanks();
  std::size_t start = i, end = i;
  for (int n = 0; n < count; ++n) {
    if (n > 0) skipBlanks();
    std::size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == digits) return {};
    end = i;
  }
  return text.substr(start, end - start);
}

}  // namespace

std::string DocumentInfoUpdate(std::string_view pdf, const DocumentInfo& info) {
  std::size_t startxref = pdf.rfind("startxref");
  if (startxref == std::string_view::npos) return {};
  std::size_t trailer = pdf.rfind("trailer", startxref);
  if (trailer == std::string_view::npos) return {};
  std::string_view trailerText = pdf.substr(trailer, startxref - trailer);
  std::string_view size = NumbersAfter(trailerText, "/Size", 1);
  std::string_view root = NumbersAfter(trailerText, "/Root", 2);
  std::string_view prev = NumbersAfter(pdf.substr(startxref), "startxref", 1);
  if (size.empty() || root.empty() || prev.empty()) return {};
  long object = std::stol(std::string(size));

  std::string dict = "<<";
  auto entry = [&](const char* key, const std::string& value) {
    if (!value.empty()) dict += std::string(" /") + key + " " + PdfTextString(value);
  };
  entry("Title", info.title);
  entry("Author", info.author);
  entry("Subject", info.subject);
  entry("Keywords", info.keywords);
  entry("Creator", info.creator);
  entry("Producer", info.producer);
  dict += " /CreationDate (D:" +
          QDateTime::currentDateTimeUtc().toString("yyyyMMddHHmmss").toStdString() + "Z) >>";

  std::string update = "\n";
  std::size_t objectOffset = pdf.size() + update.size();
  update += std::to_string(object) + " 0 obj\n" + dict + "\nendobj\n";
  std::size_t xrefOffset = pdf.size() + update.size();
  char entryLine[32];
  std::snprintf(entryLine, sizeof entryLine, "%010zu 00000 n \n", objectOffset);
  update += "xref\n" + std::to_string(object) + " 1\n" + entryLine;
  update += "trailer\n<< /Size " + std::to_string(object + 1) + " /Root " + std::string(root) +
            " R /Info " + std::to_string(object) + " 0 R /Prev " + std::string(prev) + " >>\n";
  update += "startxref\n" + std::to_string(xrefOffset) + "\n%%EOF\n";
  return update;
}

bool WriteDocumentInfo(const std::string& fileName, const DocumentInfo& info) {
  std::string pdf;
  {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    pdf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string update = DocumentInfoUpdate(pdf, info);
  if (update.empty()) return false;
  std::ofstream out(fileName, std::ios::binary | std::ios::app);
  if (!out) return false;
  out << update;
  return static_cast<bool>(out);
}

bool PdfExport::Write(const PreparedReport& pages) const {
  if (pages.pages.empty()) return false;
  const std::string failure = "Erro ao gerar PDF. Não foi possível gravar o arquivo " + fileName;
  // The whole document is made in memory first; the file is then written in
  // one step that never leaves a cut file in place of an older good one.
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // One device unit per text sub-unit: the page painter then draws with
    // the identity transform, the cheapest state for Qt's PDF engine.
    writer.setResolution(static_cast<int>(kUnitsPerInch * kTextSubUnits));
    writer.setTitle(QString::fromStdString(info.title));
    writer.setCreator(QString::fromStdString(info.creator));
    writer.setDocumentXmpMetadata(XmpMetadata(info));
    writer.setPageLayout(PageLayoutFor(pages.pages.front()));
    QPainter painter;
    if (!painter.begin(&writer)) throw EFileError(failure);
    int total = pages.PageCount();
    ProgressFn progress = showProgress ? Hooks().progress : ProgressFn{};
    for (int i = 0; i < total; ++i) {
      const Page& page = pages.pages[static_cast<std::size_t>(i)];
      if (i > 0) {
        writer.setPageLayout(PageLayoutFor(page));
        writer.newPage();
      }
      PaintPage(page, painter, writer.resolution() / kUnitsPerInch);
      if (progress) progress(i + 1, total);
    }
    if (!painter.end()) throw EFileError(failure);
  }
  std::string pdf(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // Without the update the file keeps Qt's title and creator only.
  pdf += DocumentInfoUpdate(pdf, info);
  if (const std::string erro = GravarArquivoAtomico(fileName, pdf); !erro.empty())
    throw EFileError(failure + ": " + erro);
  return true;
}

bool PdfExport::ExportReport(Report& report) const {
  const PreparedReport& pages = report.Prepare();
  if (pages.error) ShowGenerationError(*pages.error);
  return Write(pages);
}

}  // namespace velmora::report
