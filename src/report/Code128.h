// Code 128 module patterns, encoded by zint (which picks the code sets: set C
// for even runs of digits, switching sets for letters).
#pragma once

#include <string_view>
#include <vector>

namespace velmora::report {

// Dark (true) and light modules of `data` as Code 128, from the start symbol
// to the end of the stop pattern, quiet zones excluded. Empty when `data` is
// empty or cannot be encoded.
std::vector<bool> Code128Modules(std::string_view data);

}  // namespace velmora::report
