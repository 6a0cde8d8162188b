// The --list mode of the command line: one line per NF-e found in the files.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace velmora::app {

// Loads the files, in order, into one note collection (each file appends its
// notes) and writes one line per note to `out`, fields separated by tabs:
// access key (44 digits), number, series, issue date (DD/MM/YYYY), issuer's
// CNPJ/CPF, issuer's name, recipient's CNPJ/CPF (or foreign id), recipient's
// name, total with two decimals and a point, number of items, protocol
// status (0 without a protocol). Texts are UTF-8; tabs and line breaks inside
// a field become blanks.
//
// A file that cannot be read, or whose reading raises, is reported on `err`
// as "path: message" and the remaining files are still loaded; a note whose
// reading failed is not listed (the notes before it in that file are). A
// file without any NF-e is reported on `err` too, but is no error.
// Returns 0, or 1 when any file failed.
int RunList(const std::vector<std::string>& arquivos, std::ostream& out, std::ostream& err);

}  // namespace velmora::app
