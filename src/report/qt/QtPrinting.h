// Printing through Qt: the print system the window and the tests that print
// install in the report engine.
#pragma once

namespace velmora::report {

// Makes Printer list, query and print on the system's printers (QPrinter).
void InstallQtPrinting();

}  // namespace velmora::report
