// Velmora: prints the DANFE of every NF-e in an XML file.
#include <QCoreApplication>

#include "app/CommandLine.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  return velmora::app::RunCommandLine(app);
}
