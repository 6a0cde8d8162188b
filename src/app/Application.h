// The desktop application: start-up (look, Portuguese texts, title, icon),
// the main window, and the one place where errors that nothing caught are
// shown to the user.
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

#include "app/DANFeConfiguracao.h"

namespace velmora::app {

// The text of the error box for an error's message: a full stop is added
// when the message's last character comes after the full stop in Unicode
// order (so letters, digits and ':' get one; '.', '!', ')', ',' and blanks
// do not). An empty message stays empty.
QString TextoDoErro(const QString& mensagem);

// The message of an exception: what() of a std::exception (UTF-8), a
// fixed text for anything else.
QString MensagemDaExcecao(const std::exception_ptr& erro);

// Installs Qt's Brazilian Portuguese texts (its dialogs) into the
// application; false when the translation files are not installed.
bool CarregarTraducoesQt(QCoreApplication& app);

class Application : public QApplication {
 public:
  // Loads the program's resources and sets the font substitutes (Tahoma is
  // drawn with a metric-close sans-serif where it is not installed).
  Application(int& argc, char** argv);

  // The running application (null when the QApplication is not ours).
  static Application* Instance();

  // Caption of the application's own message boxes.
  static QString Title();
  static void SetTitle(const QString& title);

  // Applies a look carried with the program ("Windows10": Fusion with a
  // light palette and a style sheet from the resources). When the look
  // cannot be applied, an error box says so and the default look stays;
  // returns whether it was applied.
  bool AplicarEstilo(const QString& nome);
  // Loads Qt's Brazilian Portuguese texts for its own dialogs; false when
  // the translation files are not installed.
  bool CarregarTraducoes();

  // Delivers every event; an exception that escapes an event handler ends
  // that handler, is shown in the error box and the program goes on.
  bool notify(QObject* receiver, QEvent* event) override;

  // Shows the error box for an error that nothing caught: caption Title(),
  // error icon, OK, and TextoDoErro of its message.
  void MostrarExcecao(const std::exception_ptr& erro);
  // An error box with the given text as it stands.
  void MostrarErro(const QString& texto);

  // Replaces the error box (tests): receives caption and text.
  std::function<void(const QString& caption, const QString& texto)> caixaDeErro;

  // The desktop program: look, title, Portuguese texts, report hooks, the
  // main window; the files given (a desktop's "open with") are loaded and
  // shown in the preview once the window is up, with the DANFE options
  // given over the window's settings. Runs until the window closes.
  int Executar(const QStringList& arquivos, const OpcoesDANFE& opcoes = {});
};

}  // namespace velmora::app
