/*
 * Fills the report engine's hooks with Qt windows: a modal preview, a print dialog, an error box
 * and a progress window. InstalarGanchosDoRelatorio has to run first; from then on the engine
 * reaches these windows through report::Hooks(). Inside the preview, changes of page or zoom end
 * in AtualizarControles, which passes page and zoom to the page view and brings the tool bar into
 * line. The view draws through a pointer into the prepared pages, so these must stay in place
 * while the dialog exists. Printer choices travel between dialogs and jobs through
 * report::Printer::Shared().
 */
#include "app/PreviewDialog.h"

#include <QMessageBox>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>
#include <array>
#include <iostream>

#include "app/Application.h"
#include "report/qt/PagePainter.h"
#include "report/qt/QtPrinting.h"
#include "report/Printer.h"
#include "util/VelExceptions.h"

namespace velmora::app {

namespace {

using report::kUnitsPerInch;

// Zoom steps of the zoom list and of Ampliar/Reduzir.
constexpr std::array<double, 9> kNiveisDeZoom{0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4};
// Lies below the smallest listed step: Reduzir at 25% finds no lower step and falls back to this
// 10%.
constexpr double kZoomMinimo = 0.1;
// Equal to the last listed step, so Ampliar at 400% stays at 400%.
constexpr double kZoomMaximo = 4;
// Grey border around the page in the preview, in screen pixels.
constexpr int kMargem = 12;

QString PorCento(double zoom) { return QString::number(qRound(zoom * 100)) + u'%'; }

// ---------------------------------------------------------------- progress

// A small modal window with a bar; it cannot be closed by the user (the
// engine cannot stop a job half-way).
class JanelaDeProgresso : public QDialog {
 public:
  // CustomizeWindowHint with only the title hint leaves out the title bar's buttons; closeEvent
  // and keyPressEvent block the other ways of closing.
  JanelaDeProgresso()
      : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Aguarde"));
    // The window is opened with show() and not exec(), so the job goes on behind it; the modality
    // keeps input away from the other windows meanwhile.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    texto_ = new QLabel(this);
    barra_ = new QProgressBar(this);
    barra_->setTextVisible(false);
    layout->addWidget(texto_);
    layout->addWidget(barra_);
    setFixedWidth(320);
  }

  // A total of zero or less means that the number of pages is not known yet. Mostrar(3, 10) gives
  // "Página 3 de 10" with the bar at 3 of 10; Mostrar(3, 0) gives the "Preparando" text and a busy
  // bar.
  void Mostrar(int feitas, int total) {
    if (total > 0) {
      texto_->setText(QStringLiteral("Página %1 de %2").arg(feitas).arg(total));
      // The range goes before the value because QProgressBar ignores a value outside its range:
      // after a job of 5 pages, page 7 of 10 would be dropped.
      barra_->setRange(0, total);
      barra_->setValue(feitas);
    } else {
      texto_->setText(QStringLiteral("Preparando o relatório: página %1").arg(feitas));
      barra_->setRange(0, 0);  // length unknown: a busy bar
    }
    // The window may have been hidden by Fechar or by the timer since the last report, so each
    // report shows it again if needed.
    if (!isVisible()) show();
  }

 protected:
  // hide() sends no close event, so the timer and Fechar can still take the window away.
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
  void keyPressEvent(QKeyEvent*) override {}  // Esc would reject the dialog

 private:
  QLabel* texto_;
  QProgressBar* barra_;
};

// The window lives from the first report with progress until the program
// ends. It is hidden when the program waits for the user again: a zero
// timer, restarted by every report of progress, hides it the first time it
// fires outside the repaint done here, that is once control is back in an
// event loop (the preview's, an error box's or the window's own).
struct Progresso {
  QPointer<JanelaDeProgresso> janela;  // freed when the application quits
  // Valid only while janela is not null; it is set anew whenever a new window is created.
  QTimer* fechar = nullptr;            // the window's child
  // True only while Informar is handling events. A timeout that falls in that time restarts the
  // timer instead of hiding the window in the middle of a job.
  bool repintando = false;

