/*
 * Puts a prepared report on paper or into a PDF through Qt. Installing it makes one shared object
 * the engine's print system, which then answers questions about printers and runs the jobs. A job
 * settles its target and its settings on a QPrinter first, then opens one painter and keeps it for
 * the whole run, with one sheet per page.
 */
#include "report/qt/QtPrinting.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <memory>

#include "report/Printer.h"
#include "report/qt/PagePainter.h"
#include "util/VelExceptions.h"

namespace velmora::report {

namespace {

class QtPrintSystem final : public PrintSystem {
 public:
  std::vector<std::string> PrinterNames() const override {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
    return names;
  }

  std::string DefaultPrinterName() const override { return QPrinterInfo::defaultPrinterName().toStdString(); }

  // An unknown name gives an empty list of modes, and so false; a list holding only DuplexNone is
  // false too.
  bool SupportsDuplex(const std::string& printerName) const override {
    QList<QPrinter::DuplexMode> modes =
        QPrinterInfo::printerInfo(QString::fromStdString(printerName)).supportedDuplexModes();
    return std::any_of(modes.begin(), modes.end(), [](QPrinter::DuplexMode m) {
      return m == QPrinter::DuplexLongSide || m == QPrinter::DuplexShortSide || m == QPrinter::DuplexAuto;
    });
  }

  void Print(const Printer& choices, const PreparedReport& pages, const ProgressFn& progress) const override {
    QPrinter printer(QPrinter::HighResolution);
    std::string name;
    if (!choices.OutputFileName().empty()) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(choices.OutputFileName()));
      name = choices.OutputFileName();
    } else {
      name = choices.PrinterName();
      if (name.empty()) throw Exception("Nenhuma impressora instalada.");
      // Qt ignores an unknown name and prints on another queue: refuse instead.
      if (!choices.IsAvailable(name)) throw Exception("Impressora não encontrada: " + name);
      printer.setPrinterName(QString::fromStdString(name));
      printer.setDuplex(choices.Duplex() && choices.SupportsDuplex() ? QPrinter::DuplexLongSide
                                                                     : QPrinter::DuplexNone);
    }
    printer.setFullPage(true);
    printer.setDocName(QString::fromStdString(pages.title));
    printer.setCopyCount(choices.Copies());
    // The first sheet starts with begin(), so its paper must be set by then.
    printer.setPageLayout(PageLayoutFor(pages.pages.front()));

    // Declared after the printer so that it is destroyed first if an exception leaves the loop: a
    // painter must not outlive its device.
    QPainter painter;
    if (!painter.begin(&printer)) throw Exception("Não foi possível iniciar a impressão em " + name);
    const int total = pages.PageCount();
    for (int i = 0; i < total; ++i) {
      if (i > 0) {
        // The new layout applies to the sheet that newPage() starts, hence this order. Three pages
        // make two newPage() calls.
        printer.setPageLayout(PageLayoutFor(pages.pages[static_cast<std::size_t>(i)]));
        printer.newPage();
      }
      PaintPageOnPrinter(pages.pages[static_cast<std::size_t>(i)], painter, printer);
      if (progress) progress(i + 1, total);
    }
    painter.end();
  }
};

}  // namespace

void InstallQtPrinting() { SetPrintSystem(std::make_shared<QtPrintSystem>()); }

void PreparedReport::PaintPage(int index, QPainter& painter, double scale) const {
  if (index < 0 || index >= PageCount()) return;
  // The qualifier is needed: a bare PaintPage would find this member, which hides the free
  // function.
  report::PaintPage(pages[static_cast<std::size_t>(index)], painter, scale);
}

}  // namespace velmora::report
