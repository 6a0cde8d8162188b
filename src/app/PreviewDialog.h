// The report engine's windows: the modal print preview (zoom, page
// navigation, printing through Qt's print dialog, saving as PDF), the
// printer dialog, the progress window and the box for generation errors.
#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>
#include <functional>

#include "report/PdfExport.h"
#include "report/Report.h"

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;

namespace velmora::app {

class PaginaView;

// Plugs the windows below into the report engine (Hooks()): the preview,
// the printer dialog, the box for generation errors and the progress
// window, which appears while a report whose progress is on generates or
// writes its pages and closes as soon as the program waits for the user
// again.
void InstalarGanchosDoRelatorio();

// Sends pages `de` to `ate` (0-based, inclusive) to a printer that is ready
// (chosen, paper and copies set), each page on its own paper. Throws
// velmora::Exception when the job cannot start.
void ImprimirPaginas(QPrinter& impressora, const report::PreparedReport& paginas, int de, int ate,
                     const report::ProgressFn& progresso = {});

// Where a top-level window of `tamanho` (client area) opens: centred on
// `pai` (the parent window's frame; the screen's middle when empty), then
// moved, and made smaller when it must, so that its frame (the client area
// plus `moldura`: title bar and borders) lies whole inside `disponivel`,
// the screen's available area. Returns the frame's rectangle.
QRect PosicaoNaTela(QSize tamanho, const QRect& pai, const QRect& disponivel, const QMargins& moldura);

// The window a dialog should belong to: the active window, else the
// application's visible main window (right after a file dialog closes no
// window is active). Null when there is none.
QWidget* JanelaMae();

class PreviewDialog : public QDialog {
 public:
  // `exportacao` is the PDF export whose settings (document information,
  // display name) the save command uses; null for plain settings.
  // `mostrarProgresso` gives the progress window while printing or saving.
  PreviewDialog(const report::PreparedReport& paginas, const report::PdfExport* exportacao,
                bool mostrarProgresso = false, QWidget* parent = nullptr);
  ~PreviewDialog() override;

  int PaginaAtual() const { return pagina_; }  // 0-based
  int Paginas() const { return paginas_.PageCount(); }
  // Clamped to the pages there are.
  void IrParaPagina(int indice);

  enum class ModoZoom { Fixo, LarguraDaPagina, PaginaInteira };
  ModoZoom Modo() const { return modo_; }
  // Screen pixels per report unit (1 is the paper's real size at 96 dpi).
  double Zoom() const { return zoom_; }
  // A fixed zoom, clamped to 10% .. 800%.
  void DefinirZoom(double zoom);
  void AjustarLarguraDaPagina();
  void AjustarPaginaInteira();
  void Ampliar();
  void Reduzir();

  // Qt's print dialog, then the chosen pages on the chosen printer. The
  // printer chosen stays the engine's printer for the rest of the run.
  void Imprimir();
  // Scroll one screen down (up); at the page's bottom (top), the next
  // (previous) page from its top (bottom).
  void DescerUmaTela();
  void SubirUmaTela();

  // Asks for a file name, proposing the export's file name (the batch's
  // "<key>-nfe.pdf") in the folder last saved to during this run (at first
  // the export's folder when it exists, else the user's documents), then
  // GravarPDF, then says where the file went (avisar). A failure is shown
  // through mostrarErro and leaves any older file as it was.
  void SalvarComoPDF();
  // The file SalvarComoPDF proposes.
  QString SugestaoDeArquivo() const;
  // Writes every page to the file with the export's document information
  // (the job's title when the export has none). Errors are thrown.
  void GravarPDF(const QString& arquivo);

  // ---- replaceable dialogs (tests)
  // Returns the PDF file to write, or empty to cancel.
  std::function<QString(const QString& sugestao, const QString& filtro)> escolherArquivoPDF;
  // Shows the print dialog for the printer; false cancels.
  std::function<bool(QPrinter& impressora)> dialogoDeImpressao;
  // Shows an error message (a critical message box when unset).
  std::function<void(const QString& mensagem)> mostrarErro;
  // Tells the user something (where the PDF was saved); a message box by default.
  std::function<void(const QString& mensagem)> avisar;

  QAction* acaoImprimir;
  QAction* acaoSalvarPDF;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CriarBarraDeFerramentas();
  void AplicarZoom(double zoom, ModoZoom modo);
  void AtualizarControles();
  // Adds an action reached by `teclas` anywhere in the window.
  QAction* Atalho(const QList<QKeySequence>& teclas, std::function<void()> acao);

  const report::PreparedReport& paginas_;
  report::PdfExport exportacao_;
  bool mostrarProgresso_;
  bool posicionada_ = false;
  int pagina_ = 0;
  double zoom_ = 1;
  ModoZoom modo_ = ModoZoom::LarguraDaPagina;

  QScrollArea* rolagem_;
  PaginaView* vista_;
  QSpinBox* numeroDaPagina_;
  QLabel* totalDePaginas_;
  QComboBox* escolhaDoZoom_;
  QAction* acaoPrimeira_;
  QAction* acaoAnterior_;
  QAction* acaoProxima_;
  QAction* acaoUltima_;
};

}  // namespace velmora::app
