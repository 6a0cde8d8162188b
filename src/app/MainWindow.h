// The program's only window: one button that picks an NF-e XML file and
// shows the DANFE of its notes in the preview.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "danfe/VelNFeDANFeRL.h"
#include "nfe/VelNFe.h"
#include "util/VelPastas.h"

class QFileDialog;
class QFrame;
class QLabel;
class QPushButton;

namespace velmora::app {

// The maker of this installation: the window's caption, the DANFE's footer
// and the web address at the bottom of the window.
namespace fabricante {
inline constexpr const char* kNome = "Orvix";
inline constexpr const char* kTelefone = "(11) 3090-4172";
inline constexpr const char* kSite = "www.orvix.com.br";
}  // namespace fabricante

// A file-open dialog as the window stores it. Filter holds pairs of a
// description and a pattern, all joined by vertical bars
// ("Arquivos XML (*.XML)|*.XML|..."); the first pair is preselected.
class TOpenDialog {
 public:
  QString Title;
  QString DefaultExt;  // as stored, e.g. "*.XML": the part after the last point is the suffix
  QString Filter;
  QString InitialDir;
  QString FileName;  // the chosen file's full path after Execute
  // A folder of example notes offered in the dialog's side bar; none when empty.
  QString Exemplos;

  // Shows the dialog; true, with FileName set, when the user confirmed a file.
  bool Execute(QWidget* parent = nullptr);
  // Puts the stored settings on a Qt file dialog (Qt's own dialog, so that
  // the patterns match names whatever their case).
  void Configurar(QFileDialog& dialogo) const;

  // Takes the dialog's place when set (tests): returns whether a file was
  // confirmed, after setting FileName.
  std::function<bool(TOpenDialog& dialogo)> executor;
};

// "description|pattern|..." as Qt's name filters: each entry is the
// description followed by its patterns in parentheses (';' between patterns
// becomes a blank), so that Qt matches by the pattern and not by the text.
QStringList FiltrosQt(const QString& filter);

// The example notes that an installation ships: "<prefix>/share/velmora/Exemplos"
// for a program in "<prefix>/bin/". Empty when that folder does not exist
// (a program run from its build folder has its example in "Docs" beside it).
QString PastaDeExemplos(const QString& pastaDoPrograma);

// Readies the folder where the file dialog opens: the program's folder in
// the user's documents is created on first use; a folder beside the program,
// or any other one, is left as it is.
void PrepararPastaInicial(const QString& pasta, const TPastasDoPrograma& pastas);

class TForm1 : public QWidget {
 public:
  // Client area in pixels; the window never takes another size.
  static constexpr int kLargura = 325;
  static constexpr int kAltura = 263;

  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // ---- controls (owned by the window)
  QFrame* Panel1;
  QLabel* Label1;
  QFrame* Panel3;
  QPushButton* btnImprimir;
  QLabel* Label2;

  // ---- non-visual components, created and freed with the window. The NF-e
  // component is declared first: the DANFE component is destroyed before it
  // and tells it to forget the link.
  TOpenDialog OpenDialog1;
  TVelNFe VelNFe1;
  TVelNFeDANFeRL VelNFeDANFeRL1;

  // Picks one file, loads it in place of the notes held and shows the DANFE
  // of its notes. Cancelling the dialog changes nothing; a file without any
  // NF-e is told in a box. No error is caught.
  void btnImprimirClick(QObject* Sender);
  // Picks files one after another, asking "Carregar mais Notas?" after each
  // pass, then writes one PDF per loaded note. No control invokes it.
  void btnGerarPDFClick(QObject* Sender);
  // The window's size never changes: Resize is always set to false.
  void FormCanResize(QObject* Sender, int NewWidth, int NewHeight, bool& Resize);

  // The files given on the command line: loaded in place of the notes held,
  // then shown in one preview. No error is caught.
  void AbrirArquivos(const QStringList& arquivos);

  // Asks a question in a confirmation box with Yes, No and Cancel (closing
  // it answers Cancel). Replaceable for tests.
  std::function<QMessageBox::StandardButton(const QString& pergunta)> Confirmar;
  // Tells the user something in a box with the application's caption.
  // Replaceable for tests (receives caption and text).
  std::function<void(const QString& caption, const QString& texto)> Avisar;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CriarControles();
  // The components' stored settings, which also link them.
  void AplicarConfiguracoes();
  // The dialog's initial folder from PathSalvar, readied, and the examples.
  void DefinirPastaInicial();
  QMessageBox::StandardButton PerguntarSimNaoCancelar(const QString& pergunta);
  // Loads a file after the notes held; a file without any NF-e is told to
  // the user (otherwise nothing at all would happen).
  void Carregar(const QString& arquivo);

  bool centralizada_ = false;
};

}  // namespace velmora::app
