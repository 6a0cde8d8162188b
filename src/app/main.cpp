// Velmora: prints the DANFE of every NF-e in an XML file.
#include <QCoreApplication>
#include <QStringList>
#include <iostream>

#include "app/Application.h"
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

}  // namespace

int main(int argc, char* argv[]) {
  QStringList argumentos;
  for (int i = 0; i < argc; ++i) argumentos << QString::fromLocal8Bit(argv[i]);
  if (velmora::app::PedeModoLote(argumentos)) return ModoLote(argc, argv);

  // The window; files given (as a desktop's "open with" does) open in the preview.
  velmora::app::Application app(argc, argv);
  const auto pedido = velmora::app::LerPedidoDaJanela(QCoreApplication::arguments(), std::cerr);
  if (pedido.status != 0) return pedido.status;
  return app.Executar(pedido.arquivos, pedido.danfe);
}
