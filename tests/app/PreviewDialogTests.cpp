// The preview window and the engine's hooks: page navigation, zoom, the
// page as drawn, printing the chosen pages, saving as PDF with the
// preselected export, and the hooks (preview, error box, progress window).
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <fstream>
#include <iterator>
#include <regex>

#include "app/AppTestSupport.h"
#include "app/PreviewDialog.h"
#include "report/Printer.h"
#include "util/VelExceptions.h"

namespace velmora::app {
namespace {

using namespace app::test;

// Three A4 pages without margins, one band each, with a black square at
// (100, 100)-(300, 200).
std::unique_ptr<report::Report> TresPaginas() {
  auto relatorio = std::make_unique<report::Report>("Teste");
  relatorio->SetMargins(0, 0, 0, 0);
  relatorio->SetTitle("Teste de visualização");
  report::Band& banda = relatorio->Add<report::Band>("banda", report::BandKind::Detail);
  banda.SetHeight(1000);
  auto& quadrado = banda.Add<report::Draw>("quadrado");
  quadrado.SetBounds(100, 100, 200, 100);
  quadrado.SetFillColor(report::kBlack);
  relatorio->OnDataRecord = [](report::Report&, int recNo, int, bool& eof, report::RecordAction&) {
    eof = recNo > 3;
  };
  return relatorio;
}

std::string Ler(const fs::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

int PaginasDoPdf(const std::string& pdf) {
  static const std::regex pagina(R"(/Type\s*/Page[^s])");
  return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), pagina),
                                        std::sregex_iterator()));
}

class Preview : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    relatorio_ = TresPaginas();
    ASSERT_EQ(relatorio_->Prepare().PageCount(), 3);
  }
  const report::PreparedReport& Paginas() const { return relatorio_->Prepared(); }

  std::unique_ptr<report::Report> relatorio_;
};

