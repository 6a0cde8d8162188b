#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace velmora::app {

int RunCommandLine(QCoreApplication& app) {
  QCoreApplication::setApplicationName(QStringLiteral("velmora"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Velmora: imprime o DANFE de cada NF-e de um arquivo XML."));
  parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Mostra esta ajuda.")));
  parser.addOption(QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                                      QStringLiteral("Mostra a versão do programa.")));
  parser.process(app);  // answers --help and --version, and exits on unknown options
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
  return 0;
}

}  // namespace velmora::app
