/*
 * Encodes text as a Code 128 bar code, first as symbol values and then as a row of modules, true
 * for a dark one. Code128Modules takes the values from Code128Symbols, which already end with the
 * check symbol, appends the stop symbol and expands each value through the width table. Both
 * return an empty vector when the text is empty or has a character outside codes 32 to 95.
 */
#include "report/Code128.h"

#include <cstddef>

namespace velmora::report {

namespace {

constexpr int kCodeC = 99;
constexpr int kCodeA = 101;
constexpr int kStartA = 103;
constexpr int kStartC = 105;
constexpr int kStop = 106;

// Bar, space, bar, space, bar, space widths of the symbol values 0 to 105,
// then the stop pattern (seven widths), as the symbology publishes them.
constexpr const char* kPadroes[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

bool Digito(char c) { return c >= '0' && c <= '9'; }

// Number of digits from `i` on.
std::size_t Sequencia(std::string_view data, std::size_t i) {
  std::size_t j = i;
  while (j < data.size() && Digito(data[j])) ++j;
  return j - i;
}

}  // namespace

std::vector<int> Code128Symbols(std::string_view data) {
  std::vector<int> values;
  if (data.empty()) return values;
  // One lower-case letter or accented byte refuses the whole text, whether char is signed or not.
  for (const char c : data)
    if (c < 32 || c > 95) return values;

  bool setC = Sequencia(data, 0) >= 2;
  values.push_back(setC ? kStartC : kStartA);
  for (std::size_t i = 0; i < data.size();) {
    const std::size_t digitos = Sequencia(data, i);
    if (setC) {
      if (digitos >= 2) {
        // "12345" gives 105, 12, 34, then 101 and 21 for the digit left over.
        values.push_back((data[i] - '0') * 10 + (data[i + 1] - '0'));
        i += 2;
        continue;
      }
      values.push_back(kCodeA);
      setC = false;
    }
    // Just after leaving set C at most one digit is left here, so the loop cannot switch straight
    // back.
    if (digitos >= 2) {
      // An odd run leaves its first digit in set A, so that set C gets pairs only.
      if (digitos % 2 == 1) values.push_back(data[i++] - 32);
      values.push_back(kCodeC);
      setC = true;
      continue;
    }
    values.push_back(data[i++] - 32);
  }

  // The start value and the symbol after it both weigh 1: 105, 12, 34, 101, 21 sum to 572, and the
  // check is 57.
  int soma = values.front();
  for (std::size_t k = 1; k < values.size(); ++k) soma += static_cast<int>(k) * values[k];
  values.push_back(soma % 103);
  return values;
}

std::vector<bool> Code128Modules(std::string_view data) {
  std::vector<bool> modules;
  std::vector<int> values = Code128Symbols(data);
  if (values.empty()) return modules;
  values.push_back(kStop);
  // Each symbol is 11 modules wide, except the stop with 13.
  modules.reserve(values.size() * 11 + 2);
  for (const int value : values) {
    // Six widths end on a space, so the next symbol can start dark; the stop's seventh width is a
    // closing bar.
    bool escuro = true;
    for (const char* w = kPadroes[value]; *w; ++w, escuro = !escuro)
      modules.insert(modules.end(), static_cast<std::size_t>(*w - '0'), escuro);
  }
  return modules;
}

}  // namespace velmora::report
