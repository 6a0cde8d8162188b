/*
 * The main window and its file dialog. A click on the button sets up OpenDialog1, loads the chosen
 * file into VelNFe1's notes and prints them through VelNFeDANFeRL1; AbrirArquivos does the same
 * for files already known. Carregar is the common loading step, and its exceptions skip the
 * printing that would follow. Questions, warnings and the dialog go through replaceable functions
 * (Confirmar, Avisar, executor), so the flow can run without showing boxes. The window keeps a
 * fixed size and centres itself when first shown.
 */
#include "app/MainWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QUrl>

#include "app/Application.h"
#include "app/DANFeConfiguracao.h"
#include "app/ErroDeLeitura.h"
#include "util/VelExceptions.h"
#include "util/VelUtil.h"

namespace velmora::app {

namespace {

const QColor kCreme(255, 251, 240);

QFont Tahoma(int pixels, bool negrito) {
  QFont fonte(QStringLiteral("Tahoma"));
  // Sized in pixels, not points, so that the text fits the fixed pixel geometry whatever the
  // screen's resolution setting.
  fonte.setPixelSize(pixels);
  fonte.setBold(negrito);
  return fonte;
}

QFrame* Painel(QWidget* pai, const char* nome) {
  auto* painel = new QFrame(pai);
  painel->setObjectName(QString::fromLatin1(nome));
  // Without this a child widget lets its parent show through, and the colour set below would not
  // be painted.
  painel->setAutoFillBackground(true);
  QPalette p = painel->palette();
  p.setColor(QPalette::Window, kCreme);
  painel->setPalette(p);
  return painel;
}

QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto, const QFont& fonte) {
  auto* rotulo = new QLabel(texto, pai);
  rotulo->setObjectName(QString::fromLatin1(nome));
  rotulo->setFont(fonte);
  rotulo->setAlignment(Qt::AlignCenter);
  return rotulo;
}

}  // namespace

// ---------------------------------------------------------------- TOpenDialog

QStringList FiltrosQt(const QString& filter) {
  // Turns "description|patterns" pairs into Qt's form: "Arquivos XML (*.XML)|*.XML" becomes
  // "Arquivos XML (*.XML) (*.XML)", and "*.a;*.b" becomes "*.a *.b". A last description without
  // patterns is dropped.
  const QStringList partes = filter.split(u'|');
  QStringList filtros;
  for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
    QString padroes = partes[i + 1];
    padroes.replace(u';', u' ');
    filtros << partes[i] + QStringLiteral(" (") + padroes.trimmed() + u')';
  }
  return filtros;
}

void TOpenDialog::Configurar(QFileDialog& dialogo) const {
  // Set first, since Qt wants this option in place before other properties change. The extra
  // sidebar entry below also depends on Qt's own dialog.
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  // The descriptions already name their patterns: show them alone.
  dialogo.setOption(QFileDialog::HideNameFilterDetails);
  dialogo.setWindowTitle(Title);
  dialogo.setFileMode(QFileDialog::ExistingFile);
  dialogo.setAcceptMode(QFileDialog::AcceptOpen);
  const QStringList filtros = FiltrosQt(Filter);
  dialogo.setNameFilters(filtros);
  if (!filtros.isEmpty()) dialogo.selectNameFilter(filtros.front());
  // Keeps what follows the last point: both "*.XML" and "*-nfe.XML" give "XML".
  dialogo.setDefaultSuffix(DefaultExt.section(u'.', -1));
  dialogo.setDirectory(InitialDir);
  if (!Exemplos.isEmpty()) dialogo.setSidebarUrls(dialogo.sidebarUrls() << QUrl::fromLocalFile(Exemplos));
  // After setDirectory on purpose: a full path also moves the dialog to that file's folder, so the
  // last file chosen wins over InitialDir.
  if (!FileName.isEmpty()) dialogo.selectFile(FileName);
}

bool TOpenDialog::Execute(QWidget* parent) {
  // Stands in for the whole dialog: it has to fill FileName itself before returning true, because
  // the callers read the file from there.
  if (executor) return executor(*this);
  QFileDialog dialogo(parent);
  Configurar(dialogo);
  dialogo.resize(760, 460);  // room for names of 44 digits
  // Cancelling leaves FileName as it was, so the next opening still starts from the previous
  // choice.
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return false;
  FileName = dialogo.selectedFiles().front();
  return true;
}

QString PastaDeExemplos(const QString& pastaDoPrograma) {
  // For a program in /opt/velmora/bin this is /opt/velmora/share/velmora/Exemplos once cleanPath
  // has removed the "..". An empty result makes Configurar leave the sidebar alone.
  const QDir exemplos(pastaDoPrograma + QStringLiteral("/../share/velmora/Exemplos"));
  return exemplos.exists() ? QDir::cleanPath(exemplos.absolutePath()) : QString();
}

