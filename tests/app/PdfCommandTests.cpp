// The --pdf mode: one PDF per note named by its key, the written paths on
// the output, loading and folder errors, and the exit status.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "nfe/NFeDocumentos.h"
#include "util/VelUtil.h"

namespace velmora::app {
namespace {

namespace fs = std::filesystem;
using test::ChaveDoc;
using test::DocumentoNFe;

class PdfCommand : public testing::Test {
 protected:
  void SetUp() override {
    pasta_ = fs::temp_directory_path() / ("velmora-pdf-" + std::to_string(getpid()));
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
  }
  void TearDown() override { fs::remove_all(pasta_); }

  std::string Arquivo(const std::string& nome, const std::string& bytes) {
    const fs::path p = pasta_ / nome;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  int Rodar(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    args.insert(args.begin(), "velmora");
    return RunCommandLine(args, out_, err_);
  }
  static std::string Conteudo(const fs::path& caminho) {
    std::ifstream in(caminho, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::string Inicio(const std::string& caminho) {
    std::ifstream in(caminho, std::ios::binary);
    std::string s(5, '\0');
    in.read(s.data(), 5);
    return s;
  }

  // The bar codes zbarimg reads on page 1 of a PDF rendered at 300 dpi, one per line.
  static constexpr const char* kSemLeitor =
      "pdftoppm (poppler-utils) or zbarimg (zbar-tools) not installed: bar code not scanned";
  static bool PodeLerCodigos() {
    return std::system("command -v pdftoppm >/dev/null 2>&1 && command -v zbarimg >/dev/null 2>&1") == 0;
  }
  std::string CodigosDaPrimeiraPagina(const std::string& pdf) {
    const std::string png = (pasta_ / "pagina").string();
    if (std::system(("pdftoppm -r 300 -png -f 1 -l 1 -singlefile '" + pdf + "' '" + png + "'").c_str()) != 0)
      return "(pdftoppm falhou)";
    std::string lido;
    if (FILE* zbar = popen(("zbarimg --quiet --raw '" + png + ".png'").c_str(), "r")) {
      char buffer[512];
      while (std::size_t n = fread(buffer, 1, sizeof buffer, zbar)) lido.append(buffer, n);
      pclose(zbar);
    }
    return lido;
  }
  // The PDF's bytes, its number of pages and the first page's size in points.
  struct TPdf {
    std::string bytes;
    long paginas = 0;
    double largura = 0, altura = 0;
  };
  static TPdf LerPdf(const std::string& caminho) {
    std::ifstream in(caminho, std::ios::binary);
    TPdf pdf;
    pdf.bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex pagina(R"(/Type\s*/Page(?!s))"), caixa(R"(/MediaBox\s*\[\s*0 0 ([0-9.]+) ([0-9.]+))");
    pdf.paginas = std::distance(std::sregex_iterator(pdf.bytes.begin(), pdf.bytes.end(), pagina),
                                std::sregex_iterator());
    std::smatch m;
    if (std::regex_search(pdf.bytes, m, caixa)) {
      pdf.largura = std::stod(m[1]);
      pdf.altura = std::stod(m[2]);
    }
    return pdf;
  }

  fs::path pasta_;
  std::ostringstream out_, err_;
};

TEST_F(PdfCommand, OnePdfPerNoteInANewFolder) {
  const std::string dois =
      Arquivo("dois.xml", DocumentoNFe({.nNF = 51, .raiz = "nfeProc"}) + DocumentoNFe({.nNF = 52}));
  const std::string um = Arquivo("um.xml", DocumentoNFe({.nNF = 53, .itens = 3}));
  // A missing folder, whose name looks like a file name.
  const std::string saida = (pasta_ / "saida" / "notas.2024").string();

  EXPECT_EQ(Rodar({"--pdf", saida, dois,
                   um}),
            0);
  std::string esperado;
  for (int n : {51, 52, 53}) {
    const std::string caminho = saida + "/" + ChaveDoc(n) + "-nfe.pdf";
    esperado += caminho + "\n";
    EXPECT_EQ(Inicio(caminho), "%PDF-") << caminho;
  }
  EXPECT_EQ(out_.str(), esperado);
  EXPECT_EQ(err_.str(), "");
}

// A note of an alphanumeric CNPJ: its PDF is named by the key with its
// letters, and the key's bar code scans back as those 44 characters from a
// 300 dpi render, in the portrait and the landscape layouts.
TEST_F(PdfCommand, AlphanumericKeyNamesThePdfAndScansBack) {
  const std::string chave = "35261012ABC34501DE35550010000001231123456784";
  const std::string nota = std::string(VELMORA_FIXTURES_DIR) + "/nfeproc-cnpj-alfanumerico.xml";
  for (const char* tipo : {"retrato", "paisagem"}) {
    const std::string saida = (pasta_ / tipo).string();
    EXPECT_EQ(Rodar({"--pdf", saida, "--tipo", tipo, nota}), 0);
    const std::string pdf = saida + "/" + chave + "-nfe.pdf";
    EXPECT_EQ(out_.str(), pdf + "\n");
    EXPECT_EQ(err_.str(), "");
    ASSERT_EQ(Inicio(pdf), "%PDF-");

    if (!PodeLerCodigos()) GTEST_SKIP() << kSemLeitor;
    EXPECT_EQ(CodigosDaPrimeiraPagina(pdf), chave + "\n") << tipo;
  }
}

TEST_F(PdfCommand, FailuresAreReportedAndTheRestIsWritten) {
  const std::string ausente = (pasta_ / "ausente.xml").string();
  const std::string bom = Arquivo("bom.xml", DocumentoNFe({.nNF = 61}));
  const std::string saida = (pasta_ / "saida").string();
  EXPECT_EQ(Rodar({"--pdf", saida, ausente,
                   bom}),
            1);
  EXPECT_EQ(out_.str(), saida + "/" + ChaveDoc(61) + "-nfe.pdf\n");
  EXPECT_EQ(err_.str().rfind(ausente + ": ", 0), 0u) << err_.str();

  // A folder that cannot be created: nothing is written.
  Arquivo("arquivo", "x");
  const std::string impossivel = (pasta_ / "arquivo" / "sub").string();
  EXPECT_EQ(Rodar({"--pdf", impossivel, bom}), 2);
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(err_.str(),
            "velmora: Erro ao gerar PDF. Diretório: " + impossivel + " não pode ser criado\n");

  EXPECT_EQ(Rodar({"--pdf", saida}), 2);
  EXPECT_EQ(err_.str(), "velmora: --pdf precisa de uma pasta e de ao menos um arquivo XML\n");

  // A blank folder is no folder: nothing is written anywhere (the program's
  // default folder included).
  const std::string padrao = ApplicationPath() + "pdf/" + ChaveDoc(61) + "-nfe.pdf";
  fs::remove(padrao);
  for (const char* branco : {" ", "", "\t "}) {
    EXPECT_EQ(Rodar({"--pdf", branco, bom}), 2);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), std::string("velmora: --pdf precisa de uma pasta: \"") + branco +
                              "\" está em branco\n");
  }
  EXPECT_FALSE(fs::exists(padrao));
}

// Every PDF is written whole or not at all: a link planted at the name is
// replaced (its target untouched), and a write that fails midway (here the
// file size limit, as a full disk would) leaves the older PDF as it was.
TEST_F(PdfCommand, PdfFilesAreReplacedWholeAndLinksAreNotFollowed) {
  const std::string nota = Arquivo("nota.xml", DocumentoNFe({.nNF = 81}));
  const fs::path saida = pasta_ / "saida";
  fs::create_directories(saida);
  const fs::path pdf = saida / (ChaveDoc(81) + "-nfe.pdf");
  const fs::path alvo = pasta_ / "importante.txt";
  std::ofstream(alvo) << "dados de outro programa";
  fs::create_symlink(alvo, pdf);

  ASSERT_EQ(Rodar({"--pdf", saida.string(), nota}), 0);
  EXPECT_FALSE(fs::is_symlink(pdf));
  EXPECT_EQ(Inicio(pdf.string()), "%PDF-");
  EXPECT_EQ(Conteudo(alvo), "dados de outro programa");
  const std::string bomPdf = Conteudo(pdf);

  rlimit antes{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
  const auto sinalAntes = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limite = antes;
  limite.rlim_cur = 2000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
  const int status =
      Rodar({"--pdf", saida.string(), nota});
  setrlimit(RLIMIT_FSIZE, &antes);
  std::signal(SIGXFSZ, sinalAntes);

  EXPECT_EQ(status, 1);
  EXPECT_EQ(out_.str(), "");
  EXPECT_NE(err_.str().find("Não foi possível gravar o arquivo " + pdf.string() +
                            ": arquivo grande demais"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(Conteudo(pdf), bomPdf);
  EXPECT_EQ(std::distance(fs::directory_iterator(saida), fs::directory_iterator()), 1);
}

// The same key twice in one run makes one file, and the run says so.
TEST_F(PdfCommand, SameKeyTwiceSaysTheSecondReplacedTheFirst) {
  const std::string a = Arquivo("a.xml", DocumentoNFe({.nNF = 91}));
  const std::string b = Arquivo("b.xml", DocumentoNFe({.nNF = 91, .emitente = "Outra Empresa"}));
  const std::string saida = (pasta_ / "saida").string();
  const std::string pdf = saida + "/" + ChaveDoc(91) + "-nfe.pdf";
  EXPECT_EQ(Rodar({"--pdf", saida, a,
                   b}),
            0);
  EXPECT_EQ(out_.str(), pdf + "\n" + pdf + "\n");
  EXPECT_EQ(err_.str(), b + ": a chave " + ChaveDoc(91) + " já apareceu antes nesta execução: o PDF " +
                            pdf + " gravado antes foi substituído por este\n");
}

// A file name whose bytes are not valid UTF-8 opens, through the real
// program's own arguments.
TEST_F(PdfCommand, FileNameThatIsNotUtf8Opens) {
  const std::string nome = (pasta_ / "nota-\xE9\xFF.xml").string();
  std::ofstream(nome, std::ios::binary) << DocumentoNFe({.nNF = 92});
  const std::string comando = std::string("\"") + VELMORA_EXE + "\" --list '" + nome + "' 2>&1";
  std::FILE* programa = ::popen(comando.c_str(), "r");
  ASSERT_NE(programa, nullptr);
  std::string saida;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, programa)) > 0;) saida.append(buf, n);
  const int status = ::pclose(programa);
  EXPECT_EQ(WEXITSTATUS(status), 0) << saida;
  EXPECT_EQ(saida.substr(0, 47), ChaveDoc(92) + "\t92") << saida;

}

// --tipo and --logo are checked before any file is read: a refused value
// exits with 2 and names what was wrong, and nothing is written.
TEST_F(PdfCommand, DanfeOptionsAreCheckedFirst) {
  const std::string ausente = (pasta_ / "ausente.xml").string();
  const std::string saida = (pasta_ / "saida").string();
  const struct {
    std::vector<std::string> opcoes;
    const char* mensagem;
  } casos[] = {
      {{"--tipo", "sanfona"},
       "velmora: tipo de DANFE desconhecido: \"sanfona\" (use retrato, paisagem ou simplificado)\n"},
      {{"--tipo="}, "velmora: tipo de DANFE desconhecido: \"\""},
      {{"--logo", "/nao/existe.png"}, "velmora: arquivo do logotipo não encontrado: /nao/existe.png\n"},
  };
  for (const auto& c : casos) {
    std::vector<std::string> args = c.opcoes;
    args.insert(args.end(), {"--pdf", saida, ausente});
    EXPECT_EQ(Rodar(args),
              2)
        << c.mensagem;
    EXPECT_EQ(err_.str().rfind(c.mensagem, 0), 0u) << err_.str();
    EXPECT_EQ(out_.str(), "");
  }
  EXPECT_FALSE(fs::exists(saida));
}

// The logo given reaches the DANFE: its PDF carries a picture that the same
// note without --logo lacks.
TEST_F(PdfCommand, LogoOptionPutsThePictureOnThePage) {
  const std::string nota = Arquivo("nota.xml", DocumentoNFe({.nNF = 71}));
  const std::string logo = (pasta_ / "logo.png").string();
  fs::copy_file(VELMORA_SOURCE_DIR "/src/app/resources/icons/hicolor/256x256/apps/velmora.png", logo);
  const auto TemImagem = [](const std::string& caminho) {
    std::ifstream in(caminho, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return pdf.find("/Subtype /Image") != std::string::npos ||
           pdf.find("/Subtype/Image") != std::string::npos;
  };
  const std::string semLogo = (pasta_ / "sem").string(), comLogo = (pasta_ / "com").string();
  ASSERT_EQ(Rodar({"--pdf", semLogo, nota}), 0);
  ASSERT_EQ(Rodar({"--tipo", "retrato", "--logo", logo, "--pdf",
                   comLogo, nota}),
            0)
      << err_.str();
  EXPECT_FALSE(TemImagem(semLogo + "/" + ChaveDoc(71) + "-nfe.pdf"));
  EXPECT_TRUE(TemImagem(comLogo + "/" + ChaveDoc(71) + "-nfe.pdf"));
}

// --tipo simplificado: one page per note, 90 mm (255.1 points) wide and as
// long as its items ask.
TEST_F(PdfCommand, SimplifiedLayoutWritesOnePageOfTheRoll) {
  const std::string nota = Arquivo("nota.xml", DocumentoNFe({.nNF = 72, .itens = 40}));
  const std::string saida = (pasta_ / "rolo").string();
  ASSERT_EQ(Rodar({"--pdf", saida, "--tipo", "simplificado",
                   nota}),
            0)
      << err_.str();
  const TPdf pdf = LerPdf(saida + "/" + ChaveDoc(72) + "-nfe.pdf");
  EXPECT_EQ(pdf.paginas, 1);
  EXPECT_NEAR(pdf.largura, 90 * 72 / 25.4, 1);
  EXPECT_GT(pdf.altura, 842);  // longer than an A4 sheet
}

// A4 turned on its side, named by the key, the key's bar code readable on page 1.
TEST_F(PdfCommand, LandscapeLayoutWritesA4Landscape) {
  const std::string nota = Arquivo("nota.xml", DocumentoNFe({.nNF = 73, .itens = 60}));
  const std::string saida = (pasta_ / "paisagem").string();
  ASSERT_EQ(Rodar({"--pdf", saida, "--tipo", "paisagem",
                   nota}),
            0)
      << err_.str();
  const std::string caminho = saida + "/" + ChaveDoc(73) + "-nfe.pdf";
  EXPECT_EQ(out_.str(), caminho + "\n");
  const TPdf pdf = LerPdf(caminho);
  EXPECT_GE(pdf.paginas, 2);
  EXPECT_NEAR(pdf.largura, 297 * 72 / 25.4, 1);
  EXPECT_NEAR(pdf.altura, 210 * 72 / 25.4, 1);

  if (!PodeLerCodigos()) GTEST_SKIP() << kSemLeitor;
  EXPECT_EQ(CodigosDaPrimeiraPagina(caminho), ChaveDoc(73) + "\n");
}

}  // namespace
}  // namespace velmora::app
