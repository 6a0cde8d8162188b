// Velmora: prints the DANFE of every NF-e in an XML file.
//
// This program runs what needs no display (--list, --pdf, the help, the
// version) on Qt Core alone: it loads no GUI library, so a batch run starts
// in a few milliseconds. The window is the program velmora-janela, beside
// this one, which is started in its place with the same arguments.
#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "app/CommandLine.h"

namespace {

// The batch commands measure text from the font files and write PDF files
// themselves: no GUI application, no platform plugin, no printer system.
int ModoLote(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  velmora::app::CarregarTraducoesQt(app);  // Portuguese help headings and errors
  // From argv itself (after Qt took its own options), so that file names
  // that are not valid UTF-8 keep their bytes.
  return velmora::app::RunCommandLine(velmora::app::ArgumentosSemPerda(argc, argv), std::cout,
                                      std::cerr);
}

// Replaces this process by the window program, found beside this one (never
// through PATH). Returns only when it cannot be started.
int AbrirJanela(char* argv[]) {
  std::error_code erro;
  const std::filesystem::path eu = std::filesystem::read_symlink("/proc/self/exe", erro);
  const std::filesystem::path janela = eu.parent_path() / "velmora-janela";
  if (!erro) execv(janela.c_str(), argv);
  std::cerr << "velmora: não foi possível abrir a janela (" << janela.string()
            << "): " << std::strerror(erro ? erro.value() : errno) << '\n';
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  QStringList argumentos;
  for (int i = 0; i < argc; ++i) argumentos << QString::fromLocal8Bit(argv[i]);
  if (velmora::app::PedeModoLote(argumentos)) return ModoLote(argc, argv);
  return AbrirJanela(argv);
}
