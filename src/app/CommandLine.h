// The program's command line: options, help and the batch modes.
#pragma once

#include <QStringList>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/DANFeConfiguracao.h"

class QCoreApplication;

namespace velmora::app {

// Installs Qt's Brazilian Portuguese texts (its dialogs, the command-line
// parser's headings and errors) into the application; false when the
// translation files are not installed.
bool CarregarTraducoesQt(QCoreApplication& app);

// Parses the application's arguments and runs what they ask for.
// Returns the process exit status. --pdf needs a QGuiApplication.
int RunCommandLine(QCoreApplication& app);

// Command-line bytes as text without loss: bytes that do not form valid
// UTF-8 become the lone surrogates U+DC80..U+DCFF, which BytesDoArgumento
// turns back into the same bytes. So a file name that is not valid UTF-8
// still names its file.
QString ArgumentoSemPerda(std::string_view bytes);
QStringList ArgumentosSemPerda(int argc, char* argv[]);
std::string BytesDoArgumento(const QString& texto);

// The same over the given arguments (the program's name first), with the
// output of the batch modes going to `out` and their messages to `err`.
// --help and --version still print to the process's own output and exit.
int RunCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& err);

// Whether the arguments (the program's name first) ask for what runs
// without a display: the help, the version, a batch mode, or an option that
// is neither ours nor Qt's (so that its error needs no display either).
// Files alone, Qt's own options (-platform, -style, ...) or nothing start the
// window. After "--" everything is a file.
bool PedeModoLote(const QStringList& arguments);

// What the window is asked to open, and how.
struct PedidoJanela {
  int status = 0;  // non-zero: the arguments were refused; the exit status
  QStringList arquivos;
  OpcoesDANFE danfe;
};

// The files to open in the window and the DANFE options, from the arguments
// Qt left after taking its own. An argument the parser refuses is reported
// on `err` as "velmora: <reason>" (status 1); a refused DANFE option (an
// unknown layout, a logo file that does not exist) likewise, with status 2.
PedidoJanela LerPedidoDaJanela(const QStringList& arguments, std::ostream& err);

}  // namespace velmora::app
