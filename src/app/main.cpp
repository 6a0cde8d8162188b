// Velmora: prints the DANFE of every NF-e in an XML file.
//
// This program runs what needs no display (--list, --pdf, the help, the
// version) without any Qt or GUI library, so a batch run starts in a few
// milliseconds. The window is the program velmora-janela, beside this one,
// which is started in its place with the same arguments.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "util/VelMemoria.h"
#include "util/VelUtil.h"

namespace {

// Replaces this process by the window program, found beside this one (never
// through PATH). Returns only when it cannot be started.
int AbrirJanela(char* argv[]) {
  const std::string pasta = velmora::ApplicationPath();  // empty when unknown
  const std::string janela = pasta + "velmora-janela";
  if (!pasta.empty()) execv(janela.c_str(), argv);
  std::cerr << "velmora: não foi possível abrir a janela (" << janela
            << "): " << std::strerror(pasta.empty() ? ENOENT : errno) << '\n';
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  // The arguments as bytes: a file name that is not valid UTF-8 still names
  // its file.
  const std::vector<std::string> argumentos(argv, argv + argc);
  if (!velmora::app::PedeModoLote(argumentos)) return AbrirJanela(argv);
  // The batch commands measure text from the font files and write PDF files
  // themselves: no GUI, no platform plugin, no printer system.
  velmora::PrepararMemoriaDoLote();
  return velmora::app::RunCommandLine(argumentos, std::cout, std::cerr);
}
