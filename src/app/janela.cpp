// Velmora's window: the main form and the print preview. The program
// velmora starts this one for everything that needs a display.
#include <iostream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"

int main(int argc, char* argv[]) {
  // Qt takes its own options (-platform, -style, ...) out of argv here.
  velmora::app::Application app(argc, argv);
  const auto pedido = velmora::app::LerPedidoDaJanela(std::vector<std::string>(argv, argv + argc), std::cerr);
  if (pedido.status != 0) return pedido.status;
  // Files given (as a desktop's "open with" does) open in the preview.
  QStringList arquivos;
  for (const std::string& arquivo : pedido.arquivos) arquivos << QString::fromLocal8Bit(arquivo);
  return app.Executar(arquivos, pedido.danfe);
}
