/*
 * Runs the program's Qt side: it prepares resources, fonts, translations and look, opens the main
 * window and turns exceptions into error messages. The constructor does what must come before any
 * window, and Executar then does the rest in order and stays in the event loop until the program
 * ends. An exception that escapes an event handler is caught in notify, turned into text and
 * handed to MostrarErro, which also reports a style that can't be applied. The title is one value
 * for the whole process, read whenever an error is shown.
 */
#include "app/Application.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>

#include "app/MainWindow.h"
#include "app/PreviewDialog.h"
#include "report/qt/PagePainter.h"

// Resources of a static library are registered by name from outside any namespace.
static void RegistrarRecursos() { Q_INIT_RESOURCE(velmora); }

namespace velmora::app {

namespace {

// Title and SetTitle share this one string through the returned reference. Being local to the
// function, it is created on first use and doesn't depend on the order in which globals are built.
QString& TituloDaAplicacao() {
  static QString titulo;
  return titulo;
}

// The light, flat colours of the "Windows10" look.
QPalette PaletaWindows10() {
  QPalette p;
  const QColor face(0xF0, 0xF0, 0xF0), botao(0xE1, 0xE1, 0xE1), texto(Qt::black);
  const QColor inativo(0x6D, 0x6D, 0x6D), destaque(0x00, 0x78, 0xD7);
  p.setColor(QPalette::Window, face);
  p.setColor(QPalette::WindowText, texto);
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
  p.setColor(QPalette::ToolTipBase, Qt::white);
  p.setColor(QPalette::ToolTipText, texto);
  p.setColor(QPalette::PlaceholderText, inativo);
  p.setColor(QPalette::Text, texto);
  p.setColor(QPalette::Button, botao);
  p.setColor(QPalette::ButtonText, texto);
  p.setColor(QPalette::BrightText, Qt::white);
  p.setColor(QPalette::Light, Qt::white);
  p.setColor(QPalette::Midlight, QColor(0xE3, 0xE3, 0xE3));
  p.setColor(QPalette::Mid, QColor(0xAD, 0xAD, 0xAD));
  p.setColor(QPalette::Dark, QColor(0xA0, 0xA0, 0xA0));
  p.setColor(QPalette::Shadow, QColor(0x69, 0x69, 0x69));
  p.setColor(QPalette::Highlight, destaque);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, QColor(0x00, 0x66, 0xCC));
  p.setColor(QPalette::LinkVisited, QColor(0x80, 0x00, 0x80));
  // Must follow the calls above: setColor without a group sets the colour for all groups, so an
  // earlier disabled colour would be overwritten.
  for (QPalette::ColorRole papel : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, papel, QColor(0xA0, 0xA0, 0xA0));
  p.setColor(QPalette::Disabled, QPalette::Button, QColor(0xCC, 0xCC, 0xCC));
  p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0xCC, 0xCC, 0xCC));
  return p;
}

// Fusion without the pictures that it puts on dialog buttons.
class EstiloWindows10 : public QProxyStyle {
 public:
  // The proxy takes ownership of the base style, so the caller must not delete it afterwards.
  explicit EstiloWindows10(QStyle* base) : QProxyStyle(base) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* retorno) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, retorno);
  }
};

}  // namespace

// Adds a full stop when the last character comes after '.' in character order, as letters and
// digits do: "Falha" becomes "Falha." while "Falha." and "Falha!" stay as they are. An empty
// message stays empty.
QString TextoDoErro(const QString& mensagem) {
  if (!mensagem.isEmpty() && mensagem.back() > QChar(u'.')) return mensagem + u'.';
  return mensagem;
}

// Throws the stored exception again, as that is the way to reach its type and text. The pointer
// must hold an exception; the text is read as UTF-8, and anything not derived from std::exception
// gets a fixed message.
QString MensagemDaExcecao(const std::exception_ptr& erro) {
  try {
    std::rethrow_exception(erro);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Erro desconhecido");
  }
}

