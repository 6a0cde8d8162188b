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
#include <QTimer>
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
  QTest::keyClick(&d, Qt::Key_PageDown);
  EXPECT_EQ(d.PaginaAtual(), 1);
  QTest::keyClick(&d, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(d.PaginaAtual(), 2);
  QTest::keyClick(&d, Qt::Key_PageDown);
  EXPECT_EQ(d.PaginaAtual(), 2);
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
  // The next save proposes the file just written.
  d.SalvarComoPDF();
  EXPECT_EQ(sugestao, destino);
}

// Saving over a link writes a new file in its place, never into the file it
// points to; a save that cannot be written shows why and keeps the old file.
TEST_F(Preview, SavingReplacesALinkAndAFailureKeepsTheOldFile) {
  PreviewDialog d(Paginas(), nullptr);
  QStringList erros;
  d.mostrarErro = [&](const QString& m) { erros << m; };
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
