// Outputs: PDF export (document information, a bar code that scans from a
// 300 dpi render), printing through QPrinter to a file, unknown printers,
// and the hooks the application plugs in. The checks that need poppler's
// pdfinfo / pdftoppm or zbarimg skip with a message when those are absent.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ComandoExterno.h"
#include "ReportTestSupport.h"
#include "report/qt/PagePainter.h"
#include "report/PdfExport.h"
#include "report/TextMetrics.h"
#include "report/Printer.h"
#include "report/Report.h"
#include "util/VelExceptions.h"

namespace velmora::report {
namespace {

using ::velmora::test::HasTool;
using ::velmora::test::RunCommand;

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

class Output : public ::testing::Test {
 protected:
  std::string PathOf(const char* name) const { return dir_.filePath(name).toStdString(); }
  QTemporaryDir dir_;
};

TEST_F(Output, PdfCarriesEveryDocumentInformationField) {
  Report report("Amostra");
  testing::BuildSampleReport(report, 120);
  PdfExport pdf;
  pdf.fileName = PathOf("amostra.pdf");
  pdf.info.title = "DANFE - Nota fiscal nº 000.001.234";
  pdf.info.subject = "Amostra de relatório";
  pdf.info.keywords = "Número:000.001.234; Destinatário: Ação & Cia";
  pdf.info.creator = "Velmora (Componente NF-e)";
  ASSERT_TRUE(pdf.ExportReport(report));

  std::ifstream in(pdf.fileName, std::ios::binary);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  if (!HasTool("pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) not installed: document information not read back";
  std::string info = RunCommand("pdfinfo " + Quoted(pdf.fileName));
  for (const char* line : {"Title:           DANFE - Nota fiscal nº 000.001.234",
                                  "Subject:         Amostra de relatório",
                                  "Keywords:        Número:000.001.234; Destinatário: Ação & Cia",
                                  "Author:          Velmora Report", "Creator:         Velmora (Componente NF-e)",
                                  "Producer:        Velmora Report", "Page size:       595 x 842 pts (A4)"})
    EXPECT_NE(info.find(line), std::string::npos) << line << "\n" << info;
  EXPECT_NE(info.find("Pages:           " + std::to_string(report.Prepared().PageCount())), std::string::npos);
  EXPECT_GE(report.Prepared().PageCount(), 3);
}

TEST_F(Output, BarCodeInThePdfScansAt300Dpi) {
  if (!HasTool("pdftoppm") || !HasTool("zbarimg"))
    GTEST_SKIP() << "pdftoppm (poppler-utils) or zbarimg (zbar-tools) not installed: bar code not scanned";
  Report report("Amostra");
  testing::BuildSampleReport(report, 2);
  PdfExport pdf;
  pdf.fileName = PathOf("codigo.pdf");
  ASSERT_TRUE(pdf.ExportReport(report));
  std::string prefix = PathOf("codigo");
  RunCommand("pdftoppm -r 300 -png -f 1 -l 1 -singlefile " + Quoted(pdf.fileName) + " " + Quoted(prefix));
  ASSERT_TRUE(std::filesystem::exists(prefix + ".png"));
  std::string decoded = RunCommand("zbarimg --quiet --raw " + Quoted(prefix + ".png"));
  EXPECT_EQ(decoded, std::string(testing::kSampleKey) + "\n");
}

// Text drawn from the glyph table and text shaped by Qt both come back out
// of the PDF (the fonts carry their character maps).
TEST_F(Output, PdfTextCanBeExtracted) {
  if (!HasTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) not installed: text not extracted";
  Report report("Amostra");
  testing::BuildSampleReport(report, 3);
  Label& shaped = report.Find<Band>("head")->Add<Label>("shaped");
  shaped.SetBounds(100, 48, 200, 12);
  shaped.SetText("Preço € 5 — fim");
  PdfExport pdf;
  pdf.fileName = PathOf("texto.pdf");
  ASSERT_TRUE(pdf.ExportReport(report));
  std::string text = RunCommand("pdftotext -raw " + Quoted(pdf.fileName) + " -");
  for (const char* expected : {"DANFE DE AMOSTRA", "Comércio de Exemplo Ltda. - Rua das Acácias, 100",
                               "DESCRIÇÃO DO PRODUTO / SERVIÇO", "Produto de exemplo número 3",
                               "Preço € 5 — fim", "Documento emitido por Velmora"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// Exporting a report writes each page while the next ones are laid out,
// its page totals drawn from texts given at the end: the file reads and
// looks, page for page, as the one written from the finished pages.
TEST_F(Output, PagesWrittenAsTheyAreLaidOutLookAsTheFinishedOnes) {
  if (!HasTool("pdftoppm") || !HasTool("pdftotext")) GTEST_SKIP() << "pdftoppm or pdftotext (poppler-utils) not installed";
  Report report("Amostra");
  testing::BuildSampleReport(report, 250);
  PdfExport pdf;
  pdf.fileName = PathOf("aos-poucos.pdf");
  ASSERT_TRUE(pdf.ExportReport(report));
  const PreparedReport& pages = report.Prepared();
  ASSERT_GE(pages.PageCount(), 5);  // enough for the writer's helper threads to start
  const std::string whole = PathOf("inteiro.pdf");
  WritePdfFile(whole, PdfBytes(pages, pdf.info));

  const std::string total = std::to_string(pages.PageCount());
  const std::string text = RunCommand("pdftotext -layout " + Quoted(pdf.fileName) + " -");
  EXPECT_EQ(text, RunCommand("pdftotext -layout " + Quoted(whole) + " -"));
  for (const std::string& sheet : {"FL. " + total + " ", " /" + total + " "})  // the last page's number, the total
    EXPECT_NE(text.find(sheet), std::string::npos) << sheet << "\n" << text;
  RunCommand("pdftoppm -gray -r 72 " + Quoted(pdf.fileName) + " " + Quoted(PathOf("a")));
  RunCommand("pdftoppm -gray -r 72 " + Quoted(whole) + " " + Quoted(PathOf("b")));
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path().toStdString())) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("a-")) continue;
    auto read = [](const std::string& path) {
      std::ifstream in(path, std::ios::binary);
      return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    EXPECT_EQ(read(entry.path().string()), read(PathOf(("b-" + name.substr(2)).c_str()))) << name;
    ++compared;
  }
  EXPECT_EQ(compared, pages.PageCount());
}

// Grey levels of a page rendered by poppler at `dpi` (binary PGM).
std::vector<unsigned char> GreyPixels(const std::string& pdf, const std::string& prefix, int dpi, int& width,
                                      int& height) {
  RunCommand("pdftoppm -gray -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile " + Quoted(pdf) + " " +
             Quoted(prefix));
  std::ifstream in(prefix + ".pgm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  in.get();
  std::vector<unsigned char> pixels(static_cast<std::size_t>(std::max(0, width * height)));
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  if (magic != "P5" || !in) pixels.clear();
  return pixels;
}

// Our writer's page and the one Qt's PDF engine paints from the same
// primitives look the same at 150 dpi: text in several faces, turned and
// underlined, lines, boxes, a translucent picture and a bar code. Glyph
// edges may shift by a fraction of a pixel; a misplaced run, a wrong font
// or a missing rule shows as whole pixels.
TEST_F(Output, PageLooksAsQtPaintsIt) {
  if (!HasTool("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) not installed: pages not rendered";
  Report report("Amostra");
  testing::BuildSampleReport(report, 30);
  Band& head = *report.Find<Band>("head");
  AngleLabel& turned = head.Add<AngleLabel>("turned");
  turned.SetBounds(300, 2, 14, 64);
  turned.SetAngle(90);
  turned.SetText("CANHOTO");
  Label& underlined = head.Add<Label>("underlined");
  underlined.SetBounds(100, 48, 200, 12);
  Font font{"Times New Roman", 9, true, true, true};
  underlined.SetFont(font);
  underlined.SetText("Sublinhado – € ª º");
  Image& picture = head.Add<Image>("picture");
  picture.SetBounds(230, 4, 60, 40);
  picture.SetStretch(true);
  picture.SetOpacity(0.6);
  QImage pixels(6, 4, QImage::Format_ARGB32);
  pixels.fill(QColor(20, 90, 160, 200));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  pixels.save(&buffer, "PNG");
  ASSERT_TRUE(picture.LoadFromData(std::string_view(png.constData(), static_cast<std::size_t>(png.size()))));
  const PreparedReport& pages = report.Prepare();

  PdfExport ours;
  ours.fileName = PathOf("nosso.pdf");
  ASSERT_TRUE(ours.Write(pages));
  const std::string qtFile = PathOf("qt.pdf");
  {
    QPdfWriter writer(QString::fromStdString(qtFile));
    // As Qt's writer was used for PDF files: a fine device, so that no
    // glyph outline is fitted to a coarse grid.
    writer.setResolution(static_cast<int>(kUnitsPerInch * kTextSubUnits));
    writer.setPageLayout(PageLayoutFor(pages.pages.front()));
    QPainter painter(&writer);
    PaintPage(pages.pages.front(), painter, kTextSubUnits);
  }
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  std::vector<unsigned char> a = GreyPixels(ours.fileName, PathOf("nosso"), 150, w1, h1);
  std::vector<unsigned char> b = GreyPixels(qtFile, PathOf("qt"), 150, w2, h2);
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(w1, w2);
  ASSERT_EQ(h1, h2);
  std::size_t differing = 0, inked = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    differing += std::abs(a[i] - b[i]) > 64 ? 1 : 0;
    inked += b[i] < 128 ? 1 : 0;
  }
  EXPECT_GT(inked, a.size() / 100);  // the page has something on it
  EXPECT_LT(static_cast<double>(differing) / static_cast<double>(a.size()), 0.005)
      << differing << " of " << a.size() << " pixels differ";
}

TEST_F(Output, PdfThatCannotBeWrittenRaises) {
  Report report("Amostra");
  testing::BuildSampleReport(report, 1);
  PdfExport pdf;
  pdf.fileName = "/nonexistent-folder/amostra.pdf";
  EXPECT_THROW(pdf.ExportReport(report), EFileError);

  Report empty("Vazio");
  empty.OnBeforePrint = [](Report&, bool& printIt) { printIt = false; };
  pdf.fileName = PathOf("vazio.pdf");
  EXPECT_FALSE(pdf.ExportReport(empty));  // no pages: no file
  EXPECT_FALSE(std::filesystem::exists(pdf.fileName));
}

TEST_F(Output, PrinterRefusesAnUnknownQueueAndPrintsEachPageOnItsOwnPaper) {
  Report portrait("Retrato");
  testing::BuildSampleReport(portrait, 2);
  Report landscape("Paisagem");
  testing::BuildSampleReport(landscape, 2);
  landscape.SetOrientation(Orientation::Landscape);
  portrait.SetNextReport(&landscape);
  const PreparedReport& job = portrait.Prepare();
  ASSERT_EQ(job.PageCount(), 2);

  Printer printer;
  EXPECT_FALSE(printer.SetPrinterName("Impressora Inexistente"));
  try {
    printer.Print(job);
    ADD_FAILURE() << "printed on an unknown printer";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Impressora não encontrada: Impressora Inexistente");
  }

  printer.SetOutputFileName(PathOf("impresso.pdf"));
  int reported = 0;
  printer.Print(job, [&](int done, int total) {
    EXPECT_EQ(total, 2);
    reported = done;
  });
  EXPECT_EQ(reported, 2);
  ASSERT_TRUE(std::filesystem::exists(printer.OutputFileName()));
  if (!HasTool("pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) not installed: paper sizes not read back";
  std::string info = RunCommand("pdfinfo -f 1 -l 2 " + Quoted(printer.OutputFileName()));
  EXPECT_NE(info.find("Page    1 size:  595 x 842 pts (A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    2 size:  842 x 595 pts (A4)"), std::string::npos) << info;
}

TEST_F(Output, PreviewAndErrorsGoThroughTheApplicationsHooks) {
  EngineHooks saved = Hooks();
  int previews = 0;
  std::vector<std::string> errors;
  const PdfExport* choice = nullptr;
  Hooks().preview = [&](Report&, PreparedReport& pages, const PdfExport* exportChoice) {
    previews += pages.PageCount();
    choice = exportChoice;
  };
  Hooks().showError = [&](const GenerationError& error) { errors.push_back(error.Text()); };
  PdfExport pdf;
  SetPreviewExportChoice(&pdf);

  Report report("Amostra");
  testing::BuildSampleReport(report, 2);
  report.Preview();
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(choice, &pdf);

  report.Find<Band>("row")->OnBeforePrint = [](Band&, bool&) { throw EConvertError("valor inválido"); };
  report.Preview();
  EXPECT_EQ(previews, 1);  // no preview after a failed preparation
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Amostra: Erro durante a preparação do relatório\nvelmora::EConvertError: valor inválido");

  Hooks() = EngineHooks{};
  SetPreviewExportChoice(nullptr);
  EXPECT_NO_THROW(report.Preview());  // a generation error without hooks goes to stderr
  report.Find<Band>("row")->OnBeforePrint = nullptr;
  EXPECT_THROW(report.Preview(), Exception);  // a preview without a window raises
  Hooks() = saved;
}

}  // namespace
}  // namespace velmora::report
