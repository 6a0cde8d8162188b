#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ListCommand.h"
#include "app/PdfCommand.h"
#include "danfe/VelNFeDANFeRL.h"

namespace velmora::app {

bool CarregarTraducoesQt(QCoreApplication& app) {
  auto* traducao = new QTranslator(&app);
  const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                      QStringLiteral("_"), pasta)) {
    delete traducao;
    return false;
  }
  QCoreApplication::installTranslator(traducao);
  return true;
}

int RunCommandLine(QCoreApplication& /*app*/) {
  return RunCommandLine(QCoreApplication::arguments(), std::cout, std::cerr);
}

QString ArgumentoSemPerda(std::string_view b) {
  QString texto;
  texto.reserve(static_cast<qsizetype>(b.size()));
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(b[i]); };
  auto continuacao = [&](std::size_t i) { return i < b.size() && (byte(i) & 0xC0) == 0x80; };
  for (std::size_t i = 0; i < b.size();) {
    const unsigned char c = byte(i);
    char32_t cp = 0;
    std::size_t n = 0;
    if (c < 0x80) {
      cp = c, n = 1;
    } else if (c >= 0xC2 && c <= 0xDF && continuacao(i + 1)) {
      cp = (c & 0x1Fu) << 6 | (byte(i + 1) & 0x3Fu), n = 2;
    } else if (c >= 0xE0 && c <= 0xEF && continuacao(i + 1) && continuacao(i + 2)) {
      cp = (c & 0x0Fu) << 12 | (byte(i + 1) & 0x3Fu) << 6 | (byte(i + 2) & 0x3Fu), n = 3;
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) n = 0;  // overlong, or a surrogate
    } else if (c >= 0xF0 && c <= 0xF4 && continuacao(i + 1) && continuacao(i + 2) &&
               continuacao(i + 3)) {
      cp = (c & 0x07u) << 18 | (byte(i + 1) & 0x3Fu) << 12 | (byte(i + 2) & 0x3Fu) << 6 |
           (byte(i + 3) & 0x3Fu),
      n = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) n = 0;
    }
    if (n == 0) {
      texto += QChar(static_cast<char16_t>(0xDC00 + c));
      ++i;
    } else {
      texto += QString::fromUcs4(&cp, 1);
      i += n;
    }
  }
  return texto;
}

QStringList ArgumentosSemPerda(int argc, char* argv[]) {
  QStringList lista;
  for (int i = 0; i < argc; ++i) lista << ArgumentoSemPerda(argv[i]);
  return lista;
}

std::string BytesDoArgumento(const QString& texto) {
  std::string bytes;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const char16_t u = texto[i].unicode();
    const bool alto = QChar::isHighSurrogate(u) && i + 1 < texto.size() &&
                      QChar::isLowSurrogate(texto[i + 1].unicode());
    if (!alto && u >= 0xDC80 && u <= 0xDCFF) {
      bytes += static_cast<char>(u - 0xDC00);  // a byte kept by ArgumentoSemPerda
      continue;
    }
    const qsizetype n = alto ? 2 : 1;
    bytes += texto.mid(i, n).toStdString();
    i += n - 1;
  }
  return bytes;
}