  // Creates the window on the first call, or again if the former one was deleted, then handles
  // pending events itself so that the new text and bar are painted while the job holds the thread.
  void Informar(int feitas, int total) {
    if (!janela) {
      auto* nova = new JanelaDeProgresso;
      janela = nova;
      fechar = new QTimer(nova);
      fechar->setSingleShot(true);
      fechar->setInterval(0);
      QObject::connect(fechar, &QTimer::timeout, nova, [this, nova] {
        if (repintando)
          fechar->start();
        else
          nova->hide();
      });
      // The window has no parent to free it. Once it is deleted, the QPointer turns null and
      // Fechar does nothing.
      QObject::connect(qApp, &QCoreApplication::aboutToQuit, nova, &QObject::deleteLater);
    }
    janela->Mostrar(feitas, total);
    repintando = true;
    // Keys and clicks are left in the queue, so the user cannot start another action from inside a
    // running job.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repintando = false;
    // Starting a running timer restarts it, so a steady flow of reports keeps the window up
    // without flicker.
    fechar->start();
  }

  // The timer may still fire after this; hiding a hidden window changes nothing.
  void Fechar() {
    if (janela) janela->hide();
  }
};

Progresso& ProgressoDoRelatorio() {
  static Progresso progresso;
  return progresso;
}

// ---------------------------------------------------------------- printers

// A printer set up as the engine's shared printer stands: its printer (when
// it exists), copies and duplex; the first page's paper.
void PrepararImpressora(QPrinter& impressora, const report::PreparedReport* paginas) {
  // With no name stored, or with a printer that is not available now, the QPrinter keeps the
  // system's default printer.
  const report::Printer& atual = report::Printer::Shared();
  const std::string nome = atual.PrinterName();
  if (!nome.empty() && atual.IsAvailable(nome))
    impressora.setPrinterName(QString::fromStdString(nome));
  impressora.setCopyCount(atual.Copies());
  impressora.setDuplex(atual.Duplex() ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
  impressora.setFullPage(true);
  // Without pages the document name and the paper stay at QPrinter's defaults. Only the first
  // page's layout is set here, as ImprimirPaginas sets the layout of each page it prints.
  if (paginas && !paginas->pages.empty()) {
    impressora.setDocName(QString::fromStdString(paginas->title));
    impressora.setPageLayout(report::PageLayoutFor(paginas->pages.front()));
  }
}

// What the user chose in a print dialog becomes the engine's printer.
void GuardarEscolha(const QPrinter& impressora) {
  report::Printer& atual = report::Printer::Shared();
  // When the output goes to a file there is no printer to remember, so the engine's earlier name
  // and duplex setting stay. The number of copies is taken in both cases.
  if (impressora.outputFormat() == QPrinter::NativeFormat) {
    atual.SetPrinterName(impressora.printerName().toStdString());
    atual.SetDuplex(impressora.duplex() != QPrinter::DuplexNone);
  }
  atual.SetCopies(impressora.copyCount());
}

// The choices end up in `impressora`; true means that the user confirmed. With `paginas` at 0 the
// dialog offers neither a page range nor the current page, which is how the engine's own print
// hook calls it.
bool DialogoDeImpressao(QPrinter& impressora, QWidget* pai, int paginas, bool paraArquivo) {
  QPrintDialog dialogo(&impressora, pai);
  dialogo.setWindowTitle(QStringLiteral("Imprimir"));
  dialogo.setOption(QAbstractPrintDialog::PrintToFile, paraArquivo);
  if (paginas > 0) {
    dialogo.setMinMax(1, paginas);
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
  }
  return dialogo.exec() == QDialog::Accepted;
}

}  // namespace

// `de` and `ate` are page indexes from 0, both included, and are cut to the pages that exist: 1 to
// 9 in a report of 3 pages prints indexes 1 and 2. An empty report gives 0 to -1 and returns
// before any print job is begun.
void ImprimirPaginas(QPrinter& impressora, const report::PreparedReport& paginas, int de, int ate,
                     const report::ProgressFn& progresso) {
  de = std::max(de, 0);
  ate = std::min(ate, paginas.PageCount() - 1);
  if (de > ate) return;
  auto pagina = [&](int i) -> const report::Page& {
    return paginas.pages[static_cast<std::size_t>(i)];
  };
  impressora.setFullPage(true);
  // begin() starts the first page, so that page's layout must be in place before it.
  impressora.setPageLayout(report::PageLayoutFor(pagina(de)));
  QPainter pintor;
  if (!pintor.begin(&impressora))
    throw Exception("Não foi possível iniciar a impressão em " +
                    impressora.printerName().toStdString());
  for (int i = de; i <= ate; ++i) {
    if (i > de) {
      // Pages may differ in paper or orientation. A layout takes effect with the page that
      // newPage() starts, hence this order.
      impressora.setPageLayout(report::PageLayoutFor(pagina(i)));
      impressora.newPage();
    }
    report::PaintPageOnPrinter(pagina(i), pintor, impressora);
    // Counts within the printed range, not the report: for indexes 2 to 4 the first call is 1 of
    // 3.
    if (progresso) progresso(i - de + 1, ate - de + 1);
  }
  pintor.end();
}

// The hooks live in one object shared with the rest of the program, the same one in which
// ErrosDeGeracao swaps showError for the time of a --pdf run.
void InstalarGanchosDoRelatorio() {
  report::InstallQtPrinting();
  report::EngineHooks& ganchos = report::Hooks();
  ganchos.preview = [](report::Report& relatorio, report::PreparedReport& paginas,
                       const report::PdfExport* exportacao) {
    ProgressoDoRelatorio().Fechar();
    // exec() returns only when the preview is closed, so the engine waits here and the pages it
    // passed are still there for the dialog's whole life.
    PreviewDialog dialogo(paginas, exportacao, relatorio.ShowProgress(), JanelaMae());
    dialogo.exec();
  };
  // The printer passed as argument is not used: the settings are read from and written to
  // report::Printer::Shared(). On Cancel nothing is stored and the engine gets false.
  ganchos.printerDialog = [](report::Report& relatorio, report::Printer&) {
    ProgressoDoRelatorio().Fechar();
    QPrinter impressora(QPrinter::HighResolution);
    PrepararImpressora(impressora, &relatorio.Prepared());
    // Printing to a file would stay the engine's choice for every later job.
    if (!DialogoDeImpressao(impressora, JanelaMae(), 0, false)) return false;
    GuardarEscolha(impressora);
    return true;
  };
  ganchos.showError = [](const report::GenerationError& erro) {
    ProgressoDoRelatorio().Fechar();
    if (Application* app = Application::Instance())
      app->MostrarErro(QString::fromStdString(erro.Text()));
    else
      std::cerr << erro.Text() << '\n';
  };
  ganchos.progress = [](int feitas, int total) { ProgressoDoRelatorio().Informar(feitas, total); };
}

// ---------------------------------------------------------------- placement

QRect PosicaoNaTela(QSize tamanho, const QRect& pai, const QRect& disponivel, const QMargins& moldura) {
  // The calculation is done on the frame, not the client area: 800 x 600 with margins of 4, 32, 4
  // and 4 gives 808 x 636.
  QSize quadro(tamanho.width() + moldura.left() + moldura.right(),
               tamanho.height() + moldura.top() + moldura.bottom());
  // Cutting the frame to the available area first is what lets the moves below bring it wholly
  // onto the screen.
  quadro = quadro.boundedTo(disponivel.size());
  const QPoint centro = pai.isValid() ? pai.center() : disponivel.center();
  QRect r(QPoint(0, 0), quadro);
  // Centring on a parent near an edge can push the frame out. On an area 1000 wide starting at 0,
  // a frame 808 wide centred at x = 950 is moved back to span 192 to 999.
  r.moveCenter(centro);
  // Whole on the screen: the title bar first (it is what moves the window).
  if (r.right() > disponivel.right()) r.moveRight(disponivel.right());
  if (r.bottom() > disponivel.bottom()) r.moveBottom(disponivel.bottom());
  if (r.left() < disponivel.left()) r.moveLeft(disponivel.left());
  if (r.top() < disponivel.top()) r.moveTop(disponivel.top());
  return r;
}

// The active window comes first, then a visible main window. Dialogs are passed over in that
// second search, the progress window among them. With a null result the new dialog has no parent
// and is centred on the screen.
QWidget* JanelaMae() {
  if (QWidget* ativa = QApplication::activeWindow()) return ativa;
  for (QWidget* janela : QApplication::topLevelWidgets())
    if (janela->isVisible() && janela->windowType() == Qt::Window && !qobject_cast<QDialog*>(janela))
      return janela;
  return nullptr;
}

// ---------------------------------------------------------------- page view

// Draws the current page on a grey background, at the preview's zoom.
class PaginaView : public QWidget {
 public:
  explicit PaginaView(QWidget* pai) : QWidget(pai) {}

