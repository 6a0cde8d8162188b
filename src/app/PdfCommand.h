// The --pdf mode of the command line: one DANFE PDF file per NF-e found in
// the files.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/DANFeConfiguracao.h"

namespace velmora::app {

// Exit status of a usage error: a blank folder, a folder that cannot be
// created, an unknown option.
inline constexpr int kStatusUso = 2;

// Checks the folder (blank, or one that cannot be created: kStatusUso, with
// nothing read), loads the files into one note collection (as --list does,
// with the same messages), then writes the DANFE of every note that was read to the end
// into `pasta` (created when missing), named by its access key followed by
// "-nfe.pdf", with the main window's DANFE settings and then `opcoes`; prints each written
// path on `out`. A PDF that fails (its folder cannot be created, or the
// layout raised while the pages were generated) is reported on `err` as
// "<XML file>: <message>" and the other notes are still written. A key met
// a second time is reported (its PDF replaced the first). Returns 0 only
// when every file and note loaded and every PDF was written, else 1.
int RunPdf(const std::string& pasta, const std::vector<std::string>& arquivos, std::ostream& out,
           std::ostream& err, const OpcoesDANFE& opcoes = {});

}  // namespace velmora::app
