// The program's command line: options, help and the batch modes.
#pragma once

class QCoreApplication;

namespace velmora::app {

// Parses the application's arguments and runs what they ask for.
// Returns the process exit status.
int RunCommandLine(QCoreApplication& app);

}  // namespace velmora::app
