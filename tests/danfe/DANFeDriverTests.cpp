// The DANFE driver: PDF file naming and the list of written files, the PDF
// document information, path errors, engine errors during generation, the
// preview/print job of several notes, the settings applied to the engine
// (report, margins, printer) and the logo loading.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "danfe/VelDFeReportTools.h"
#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLClass.h"
#include "document/nfeNFe.h"
#include "nfe/NFeDocumentos.h"
#include "nfe/VelNFe.h"
#include "report/Printer.h"
#include "util/VelExceptions.h"
#include "util/VelUtil.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string LerArquivo(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PDF text string as the export writes it: UTF-16BE with its mark, in hex.
std::string TextoPdf(const std::string& utf8) {
  const QString s = QString::fromStdString(utf8);
  std::string hex = "<FEFF";
  char buf[5];
  for (QChar c : s) {
    std::snprintf(buf, sizeof buf, "%04X", c.unicode());
    hex += buf;
  }
  return hex + ">";
}

std::string PngBytes(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::darkBlue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return bytes.toStdString();
}

// Keeps the engine's global hooks and shared printer as they were.
class Driver : public testing::Test {
 protected:
  void SetUp() override {
    pasta_ = fs::temp_directory_path() / ("velmora-driver-" + std::to_string(getpid()));
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    hooks_ = report::Hooks();
    report::Hooks().showError = [this](const report::GenerationError& e) {
      erros_.push_back(e.Text());
    };
    danfe_.SetVelNFe(&nfe_);
    danfe_.MostraStatus = false;
  }
  void TearDown() override {
    report::Hooks() = hooks_;
    fs::remove_all(pasta_);
  }

  void Carregar(const std::vector<test::Doc>& docs) {
    std::string xml;
    for (const test::Doc& d : docs) xml += test::DocumentoNFe(d);
    nfe_.NotasFiscais().LoadFromString(xml);
  }

  fs::path pasta_;
  report::EngineHooks hooks_;
  std::vector<std::string> erros_;
  TVelNFe nfe_;
  TVelNFeDANFeRL danfe_;
};

TEST_F(Driver, PdfFilesNamedByKeyAndListedInArquivoPDF) {
  Carregar({{.nNF = 7}, {.nNF = 8}, {.nNF = 9}});
  // The folder does not exist yet: it is created.
  const std::string pasta = (pasta_ / "novo" / "pdf").string() + "/";
  danfe_.SetPathPDF(pasta);

  danfe_.ImprimirDANFEPDF();
  const std::vector<std::string> esperados = {pasta + test::ChaveDoc(7) + "-nfe.pdf",
                                              pasta + test::ChaveDoc(8) + "-nfe.pdf",
                                              pasta + test::ChaveDoc(9) + "-nfe.pdf"};
  EXPECT_EQ(danfe_.ArquivoPDF(), esperados[0] + "\r\n" + esperados[1] + "\r\n" + esperados[2]);
  for (const std::string& p : esperados) EXPECT_EQ(LerArquivo(p).substr(0, 5), "%PDF-") << p;
  EXPECT_TRUE(erros_.empty());

  // One given note: ArquivoPDF is that file alone.
  danfe_.ImprimirDANFEPDF(&nfe_.NotasFiscais()[1].NFe);
  EXPECT_EQ(danfe_.ArquivoPDF(), esperados[1]);
}

TEST_F(Driver, WithoutPathPDFTheFilesGoBesideTheProgram) {
  Carregar({{.nNF = 7}});
  const fs::path pasta = ApplicationPath() + "pdf";
  const bool existia = fs::exists(pasta);
  danfe_.ImprimirDANFEPDF(&nfe_.NotasFiscais()[0].NFe);
  const std::string esperado = ApplicationPath() + "pdf/" + test::ChaveDoc(7) + "-nfe.pdf";
  EXPECT_EQ(danfe_.ArquivoPDF(), esperado);
  EXPECT_TRUE(fs::is_regular_file(esperado));
  fs::remove(esperado);
  if (!existia) fs::remove(pasta);
}

TEST_F(Driver, NomeDocumentoSendsEveryNoteToTheSameFile) {
  Carregar({{.nNF = 7}, {.nNF = 8}});
  danfe_.SetPathPDF(pasta_.string());
  danfe_.SetNomeDocumento("lote");
  danfe_.ImprimirDANFEPDF();
  const std::string arquivo = pasta_.string() + "/lote.pdf";
  EXPECT_EQ(danfe_.ArquivoPDF(), arquivo + "\r\n" + arquivo);
  // The second note replaced the first.
  EXPECT_NE(LerArquivo(arquivo).find(TextoPdf("DANFE - Nota fiscal nº 000.000.008")),
            std::string::npos);
}

