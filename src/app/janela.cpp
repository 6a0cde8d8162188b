// Velmora's window: the main form and the print preview. The program
// velmora starts this one for everything that needs a display.
#include <QCoreApplication>
#include <iostream>

#include "app/Application.h"
#include "app/CommandLine.h"

int main(int argc, char* argv[]) {
  // Files given (as a desktop's "open with" does) open in the preview.
  velmora::app::Application app(argc, argv);
  const auto pedido = velmora::app::LerPedidoDaJanela(QCoreApplication::arguments(), std::cerr);
  if (pedido.status != 0) return pedido.status;
  return app.Executar(pedido.arquivos, pedido.danfe);
}
