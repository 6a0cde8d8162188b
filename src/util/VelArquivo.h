// Writing a whole file so that it is never left half-written: the bytes go
// to a new temporary file in the same folder, which then replaces the final
// name in one step.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Writes `dados` as the whole content of `caminho`. The bytes go to a
// temporary file created exclusively in the same folder (never through a
// symbolic link), are flushed to the disk and the temporary file is renamed
// over `caminho`. A symbolic link at `caminho` is therefore replaced, not
// followed, and on any failure (full disk, missing folder, a folder at the
// final name) the temporary file is removed and whatever was at `caminho`
// stays as it was. Returns the empty text on success, else why it failed,
// in Portuguese.
std::string GravarArquivoAtomico(const std::string& caminho, std::string_view dados);

}  // namespace velmora