  // Keeps the pointer without owning the page; null leaves only the background. The widget takes
  // the scaled page plus a margin on both sides, which sets the scroll range: a page of 794 x 1123
  // at zoom 0.5 gives 421 x 586.
  void Definir(const report::Page* pagina, double zoom) {
    pagina_ = pagina;
    zoom_ = zoom;
    const QSizeF papel = pagina ? QSizeF(pagina->size.width, pagina->size.height) : QSizeF();
    resize(qCeil(papel.width() * zoom) + 2 * kMargem, qCeil(papel.height() * zoom) + 2 * kMargem);
    // Going to a page of the same size does not resize the widget, so the repaint has to be asked
    // for.
    update();
  }

  // Wheel with Ctrl: zoom; past the page's top or bottom: the page before
  // or after. Everything else scrolls.
  std::function<void(int passos)> aoZoomPelaRoda;
  // Returns true when it turned the page; the wheel event then goes no further.
  std::function<bool(int sentido)> aoPassarDaBorda;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter pintor(this);
    pintor.fillRect(event->rect(), palette().color(QPalette::Dark));  // as the scroll area around
    if (!pagina_) return;
    const QRectF papel(kMargem, kMargem, pagina_->size.width * zoom_,
                       pagina_->size.height * zoom_);
    pintor.fillRect(papel.translated(3, 3), QColor(0x50, 0x50, 0x50));
    pintor.fillRect(papel, Qt::white);
    pintor.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                          QPainter::SmoothPixmapTransform);
    // Objects that reach past the paper's edge are cut there and do not run into the grey margin.
    // The translation then puts the page's origin at the paper's corner.
    pintor.setClipRect(papel);
    pintor.translate(papel.topLeft());
    report::PaintPage(*pagina_, pintor, zoom_);
  }

  void wheelEvent(QWheelEvent* event) override {
    // One notch of a common wheel is 120. Smaller deltas, as touchpads send, divide to 0 and only
    // scroll.
    const int passos = event->angleDelta().y() / 120;
    if (passos != 0 && (event->modifiers() & Qt::ControlModifier) && aoZoomPelaRoda) {
      aoZoomPelaRoda(passos);
      event->accept();
      return;
    }
    // Turning the wheel up gives a positive delta and so means the page before (-1). However many
    // notches come in one event, a single page is turned.
    if (passos != 0 && aoPassarDaBorda && aoPassarDaBorda(passos > 0 ? -1 : 1)) {
      event->accept();
      return;
    }
    event->ignore();  // the scroll area scrolls
  }

 private:
  const report::Page* pagina_ = nullptr;
  double zoom_ = 1;
};

