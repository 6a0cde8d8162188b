// Which arguments start the window and which run without a display, and the
// files the window opens.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <sstream>

#include "app/CommandLine.h"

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
      {{"--bogus"}, 1, "Opção desconhecida 'bogus'."},
      {{"--list"}, 1, "--list precisa de ao menos um arquivo XML"},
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

TEST(CommandLine, FilesForTheWindow) {
  std::ostringstream err;
  EXPECT_EQ(ArquivosParaJanela({"velmora"}, err), QStringList{});
  EXPECT_EQ(ArquivosParaJanela({"velmora", "a.xml", "/tmp/b c.xml"}, err),
            (QStringList{"a.xml", "/tmp/b c.xml"}));
  EXPECT_EQ(ArquivosParaJanela({"velmora", "--", "-x.xml"}, err), QStringList{"-x.xml"});
  EXPECT_EQ(err.str(), "");

  EXPECT_EQ(ArquivosParaJanela({"velmora", "--bogus", "a.xml"}, err), std::nullopt);
  EXPECT_EQ(err.str().rfind("velmora: ", 0), 0u);
  EXPECT_NE(err.str().find("bogus"), std::string::npos);
}

}  // namespace
}  // namespace velmora::app
