// The --pdf mode of the command line: one DANFE PDF file per NF-e found in
// the files.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/DANFeConfiguracao.h"

namespace velmora::app {

// Loads the files into one note collection (as --list does, with the same
// messages), then writes the DANFE of every note that was read to the end
// into `pasta` (created when missing), named by its access key followed by
// "-nfe.pdf", with the main window's DANFE settings and then `opcoes`; prints each written
// path on `out`. A PDF that fails (its folder cannot be created, or the
// layout raised while the pages were generated) is reported on `err` as
// "<XML file>: <message>" and the other notes are still written. Returns 0
// only when every file loaded and every PDF was written, else 1.
int RunPdf(const std::string& pasta, const std::vector<std::string>& arquivos, std::ostream& out,
           std::ostream& err, const OpcoesDANFE& opcoes = {});

}  // namespace velmora::app