TEST_F(Driver, PdfTitleAndKeywords) {
  TNFe nota;
  nota.infNFe.ID = "NFe" + test::ChaveDoc(1234);
  nota.Ide.nNF = 1234;
  nota.Ide.dEmi = EncodeDate(2024, 3, 5);
  nota.Dest.xNome = "Padaria Trigal Dourado";
  nota.Dest.CNPJCPF = "12345678000195";
  nota.Total.ICMSTot.vNF = Currency::FromDouble(1234.5);
  const std::string titulo = "DANFE - Nota fiscal nº 000.001.234";
  const std::string chaves =
      "Número:000.001.234; Data de emissão: 05/03/2024; Destinatário: Padaria Trigal Dourado; "
      "CNPJ: 12345678000195; Valor total: 1.234,50";
  EXPECT_EQ(TfrlDANFeRL::TituloPDF(nota), titulo);
  EXPECT_EQ(TfrlDANFeRL::PalavrasChavePDF(nota), chaves);
  nota.Ide.nNF = 987654321;
  EXPECT_EQ(TfrlDANFeRL::TituloPDF(nota), "DANFE - Nota fiscal nº 987.654.321");
  nota.Ide.nNF = 1234;

  // What the export writes into the file's document information.
  danfe_.SetPathPDF(pasta_.string());
  danfe_.ImprimirDANFEPDF(&nota);
  const std::string pdf = LerArquivo(danfe_.ArquivoPDF());
  EXPECT_NE(pdf.find("/Title " + TextoPdf(titulo)), std::string::npos);
  EXPECT_NE(pdf.find("/Keywords " + TextoPdf(chaves)), std::string::npos);
  EXPECT_NE(pdf.find("/Creator " + TextoPdf("Velmora (Componente NF-e)")), std::string::npos);
}

TEST_F(Driver, PdfPathErrors) {
  report::PdfExport filtro;
  for (const char* vazio : {"", "   "}) {
    try {
      TDFeReportTools::AjustarFiltroPDF(filtro, danfe_, vazio);
      ADD_FAILURE() << "a blank path must raise";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Erro ao gerar PDF. Arquivo não informado");
    }
  }

  // A bare name goes beside the executable; the name is trimmed.
  TDFeReportTools::AjustarFiltroPDF(filtro, danfe_, " nota.pdf ");
  EXPECT_EQ(filtro.fileName, ApplicationPath() + "nota.pdf");

  // A folder below a regular file cannot be created.
  std::ofstream(pasta_ / "arquivo") << "x";
  const std::string pasta = (pasta_ / "arquivo" / "sub").string();
  try {
    TDFeReportTools::AjustarFiltroPDF(filtro, danfe_, pasta + "/nota.pdf");
    ADD_FAILURE() << "an impossible folder must raise";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Erro ao gerar PDF. Diretório: " + pasta + " não pode ser criado");
  }

  // Through the component: the export stops and ArquivoPDF stays empty.
  Carregar({{.nNF = 7}});
  danfe_.SetPathPDF(pasta + "/");
  EXPECT_THROW(danfe_.ImprimirDANFEPDF(), Exception);
  EXPECT_EQ(danfe_.ArquivoPDF(), "");
}

// A form whose report fails while generating, on demand, after a first page.
int gFormsVivos = 0;

class FormComErro : public TfrlDANFeRL {
 public:
  explicit FormComErro(bool falhar) {
    ++gFormsVivos;
    report::Band& b = RLNFe.Add<report::Band>("corpo", report::BandKind::Detail);
    b.SetHeight(700);
    RLNFe.OnDataRecord = [](report::Report&, int n, int, bool& eof, report::RecordAction&) {
      eof = n > 3;
    };
    // One record per page; the third fails, page 1 being complete by then.
    b.OnBeforePrint = [this, falhar](report::Band&, bool&) {
      if (falhar && ++impressos_ == 3) throw std::runtime_error("falha no leiaute");
    };
  }
  ~FormComErro() override { --gFormsVivos; }

 private:
  int impressos_ = 0;
};

