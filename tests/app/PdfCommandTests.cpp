// The --pdf mode: one PDF per note named by its key, the written paths on
// the output, loading and folder errors, and the exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "nfe/NFeDocumentos.h"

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
  int Rodar(QStringList args) {
    out_.str("");
    err_.str("");
    args.prepend(QStringLiteral("velmora"));
    return RunCommandLine(args, out_, err_);
  }
  static std::string Inicio(const std::string& caminho) {
    std::ifstream in(caminho, std::ios::binary);
    std::string s(5, '\0');
    in.read(s.data(), 5);
    return s;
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

  EXPECT_EQ(Rodar({"--pdf", QString::fromStdString(saida), QString::fromStdString(dois),
                   QString::fromStdString(um)}),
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
// 300 dpi render.
TEST_F(PdfCommand, AlphanumericKeyNamesThePdfAndScansBack) {
  const std::string chave = "35261012ABC34501DE35550010000001231123456784";
  const std::string nota = std::string(VELMORA_FIXTURES_DIR) + "/nfeproc-cnpj-alfanumerico.xml";
  const std::string saida = (pasta_ / "saida").string();
  EXPECT_EQ(Rodar({"--pdf", QString::fromStdString(saida), QString::fromStdString(nota)}), 0);
  const std::string pdf = saida + "/" + chave + "-nfe.pdf";
  EXPECT_EQ(out_.str(), pdf + "\n");
  EXPECT_EQ(err_.str(), "");
  ASSERT_EQ(Inicio(pdf), "%PDF-");

  if (std::system("command -v pdftoppm >/dev/null 2>&1 && command -v zbarimg >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "pdftoppm (poppler-utils) or zbarimg (zbar-tools) not installed: bar code not scanned";
  const std::string png = (pasta_ / "pagina").string();
  ASSERT_EQ(std::system(("pdftoppm -r 300 -png -f 1 -l 1 -singlefile '" + pdf + "' '" + png + "'").c_str()), 0);
  std::string lido;
  if (FILE* zbar = popen(("zbarimg --quiet --raw '" + png + ".png'").c_str(), "r")) {
    char buffer[512];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, zbar)) lido.append(buffer, n);
    pclose(zbar);
  }
  EXPECT_EQ(lido, chave + "\n");
}

TEST_F(PdfCommand, FailuresAreReportedAndTheRestIsWritten) {
  const std::string ausente = (pasta_ / "ausente.xml").string();
  const std::string bom = Arquivo("bom.xml", DocumentoNFe({.nNF = 61}));
  const std::string saida = (pasta_ / "saida").string();
  EXPECT_EQ(Rodar({"--pdf", QString::fromStdString(saida), QString::fromStdString(ausente),
                   QString::fromStdString(bom)}),
            1);
  EXPECT_EQ(out_.str(), saida + "/" + ChaveDoc(61) + "-nfe.pdf\n");
  EXPECT_EQ(err_.str().rfind(ausente + ": ", 0), 0u) << err_.str();

  // A folder that cannot be created: nothing is written.
  Arquivo("arquivo", "x");
  const std::string impossivel = (pasta_ / "arquivo" / "sub").string();
  EXPECT_EQ(Rodar({"--pdf", QString::fromStdString(impossivel), QString::fromStdString(bom)}), 1);
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(err_.str(),
            "velmora: Erro ao gerar PDF. Diretório: " + impossivel + " não pode ser criado\n");

  EXPECT_EQ(Rodar({"--pdf", QString::fromStdString(saida)}), 1);
  EXPECT_EQ(err_.str(), "velmora: --pdf precisa de uma pasta e de ao menos um arquivo XML\n");
}

}  // namespace
}  // namespace velmora::app