namespace {

// The batch options, shared by the batch modes and the window's own parse.
struct Opcoes {
  QCommandLineOption listar;
  QCommandLineOption pdf;
  QCommandLineOption tipo;
  QCommandLineOption logo;
};

// The DANFE layouts by their names on the command line.
struct NomeDoTipo {
  const char* nome;
  TnfeTipoImpressao tipo;
};
constexpr NomeDoTipo kTipos[] = {
    {"retrato", TnfeTipoImpressao::tiRetrato},
    {"paisagem", TnfeTipoImpressao::tiPaisagem},
    {"simplificado", TnfeTipoImpressao::tiSimplificado},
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
  QCommandLineOption tipo(
      QStringLiteral("tipo"),
      QStringLiteral("Layout do DANFE: retrato (o padrão), paisagem ou simplificado (bobina de "
                     "90 mm). Vale para --pdf e para a visualização de impressão."),
      QStringLiteral("layout"));
  parser.addOption(tipo);
  QCommandLineOption logo(
      QStringLiteral("logo"),
      QStringLiteral("Arquivo de imagem com o logotipo impresso no quadro do emitente. Vale "
                     "para --pdf e para a visualização de impressão."),
      QStringLiteral("arquivo"));
  parser.addOption(logo);
  parser.addPositionalArgument(QStringLiteral("arquivos"),
                               QStringLiteral("Arquivos XML de NF-e. Sem opções, a janela "
                                              "abre e mostra o DANFE das suas notas na "
                                              "visualização de impressão; com --list ou --pdf, "
                                              "são processados sem janela."),
                               QStringLiteral("[arquivos...]"));
  return {listar, pdf, tipo, logo};
}

// The DANFE options given, checked before any file is read. A refused
// option is reported on `err` and gives nothing.
std::optional<OpcoesDANFE> LerOpcoesDANFE(const QCommandLineParser& parser, const Opcoes& opcoes,
                                          std::ostream& err) {
  OpcoesDANFE lidas;
  if (parser.isSet(opcoes.tipo)) {
    const std::string valor = parser.value(opcoes.tipo).trimmed().toLower().toStdString();
    const auto* achado = std::find_if(std::begin(kTipos), std::end(kTipos),
                                      [&](const NomeDoTipo& t) { return valor == t.nome; });
    if (achado == std::end(kTipos)) {
      err << "velmora: tipo de DANFE desconhecido: \"" << parser.value(opcoes.tipo).toStdString()
          << "\" (use retrato, paisagem ou simplificado)\n";
      return std::nullopt;
    }
    if (!TVelNFeDANFeRL::LayoutDisponivel(achado->tipo)) {
      err << "velmora: o DANFE " << achado->nome
          << " ainda não está disponível nesta versão do programa\n";
      return std::nullopt;
    }
    lidas.tipo = achado->tipo;
  }
  if (parser.isSet(opcoes.logo)) {
    lidas.logo = BytesDoArgumento(parser.value(opcoes.logo));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(lidas.logo, ec)) {
      err << "velmora: arquivo do logotipo não encontrado: " << lidas.logo << '\n';
      return std::nullopt;
    }
  }
  return lidas;
}

// Exit status of a refused DANFE option.
constexpr int kStatusOpcaoInvalida = kStatusUso;

// Our options that the window takes too, each followed by its value.
bool OpcaoDaJanela(const QString& nome) {
  return nome == QLatin1String("tipo") || nome == QLatin1String("logo");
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
    if (OpcaoDaJanela(nome)) {
      if (!a.contains(u'=')) ++i;
      continue;
    }
    const auto* qt = std::find_if(std::begin(kOpcoesDoQt), std::end(kOpcoesDoQt),
                                  [&](const OpcaoDoQt& o) { return nome == QLatin1String(o.nome); });
    if (qt == std::end(kOpcoesDoQt)) return true;
    if (qt->comValor && !a.contains(u'=')) ++i;
  }
  return false;
}

PedidoJanela LerPedidoDaJanela(const QStringList& arguments, std::ostream& err) {
  QCommandLineParser parser;
  const Opcoes opcoes = Configurar(parser);
  PedidoJanela pedido;
  if (!parser.parse(arguments)) {
    err << "velmora: " << parser.errorText().toStdString() << '\n';
    pedido.status = 1;
    return pedido;
  }
  std::optional<OpcoesDANFE> danfe = LerOpcoesDANFE(parser, opcoes, err);
  if (!danfe) {
    pedido.status = kStatusOpcaoInvalida;
    return pedido;
  }
  pedido.arquivos = parser.positionalArguments();
  pedido.danfe = std::move(*danfe);
  return pedido;
}

int RunCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& err) {
  QCommandLineParser parser;
  const Opcoes opcoes = Configurar(parser);
  if (!parser.parse(arguments)) {  // an unknown option, or an option without its value
    err << "velmora: " << parser.errorText().toStdString() << '\n';
    return kStatusUso;
  }
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
  const std::optional<OpcoesDANFE> danfe = LerOpcoesDANFE(parser, opcoes, err);
  if (!danfe) return kStatusOpcaoInvalida;

  std::vector<std::string> arquivos;
  for (const QString& arquivo : parser.positionalArguments())
    arquivos.push_back(BytesDoArgumento(arquivo));
  if (parser.isSet(opcoes.pdf)) {
    if (arquivos.empty()) {
      err << "velmora: --pdf precisa de uma pasta e de ao menos um arquivo XML\n";
      return kStatusUso;
    }
    return RunPdf(BytesDoArgumento(parser.value(opcoes.pdf)), arquivos, out, err, *danfe);
  }
  if (parser.isSet(opcoes.listar)) {
    if (arquivos.empty()) {
      err << "velmora: --list precisa de ao menos um arquivo XML\n";
      return kStatusUso;
    }
    return RunList(arquivos, out, err);
  }
  return 0;
}

}  // namespace velmora::app
