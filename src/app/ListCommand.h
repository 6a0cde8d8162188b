// The --list mode of the command line: one line per NF-e found in the files.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace velmora {
class TNotasFiscais;
}

namespace velmora::app {

// Loads the files, in order, into `notas` (each file appends its notes).
// After each file, `carregado(arquivo, primeira, fim)` receives the indexes
// [primeira, fim) of the notes it added, every one read to the end. A file
// that cannot be read is reported on `err` as "path: message"; a note that
// cannot be read is left out and reported as "path: nota N: message" (N its
// position in the file), and the other notes and files are still loaded. A
// file without any NF-e and without events is reported too, and counts as
// failed; a file holding only events (a cancellation, for instance) is input
// like any other and reported nowhere. Returns 0, or 1 when any file or note
// failed.
int CarregarArquivos(const std::vector<std::string>& arquivos, TNotasFiscais& notas,
                     std::ostream& err,
                     const std::function<void(const std::string& arquivo, int primeira, int fim)>&
                         carregado);

// Loads the files into one note collection (CarregarArquivos) and, once all
// are loaded (an event may come in a later file than its note), writes one
// line per note to `out`, fields separated by tabs: access key (44
// characters, upper-case letters kept), number, series, issue date
// (DD/MM/YYYY), issuer's CNPJ/CPF, issuer's name, recipient's CNPJ/CPF (or
// foreign id), recipient's name, total with two decimals and a point,
// number of items, status: the protocol's (0 without a protocol), or the
// cancellation event's (135 or 155) when one was read for the note. Texts
// are UTF-8; tabs and line breaks inside a field become blanks.
// Returns 0, or 1 when any file failed.
int RunList(const std::vector<std::string>& arquivos, std::ostream& out, std::ostream& err);

}  // namespace velmora::app