// ---------------------------------------------------------------- PreviewDialog

PreviewDialog::PreviewDialog(const report::PreparedReport& paginas,
                             const report::PdfExport* exportacao, bool mostrarProgresso,
                             QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      paginas_(paginas),
      exportacao_(exportacao ? *exportacao : report::PdfExport{}),
      mostrarProgresso_(mostrarProgresso) {
  setWindowTitle(QStringLiteral("Visualização de impressão"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  rolagem_ = new QScrollArea(this);
  rolagem_->setAlignment(Qt::AlignCenter);
  rolagem_->setBackgroundRole(QPalette::Dark);
  rolagem_->setFrameShape(QFrame::NoFrame);
  vista_ = new PaginaView(rolagem_);
  rolagem_->setWidget(vista_);
  vista_->aoZoomPelaRoda = [this](int passos) {
    if (passos > 0)
      Ampliar();
    else
      Reduzir();
  };
  vista_->aoPassarDaBorda = [this](int sentido) {
    // The position is read before this event scrolls anything, so the notch that reaches the edge
    // only scrolls and the next one turns the page.
    QScrollBar* barra = rolagem_->verticalScrollBar();
    const bool naBorda = sentido > 0 ? barra->value() >= barra->maximum()
                                     : barra->value() <= barra->minimum();
    const int destino = pagina_ + sentido;
    if (!naBorda || destino < 0 || destino >= Paginas()) return false;
    IrParaPagina(destino);
    // Must follow IrParaPagina, which goes to the top of a new page. Going back, the earlier page
    // is opened at its bottom so that reading continues without a jump.
    barra->setValue(sentido > 0 ? barra->minimum() : barra->maximum());
    return true;
  };

  // The bar adds itself to the layout, so it lands above the scroll area only if this call comes
  // first. It must also precede AjustarLarguraDaPagina, which ends in AtualizarControles and uses
  // the bar's controls.
  CriarBarraDeFerramentas();
  layout->addWidget(rolagem_, 1);

  if (const QScreen* tela = parent ? parent->screen() : screen()) {
    const QRect area = tela->availableGeometry();
    // Nine tenths of the free screen area, at most 1100 wide: a screen of 1920 would give 1728 and
    // gets 1100, one of 1000 gets 900.
    resize(std::min(area.width() * 9 / 10, 1100), area.height() * 9 / 10);
  }
  AjustarLarguraDaPagina();
  AtualizarControles();
  rolagem_->setFocus();
}

void PreviewDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first showing places the window; later ones leave it where the user put it.
  if (posicionada_) return;
  posicionada_ = true;
  QWidget* pai = parentWidget() ? parentWidget()->window() : nullptr;
  const QScreen* tela = pai ? pai->screen() : screen();
  if (!tela) return;
  // Before the window manager decorates the window its frame is unknown:
  // room for a title bar and borders of common size is kept.
  QMargins moldura(4, 32, 4, 4);
  if (frameGeometry() != geometry())
    moldura = QMargins(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                       frameGeometry().right() - geometry().right(),
                       frameGeometry().bottom() - geometry().bottom());
  const QRect quadro =
      PosicaoNaTela(size(), pai ? pai->frameGeometry() : QRect(), tela->availableGeometry(), moldura);
  // resize() takes the client size while `quadro` includes the frame, so the margins added by
  // PosicaoNaTela are taken off again.
  resize(quadro.width() - moldura.left() - moldura.right(), quadro.height() - moldura.top() - moldura.bottom());
  move(quadro.topLeft());  // a top-level window moves by its frame
}

// Adding the action to the dialog makes its keys work although no button or menu shows it. The
// dialog owns the action.
QAction* PreviewDialog::Atalho(const QList<QKeySequence>& teclas, std::function<void()> acao) {
  auto* atalho = new QAction(this);
  atalho->setShortcuts(teclas);
  connect(atalho, &QAction::triggered, this, std::move(acao));
  addAction(atalho);
  return atalho;
}

// Moves by one view height and turns the page only when already at the bottom. With a maximum of
// 1000 and a step of 600 the positions are 0, 600, 1000, then the top of the next page; at the end
// of the last page nothing happens.
void PreviewDialog::DescerUmaTela() {
  QScrollBar* barra = rolagem_->verticalScrollBar();
  if (barra->value() < barra->maximum()) {
    barra->setValue(std::min(barra->maximum(), barra->value() + barra->pageStep()));
  } else if (pagina_ + 1 < Paginas()) {
    IrParaPagina(pagina_ + 1);
    barra->setValue(barra->minimum());
  }
}

void PreviewDialog::SubirUmaTela() {
  QScrollBar* barra = rolagem_->verticalScrollBar();
  if (barra->value() > barra->minimum()) {
    barra->setValue(std::max(barra->minimum(), barra->value() - barra->pageStep()));
  } else if (pagina_ > 0) {
    IrParaPagina(pagina_ - 1);
    // IrParaPagina has just gone to the top, so the bottom is set after it.
    barra->setValue(barra->maximum());
  }
}

PreviewDialog::~PreviewDialog() = default;

void PreviewDialog::CriarBarraDeFerramentas() {
  auto* barra = new QToolBar(this);
  barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  layout()->addWidget(barra);
  QStyle* estilo = style();

  acaoPrimeira_ = barra->addAction(estilo->standardIcon(QStyle::SP_MediaSkipBackward), QString(),
                                   this, [this] { IrParaPagina(0); });
  acaoPrimeira_->setToolTip(QStringLiteral("Primeira página"));
  acaoPrimeira_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
  acaoAnterior_ = barra->addAction(estilo->standardIcon(QStyle::SP_ArrowLeft), QString(), this,
                                   [this] { IrParaPagina(pagina_ - 1); });
  acaoAnterior_->setToolTip(QStringLiteral("Página anterior"));

  numeroDaPagina_ = new QSpinBox(barra);
  // The upper limit is kept at 1 for an empty report, where a range of 1 to 0 would make no sense.
  numeroDaPagina_->setRange(1, std::max(1, Paginas()));
  numeroDaPagina_->setToolTip(QStringLiteral("Página"));
  // Without this, typing 12 would first go to page 1; now the value counts once the entry is
  // finished.
  numeroDaPagina_->setKeyboardTracking(false);
  barra->addWidget(numeroDaPagina_);
  connect(numeroDaPagina_, &QSpinBox::valueChanged, this,
          [this](int numero) { IrParaPagina(numero - 1); });
  totalDePaginas_ = new QLabel(QStringLiteral(" de %1 ").arg(Paginas()), barra);
  barra->addWidget(totalDePaginas_);

  acaoProxima_ = barra->addAction(estilo->standardIcon(QStyle::SP_ArrowRight), QString(), this,
                                  [this] { IrParaPagina(pagina_ + 1); });
  acaoProxima_->setToolTip(QStringLiteral("Próxima página"));
  acaoUltima_ = barra->addAction(estilo->standardIcon(QStyle::SP_MediaSkipForward), QString(),
                                 this, [this] { IrParaPagina(Paginas() - 1); });
  acaoUltima_->setToolTip(QStringLiteral("Última página"));
  acaoUltima_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
  barra->addSeparator();

  QAction* reduzir = barra->addAction(QStringLiteral("−"), this, [this] { Reduzir(); });
  reduzir->setToolTip(QStringLiteral("Reduzir"));
  reduzir->setShortcut(QKeySequence::ZoomOut);
  escolhaDoZoom_ = new QComboBox(barra);
  escolhaDoZoom_->addItem(QStringLiteral("Página inteira"));
  escolhaDoZoom_->addItem(QStringLiteral("Largura da página"));
  // The exact factor is stored with the text: choosing an entry reads it back, and
  // AtualizarControles finds the entry by it. The two fitting modes must stay at indexes 0 and 1,
  // which both places rely on.
  for (double nivel : kNiveisDeZoom) escolhaDoZoom_->addItem(PorCento(nivel), nivel);
  escolhaDoZoom_->setToolTip(QStringLiteral("Zoom"));
  barra->addWidget(escolhaDoZoom_);
  // `activated` is sent for the user's choices only, so the setCurrentIndex in AtualizarControles
  // does not come back here.
  connect(escolhaDoZoom_, &QComboBox::activated, this, [this](int indice) {
    if (indice == 0)
      AjustarPaginaInteira();
    else if (indice == 1)
      AjustarLarguraDaPagina();
    else
      DefinirZoom(escolhaDoZoom_->itemData(indice).toDouble());
  });
  QAction* ampliar = barra->addAction(QStringLiteral("+"), this, [this] { Ampliar(); });
  ampliar->setToolTip(QStringLiteral("Ampliar"));
  // Ctrl+= as well: on most keyboards '+' needs Shift.
  ampliar->setShortcuts({QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  barra->addSeparator();

  acaoImprimir = barra->addAction(QStringLiteral("Imprimir..."), this, [this] { Imprimir(); });
  acaoImprimir->setShortcut(QKeySequence::Print);
  acaoSalvarPDF = barra->addAction(QStringLiteral("Salvar como PDF..."), this,
                                   [this] { SalvarComoPDF(); });
  acaoSalvarPDF->setShortcut(QKeySequence::Save);
  barra->addSeparator();
  barra->addAction(QStringLiteral("Fechar"), this, [this] { reject(); });

  // Reading keys, as in document viewers.
  Atalho({QKeySequence(Qt::Key_PageDown), QKeySequence(Qt::Key_Space)}, [this] { DescerUmaTela(); });
  Atalho({QKeySequence(Qt::Key_PageUp), QKeySequence(Qt::SHIFT | Qt::Key_Space)}, [this] { SubirUmaTela(); });
  Atalho({QKeySequence(Qt::Key_Home)}, [this] {
    IrParaPagina(0);
    // IrParaPagina goes to the top only when the page changes; on the first page itself the key
    // needs this line.
    rolagem_->verticalScrollBar()->setValue(0);
  });
  Atalho({QKeySequence(Qt::Key_End)}, [this] {
    IrParaPagina(Paginas() - 1);
    rolagem_->verticalScrollBar()->setValue(rolagem_->verticalScrollBar()->maximum());
  });
  // Back to the zoom the preview opens with.
  Atalho({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { AjustarLarguraDaPagina(); });
}

// Callers may pass an index outside the report: -1 becomes 0, and an empty report stays at 0. The
// controls are refreshed even when the page stays the same.
void PreviewDialog::IrParaPagina(int indice) {
  indice = std::clamp(indice, 0, std::max(0, Paginas() - 1));
  if (indice != pagina_) {
    pagina_ = indice;
    // Each page opens at its top.
    rolagem_->verticalScrollBar()->setValue(0);
  }
  AtualizarControles();
}

void PreviewDialog::DefinirZoom(double zoom) { AplicarZoom(zoom, ModoZoom::Fixo); }

// The width comes from maximumViewportSize, which does not depend on the scroll bars being shown
// at the moment, so the result is stable. With 1100 available, margins of 24 and a bar of 16, a
// page 794 wide gets 1060 / 794, about 134%.
void PreviewDialog::AjustarLarguraDaPagina() {
  if (Paginas() == 0) return AplicarZoom(1, ModoZoom::LarguraDaPagina);
  const report::Page& pagina = paginas_.pages[static_cast<std::size_t>(pagina_)];
  // A page as wide as the view is taller than it: leave room for the vertical bar.
  const int largura = rolagem_->maximumViewportSize().width() - 2 * kMargem -
                      rolagem_->verticalScrollBar()->sizeHint().width();
  AplicarZoom(largura / pagina.size.width, ModoZoom::LarguraDaPagina);
}

void PreviewDialog::AjustarPaginaInteira() {
  if (Paginas() == 0) return AplicarZoom(1, ModoZoom::PaginaInteira);
  const report::Page& pagina = paginas_.pages[static_cast<std::size_t>(pagina_)];
  const QSize area = rolagem_->maximumViewportSize() - QSize(2 * kMargem, 2 * kMargem);
  // The smaller ratio makes both sides fit: an area of 1000 x 700 and a page of 800 x 1120 give
  // 1.25 and 0.625, so 0.625 is used.
  AplicarZoom(std::min(area.width() / pagina.size.width, area.height() / pagina.size.height),
              ModoZoom::PaginaInteira);
}

// Takes the first step above the present zoom, which need not be a step itself: 1.335 from a
// fitted width goes to 1.5. The small tolerance keeps rounding from selecting the step already in
// use.
void PreviewDialog::Ampliar() {
  for (double nivel : kNiveisDeZoom)
    if (nivel > zoom_ + 1e-6) return DefinirZoom(nivel);
  DefinirZoom(kZoomMaximo);
}

// Searches from the largest step down, so 1.335 goes to 1.25.
void PreviewDialog::Reduzir() {
  for (auto it = kNiveisDeZoom.rbegin(); it != kNiveisDeZoom.rend(); ++it)
    if (*it < zoom_ - 1e-6) return DefinirZoom(*it);
  DefinirZoom(kZoomMinimo);
}

// The mode is stored along with the zoom because resizeEvent goes by it: the two fitting modes are
// calculated anew, a fixed zoom is left alone.
void PreviewDialog::AplicarZoom(double zoom, ModoZoom modo) {
  zoom_ = std::clamp(zoom, kZoomMinimo, kZoomMaximo);
  modo_ = modo;
  AtualizarControles();
}

void PreviewDialog::AtualizarControles() {
  const bool temPaginas = Paginas() > 0;
  vista_->Definir(temPaginas ? &paginas_.pages[static_cast<std::size_t>(pagina_)] : nullptr,
                  zoom_);
  // Without the blocker, setValue would send valueChanged and call IrParaPagina again from within
  // this refresh.
  const QSignalBlocker bloqueio(numeroDaPagina_);
  numeroDaPagina_->setValue(pagina_ + 1);
  acaoPrimeira_->setEnabled(pagina_ > 0);
  acaoAnterior_->setEnabled(pagina_ > 0);
  acaoProxima_->setEnabled(pagina_ + 1 < Paginas());
  acaoUltima_->setEnabled(pagina_ + 1 < Paginas());
  acaoImprimir->setEnabled(temPaginas);
  acaoSalvarPDF->setEnabled(temPaginas);
  // -1 leaves the list without a selection, as for a fixed zoom of 10%, which is not among its
  // entries.
  int item = -1;
  if (modo_ == ModoZoom::PaginaInteira)
    item = 0;
  else if (modo_ == ModoZoom::LarguraDaPagina)
    item = 1;
  else
    item = escolhaDoZoom_->findData(zoom_);
  escolhaDoZoom_->setCurrentIndex(item);
}

void PreviewDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (modo_ == ModoZoom::LarguraDaPagina)
    AjustarLarguraDaPagina();
  else if (modo_ == ModoZoom::PaginaInteira)
    AjustarPaginaInteira();
}

void PreviewDialog::Imprimir() {
  if (Paginas() == 0) return;
  QPrinter impressora(QPrinter::HighResolution);
  PrepararImpressora(impressora, &paginas_);
  const bool escolheu = dialogoDeImpressao ? dialogoDeImpressao(impressora)
                                           : DialogoDeImpressao(impressora, this, Paginas(), true);
  if (!escolheu) return;
  int de = 0, ate = Paginas() - 1;
  // The dialog counts pages from 1 and ImprimirPaginas from 0: pages 2 to 3 become 1 and 2. Limits
  // outside the report are cut there.
  if (impressora.printRange() == QPrinter::PageRange) {
    de = impressora.fromPage() - 1;
    ate = impressora.toPage() - 1;
  } else if (impressora.printRange() == QPrinter::CurrentPage) {
    de = ate = pagina_;
  }
  // Stored before printing, so the choice is kept even if ImprimirPaginas throws.
  GuardarEscolha(impressora);
  report::ProgressFn progresso;
  if (mostrarProgresso_) progresso = report::Hooks().progress;
  ImprimirPaginas(impressora, paginas_, de, ate, progresso);
}

namespace {
// The folder of the last PDF saved from a preview in this run.
QString& UltimaPasta() {
  // Blank until the first successful save, then shared by every preview opened in the same run.
  static QString pasta;
  return pasta;
}
}  // namespace

QString PreviewDialog::SugestaoDeArquivo() const {
  static const QString invalidos = QStringLiteral("\\/:*?\"<>|");
  // Only the last part of the export's path is used. The title, taken when that is empty, may hold
  // a slash, which the loop below replaces: "Nota 1/2" becomes "Nota 1-2.pdf".
  QString nome = QFileInfo(QString::fromStdString(exportacao_.fileName)).fileName();
  if (nome.isEmpty()) nome = QString::fromStdString(paginas_.title).trimmed();
  for (QChar& c : nome)
    if (invalidos.contains(c) || c.unicode() < 0x20) c = u'-';
  if (nome.isEmpty()) nome = QStringLiteral("DANFE");
  if (!nome.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) nome += QStringLiteral(".pdf");
  // The folder last saved to, else the export's, else the user's
  // documents, else the home folder.
  QString pasta = UltimaPasta();
  if (pasta.isEmpty() || !QDir(pasta).exists()) {
    pasta = QFileInfo(QString::fromStdString(exportacao_.fileName)).path();
    // A relative export name is passed over, since its folder would depend on the directory the
    // program was started from.
    if (exportacao_.fileName.empty() || !QFileInfo(QString::fromStdString(exportacao_.fileName)).isAbsolute() ||
        !QDir(pasta).exists())
      pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  }
  if (pasta.isEmpty() || !QDir(pasta).exists()) pasta = QDir::homePath();
  return QDir(pasta).filePath(nome);
}

void PreviewDialog::SalvarComoPDF() {
  if (Paginas() == 0) return;
  const QString filtro = QString::fromStdString(exportacao_.displayName) + QStringLiteral(" (*.pdf)");
  QString arquivo;
  if (escolherArquivoPDF) {
    arquivo = escolherArquivoPDF(SugestaoDeArquivo(), filtro);
  } else {
    QFileDialog dialogo(this, QStringLiteral("Salvar como PDF"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setNameFilter(filtro);
    dialogo.setDefaultSuffix(QStringLiteral("pdf"));
    const QFileInfo sugestao(SugestaoDeArquivo());
    dialogo.setDirectory(sugestao.path());
    dialogo.selectFile(sugestao.fileName());
    dialogo.resize(760, 460);
    if (dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty())
      arquivo = dialogo.selectedFiles().front();
  }
  // An empty name means that the user cancelled: nothing is written or told.
  if (arquivo.isEmpty()) return;
  try {
    GravarPDF(arquivo);
  } catch (const std::exception& e) {
    const QString mensagem = QString::fromStdString(e.what());
    if (mostrarErro)
      mostrarErro(mensagem);
    else
      QMessageBox::critical(this, QStringLiteral("Salvar como PDF"), mensagem);
    return;
  }
  // Reached only after a successful write, so a failed save does not change the folder suggested
  // next time.
  UltimaPasta() = QFileInfo(arquivo).absolutePath();
  const QString mensagem =
      QStringLiteral("PDF salvo em:\n%1").arg(QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath()));
  if (avisar)
    avisar(mensagem);
  else
    QMessageBox::information(this, QStringLiteral("Salvar como PDF"), mensagem);
}

void PreviewDialog::GravarPDF(const QString& arquivo) {
  // Works on a copy: the chosen path and the filled-in title do not alter exportacao_, from which
  // SugestaoDeArquivo builds later suggestions. An exception from Write goes up to SalvarComoPDF,
  // which shows it.
  report::PdfExport exportacao = exportacao_;
  exportacao.fileName = arquivo.toStdString();
  if (exportacao.info.title.empty()) exportacao.info.title = paginas_.title;
  exportacao.showProgress = exportacao.showProgress || mostrarProgresso_;
  exportacao.Write(paginas_);
}

}  // namespace velmora::app