TEST_F(Driver, EngineErrorsDuringGeneration) {
  TNFe nota;
  nota.Ide.nNF = 5;
  const std::string arquivo = (pasta_ / "falha.pdf").string();
  auto falha = [] { return std::unique_ptr<TfrlDANFeRL>(std::make_unique<FormComErro>(true)); };

  // PDF: the message goes to the engine's error display, the page completed
  // before the error is written, and the form is freed.
  EXPECT_TRUE(TfrlDANFeRL::SalvarPDF(falha, danfe_, nota, arquivo));
  ASSERT_EQ(erros_.size(), 1u);
  EXPECT_NE(erros_[0].find("Erro durante a preparação do relatório"), std::string::npos);
  EXPECT_NE(erros_[0].find("falha no leiaute"), std::string::npos);
  EXPECT_EQ(LerArquivo(arquivo).substr(0, 5), "%PDF-");
  EXPECT_EQ(gFormsVivos, 0);

  // Preview: not shown after an error; the forms are freed all the same.
  int previews = 0;
  report::Hooks().preview = [&](report::Report&, report::PreparedReport&,
                                const report::PdfExport*) { ++previews; };
  danfe_.MostraPreview = true;
  TfrlDANFeRL::Imprimir(falha, danfe_, {&nota, &nota});
  EXPECT_EQ(previews, 0);
  EXPECT_EQ(erros_.size(), 2u);
  EXPECT_EQ(gFormsVivos, 0);
}