// Qt keeps the reference to argc, so the caller's variable must live as long as this object.
Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  // Comes first because the icon below is loaded from these resources.
  RegistrarRecursos();
  // The preview and printing draw with the files the pages were measured with.
  report::LoadReportFontsIntoQt();
  // Tahoma is rarely installed outside Windows; these have close widths.
  QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                              QStringLiteral("DejaVu Sans")});
  setWindowIcon(QIcon(QStringLiteral(":/velmora/icons/velmora.png")));
  // Ties the windows to the installed desktop entry (its name and icon).
  setDesktopFileName(QStringLiteral("velmora"));
}

// Null when no application exists yet or when the running one is of another class, so callers need
// to check the result.
Application* Application::Instance() { return dynamic_cast<Application*>(QCoreApplication::instance()); }

QString Application::Title() { return TituloDaAplicacao(); }

void Application::SetTitle(const QString& title) { TituloDaAplicacao() = title; }

// The name only chooses the style sheet; the base style and the palette are the same for any name.
bool Application::AplicarEstilo(const QString& nome) {
  QFile folha(QStringLiteral(":/velmora/styles/") + nome + QStringLiteral(".qss"));
  QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
  // Both parts are checked before anything is changed, so a failure leaves the current look in
  // place. Fusion still belongs to this function here, and deleting a null pointer does nothing.
  if (!fusion || !folha.open(QIODevice::ReadOnly)) {
    delete fusion;
    MostrarErro(QStringLiteral("Não foi possível aplicar o estilo visual \"%1\".").arg(nome));
    return false;
  }
  setStyle(new EstiloWindows10(fusion));  // the application takes it over
  setPalette(PaletaWindows10());
  setStyleSheet(QString::fromUtf8(folha.readAll()));
  return true;
}

bool CarregarTraducoesQt(QCoreApplication& app) {
  // The application is the parent and frees the translator at the end, since installing it doesn't
  // pass ownership. It must stay alive while it is installed.
  auto* traducao = new QTranslator(&app);
  const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // Looks for qtbase_pt_BR in Qt's own translations folder and falls back to shorter names such as
  // qtbase_pt.
  if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                      QStringLiteral("_"), pasta)) {
    delete traducao;
    return false;
  }
  QCoreApplication::installTranslator(traducao);
  return true;
}

bool Application::CarregarTraducoes() { return CarregarTraducoesQt(*this); }

// Every event Qt delivers passes through here, so this is where exceptions from handlers are
// stopped before they reach Qt's event loop, which isn't made to carry them. The event then counts
// as not handled.
bool Application::notify(QObject* receiver, QEvent* event) {
  std::exception_ptr erro;
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    erro = std::current_exception();
  }
  // Shown outside the catch block: the box runs its own event loop.
  MostrarExcecao(erro);
  return false;
}

void Application::MostrarExcecao(const std::exception_ptr& erro) {
  MostrarErro(TextoDoErro(MensagemDaExcecao(erro)));
}

void Application::MostrarErro(const QString& texto) {
  // When this hook is set it receives the title and text in place of the message box, so nothing
  // waits for a user to answer.
  if (caixaDeErro) {
    caixaDeErro(Title(), texto);
    return;
  }
  QMessageBox caixa(QMessageBox::Critical, Title(), texto, QMessageBox::Ok, activeWindow());
  caixa.exec();
}

int Application::Executar(const QStringList& arquivos, const OpcoesDANFE& opcoes) {
  CarregarTraducoes();
  AplicarEstilo(QStringLiteral("Windows10"));
  SetTitle(QStringLiteral("Vav"));
  InstalarGanchosDoRelatorio();
  // Lives on this function's stack: it stays valid while exec runs and is destroyed before the
  // application object.
  TForm1 Form1;
  AplicarOpcoesDANFE(opcoes, Form1.VelNFeDANFeRL1);
  Form1.show();
  if (!arquivos.isEmpty())
    QTimer::singleShot(0, &Form1, [&Form1, arquivos] { Form1.AbrirArquivos(arquivos); });
  return exec();
}

}  // namespace velmora::app
