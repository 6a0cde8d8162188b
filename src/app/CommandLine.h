// The program's command line: options, help and the batch modes. Plain C++:
// the batch program that runs it loads no Qt library at all, and the window
// program parses its arguments with the same rules.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/DANFeConfiguracao.h"

namespace velmora::app {

// Runs what the arguments (the program's name first, as bytes) ask for, with
// the output of the batch modes and the help and version going to `out` and
// messages to `err`. Returns the process exit status: 0, 1 when some note or
// file failed, kStatusUso (2) for arguments refused.
int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// Whether the arguments (the program's name first) ask for what runs
// without a display: the help, the version, a batch mode, or an option that
// is neither ours nor Qt's (so that its error needs no display either).
// Files alone, Qt's own options (-platform, -style, ...) or nothing start the
// window. After "--" everything is a file.
bool PedeModoLote(const std::vector<std::string>& arguments);

// What the window is asked to open, and how.
struct PedidoJanela {
  int status = 0;  // non-zero: the arguments were refused; the exit status
  std::vector<std::string> arquivos;
  OpcoesDANFE danfe;
};

// The files to open in the window and the DANFE options, from the arguments
// Qt left after taking its own. An argument the parser refuses is reported
// on `err` as "velmora: <reason>" (status 1); a refused DANFE option (an
// unknown layout, a logo file that does not exist) likewise, with status 2.
PedidoJanela LerPedidoDaJanela(const std::vector<std::string>& arguments, std::ostream& err);

}  // namespace velmora::app
