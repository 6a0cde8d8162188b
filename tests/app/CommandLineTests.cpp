// Which arguments start the window and which run without a display, and the
// files the window opens.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <sstream>

#include "ComandoExterno.h"
#include "app/CommandLine.h"
#include "danfe/VelNFeDANFeRL.h"

namespace velmora::app {
namespace {

TEST(CommandLine, BatchModesRunWithoutTheWindow) {
  const struct {
    QStringList argumentos;  // after the program's name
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
    QStringList argumentos = c.argumentos;
    argumentos.prepend("velmora");
    EXPECT_EQ(PedeModoLote(argumentos), c.lote) << argumentos.join(' ').toStdString();
  }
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

// The program that runs the batch commands needs no GUI library at all: the
// window is a program of its own, which it starts for everything else (here
// it refuses a layout after its GUI application, with its platform plugin,
// has started).
TEST(CommandLine, TheBatchProgramLinksNoGuiLibraryAndStartsTheWindowProgram) {
  using velmora::test::HasTool;
  using velmora::test::RunCommand;
  if (!HasTool("readelf")) GTEST_SKIP() << "readelf não instalado";
  const std::string bibliotecas = RunCommand("readelf -d '" VELMORA_EXE "'");
  ASSERT_NE(bibliotecas.find("libQt6Core"), std::string::npos) << bibliotecas;
  for (const char* gui : {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport"})
    EXPECT_EQ(bibliotecas.find(gui), std::string::npos) << bibliotecas;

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
  EXPECT_EQ(LerPedidoDaJanela({"velmora"}, err).arquivos, QStringList{});
  EXPECT_EQ(LerPedidoDaJanela({"velmora", "a.xml", "/tmp/b c.xml"}, err).arquivos,
            (QStringList{"a.xml", "/tmp/b c.xml"}));
  EXPECT_EQ(LerPedidoDaJanela({"velmora", "--", "-x.xml"}, err).arquivos, QStringList{"-x.xml"});
  const PedidoJanela retrato = LerPedidoDaJanela({"velmora", "--tipo=RETRATO", "a.xml"}, err);
  EXPECT_EQ(retrato.status, 0);
  EXPECT_EQ(retrato.danfe.tipo, TnfeTipoImpressao::tiRetrato);
  EXPECT_EQ(retrato.arquivos, QStringList{"a.xml"});
  EXPECT_EQ(LerPedidoDaJanela({"velmora", "a.xml"}, err).danfe.tipo, std::nullopt);
  EXPECT_EQ(err.str(), "");

  const PedidoJanela errado = LerPedidoDaJanela({"velmora", "--bogus", "a.xml"}, err);
  EXPECT_EQ(errado.status, 1);
  EXPECT_EQ(errado.arquivos, QStringList{});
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
