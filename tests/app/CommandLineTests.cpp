// Which arguments start the window and which run without a display, and the
// files the window opens.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <sstream>
#include <string>
#include <vector>

#include "ComandoExterno.h"
#include "app/CommandLine.h"
#include "danfe/VelNFeDANFeRL.h"

namespace velmora::app {
namespace {

TEST(CommandLine, BatchModesRunWithoutTheWindow) {
  const struct {
    std::vector<std::string> argumentos;  // after the program's name
    bool lote;
  } casos[] = {
      {{}, false},
      {{"nota-nfe.xml"}, false},
      {{"a.xml", "b.xml"}, false},
      {{"-platform", "xcb", "nota.xml"}, false},  // Qt's own, with its value
      {{"--style=fusion", "-reverse", "nota.xml"}, false},
      {{"--", "--list"}, false},                   // a file named "--list"
      {{"-"}, false},
      {{"--help"}, true},
      {{"-h"}, true},
      {{"-v"}, true},
      {{"--version"}, true},
      {{"--list", "a.xml"}, true},
      {{"--pdf", "saida", "a.xml"}, true},
      {{"--pdf=saida", "a.xml"}, true},
      {{"a.xml", "--list"}, true},
      {{"--bogus"}, true},                         // its error needs no display
      {{"-style", "--list"}, false},               // "--list" is the style's value
      {{"--tipo", "paisagem", "nota.xml"}, false}, // DANFE options open the window too
      {{"--logo", "--list", "nota.xml"}, false},   // "--list" is the logo's file
      {{"--tipo=paisagem", "--logo=l.png", "--pdf", "s", "a.xml"}, true},
  };
  for (const auto& c : casos) {
    std::vector<std::string> argumentos = c.argumentos;
    argumentos.insert(argumentos.begin(), "velmora");
    EXPECT_EQ(PedeModoLote(argumentos), c.lote) << ::testing::PrintToString(argumentos);
  }
}

// The parser's own rules: "--name=value" and "--name value", "-hv" as
// "-h -v", the last value of an option given twice, and its Portuguese
// refusals, each with status 2 and nothing run.
TEST(CommandLine, OptionsAndTheirRefusals) {
  struct Caso {
    std::vector<std::string> argumentos;  // after the program's name
    int status;
    const char* saida;
    const char* erros;
  };
  const Caso casos[] = {
      {{"--version"}, 0, "velmora " VELMORA_VERSION "\n", ""},
      {{"-v"}, 0, "velmora " VELMORA_VERSION "\n", ""},
      {{"-vh"}, 0, "Uso: velmora [opções] [arquivos...]", ""},  // the help wins
      {{"--bogus"}, 2, "", "velmora: Opção desconhecida 'bogus'.\n"},
      {{"-hx"}, 2, "", "velmora: Opção desconhecida 'x'.\n"},
      {{"--pdf"}, 2, "", "velmora: Faltando valor após '--pdf'.\n"},
      {{"--list=x", "a.xml"}, 2, "", "velmora: Valor inesperado após '--list'.\n"},
      {{"--tipo", "retrato", "--tipo=sanfona", "--list", "a.xml"}, 2, "",
       "velmora: tipo de DANFE desconhecido: \"sanfona\" (use retrato, paisagem ou simplificado)\n"},
      {{"--pdf="}, 2, "", "velmora: --pdf precisa de uma pasta e de ao menos um arquivo XML\n"},
  };
  for (const Caso& c : casos) {
    std::vector<std::string> argumentos = c.argumentos;
    argumentos.insert(argumentos.begin(), "velmora");
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(argumentos, out, err), c.status) << ::testing::PrintToString(argumentos);
    EXPECT_EQ(out.str().rfind(c.saida, 0), 0u) << out.str();
    EXPECT_EQ(err.str(), c.erros) << ::testing::PrintToString(argumentos);
  }
}

// The help: options and their values in one column, descriptions wrapped
// into another, lines of up to 80 characters.
TEST(CommandLine, HelpLaysOutEveryOption) {
  std::ostringstream out, err;
  ASSERT_EQ(RunCommandLine({"velmora", "--help"}, out, err), 0);
  EXPECT_EQ(out.str(), R"(Uso: velmora [opções] [arquivos...]
Velmora: imprime o DANFE de cada NF-e de um arquivo XML.

Opções:
  -h, --help        Mostra esta ajuda.
  -v, --version     Mostra a versão do programa.
  --list            Lista as NF-e dos arquivos indicados, uma linha por nota,
                    com os campos separados por tabulação: chave de acesso,
                    número, série, data de emissão, CNPJ/CPF e nome do emitente,
                    CNPJ/CPF e nome do destinatário, valor total, quantidade de
                    itens e situação do protocolo (ou do evento de cancelamento,
                    quando lido).
  --pdf <pasta>     Grava o DANFE de cada NF-e dos arquivos indicados em um
                    arquivo PDF na pasta indicada (criada quando não existe),
                    com o nome da chave de acesso seguido de "-nfe.pdf"; mostra
                    o caminho de cada arquivo gravado.
  --tipo <layout>   Layout do DANFE: retrato (o padrão), paisagem ou
                    simplificado (bobina de 90 mm). Vale para --pdf e para a
                    visualização de impressão.
  --logo <arquivo>  Arquivo de imagem com o logotipo impresso no quadro do
                    emitente. Vale para --pdf e para a visualização de
                    impressão.

Argumentos:
  arquivos          Arquivos XML de NF-e. Sem opções, a janela abre e mostra o
                    DANFE das suas notas na visualização de impressão; com
                    --list ou --pdf, são processados sem janela.
)");
  EXPECT_EQ(err.str(), "");
}

// The real program, without a display: Qt's own headings and option errors
// are in Portuguese as well.
TEST(CommandLine, HelpAndErrorsOfTheProgramAreInPortuguese) {
  struct Caso {
    QStringList argumentos;
    int status;
    const char* esperado;  // found in stdout + stderr
  };
  const Caso casos[] = {
      {{"--help"}, 0, "Opções:"},
      {{"--bogus"}, 2, "Opção desconhecida 'bogus'."},
      {{"--list"}, 2, "--list precisa de ao menos um arquivo XML"},
  };
  for (const Caso& c : casos) {
    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove("DISPLAY");
    ambiente.remove("WAYLAND_DISPLAY");
    programa.setProcessEnvironment(ambiente);
    programa.start(QStringLiteral(VELMORA_EXE), c.argumentos);
    ASSERT_TRUE(programa.waitForFinished(30000)) << c.esperado;
    const QString saida = QString::fromUtf8(programa.readAllStandardOutput() +
                                            programa.readAllStandardError());
    EXPECT_EQ(programa.exitCode(), c.status) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QString::fromUtf8(c.esperado))) << saida.toStdString();
  }
}

