#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ListCommand.h"
#include "app/PdfCommand.h"

namespace velmora::app {

int RunCommandLine(QCoreApplication& /*app*/) {
  return RunCommandLine(QCoreApplication::arguments(), std::cout, std::cerr);
}

namespace {

// The batch options, shared by the batch modes and the window's own parse.
struct Opcoes {
  QCommandLineOption listar;
  QCommandLineOption pdf;
};

Opcoes Configurar(QCommandLineParser& parser) {
  QCoreApplication::setApplicationName(QStringLiteral("velmora"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
  parser.setApplicationDescription(
      QStringLiteral("Velmora: imprime o DANFE de cada NF-e de um arquivo XML."));
  parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Mostra esta ajuda.")));
  parser.addOption(QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                                      QStringLiteral("Mostra a versão do programa.")));
  QCommandLineOption listar(
      QStringLiteral("list"),
      QStringLiteral("Lista as NF-e dos arquivos indicados, uma linha por nota, com os campos "
                     "separados por tabulação: chave de acesso, número, série, data de emissão, "
                     "CNPJ/CPF e nome do emitente, CNPJ/CPF e nome do destinatário, valor total, "
                     "quantidade de itens e situação do protocolo (ou do evento de cancelamento, "
                     "quando lido)."));
  parser.addOption(listar);
  QCommandLineOption pdf(
      QStringLiteral("pdf"),
      QStringLiteral("Grava o DANFE de cada NF-e dos arquivos indicados em um arquivo PDF na "
                     "pasta indicada (criada quando não existe), com o nome da chave de acesso "
                     "seguido de \"-nfe.pdf\"; mostra o caminho de cada arquivo gravado."),
      QStringLiteral("pasta"));
  parser.addOption(pdf);
  parser.addPositionalArgument(QStringLiteral("arquivos"),
                               QStringLiteral("Arquivos XML de NF-e. Sem opções, a janela "
                                              "abre e mostra o DANFE das suas notas na "
                                              "visualização de impressão; com --list ou --pdf, "
                                              "são processados sem janela."),
                               QStringLiteral("[arquivos...]"));
  return {listar, pdf};
}

// Options of Qt's own (QGuiApplication, QApplication) that it takes out of
// the arguments when the window starts, with whether a value follows them.
struct OpcaoDoQt {
  const char* nome;
  bool comValor;
};
constexpr OpcaoDoQt kOpcoesDoQt[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},     {"qwindowgeometry", true},    {"qwindowicon", true},
    {"qwindowtitle", true}, {"session", true},          {"style", true},
    {"stylesheet", true}, {"display", true},            {"geometry", true},
    {"reverse", false},   {"widgetcount", false},       {"qmljsdebugger", false},
};

}  // namespace

bool PedeModoLote(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == QStringLiteral("--")) return false;  // files only from here on
    if (a.size() < 2 || !a.startsWith(u'-')) continue;
    // Qt takes its options with one dash or two, and "-name=value".
    const QString nome = a.mid(a.startsWith(QStringLiteral("--")) ? 2 : 1).section(u'=', 0, 0);
    const auto* qt = std::find_if(std::begin(kOpcoesDoQt), std::end(kOpcoesDoQt),
                                  [&](const OpcaoDoQt& o) { return nome == QLatin1String(o.nome); });
    if (qt == std::end(kOpcoesDoQt)) return true;
    if (qt->comValor && !a.contains(u'=')) ++i;
  }
  return false;
}

std::optional<QStringList> ArquivosParaJanela(const QStringList& arguments, std::ostream& err) {
  QCommandLineParser parser;
  Configurar(parser);
  if (!parser.parse(arguments)) {
    err << "velmora: " << parser.errorText().toStdString() << '\n';
    return std::nullopt;
  }
  return parser.positionalArguments();
}

int RunCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& err) {
  QCommandLineParser parser;
  const auto [listar, pdf] = Configurar(parser);
  parser.process(arguments);  // answers --help and --version, and exits on unknown options
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  if (parser.isSet(QStringLiteral("version"))) parser.showVersion();

  std::vector<std::string> arquivos;
  for (const QString& arquivo : parser.positionalArguments())
    arquivos.push_back(arquivo.toStdString());
  if (parser.isSet(pdf)) {
    if (arquivos.empty()) {
      err << "velmora: --pdf precisa de uma pasta e de ao menos um arquivo XML\n";
      return 1;
    }
    return RunPdf(parser.value(pdf).toStdString(), arquivos, out, err);
  }
  if (parser.isSet(listar)) {
    if (arquivos.empty()) {
      err << "velmora: --list precisa de ao menos um arquivo XML\n";
      return 1;
    }
    return RunList(arquivos, out, err);
  }
  return 0;
}

}  // namespace velmora::app