TEST_F(Driver, OneJobForAllNotesWithOwnPageNumbers) {
  auto tripla = [] { return std::unique_ptr<TfrlDANFeRL>(std::make_unique<FormComErro>(false)); };
  TNFe a, b, c;
  a.infNFe.ID = "NFe35240112345678000195550010000004821000012340";
  a.Ide.nNF = 4821;
  std::vector<int> numeros, relatorios;
  const report::PdfExport* escolha = nullptr;
  std::string nomeProposto, titulo;
  report::Hooks().preview = [&](report::Report&, report::PreparedReport& job,
                                const report::PdfExport* exportacao) {
    for (const report::Page& p : job.pages) {
      numeros.push_back(p.number);
      relatorios.push_back(p.reportIndex);
    }
    escolha = exportacao;
    // Saved from the preview, the job is named and titled as the batch
    // names and titles its first note.
    nomeProposto = exportacao->fileName;
    titulo = exportacao->info.title;
    EXPECT_EQ(gFormsVivos, 3);  // the forms live while the preview is open
  };
  danfe_.MostraPreview = true;
  TfrlDANFeRL::Imprimir(tripla, danfe_, {&a, &b, &c});
  EXPECT_EQ(numeros, (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(relatorios, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
  EXPECT_NE(escolha, nullptr);
  EXPECT_EQ(nomeProposto, danfe_.NomeArquivoPDF(a));
  EXPECT_TRUE(nomeProposto.ends_with("/35240112345678000195550010000004821000012340-nfe.pdf")) << nomeProposto;
  EXPECT_EQ(titulo, "DANFE - Nota fiscal nº 000.004.821");
  // The export offered by the preview is gone with the forms.
  EXPECT_EQ(report::PreviewExportChoice(), nullptr);
  EXPECT_EQ(gFormsVivos, 0);

  // An empty list shows nothing.
  numeros.clear();
  TfrlDANFeRL::Imprimir(tripla, danfe_, {});
  EXPECT_TRUE(numeros.empty());
}

TEST_F(Driver, PrintsTheCollectionAndMarksCancelledPrints) {
  Carregar({{.nNF = 7}, {.nNF = 8}});
  std::vector<std::string> titulos;
  std::vector<bool> canceladas;
  report::Hooks().preview = [&](report::Report& r, report::PreparedReport& job,
                                const report::PdfExport*) {
    for (report::Report* rel = &r; rel; rel = rel->NextReport()) titulos.push_back(rel->Title());
    canceladas.push_back(danfe_.Cancelada);
    EXPECT_FALSE(job.pages.empty());
  };
  danfe_.MostraPreview = true;
  danfe_.ImprimirDANFE();
  // Each note's report is titled with its key.
  EXPECT_EQ(titulos, (std::vector<std::string>{test::ChaveDoc(7), test::ChaveDoc(8)}));

  danfe_.ImprimirDANFECancelado(&nfe_.NotasFiscais()[0].NFe);
  EXPECT_EQ(canceladas, (std::vector<bool>{false, true}));
  EXPECT_FALSE(danfe_.Cancelada);

  // Cleared again when the print fails (no preview plugged in).
  report::Hooks().preview = nullptr;
  EXPECT_THROW(danfe_.ImprimirDANFECancelado(&nfe_.NotasFiscais()[0].NFe), Exception);
  EXPECT_FALSE(danfe_.Cancelada);
}

TEST_F(Driver, LandscapeSettingPrintsTheLandscapeForm) {
  Carregar({{.nNF = 7}});
  danfe_.SetTipoDANFE(TnfeTipoImpressao::tiPaisagem);
  ASSERT_TRUE(TVelNFeDANFeRL::LayoutDisponivel(TnfeTipoImpressao::tiPaisagem));
  bool paisagem = false;
  report::Hooks().preview = [&](report::Report& r, report::PreparedReport& job, const report::PdfExport*) {
    paisagem = r.Title() == test::ChaveDoc(7) && job.pages.at(0).landscape &&
               job.pages.at(0).size.width == 1123 && job.pages.at(0).size.height == 794;
  };
  danfe_.ImprimirDANFE();
  EXPECT_TRUE(paisagem);
}

// Each note of the job on one page of the roll, 90 mm wide.
TEST_F(Driver, SimplifiedPrintsEachNoteOnOnePageOfTheRoll) {
  Carregar({{.nNF = 7, .itens = 1}, {.nNF = 8, .itens = 30}});
  danfe_.SetTipoDANFE(TnfeTipoImpressao::tiSimplificado);
  ASSERT_TRUE(TVelNFeDANFeRL::LayoutDisponivel(TnfeTipoImpressao::tiSimplificado));
  std::vector<std::string> titulos;
  std::vector<double> larguras, alturas;
  report::Hooks().preview = [&](report::Report& r, report::PreparedReport& job,
                                const report::PdfExport*) {
    for (report::Report* rel = &r; rel; rel = rel->NextReport()) titulos.push_back(rel->Title());
    for (const report::Page& p : job.pages) {
      larguras.push_back(p.sizeMm.width);
      alturas.push_back(p.sizeMm.height);
    }
  };
  danfe_.ImprimirDANFE();
  EXPECT_EQ(titulos, (std::vector<std::string>{"NF-e: 000.000.007", "NF-e: 000.000.008"}));
  EXPECT_EQ(larguras, (std::vector<double>{90, 90}));
  ASSERT_EQ(alturas.size(), 2u);
  EXPECT_GT(alturas[1], alturas[0] + 29 * 8);  // 29 more items, each over 8 mm
}

TEST_F(Driver, AlterarEscalaPadraoRescalesTheForm) {
  Carregar({{.nNF = 7}});
  danfe_.MostraPreview = true;
  int largura = 0;
  double fonte = 0;
  report::Hooks().preview = [&](report::Report& r, report::PreparedReport&,
                                const report::PdfExport*) {
    largura = r.Find("rliMarcaDagua1")->Width();
    fonte = r.Find("rlbISSQN")->GetFont().size;  // the report's font, inherited
  };
  // The design's own density changes nothing.
  danfe_.AlterarEscalaPadrao = true;
  danfe_.ImprimirDANFE();
  EXPECT_EQ(largura, 327);
  EXPECT_EQ(fonte, 15);
  danfe_.NovaEscala = 192;
  danfe_.ImprimirDANFE();
  EXPECT_EQ(largura, 654);
  EXPECT_EQ(fonte, 30);
  danfe_.AlterarEscalaPadrao = false;
  danfe_.ImprimirDANFE();
  EXPECT_EQ(largura, 327);
}

TEST(DANFeSettings, ExibeEANIsOffInPortrait) {
  TVelNFeDANFeRL d;
  d.SetExibeEAN(true);
  EXPECT_FALSE(d.ExibeEAN());  // portrait is the default layout
  d.SetTipoDANFE(TnfeTipoImpressao::tiPaisagem);
  d.SetExibeEAN(true);
  EXPECT_TRUE(d.ExibeEAN());
  d.SetTipoDANFE(TnfeTipoImpressao::tiSimplificado);
  EXPECT_TRUE(d.ExibeEAN());
  d.SetTipoDANFE(TnfeTipoImpressao::tiRetrato);
  EXPECT_FALSE(d.ExibeEAN());
  EXPECT_EQ(d.TipoDANFE(), TnfeTipoImpressao::tiRetrato);
  EXPECT_EQ(d.Fonte.Name(), "Fonte");
  EXPECT_EQ(d.Fonte.Owner(), &d);
}

TEST(DANFeTools, AjustarReportAndMargem) {
  report::Printer& impressora = report::Printer::Shared();
  const int copiasAntes = impressora.Copies();
  TVelNFeDANFeRL d;
  report::Report r;

  struct Caso {
    bool preview, setup, status;
    bool dialogo;
  };
  // The printer dialog only when printing directly and asked for.
  for (const Caso& c : {Caso{true, true, true, false}, Caso{false, true, false, true},
                        Caso{false, false, true, false}, Caso{true, false, false, false}}) {
    d.MostraPreview = c.preview;
    d.MostraSetup = c.setup;
    d.MostraStatus = c.status;
    TDFeReportTools::AjustarReport(r, d);
    EXPECT_EQ(r.ShowPrinterDialog(), c.dialogo) << c.preview << c.setup;
    EXPECT_EQ(r.ShowProgress(), c.status);
  }

  // Copies: 0 leaves the printer's count as it is.
  // The report's own settings leave the shared printer alone.
  d.SetNumCopias(3);
  TDFeReportTools::AjustarReport(r, d);
  EXPECT_EQ(impressora.Copies(), copiasAntes);
  TDFeReportTools::AjustarImpressora(d);
  EXPECT_EQ(impressora.Copies(), 3);
  d.SetNumCopias(0);
  TDFeReportTools::AjustarImpressora(d);
  EXPECT_EQ(impressora.Copies(), 3);
  impressora.SetCopies(copiasAntes);

  d.MargemSuperior = 1.5;
  d.MargemInferior = 2.5;
  d.MargemEsquerda = 3.5;
  d.MargemDireita = 4.5;
  TDFeReportTools::AjustarMargem(r, d);
  EXPECT_EQ(r.TopMarginMm(), 1.5);
  EXPECT_EQ(r.BottomMarginMm(), 2.5);
  EXPECT_EQ(r.LeftMarginMm(), 3.5);
  EXPECT_EQ(r.RightMarginMm(), 4.5);
}

TEST(DANFeTools, CarregarLogo) {
  report::Report r;
  report::Image& logo = r.Add<report::Image>("rliLogo");
  const std::string png = PngBytes(30, 20);

  EXPECT_FALSE(TDFeReportTools::CarregarLogo(logo, "  "));
  EXPECT_TRUE(logo.Empty());

  const fs::path arquivo =
      fs::temp_directory_path() / ("velmora-logo-" + std::to_string(getpid()) + ".png");
  std::ofstream(arquivo, std::ios::binary) << png;
  EXPECT_TRUE(TDFeReportTools::CarregarLogo(logo, arquivo.string()));
  EXPECT_EQ(logo.PictureWidth(), 30);
  fs::remove(arquivo);

  // The picture's bytes held in the text: raw, or as Windows-1252 characters.
  EXPECT_TRUE(TDFeReportTools::CarregarLogo(logo, png));
  EXPECT_EQ(logo.PictureHeight(), 20);
  EXPECT_TRUE(TDFeReportTools::CarregarLogo(logo, AnsiToNativeString(png)));
  EXPECT_EQ(logo.PictureWidth(), 30);

  // Neither a file nor a picture: nothing, and the previous picture is gone.
  EXPECT_FALSE(TDFeReportTools::CarregarLogo(logo, arquivo.string()));
  EXPECT_TRUE(logo.Empty());
  EXPECT_FALSE(TDFeReportTools::CarregarLogo(logo, std::string(100000, 'x')));
  EXPECT_TRUE(logo.Empty());
}

TEST(DANFeTools, AjustarLogo) {
  report::Report r;
  report::Image& logo = r.Add<report::Image>("rliLogo");
  logo.SetBounds(2, 14, 268, 101);
  TVelNFeDANFeRL d;
  TExpandeLogoMarcaConfig& cfg = d.ExpandeLogoMarcaConfig;

  cfg.Dimensionar = true;
  cfg.Esticar = false;
  TDFeReportTools::AjustarLogo(logo, cfg);  // all four 0: the box stays
  EXPECT_TRUE(logo.Scaled());
  EXPECT_FALSE(logo.Stretch());
  EXPECT_EQ(logo.Left(), 2);
  EXPECT_EQ(logo.Height(), 101);

  cfg.Largura = 300;  // the others stay 0 and are applied too: the logo vanishes
  TDFeReportTools::AjustarLogo(logo, cfg);
  EXPECT_EQ(logo.Width(), 300);
  EXPECT_EQ(logo.Height(), 0);
  EXPECT_EQ(logo.Left(), 0);
  EXPECT_EQ(logo.Top(), 0);
}

}  // namespace
}  // namespace velmora