void PrepararPastaInicial(const QString& pasta, const TPastasDoPrograma& pastas) {
  // A folder that cannot be made is left to the dialog, which then opens
  // elsewhere; the user still picks a file.
  if (pastas.NosDocumentos && pasta.toStdString() == pastas.Docs) QDir().mkpath(pasta);
}

// ---------------------------------------------------------------- TForm1

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(fabricante::kNome) + QStringLiteral(" - ") +
                 QString::fromUtf8(fabricante::kTelefone));
  // Must come before CriarControles, which copies this font to btnImprimir.
  setFont(Tahoma(11, false));
  // The form's own background (seen behind Label2) is the palette's window
  // colour, the platform's button face.
  setAutoFillBackground(true);
  setFixedSize(kLargura, kAltura);
  CriarControles();
  AplicarConfiguracoes();
  // Default answers, which can be replaced after construction. Carregar calls Avisar, and
  // btnGerarPDFClick calls Confirmar.
  Confirmar = [this](const QString& pergunta) { return PerguntarSimNaoCancelar(pergunta); };
  Avisar = [this](const QString& caption, const QString& texto) {
    QMessageBox caixa(QMessageBox::Warning, caption, texto, QMessageBox::Ok, this);
    caixa.exec();
  };
}

TForm1::~TForm1() = default;

void TForm1::CriarControles() {
  // Top to bottom: Panel1 (33 high) with Label1, Label2 at the bottom (18
  // high) and Panel3 filling the 212 pixels between them.
  Panel1 = Painel(this, "Panel1");
  Panel1->setGeometry(0, 0, kLargura, 33);
  Label1 = Rotulo(Panel1, "Label1", QStringLiteral("IMPRIMIR DANFE"), Tahoma(24, true));
  Label1->setGeometry(0, 0, kLargura, 29);

  Label2 = Rotulo(this, "Label2", QString::fromUtf8(fabricante::kSite), Tahoma(15, true));
  Label2->setGeometry(0, kAltura - 18, kLargura, 18);

  Panel3 = Painel(this, "Panel3");
  Panel3->setGeometry(0, 33, kLargura, kAltura - 33 - 18);

  // Placed relative to Panel3, which starts at 33, so the button's top is at 82 in the window.
  // Like the other controls, it is deleted by its Qt parent.
  btnImprimir = new QPushButton(QStringLiteral("SELECIONE O XML PARA IMPRIMIR"), Panel3);
  btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
  btnImprimir->setGeometry(26, 49, 255, 56);
  btnImprimir->setFont(font());  // a platform's own button font would win over the window's
  btnImprimir->setFocus();
  // Enter presses the focused button as Space does (a button outside a
  // dialog answers only Space by default).
  btnImprimir->setAutoDefault(true);
  QObject::connect(btnImprimir, &QPushButton::clicked, this,
                   [this] { btnImprimirClick(btnImprimir); });
}

void TForm1::AplicarConfiguracoes() {
  TConfiguracoesNFe& conf = VelNFe1.Configuracoes();
  conf.Geral.SSLLib = TSSLLib::libNone;
  conf.Geral.SSLCryptLib = TSSLCryptLib::cryNone;
  conf.Geral.SSLHttpLib = TSSLHttpLib::httpNone;
  conf.Geral.SSLXmlSignLib = TSSLXmlSignLib::xsNone;
  conf.Geral.FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  conf.Geral.VersaoDF = TnfeVersaoDF::ve200;
  conf.Geral.FormaEmissao = TnfeTipoEmissao::teContingencia;
  conf.Geral.AtualizarXMLCancelado = true;
  conf.Geral.VersaoQRCode = TnfeVersaoQrCode::veqr000;
  conf.Arquivos.OrdenacaoPath.clear();
  conf.WebServices.UF = "SP";
  conf.WebServices.AguardarConsultaRet = 15000;
  conf.WebServices.AjustaAguardaConsultaRet = true;
  conf.WebServices.TimeOut = 20000;
  conf.WebServices.QuebradeLinha = "|";
  conf.RespTec.IdCSRT = 0;
  // The two components refer to each other by address: notes print through VelNFeDANFeRL1, and it
  // reaches them through VelNFe1. Neither may be used once the other is gone.
  VelNFe1.SetDANFE(&VelNFeDANFeRL1);

  VelNFeDANFeRL1.SetVelNFe(&VelNFe1);
  AplicarConfiguracaoDANFE(VelNFeDANFeRL1);
}

