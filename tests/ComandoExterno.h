// Running the command-line tools some tests check output with (pdftotext,
// pdffonts, qpdf, zbarimg...): whether a tool is installed, and what a
// command prints on its standard output.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace velmora::test {

inline bool HasTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The command's standard output; empty when it cannot be started.
inline std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

}  // namespace velmora::test
