#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <iostream>
#include <string>
#include <vector>

#include "app/ListCommand.h"

namespace velmora::app {

int RunCommandLine(QCoreApplication& /*app*/) {
  return RunCommandLine(QCoreApplication::arguments(), std::cout, std::cerr);
}

int RunCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& err) {
  QCoreApplication::setApplicationName(QStringLiteral("velmora"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Velmora: imprime o DANFE de cada NF-e de um arquivo XML."));
  parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Mostra esta ajuda.")));
  parser.addOption(QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                                      QStringLiteral("Mostra a versão do programa.")));
  const QCommandLineOption listar(
      QStringLiteral("list"),
      QStringLiteral("Lista as NF-e dos arquivos indicados, uma linha por nota, com os campos "
                     "separados por tabulação: chave de acesso, número, série, data de emissão, "
                     "CNPJ/CPF e nome do emitente, CNPJ/CPF e nome do destinatário, valor total, "
                     "quantidade de itens e situação do protocolo."));
  parser.addOption(listar);
  parser.addPositionalArgument(QStringLiteral("arquivos"),
                               QStringLiteral("Arquivos XML de NF-e (com --list)."),
                               QStringLiteral("[arquivos...]"));
  parser.process(arguments);  // answers --help and --version, and exits on unknown options
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  if (parser.isSet(QStringLiteral("version"))) parser.showVersion();

  if (parser.isSet(listar)) {
    std::vector<std::string> arquivos;
    for (const QString& arquivo : parser.positionalArguments())
      arquivos.push_back(arquivo.toStdString());
    if (arquivos.empty()) {
      err << "velmora: --list precisa de ao menos um arquivo XML\n";
      return 1;
    }
    return RunList(arquivos, out, err);
  }
  return 0;
}

}  // namespace velmora::app