// Run before each opening, so a changed save path is picked up. The folder is prepared before the
// dialog tries to open in it.
void TForm1::DefinirPastaInicial() {
  OpenDialog1.InitialDir = QString::fromStdString(VelNFe1.Configuracoes().Arquivos.PathSalvar());
  PrepararPastaInicial(OpenDialog1.InitialDir, PastasDoPrograma());
  OpenDialog1.Exemplos = PastaDeExemplos(QString::fromStdString(ApplicationPath()));
}

void TForm1::btnImprimirClick(QObject* /*Sender*/) {
  OpenDialog1.Title = QStringLiteral("Selecione a NFe");
  OpenDialog1.DefaultExt = QStringLiteral("*.XML");
  OpenDialog1.Filter =
      QStringLiteral("Arquivos NFe (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML");
  DefinirPastaInicial();
  // The notes are cleared only after a file was chosen: cancelling keeps those already loaded.
  if (!OpenDialog1.Execute(this)) return;
  VelNFe1.NotasFiscais().Clear();
  Carregar(OpenDialog1.FileName);
  VelNFe1.NotasFiscais().Imprimir();
}

void TForm1::Carregar(const QString& arquivo) {
  // Lets the error text tell a note added by this file from earlier ones, and shows below whether
  // the file added any.
  const int antes = VelNFe1.NotasFiscais().Count();
  try {
    VelNFe1.NotasFiscais().LoadFromFile(arquivo.toStdString(), false);
  } catch (const std::exception& e) {
    // Replaces the error with one whose text names the file and, if known, the note. It leaves the
    // click handler and reaches Application::notify, which shows it.
    throw Exception(ErroDeLeituraDoArquivo(arquivo.toStdString(), VelNFe1.NotasFiscais(), antes, e));
  }
  if (VelNFe1.NotasFiscais().Count() == antes)
    Avisar(Application::Title(),
           QStringLiteral("O arquivo \"%1\" não contém nenhuma NF-e.").arg(QDir::toNativeSeparators(arquivo)));
}

void TForm1::btnGerarPDFClick(QObject* /*Sender*/) {
  OpenDialog1.Title = QStringLiteral("Selecione a NFe");
  OpenDialog1.DefaultExt = QStringLiteral("*-nfe.XML");
  OpenDialog1.Filter = QStringLiteral(
      "Arquivos NFe (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos "
      "(*.*)|*.*");
  DefinirPastaInicial();
  // Cleared once, before the loop, so the notes of all the files chosen add up to a single
  // ImprimirPDF call.
  VelNFe1.NotasFiscais().Clear();
  do {
    // A cancelled dialog loads nothing but does not end the loop.
    if (OpenDialog1.Execute(this)) Carregar(OpenDialog1.FileName);
  } while (Confirmar(QStringLiteral("Carregar mais Notas?")) == QMessageBox::Yes);
  VelNFe1.NotasFiscais().ImprimirPDF();
}

// Refuses every size; resizeEvent asks it and undoes the change.
void TForm1::FormCanResize(QObject* /*Sender*/, int /*NewWidth*/, int /*NewHeight*/,
                           bool& Resize) {
  Resize = false;
}

// Loads all the files before printing once. An exception from one stops the rest, and nothing is
// printed.
void TForm1::AbrirArquivos(const QStringList& arquivos) {
  VelNFe1.NotasFiscais().Clear();
  for (const QString& arquivo : arquivos) Carregar(arquivo);
  VelNFe1.NotasFiscais().Imprimir();
}

QMessageBox::StandardButton TForm1::PerguntarSimNaoCancelar(const QString& pergunta) {
  QMessageBox caixa(QMessageBox::Question, QStringLiteral("Confirmação"), pergunta,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  caixa.setDefaultButton(QMessageBox::Yes);
  caixa.setEscapeButton(QMessageBox::Cancel);  // closing the box answers Cancel too
  caixa.exec();
  auto* botao = caixa.clickedButton();
  // Without a clicked button the answer is Cancel, so the caller always gets one of the three.
  return botao ? caixa.standardButton(botao) : QMessageBox::Cancel;
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, for instance on restoring a minimised window.
  // Together with the flag this centres the window once and later respects where the user put it.
  if (centralizada_ || event->spontaneous()) return;
  centralizada_ = true;
  if (QScreen* tela = screen())
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    tela->availableGeometry()));
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Also ends the recursion: the resize below raises another event, which arrives with the right
  // size and returns here.
  if (event->size() == QSize(kLargura, kAltura)) return;
  // A window manager may impose a size despite the fixed size hints.
  bool permitir = true;
  FormCanResize(this, event->size().width(), event->size().height(), permitir);
  if (!permitir) resize(kLargura, kAltura);
}

}  // namespace velmora::app
