// The two folders that the program uses by default: "Docs", where the file
// dialog opens, and "pdf", where the PDF files go. Beside the executable when
// its folder is writable (a build tree, a copied program); otherwise (a
// system-wide installation) in the user's documents folder.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

struct TPastasDoPrograma {
  std::string Docs;  // ends in "/"
  std::string PDF;   // ends in "/"
  // True when both are in the user's documents folder; there they are the
  // program's own and are created on first use.
  bool NosDocumentos = false;
};

// What the choice depends on; PastasDoPrograma() reads it from the process.
struct TAmbienteDoPrograma {
  std::string Programa;           // the executable's folder, ending in "/"
  bool ProgramaGravavel = false;  // whether this user may create files in it
  std::string Home;               // the user's home folder; empty when unknown
  std::string ConfigHome;         // $XDG_CONFIG_HOME; empty when unset
};

// Programa + "Docs/" and Programa + "pdf/" when the program's folder is
// writable, or when there is no absolute home folder to go to. Otherwise the
// user's documents folder D followed by "Velmora/" and "Velmora/pdf/": D is
// XDG_DOCUMENTS_DIR of "user-dirs.dirs" in ConfigHome (ignored unless
// absolute) or Home + "/.config", else Home + "/Documents". Nothing is
// created.
TPastasDoPrograma EscolherPastasDoPrograma(const TAmbienteDoPrograma& AAmbiente);

// The choice for this process: the executable's folder, whether it is
// writable, $HOME (the password database's home folder when unset) and
// $XDG_CONFIG_HOME.
TPastasDoPrograma PastasDoPrograma();

// The documents folder named in the text of a "user-dirs.dirs" file: the
// last XDG_DOCUMENTS_DIR line, unquoted, with a leading "$HOME" replaced by
// AHome. Empty when there is none, or when its value is neither absolute nor
// under "$HOME".
std::string PastaDeDocumentosXdg(std::string_view AUserDirs, std::string_view AHome);

}  // namespace velmora
