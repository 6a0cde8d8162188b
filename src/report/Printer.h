// The engine's shared printer: its choices (printer, duplex, copies) stay in
// force for every later job of the run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "report/Report.h"

namespace velmora::report {

class Printer;

// What the platform's printing offers. The layer that draws for printers
// installs one (SetPrintSystem); a process without it (the batch commands)
// sees no printers and cannot print.
class PrintSystem {
 public:
  virtual ~PrintSystem() = default;
  virtual std::vector<std::string> PrinterNames() const = 0;
  // "" when the system has no default printer.
  virtual std::string DefaultPrinterName() const = 0;
  virtual bool SupportsDuplex(const std::string& printerName) const = 0;
  // Prints with `printer`'s choices (see Printer::Print).
  virtual void Print(const Printer& printer, const PreparedReport& pages,
                     const ProgressFn& progress) const = 0;
};
void SetPrintSystem(std::shared_ptr<const PrintSystem> system);

class Printer {
 public:
  // The one printer object of the process.
  static Printer& Shared();

  // Names of the printers the system offers.
  static std::vector<std::string> AvailablePrinters();

  // The chosen printer, or the system's default while none was chosen.
  std::string PrinterName() const;
  // Chooses a printer. An unknown name is kept (so that printing reports it
  // instead of silently using another queue) and false is returned.
  bool SetPrinterName(const std::string& name);
  bool IsAvailable(const std::string& name) const;

  // Whether the current printer can print on both sides.
  bool SupportsDuplex() const;
  bool Duplex() const { return duplex_; }
  void SetDuplex(bool duplex) { duplex_ = duplex; }
  int Copies() const { return copies_; }
  // Values below 1 are ignored.
  void SetCopies(int copies);

  // When set, jobs are written to this PDF file through the printing path
  // instead of going to a printer (printing to a file).
  const std::string& OutputFileName() const { return outputFileName_; }
  void SetOutputFileName(std::string fileName) { outputFileName_ = std::move(fileName); }

  // Sends the pages as one job titled with the job's title, full page (the
  // pages carry their own margins), each page on its own paper size and
  // orientation (A4 set explicitly). Throws velmora::Exception when no
  // printer is installed, when the chosen printer does not exist, or when
  // the job cannot start, or when no print system is installed. Nothing to
  // print (no pages) does nothing.
  void Print(const PreparedReport& pages, const ProgressFn& progress = {}) const;

 private:
  std::string printerName_;
  bool duplex_ = false;
  int copies_ = 1;
  std::string outputFileName_;
};

}  // namespace velmora::report
