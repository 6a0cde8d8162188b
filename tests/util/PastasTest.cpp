// Where "Docs" and "pdf" go: beside the program, or in the user's documents.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "util/VelPastas.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Each case passes the text of a user-dirs file and the home folder as plain strings, so no file
// is read. In these cases a value counts only if it is absolute or starts with the $HOME variable,
// which is replaced by the second argument. The rejected lines, like an empty text, give an empty
// result.
TEST(Pastas, DocumentsFolderFromUserDirs) {
  struct Case { const char* texto; const char* esperado; };
  const Case cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n", "/home/ana/Documentos"},
      {"XDG_DOCUMENTS_DIR=\"/dados/Meus Documentos\"", "/dados/Meus Documentos"},
      {"  XDG_DOCUMENTS_DIR = \"$HOME/x\"", ""},           // no blank allowed before '='
      {"# XDG_DOCUMENTS_DIR=\"$HOME/Comentado\"\n", ""},
      {"XDG_DESKTOP_DIR=\"$HOME/Mesa\"\n", ""},              // another folder
      {"XDG_DOCUMENTS_DIR=\"Documentos\"\n", ""},             // relative: not allowed
      {"XDG_DOCUMENTS_DIR=\"$HOMEX/a\"\n", ""},               // not the $HOME variable
      {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/home/ana"},         // documents turned off: the home folder
      {"XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", "/home/ana/B"},  // the last wins
      {"XDG_DOCUMENTS_DIR=\"$HOME/Notas \\\"2024\\\"\"\r\n", "/home/ana/Notas \"2024\""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PastaDeDocumentosXdg(c.texto, "/home/ana"), c.esperado) << c.texto;
  // An empty home gives no result at all, rather than "/D", which would point at the root of the
  // disk.
  EXPECT_EQ(PastaDeDocumentosXdg("XDG_DOCUMENTS_DIR=\"$HOME/D\"", ""), "");  // no home to put in
}

// A home folder of its own per test process, with an optional user-dirs.dirs.
class PastasEscolha : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the six X characters, so the template has to be a
    // writable array and not a pointer to a literal.
    char modelo[] = "/tmp/velmora-pastas-XXXXXX";
    ASSERT_NE(mkdtemp(modelo), nullptr);
    // Set only once mkdtemp has succeeded: after a failure the test body is skipped but TearDown
    // still runs, and it then finds an empty path instead of a folder it did not create.
    raiz_ = modelo;
  }
  void TearDown() override { fs::remove_all(raiz_); }

  // Writes a file below raiz_, replacing one already there. The path must be relative, since
  // joining an absolute one with "/" would discard raiz_ and write outside the temporary folder.
  std::string Criar(const std::string& relativo, const std::string& conteudo) {
    const fs::path arquivo = raiz_ / relativo;
    // An ofstream does not create missing folders; without this step the write would fail
    // silently.
    fs::create_directories(arquivo.parent_path());
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before the code under test reads it.
    std::ofstream(arquivo) << conteudo;
    return arquivo.string();
  }

  fs::path raiz_;
};

TEST_F(PastasEscolha, BesideTheProgramOrInTheUsersDocuments) {
  const std::string home = (raiz_ / "home").string();
  const std::string outraConfig = (raiz_ / "cfg").string();
  Criar("home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n");
  Criar("cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
  Criar("vazio/.config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Musica\"\n");
  // This folder is never created. Its cases show that "Documents" below the home is chosen from
  // the path alone.
  const std::string semArquivo = (raiz_ / "sem").string();
  const std::string vazio = (raiz_ / "vazio").string();

  struct Case {
    const char* caso;
    bool gravavel;
    std::string home, configHome;
    std::string docs;  // "" = beside the program
  };
  const Case cases[] = {
      {"writable program folder", true, home, "", ""},
      {"read-only, user-dirs in ~/.config", false, home, "", home + "/Documentos/Velmora/"},
      {"read-only, XDG_CONFIG_HOME wins over ~/.config", false, home, outraConfig, "/srv/docs/Velmora/"},
      {"read-only, relative XDG_CONFIG_HOME is ignored", false, home, "cfg", home + "/Documentos/Velmora/"},
      {"read-only, no user-dirs file", false, semArquivo, "", semArquivo + "/Documents/Velmora/"},
      {"read-only, user-dirs without documents", false, vazio, "", vazio + "/Documents/Velmora/"},
      {"read-only, home with a trailing slash", false, semArquivo + "/", "", semArquivo + "/Documents/Velmora/"},
      {"read-only, no home", false, "", "", ""},
      {"read-only, relative home", false, "casa", "", ""},
  };
  for (const Case& c : cases) {
    // Whether the program folder is writable is given as a flag, so no permissions have to be
    // changed and the result does not depend on the user running the test.
    const TPastasDoPrograma p = EscolherPastasDoPrograma({"/opt/velmora/bin/", c.gravavel, c.home, c.configHome});
    if (c.docs.empty()) {
      EXPECT_EQ(p.Docs, "/opt/velmora/bin/Docs/") << c.caso;
      EXPECT_EQ(p.PDF, "/opt/velmora/bin/pdf/") << c.caso;
      EXPECT_FALSE(p.NosDocumentos) << c.caso;
    } else {
      EXPECT_EQ(p.Docs, c.docs) << c.caso;
      // In the user's documents "pdf" lies inside the Docs folder, whereas beside the program the
      // two are siblings.
      EXPECT_EQ(p.PDF, c.docs + "pdf/") << c.caso;
      EXPECT_TRUE(p.NosDocumentos) << c.caso;
    }
  }
  // Criar wrote only the .config file under this home, so "Documentos" could exist here only if
  // the choice had created it.
  EXPECT_FALSE(fs::exists(home + "/Documentos")) << "the choice creates nothing";
}

TEST(Pastas, ThisProcessRunsFromAWritableFolder) {
  // The test program lives in the build tree, which its user can write to.
  const TPastasDoPrograma p = PastasDoPrograma();
  EXPECT_FALSE(p.NosDocumentos);
  // Docs ends in a slash, so the first parent_path drops just that slash and the second drops
  // "Docs": "/x/Docs/" becomes "/x/Docs", then "/x". The check depends on the test executable
  // keeping this name.
  EXPECT_TRUE(fs::exists(fs::path(p.Docs).parent_path().parent_path() / "velmora_util_tests")) << p.Docs;
}

}  // namespace
}  // namespace velmora
