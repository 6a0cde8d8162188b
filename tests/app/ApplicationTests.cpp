// The application: the error box's text rule, errors escaping any event
// handler, the look carried with the program and Qt's Portuguese texts.
#include <QFile>
#include <QLibraryInfo>
#include <QMetaObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/AppTestSupport.h"
#include "util/VelExceptions.h"

namespace velmora::app {
namespace {

using namespace app::test;

// The rule compares the message's last character with '.' (0x2E) and adds a stop only when it is
// higher. "Valor: 12" ends in '2' (0x32) and gains one; "Falhou (código 5)" ends in ')' (0x29) and
// stays as it is. A final '.' is equal, not higher, so it is never doubled.
TEST(TextoDoErro, FullStopAfterACharacterAboveIt) {
  const struct {
    QString mensagem, texto;
  } casos[] = {
      {"Arquivo não encontrado", "Arquivo não encontrado."},
      {"Componente DANFE não associado.", "Componente DANFE não associado."},
      {"Valor: 12", "Valor: 12."},        // digits come after '.'
      {"Caminho: /tmp/", "Caminho: /tmp/."},  // so does '/'
      {"Atenção!", "Atenção!"},           // '!' comes before it
      {"Falhou (código 5)", "Falhou (código 5)"},
      {"Linha 3,", "Linha 3,"},
      {"Arquivo -", "Arquivo -"},
      {"Nota: ", "Nota: "},               // a final blank: no full stop
      {"Não", "Não."},                    // accented letters are above '.'
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(TextoDoErro(c.mensagem), c.texto) << c.mensagem.toStdString();
}

class ErroNaoTratado : public AppTest {};

// A widget whose key handler fails, as any handler of the window could.
class Falha : public QWidget {
 protected:
  void keyPressEvent(QKeyEvent*) override { throw EConvertError("'x' não é um número válido"); }
};

TEST_F(ErroNaoTratado, EveryHandlerEndsInOneBoxAndTheProgramGoesOn) {
  // Declared first so that it outlives every widget and event below; [[maybe_unused]] is for
  // builds without AddressSanitizer, where the struct is empty.
  [[maybe_unused]] const ExcecaoPeloQt excecoesPeloQt;
  Falha janela;
  janela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
  QTest::keyClick(&janela, Qt::Key_A);

  // A zero timer fires only once events are processed, so the throw comes from the event loop and
  // its box is recorded before the next step.
  QTimer::singleShot(0, [] { throw Exception("Falha no temporizador"); });
  QCoreApplication::processEvents();

  // Queued, because a direct call on this thread would throw straight into the test body. An int
  // carries no message, hence the generic text expected in caixas_[2].
  QMetaObject::invokeMethod(qApp, [] { throw 42; }, Qt::QueuedConnection);
  QCoreApplication::processEvents();

  QPushButton botao;
  QObject::connect(&botao, &QPushButton::clicked, [] { throw EFileError("Disco cheio:"); });
  botao.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&botao));
  QTest::mouseClick(&botao, Qt::LeftButton);
  // The second click shows that the button still works after its slot has thrown. Boxes so far:
  // key, timer, queued call and two clicks, five in all.
  QTest::mouseClick(&botao, Qt::LeftButton);

  ASSERT_EQ(caixas_.size(), 5u);
  EXPECT_EQ(caixas_[0].texto, "'x' não é um número válido.");
  EXPECT_EQ(caixas_[1].texto, "Falha no temporizador.");
  EXPECT_EQ(caixas_[2].texto, "Erro desconhecido.");
  // ':' (0x3A) is above '.', so the stop follows it.
  EXPECT_EQ(caixas_[3].texto, "Disco cheio:.");
  EXPECT_EQ(caixas_[4].texto, "Disco cheio:.");
  for (const CaixaVista& caixa : caixas_) EXPECT_EQ(caixa.titulo, "Vav");
  EXPECT_FALSE(botao.isDown());
}

TEST_F(ErroNaoTratado, StyleThatCannotBeAppliedIsReportedAndTheLookStays) {
  Application& app = *Application::Instance();
  // The look as drawn: the colour of a push button's face.
  auto faceDoBotao = [] {
    QPushButton botao(QStringLiteral("x"));
    // In a 120x30 button the centred "x" lies near column 60, so the pixel at (100, 15) is plain
    // face, clear of text and border.
    botao.resize(120, 30);
    return botao.grab().toImage().pixelColor(100, 15);
  };
  // Style sheet and palette belong to the application, not to one test, so both are cleared to get
  // a known starting look.
  app.setStyleSheet({});
  app.setPalette(QPalette());
  const QColor antes = faceDoBotao();
  // If the face already had the Windows10 grey, the check after AplicarEstilo would pass without
  // anything being applied.
  ASSERT_NE(antes, QColor(0xE1, 0xE1, 0xE1));
  EXPECT_FALSE(app.AplicarEstilo("Inexistente"));
  ASSERT_EQ(caixas_.size(), 1u);
  EXPECT_EQ(caixas_[0].texto, "Não foi possível aplicar o estilo visual \"Inexistente\".");
  EXPECT_EQ(faceDoBotao(), antes);

  EXPECT_TRUE(app.AplicarEstilo("Windows10"));
  EXPECT_EQ(faceDoBotao(), QColor(0xE1, 0xE1, 0xE1));
  EXPECT_EQ(app.palette().color(QPalette::Highlight), QColor(0x00, 0x78, 0xD7));
  // Still the one box from the failed call: a style that applies reports nothing.
  EXPECT_EQ(caixas_.size(), 1u);
  EXPECT_FALSE(QApplication::windowIcon().isNull());
}

TEST(Traducoes, QtDialogsSpeakPortuguese) {
  const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!QFile::exists(pasta + "/qtbase_pt_BR.qm")) GTEST_SKIP() << "qt6-translations-l10n is not installed";
  ASSERT_TRUE(Application::Instance()->CarregarTraducoes());
  // translate() returns the source text when it finds no translation, so a catalogue that was not
  // installed would show here as "Cancel".
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), "Abrir");
}

}  // namespace
}  // namespace velmora::app