// --list and --pdf run without the GUI stack: a platform that does not
// exist would stop a GUI application at start-up, and Qt's plugin log shows
// no platform or print-support plugin (the printer system) being looked for.
TEST(CommandLine, BatchModesStartNoGuiStackAndAskNoPrinter) {
  const QString nota = QStringLiteral(VELMORA_SOURCE_DIR "/src/app/Docs/35240327415608000133550010000012341482135792-nfe.xml");
  const QString pasta = QDir::temp().filePath(QStringLiteral("velmora-sem-gui-%1").arg(QCoreApplication::applicationPid()));
  for (const QStringList& argumentos : {QStringList{"--list", nota}, QStringList{"--pdf", pasta, nota}}) {
    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QT_QPA_PLATFORM", "plataforma-inexistente");
    ambiente.insert("QT_DEBUG_PLUGINS", "1");
    programa.setProcessEnvironment(ambiente);
    programa.start(QStringLiteral(VELMORA_EXE), argumentos);
    ASSERT_TRUE(programa.waitForFinished(30000));
    const QString saida = QString::fromUtf8(programa.readAllStandardOutput());
    const QString erros = QString::fromUtf8(programa.readAllStandardError());
    EXPECT_EQ(programa.exitCode(), 0) << erros.toStdString();
    EXPECT_TRUE(saida.contains("35240327415608000133550010000012341482135792")) << saida.toStdString();
    EXPECT_FALSE(erros.contains("/platforms")) << erros.toStdString();
    EXPECT_FALSE(erros.contains("/printsupport")) << erros.toStdString();
  }
  QDir(pasta).removeRecursively();
}

