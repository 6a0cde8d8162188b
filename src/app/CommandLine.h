// The program's command line: options, help and the batch modes.
#pragma once

#include <QStringList>
#include <iosfwd>

class QCoreApplication;

namespace velmora::app {

// Parses the application's arguments and runs what they ask for.
// Returns the process exit status.
int RunCommandLine(QCoreApplication& app);

// The same over the given arguments (the program's name first), with the
// output of the batch modes going to `out` and their messages to `err`.
// --help and --version still print to the process's own output and exit.
int RunCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& err);

}  // namespace velmora::app