TEST_F(Preview, NavigatesAndZoomsThePage) {
  PreviewDialog d(Paginas(), nullptr);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  EXPECT_EQ(d.Paginas(), 3);
  EXPECT_EQ(d.PaginaAtual(), 0);
  QTest::keyClick(&d, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(d.PaginaAtual(), 2);
  QTest::keyClick(&d, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(d.PaginaAtual(), 0);
  d.IrParaPagina(-4);
  EXPECT_EQ(d.PaginaAtual(), 0);
  d.IrParaPagina(9);
  EXPECT_EQ(d.PaginaAtual(), 2);

  auto* rolagem = d.findChild<QScrollArea*>();
  ASSERT_NE(rolagem, nullptr);
  // Opens at the page's width: the page fits across the view.
  EXPECT_EQ(d.Modo(), PreviewDialog::ModoZoom::LarguraDaPagina);
  EXPECT_LE(794 * d.Zoom(), rolagem->viewport()->width());
  EXPECT_GT(794 * d.Zoom(), rolagem->viewport()->width() / 2);
  EXPECT_FALSE(rolagem->horizontalScrollBar()->isVisible());
  d.AjustarPaginaInteira();
  EXPECT_LE(1123 * d.Zoom(), rolagem->maximumViewportSize().height());

  d.DefinirZoom(1);
  d.Ampliar();
  EXPECT_DOUBLE_EQ(d.Zoom(), 1.25);
  d.Reduzir();
  d.Reduzir();
  EXPECT_DOUBLE_EQ(d.Zoom(), 0.75);
  d.DefinirZoom(10);
  EXPECT_DOUBLE_EQ(d.Zoom(), 4);
  d.DefinirZoom(0);
  EXPECT_DOUBLE_EQ(d.Zoom(), 0.1);

  // At 100% the square is where the page puts it, past a 12-pixel border.
  d.DefinirZoom(1);
  const QImage vista = rolagem->widget()->grab().toImage();
  EXPECT_EQ(vista.pixelColor(12 + 200, 12 + 150), QColor(Qt::black));
  EXPECT_EQ(vista.pixelColor(12 + 50, 12 + 50), QColor(Qt::white));
  EXPECT_EQ(vista.pixelColor(12 + 200, 12 + 250), QColor(Qt::white));
  EXPECT_NE(vista.pixelColor(4, 4), QColor(Qt::white));
}

TEST_F(Preview, SavesThePdfWithThePreselectedExport) {
  report::PdfExport escolha;
  escolha.info.creator = "Velmora (Componente NF-e)";
  escolha.fileName = "/pasta/que/nao/existe/NOTA-nfe.pdf";
  PreviewDialog d(Paginas(), &escolha);
  QString sugestao, filtro;
  QString destino;
  d.escolherArquivoPDF = [&](const QString& s, const QString& f) {
    sugestao = s;
    filtro = f;
    return destino;
  };

  QStringList avisos;
  d.avisar = [&](const QString& mensagem) { avisos << mensagem; };

  d.SalvarComoPDF();  // cancelled: nothing written
  EXPECT_TRUE(fs::is_empty(pasta_));
  EXPECT_EQ(filtro, "Documento PDF (*.pdf)");
  EXPECT_TRUE(sugestao.endsWith("/NOTA-nfe.pdf"));

  destino = QString::fromStdString((pasta_ / "saida.pdf").string());
  d.SalvarComoPDF();
  const std::string pdf = Ler(pasta_ / "saida.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_EQ(PaginasDoPdf(pdf), 3);
  EXPECT_NE(pdf.find("Velmora (Componente NF-e)"), std::string::npos);
  EXPECT_NE(pdf.find("Teste de visualiza"), std::string::npos);  // the job's title
  // It says where the file went.
  ASSERT_EQ(avisos.size(), 1);
  EXPECT_TRUE(avisos[0].contains(destino)) << avisos[0].toStdString();
  // The next save proposes the export's name in the folder just used.
  d.SalvarComoPDF();
  EXPECT_EQ(sugestao, QString::fromStdString((pasta_ / "NOTA-nfe.pdf").string()));
}

// PgDn and Space scroll one screen, then go on to the top of the next page;
// PgUp goes back up to the bottom of the page before; Home and End go to
// the first page's top and the last page's bottom; Ctrl+= zooms in and
// Ctrl+0 goes back to the page's width.
TEST_F(Preview, ReadingKeysScrollAScreenThenTurnThePage) {
  PreviewDialog d(Paginas(), nullptr);
  d.resize(800, 360);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  QScrollBar* barra = d.findChild<QScrollArea*>()->verticalScrollBar();
  ASSERT_GT(barra->maximum(), 2 * barra->pageStep());  // a page is over two screens tall

  QTest::keyClick(&d, Qt::Key_PageDown);
  EXPECT_EQ(d.PaginaAtual(), 0);
  EXPECT_EQ(barra->value(), barra->pageStep());
  while (barra->value() < barra->maximum()) QTest::keyClick(&d, Qt::Key_Space);
  EXPECT_EQ(d.PaginaAtual(), 0);  // the lower half was shown before leaving the page
  QTest::keyClick(&d, Qt::Key_PageDown);
  EXPECT_EQ(d.PaginaAtual(), 1);
  EXPECT_EQ(barra->value(), 0);
  QTest::keyClick(&d, Qt::Key_PageUp);
  EXPECT_EQ(d.PaginaAtual(), 0);
  EXPECT_EQ(barra->value(), barra->maximum());
  QTest::keyClick(&d, Qt::Key_PageUp);
  EXPECT_EQ(barra->value(), barra->maximum() - barra->pageStep());

  QTest::keyClick(&d, Qt::Key_End);
  EXPECT_EQ(d.PaginaAtual(), 2);
  EXPECT_EQ(barra->value(), barra->maximum());
  QTest::keyClick(&d, Qt::Key_PageDown);  // nothing after the last page's bottom
  EXPECT_EQ(d.PaginaAtual(), 2);
  QTest::keyClick(&d, Qt::Key_Home);
  EXPECT_EQ(d.PaginaAtual(), 0);
  EXPECT_EQ(barra->value(), 0);

  const double largura = d.Zoom();
  QTest::keyClick(&d, Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(d.Modo(), PreviewDialog::ModoZoom::Fixo);
  EXPECT_GT(d.Zoom(), largura);
  QTest::keyClick(&d, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(d.Modo(), PreviewDialog::ModoZoom::LarguraDaPagina);
  EXPECT_DOUBLE_EQ(d.Zoom(), largura);
}

// On a narrow window the toolbar folds what does not fit behind its
// extension button, so every action stays reachable.
TEST_F(Preview, NarrowWindowKeepsEveryActionReachable) {
  PreviewDialog d(Paginas(), nullptr);
  d.resize(300, 400);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  auto* barra = d.findChild<QToolBar*>();
  ASSERT_NE(barra, nullptr);
  EXPECT_LE(d.width(), 300);
  EXPECT_LE(barra->width(), d.width());
  auto* extensao = barra->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
  ASSERT_NE(extensao, nullptr);
  EXPECT_TRUE(extensao->isVisible());
}

TEST(PreviewPlacement, OpensCentredOnItsWindowAndWholeOnTheScreen) {
  const QRect tela(0, 0, 1280, 800);
  const QMargins moldura(4, 30, 4, 4);
  struct Caso {
    const char* por;
    QSize tamanho;
    QRect pai;
    QRect quadro;  // the frame as placed
  };
  const Caso casos[] = {
      {"centred on the window", {600, 400}, {100, 100, 600, 400}, {96, 83, 608, 434}},
      {"no window: the screen's middle", {600, 400}, {}, {336, 183, 608, 434}},
      {"window near the top: title bar kept on the screen", {900, 700}, {100, 0, 300, 100}, {0, 0, 908, 734}},
      {"window at the right edge", {600, 400}, {1100, 300, 300, 200}, {672, 183, 608, 434}},
      {"taller than the screen: made to fit", {1000, 900}, {140, 100, 1000, 600}, {136, 0, 1008, 800}},
  };
  for (const Caso& c : casos) {
    const QRect r = PosicaoNaTela(c.tamanho, c.pai, tela, moldura);
    EXPECT_EQ(r, c.quadro) << c.por;
    EXPECT_TRUE(tela.contains(r)) << c.por;
  }
}

// The engine's preview belongs to the program's window even when no window
// is active (right after the file dialog closed), and opens on it.
TEST_F(Preview, EnginePreviewHasTheMainWindowAsParent) {
  InstalarGanchosDoRelatorio();
  QWidget janela;
  janela.setGeometry(200, 150, 325, 263);
  janela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
  QWidget* pai = nullptr;
  QRect quadro;
  QTimer::singleShot(0, [&] {
    if (auto* d = dynamic_cast<PreviewDialog*>(QApplication::activeModalWidget())) {
      pai = d->parentWidget();
      quadro = d->frameGeometry();
      d->reject();
    }
  });
  QApplication::setActiveWindow(nullptr);
  relatorio_->Preview();
  EXPECT_EQ(pai, &janela);
  const QRect area = janela.screen()->availableGeometry();
  EXPECT_TRUE(area.contains(quadro)) << quadro.x() << "," << quadro.y() << " " << quadro.width() << "x"
                                     << quadro.height();
  EXPECT_LE(std::abs(quadro.center().x() - janela.frameGeometry().center().x()), 1);
}

// Saving over a link writes a new file in its place, never into the file it
// points to; a save that cannot be written shows why and keeps the old file.
TEST_F(Preview, SavingReplacesALinkAndAFailureKeepsTheOldFile) {
  PreviewDialog d(Paginas(), nullptr);
  QStringList erros;
  d.mostrarErro = [&](const QString& m) { erros << m; };
  d.avisar = [](const QString&) {};
  QString destino;
  d.escolherArquivoPDF = [&](const QString&, const QString&) { return destino; };

  const fs::path outro = pasta_ / "outro.txt";
  std::ofstream(outro) << "conteudo de outro arquivo";
  fs::create_symlink(outro, pasta_ / "link.pdf");
  destino = QString::fromStdString((pasta_ / "link.pdf").string());
  d.SalvarComoPDF();
  EXPECT_TRUE(erros.isEmpty());
  EXPECT_FALSE(fs::is_symlink(pasta_ / "link.pdf"));
  EXPECT_EQ(Ler(pasta_ / "link.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(Ler(outro), "conteudo de outro arquivo");

  fs::create_directory(pasta_ / "pasta.pdf");
  destino = QString::fromStdString((pasta_ / "pasta.pdf").string());
  d.SalvarComoPDF();
  ASSERT_EQ(erros.size(), 1);
  EXPECT_TRUE(erros[0].contains("pasta.pdf")) << erros[0].toStdString();
  EXPECT_TRUE(fs::is_empty(pasta_ / "pasta.pdf"));
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta_), fs::directory_iterator()), 3);
}

TEST_F(Preview, PrintsThePagesChosenInThePrintDialog) {
  PreviewDialog d(Paginas(), nullptr);
  d.IrParaPagina(1);
  const struct {
    const char* nome;
    QPrinter::PrintRange faixa;
    int de, ate;
    int paginas;  // -1: the dialog is cancelled
  } casos[] = {
      {"todas", QPrinter::AllPages, 0, 0, 3},
      {"2 a 3", QPrinter::PageRange, 2, 3, 2},
      {"atual", QPrinter::CurrentPage, 0, 0, 1},
      {"cancelado", QPrinter::AllPages, 0, 0, -1},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const fs::path arquivo = pasta_ / (std::string(caso.nome) + ".pdf");
    d.dialogoDeImpressao = [&](QPrinter& impressora) {
      impressora.setOutputFormat(QPrinter::PdfFormat);
      impressora.setOutputFileName(QString::fromStdString(arquivo.string()));
      impressora.setPrintRange(caso.faixa);
      if (caso.faixa == QPrinter::PageRange) impressora.setFromTo(caso.de, caso.ate);
      return caso.paginas >= 0;
    };
    d.Imprimir();
    if (caso.paginas < 0)
      EXPECT_FALSE(fs::exists(arquivo));
    else
      EXPECT_EQ(PaginasDoPdf(Ler(arquivo)), caso.paginas);
  }
}

// With the hooks installed, the engine's preview opens this window, its
// generation errors reach the error box and its progress shows a window
// that closes once the program waits for the user again.
TEST_F(Preview, HooksPlugTheWindowsIntoTheEngine) {
  InstalarGanchosDoRelatorio();

  int paginas = -1;
  QTimer::singleShot(0, [&] {
    if (auto* d = dynamic_cast<PreviewDialog*>(QApplication::activeModalWidget())) {
      paginas = d->Paginas();
      d->reject();
    }
  });
  relatorio_->Preview();
  EXPECT_EQ(paginas, 3);

  relatorio_->OnBeforePrint = [](report::Report&, bool&) { throw Exception("Sem dados"); };
  relatorio_->Preview();
  ASSERT_EQ(caixas_.size(), 1u);
  EXPECT_EQ(caixas_[0].titulo, "Vav");
  EXPECT_TRUE(caixas_[0].texto.startsWith("Teste: Erro durante a preparação do relatório\n"));
  EXPECT_TRUE(caixas_[0].texto.endsWith("Sem dados"));
  relatorio_->OnBeforePrint = nullptr;

  auto janelaDeProgresso = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowTitle() == "Aguarde" && w->isVisible()) return true;
    return false;
  };
  relatorio_->SetShowProgress(true);
  relatorio_->Prepare();
  EXPECT_TRUE(janelaDeProgresso());
  QCoreApplication::processEvents();
  EXPECT_FALSE(janelaDeProgresso());
}

}  // namespace
}  // namespace velmora::app