// The program that runs the batch commands links no Qt library at all: the
// window is a program of its own, which it starts for everything else (here
// it refuses a layout after its GUI application, with its platform plugin,
// has started).
TEST(CommandLine, TheBatchProgramLinksNoQtAndStartsTheWindowProgram) {
  using velmora::test::HasTool;
  using velmora::test::RunCommand;
  if (!HasTool("readelf")) GTEST_SKIP() << "readelf não instalado";
  const std::string bibliotecas = RunCommand("readelf -d '" VELMORA_EXE "'");
  ASSERT_NE(bibliotecas.find("libharfbuzz"), std::string::npos) << bibliotecas;
  EXPECT_EQ(bibliotecas.find("libQt6"), std::string::npos) << bibliotecas;

  QProcess programa;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert("QT_QPA_PLATFORM", "offscreen");
  ambiente.insert("QT_DEBUG_PLUGINS", "1");
  programa.setProcessEnvironment(ambiente);
  programa.start(QStringLiteral(VELMORA_EXE), {"--tipo", "bobina", "a.xml"});
  ASSERT_TRUE(programa.waitForFinished(30000));
  const QString erros = QString::fromUtf8(programa.readAllStandardError());
  EXPECT_EQ(programa.exitCode(), 2) << erros.toStdString();
  EXPECT_TRUE(erros.contains("/platforms")) << erros.toStdString();
  EXPECT_TRUE(erros.contains("tipo de DANFE desconhecido: \"bobina\"")) << erros.toStdString();
}

TEST(CommandLine, FilesForTheWindow) {
  std::ostringstream err;
  using Arquivos = std::vector<std::string>;
  EXPECT_EQ(LerPedidoDaJanela({"velmora"}, err).arquivos, Arquivos{});
  EXPECT_EQ(LerPedidoDaJanela({"velmora", "a.xml", "/tmp/b c.xml"}, err).arquivos,
            (Arquivos{"a.xml", "/tmp/b c.xml"}));
  EXPECT_EQ(LerPedidoDaJanela({"velmora", "--", "-x.xml"}, err).arquivos, Arquivos{"-x.xml"});
  const PedidoJanela retrato = LerPedidoDaJanela({"velmora", "--tipo=RETRATO", "a.xml"}, err);
  EXPECT_EQ(retrato.status, 0);
  EXPECT_EQ(retrato.danfe.tipo, TnfeTipoImpressao::tiRetrato);
  EXPECT_EQ(retrato.arquivos, Arquivos{"a.xml"});
  EXPECT_EQ(LerPedidoDaJanela({"velmora", "a.xml"}, err).danfe.tipo, std::nullopt);
  EXPECT_EQ(err.str(), "");

  const PedidoJanela errado = LerPedidoDaJanela({"velmora", "--bogus", "a.xml"}, err);
  EXPECT_EQ(errado.status, 1);
  EXPECT_EQ(errado.arquivos, Arquivos{});
  EXPECT_EQ(err.str().rfind("velmora: ", 0), 0u);
  EXPECT_NE(err.str().find("bogus"), std::string::npos);

  err.str("");
  EXPECT_EQ(LerPedidoDaJanela({"velmora", "--tipo", "bobina", "a.xml"}, err).status, 2);
  EXPECT_NE(err.str().find("tipo de DANFE desconhecido: \"bobina\""), std::string::npos);
}

// Every layout has a form of its own: each value selects it.
TEST(CommandLine, EveryLayoutIsAccepted) {
  const std::pair<const char*, TnfeTipoImpressao> casos[] = {
      {"retrato", TnfeTipoImpressao::tiRetrato},
      {"paisagem", TnfeTipoImpressao::tiPaisagem},
      {"simplificado", TnfeTipoImpressao::tiSimplificado}};
  for (const auto& [tipo, valor] : casos) {
    std::ostringstream err;
    const PedidoJanela pedido = LerPedidoDaJanela({"velmora", "--tipo", tipo, "a.xml"}, err);
    EXPECT_EQ(pedido.status, 0) << tipo;
    EXPECT_EQ(pedido.danfe.tipo, valor) << tipo;
    EXPECT_EQ(err.str(), "") << tipo;
  }
}

}  // namespace
}  // namespace velmora::app
