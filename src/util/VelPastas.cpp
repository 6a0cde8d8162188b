/*
 * Decides where the program keeps its documents and PDFs. The environment is gathered first into a
 * plain struct, and the choice is then made from that struct and the user's XDG folder file, so
 * the rules can be run with made-up values. Folders beside the program win when it can write
 * there; otherwise they go under the user's documents. Nothing here creates a folder.
 */
#include "util/VelPastas.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "util/VelUtil.h"

namespace velmora {

namespace {

bool Absoluto(std::string_view APath) { return !APath.empty() && APath.front() == '/'; }

// The whole file; empty when it cannot be read.
std::string LerArquivo(const std::string& ACaminho) {
  std::ifstream arquivo(ACaminho, std::ios::binary);
  std::ostringstream texto;
  if (arquivo) texto << arquivo.rdbuf();
  return texto.str();
}

std::string VariavelDeAmbiente(const char* ANome) {
  const char* valor = std::getenv(ANome);
  // A std::string must not be built from null, so an unset variable reads as an empty one.
  return valor ? valor : "";
}

// A shell word in double quotes, as the file writes it: the quotes go and a
// backslash keeps the character after it. An unquoted value stays as it is.
std::string Desaspar(std::string_view AValor) {
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (AValor.size() < 2 || AValor.front() != '"' || AValor.back() != '"') return std::string(AValor);
  AValor = AValor.substr(1, AValor.size() - 2);
  std::string texto;
  for (std::size_t i = 0; i < AValor.size(); ++i) {
    if (AValor[i] == '\\' && i + 1 < AValor.size()) ++i;
    texto += AValor[i];
  }
  return texto;
}

}  // namespace

// A later valid line replaces an earlier one, as when a shell reads the file. Empty means that no
// line gave a usable folder.
std::string PastaDeDocumentosXdg(std::string_view AUserDirs, std::string_view AHome) {
  constexpr std::string_view kChave = "XDG_DOCUMENTS_DIR=";
  constexpr std::string_view kHome = "$HOME";
  std::string pasta;
  std::size_t inicio = 0;
  while (inicio < AUserDirs.size()) {
    std::size_t fim = AUserDirs.find('\n', inicio);
    if (fim == std::string_view::npos) fim = AUserDirs.size();
    const std::string linha = Trim(AUserDirs.substr(inicio, fim - inicio));
    inicio = fim + 1;
    if (linha.compare(0, kChave.size(), kChave) != 0) continue;  // comments and other folders
    const std::string valor = Desaspar(Trim(std::string_view(linha).substr(kChave.size())));
    // The name must end there or at a slash: with home /home/ana, "$HOME/Docs" becomes
    // /home/ana/Docs, while "$HOMEX/Docs" is neither this nor absolute and is ignored.
    if (valor.compare(0, kHome.size(), kHome) == 0 &&
        (valor.size() == kHome.size() || valor[kHome.size()] == '/')) {
      if (Absoluto(AHome)) pasta = std::string(AHome) + valor.substr(kHome.size());
    } else if (Absoluto(valor)) {
      pasta = valor;
    }
  }
  return pasta;
}

TPastasDoPrograma EscolherPastasDoPrograma(const TAmbienteDoPrograma& AAmbiente) {
  const TAmbienteDoPrograma& a = AAmbiente;
  // Programa is joined as it is, so it must bring its own trailing slash.
  if (a.ProgramaGravavel || !Absoluto(a.Home)) return {a.Programa + "Docs/", a.Programa + "pdf/", false};

  // A relative XDG_CONFIG_HOME counts as unset, which leads to .config in the home folder.
  const std::string config = Absoluto(a.ConfigHome) ? a.ConfigHome : PathWithDelim(a.Home) + ".config";
  std::string documentos =
      PastaDeDocumentosXdg(LerArquivo(PathWithDelim(config) + "user-dirs.dirs"), a.Home);
  if (documentos.empty()) documentos = PathWithDelim(a.Home) + "Documents";
  const std::string velmora = PathWithDelim(documentos) + "Velmora/";
  return {velmora, velmora + "pdf/", true};
}

TPastasDoPrograma PastasDoPrograma() {
  TAmbienteDoPrograma a;
  a.Programa = ApplicationPath();
  a.ProgramaGravavel = !a.Programa.empty() && access(a.Programa.c_str(), W_OK) == 0;
  a.Home = VariavelDeAmbiente("HOME");
  // Without HOME, the home folder comes from the effective user's passwd entry.
  if (a.Home.empty())
    if (const passwd* usuario = getpwuid(geteuid()); usuario && usuario->pw_dir) a.Home = usuario->pw_dir;
  a.ConfigHome = VariavelDeAmbiente("XDG_CONFIG_HOME");
  return EscolherPastasDoPrograma(a);
}

}  // namespace velmora
