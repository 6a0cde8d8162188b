#include "report/PdfExport.h"

#include <QDateTime>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "report/PagePainter.h"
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

}  // namespace

bool WriteDocumentInfo(const std::string& fileName, const DocumentInfo& info) {
  std::string pdf;
  {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    pdf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::size_t startxref = pdf.rfind("startxref");
  std::size_t trailer = pdf.rfind("trailer", startxref);
  if (startxref == std::string::npos || trailer == std::string::npos) return false;
  std::string trailerText = pdf.substr(trailer, startxref - trailer);
  std::smatch size, root, prev;
  std::string tail = pdf.substr(startxref);
  if (!std::regex_search(trailerText, size, std::regex(R"(/Size\s+(\d+))")) ||
      !std::regex_search(trailerText, root, std::regex(R"(/Root\s+(\d+\s+\d+)\s+R)")) ||
      !std::regex_search(tail, prev, std::regex(R"(startxref\s+(\d+))")))
    return false;
  long object = std::stol(size[1].str());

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
  update += "trailer\n<< /Size " + std::to_string(object + 1) + " /Root " + root[1].str() +
            " R /Info " + std::to_string(object) + " 0 R /Prev " + prev[1].str() + " >>\n";
  update += "startxref\n" + std::to_string(xrefOffset) + "\n%%EOF\n";

  std::ofstream out(fileName, std::ios::binary | std::ios::app);
  if (!out) return false;
  out << update;
  return static_cast<bool>(out);
}

bool PdfExport::Write(const PreparedReport& pages) const {
  if (pages.pages.empty()) return false;
  const std::string failure = "Erro ao gerar PDF. Não foi possível gravar o arquivo " + fileName;
  {
    QPdfWriter writer(QString::fromStdString(fileName));
    writer.setResolution(static_cast<int>(kUnitsPerInch));  // 1 device unit = 1 report unit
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
  WriteDocumentInfo(fileName, info);  // without it the file keeps Qt's title and creator
  return true;
}

bool PdfExport::ExportReport(Report& report) const {
  const PreparedReport& pages = report.Prepare();
  if (pages.error) ShowGenerationError(*pages.error);
  return Write(pages);
}

}  // namespace velmora::report
