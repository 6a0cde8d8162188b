#include "report/Printer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

#include "report/PagePainter.h"
#include "util/VelExceptions.h"

namespace velmora::report {

Printer& Printer::Shared() {
  static Printer printer;
  return printer;
}

std::vector<std::string> Printer::AvailablePrinters() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
  return names;
}

std::string Printer::PrinterName() const {
  if (!printerName_.empty()) return printerName_;
  return QPrinterInfo::defaultPrinterName().toStdString();
}

bool Printer::SetPrinterName(const std::string& name) {
  printerName_ = name;
  return IsAvailable(name);
}

bool Printer::IsAvailable(const std::string& name) const {
  std::vector<std::string> names = AvailablePrinters();
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool Printer::SupportsDuplex() const {
  std::string name = PrinterName();
  if (name.empty() || !IsAvailable(name)) return false;
  QList<QPrinter::DuplexMode> modes =
      QPrinterInfo::printerInfo(QString::fromStdString(name)).supportedDuplexModes();
  return std::any_of(modes.begin(), modes.end(), [](QPrinter::DuplexMode m) {
    return m == QPrinter::DuplexLongSide || m == QPrinter::DuplexShortSide || m == QPrinter::DuplexAuto;
  });
}

void Printer::SetCopies(int copies) {
  if (copies >= 1) copies_ = copies;
}

void Printer::Print(const PreparedReport& pages, const ProgressFn& progress) const {
  if (pages.pages.empty()) return;
  QPrinter printer(QPrinter::HighResolution);
  std::string name;
  if (!outputFileName_.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(outputFileName_));
    name = outputFileName_;
  } else {
    name = PrinterName();
    if (name.empty()) throw Exception("Nenhuma impressora instalada.");
    // Qt ignores an unknown name and prints on another queue: refuse instead.
    if (!IsAvailable(name)) throw Exception("Impressora não encontrada: " + name);
    printer.setPrinterName(QString::fromStdString(name));
    printer.setDuplex(duplex_ && SupportsDuplex() ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
  }
  printer.setFullPage(true);
  printer.setDocName(QString::fromStdString(pages.title));
  printer.setCopyCount(copies_);
  printer.setPageLayout(PageLayoutFor(pages.pages.front()));

  QPainter painter;
  if (!painter.begin(&printer)) throw Exception("Não foi possível iniciar a impressão em " + name);
  int total = pages.PageCount();
  for (int i = 0; i < total; ++i) {
    if (i > 0) {
      printer.setPageLayout(PageLayoutFor(pages.pages[static_cast<std::size_t>(i)]));
      printer.newPage();
    }
    PaintPageOnPrinter(pages.pages[static_cast<std::size_t>(i)], painter, printer);
    if (progress) progress(i + 1, total);
  }
  painter.end();
}

}  // namespace velmora::report
