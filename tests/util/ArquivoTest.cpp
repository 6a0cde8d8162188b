// Whole-file writes that never leave a cut file behind.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "util/VelArquivo.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Runs GravarArquivoAtomico against a real folder: each test writes through it, reads the bytes
// back with Ler and counts the folder's entries to catch a stray temporary file. The call answers
// with an empty text on success and a message on failure. The fixture gives each test an empty
// folder and removes it afterwards.
std::string Ler(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, closed at the end of the statement, so the content is in the file
// before the caller goes on.
void Escrever(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

class ArquivoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta = fs::temp_directory_path() /
            ("velmora-arquivo-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run that died may have left a folder under the same process id, and its files
    // would upset the counts of Entradas.
    fs::remove_all(pasta);
    fs::create_directories(pasta);
  }
  void TearDown() override { fs::remove_all(pasta); }

  // Names in the folder other than the ones expected: leftovers.
  int Entradas() const {
    // Counts every entry directly in the folder, the expected ones included, so a test compares
    // with the whole number it should find.
    return static_cast<int>(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()));
  }

  fs::path pasta;
};

TEST_F(ArquivoTest, WritesANewFileAndReplacesAnOldOne) {
  const fs::path alvo = pasta / "a.pdf";
  EXPECT_EQ(GravarArquivoAtomico(alvo.string(), "primeiro"), "");
  EXPECT_EQ(Ler(alvo), "primeiro");
  EXPECT_EQ(GravarArquivoAtomico(alvo.string(), "segundo, mais longo"), "");
  EXPECT_EQ(Ler(alvo), "segundo, mais longo");
  EXPECT_EQ(GravarArquivoAtomico(alvo.string(), ""), "");
  EXPECT_EQ(Ler(alvo), "");
  EXPECT_EQ(Entradas(), 1);  // no temporary file left
}

TEST_F(ArquivoTest, ALinkAtTheNameIsReplacedNotFollowed) {
  const fs::path outro = pasta / "importante.txt";
  Escrever(outro, "não mexa");
  const fs::path alvo = pasta / "chave-nfe.pdf";
  fs::create_symlink(outro, alvo);

  EXPECT_EQ(GravarArquivoAtomico(alvo.string(), "pdf novo"), "");
  EXPECT_FALSE(fs::is_symlink(alvo));
  EXPECT_EQ(Ler(alvo), "pdf novo");
  EXPECT_EQ(Ler(outro), "não mexa");
}

// A full disk, made with the file size limit: the write fails midway, the
// old file keeps its content and the temporary file is gone.
TEST_F(ArquivoTest, AFailedWriteLeavesTheOldFileWhole) {
  const fs::path alvo = pasta / "a.pdf";
  Escrever(alvo, "PDF bom");

  rlimit antes{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
  // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignored, the
  // write fails with an error instead.
  const auto sinalAntes = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limite = antes;
  // Only the soft limit goes down, so the process may raise it again; the 100000 bytes exceed it.
  limite.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
  // The answer is kept and checked only after the limit and the signal handler are restored, as
  // both hold for the whole process.
  const std::string erro = GravarArquivoAtomico(alvo.string(), std::string(100000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &antes);
  std::signal(SIGXFSZ, sinalAntes);

  EXPECT_EQ(erro, "arquivo grande demais");
  EXPECT_EQ(Ler(alvo), "PDF bom");
  EXPECT_EQ(Entradas(), 1);
}

TEST_F(ArquivoTest, FailuresAreReportedAndLeaveNothing) {
  fs::create_directory(pasta / "uma-pasta");
  EXPECT_EQ(GravarArquivoAtomico((pasta / "uma-pasta").string(), "x"), "o nome indica uma pasta");
  EXPECT_EQ(GravarArquivoAtomico((pasta / "falta" / "a.pdf").string(), "x"), "pasta não encontrada");
  // Joining an empty name leaves the path ending in a separator, with no file name part.
  EXPECT_EQ(GravarArquivoAtomico((pasta / "").string(), "x"), "nome de arquivo vazio");
  EXPECT_EQ(Entradas(), 1);
  EXPECT_TRUE(fs::is_empty(pasta / "uma-pasta"));
}

}  // namespace
}  // namespace velmora
