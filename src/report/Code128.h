// Code 128 of the texts a DANFE encodes: access keys (digits, and the
// upper-case letters of an alphanumeric CNPJ) and the contingency code.
//
// Code sets: set C for pairs of digits, set A for everything else (letters,
// a digit left alone, punctuation and the blank). A text starting with two
// digits starts in set C; every run of two or more digits is encoded in set
// C, an odd run giving its first digit to set A when it follows set A
// characters. So "5225AB83" gives Start C, 52, 25, Code A, 33, 34, Code C,
// 83, check 30, and a text of digits alone is pure set C.
#pragma once

#include <string_view>
#include <vector>

namespace velmora::report {

// The symbol values from the start symbol to the check symbol (the stop
// symbol excluded). Empty when `data` is empty or holds a character outside
// ASCII 32 to 95 (set A has no lower-case letters).
std::vector<int> Code128Symbols(std::string_view data);

// Dark (true) and light modules of `data` as Code 128, from the start symbol
// to the end of the stop pattern, quiet zones excluded. Empty when
// Code128Symbols is.
std::vector<bool> Code128Modules(std::string_view data);

}  // namespace velmora::report
