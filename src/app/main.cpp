// Velmora: prints the DANFE of every NF-e in an XML file.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "app/Application.h"
#include "app/CommandLine.h"

namespace {

// --pdf lays out pages and writes them through Qt Gui (fonts, PDF writer).
bool PedePdf(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--pdf") == 0 || std::strncmp(argv[i], "--pdf=", 6) == 0) return true;
  return false;
}

int ModoLote(int argc, char* argv[]) {
  std::unique_ptr<QCoreApplication> app;
  if (PedePdf(argc, argv)) {
    // A batch command needs no display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  velmora::app::CarregarTraducoesQt(*app);  // Portuguese help headings and errors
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
