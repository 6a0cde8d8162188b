/*
 * Passes printer questions and jobs to the one installed PrintSystem, and answers as a system
 * without printers when none is installed. The Printer keeps the choices and hands itself over
 * with the pages, so the system reads them when the job is printed.
 */
#include "report/Printer.h"

#include <algorithm>
#include <utility>

#include "util/VelExceptions.h"

namespace velmora::report {

namespace {

// A function-local static exists from the first call on, even when that call comes from another
// static's initialiser.
std::shared_ptr<const PrintSystem>& InstalledSystem() {
  static std::shared_ptr<const PrintSystem> system;
  return system;
}

}  // namespace

void SetPrintSystem(std::shared_ptr<const PrintSystem> system) { InstalledSystem() = std::move(system); }

Printer& Printer::Shared() {
  static Printer printer;
  return printer;
}

std::vector<std::string> Printer::AvailablePrinters() {
  const auto& system = InstalledSystem();
  return system ? system->PrinterNames() : std::vector<std::string>{};
}

std::string Printer::PrinterName() const {
  if (!printerName_.empty()) return printerName_;
  const auto& system = InstalledSystem();
  return system ? system->DefaultPrinterName() : std::string{};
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
  const auto& system = InstalledSystem();
  // This may be the system's default as well as a chosen printer. A chosen name that is not
  // available gives false without asking the system.
  const std::string name = PrinterName();
  if (!system || name.empty() || !IsAvailable(name)) return false;
  return system->SupportsDuplex(name);
}

void Printer::SetCopies(int copies) {
  if (copies >= 1) copies_ = copies;
}

void Printer::Print(const PreparedReport& pages, const ProgressFn& progress) const {
  if (pages.pages.empty()) return;
  const auto& system = InstalledSystem();
  if (!system) throw Exception("Nenhuma impressora instalada.");
  system->Print(*this, pages, progress);
}

}  // namespace velmora::report
