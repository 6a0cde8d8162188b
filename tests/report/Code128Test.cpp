// Code 128: the module patterns against the published symbol table (bar and
// space widths of each value), the code sets of keys with letters, and the
// bar code control's geometry (1-unit modules, 1 mm margins, narrower
// modules under a maximum width).
#include <gtest/gtest.h>

#include <numeric>

#include "ReportTestSupport.h"
#include "report/Code128.h"
#include "report/Report.h"

namespace velmora::report {
namespace {

// Bar, space, bar, space, bar, space widths of the symbol values 0 to 105
// (103 to 105: Start A, B, C), as the Code 128 symbology publishes them.
constexpr const char* kSymbols[106] = {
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
    "114131", "311141", "411131", "211412", "211214", "211232"};
constexpr const char* kStop = "2331112";
constexpr int kStartC = 105;

// Widths to modules: odd positions are bars.
void Append(std::vector<bool>& modules, const char* widths) {
  bool dark = true;
  for (const char* w = widths; *w; ++w, dark = !dark) modules.insert(modules.end(), static_cast<std::size_t>(*w - '0'), dark);
}

// The set C symbol of a digit string: start, pairs, checksum, stop.
std::vector<bool> ExpectedSetC(const std::string& digits, int* checksum = nullptr) {
  std::vector<bool> modules;
  Append(modules, kSymbols[kStartC]);
  int sum = kStartC;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    int value = std::stoi(digits.substr(i, 2));
    sum += static_cast<int>(i / 2 + 1) * value;
    Append(modules, kSymbols[value]);
  }
  if (checksum) *checksum = sum % 103;
  Append(modules, kSymbols[sum % 103]);
  Append(modules, kStop);
  return modules;
}

TEST(Code128, EveryPairOfDigitsTakesItsSetCSymbol) {
  for (int value = 0; value < 100; ++value) {
    std::string digits = (value < 10 ? "0" : "") + std::to_string(value);
    EXPECT_EQ(Code128Modules(digits), ExpectedSetC(digits)) << digits;
  }
}

TEST(Code128, AccessKeyOf44DigitsAndItsChecksum) {
  const std::string key = "35240512345678000195550010000012341234567897";
  ASSERT_EQ(key.size(), 44u);
  std::vector<bool> modules = Code128Modules(key);
  EXPECT_EQ(modules, ExpectedSetC(key));
  EXPECT_EQ(modules.size(), 11u + 22 * 11 + 11 + 13);  // start, 22 pairs, checksum, stop

  // Checksum by hand for "1234": (105 + 1 x 12 + 2 x 34) mod 103 = 185 mod 103 = 82.
  int checksum = 0;
  ExpectedSetC("1234", &checksum);
  ASSERT_EQ(checksum, 82);
  std::vector<bool> symbol = Code128Modules("1234");
  std::vector<bool> expected82;
  Append(expected82, kSymbols[82]);
  EXPECT_EQ(std::vector<bool>(symbol.begin() + 33, symbol.begin() + 44), expected82);

  EXPECT_TRUE(Code128Modules("").empty());
}

// Letters go to set A (value = character code - 32) between Code A (101)
// and Code C (99); digit pairs stay in set C.
TEST(Code128, LettersSwitchToSetAAndBack) {
  struct Case { const char* data; std::vector<int> values; };
  const Case cases[] = {
      // The published example: ... 99, 83 and the check symbol 30.
      {"5225AB83", {105, 52, 25, 101, 33, 34, 99, 83, 30}},
      {"1234", {105, 12, 34, 82}},
      // An odd run after letters gives its first digit to set A.
      {"AB123", {103, 33, 34, 17, 99, 23, (103 + 33 + 2 * 34 + 3 * 17 + 4 * 99 + 5 * 23) % 103}},
      // An odd run in set C leaves its last digit for set A.
      {"123A", {105, 12, 101, 19, 33, (105 + 12 + 2 * 101 + 3 * 19 + 4 * 33) % 103}},
      {"1A", {103, 17, 33, (103 + 17 + 2 * 33) % 103}},
      {"", {}},
      {"12ab", {}},  // no lower case in set A
  };
  for (const Case& c : cases) EXPECT_EQ(Code128Symbols(c.data), c.values) << c.data;

  // The modules are those symbols' patterns, then the stop pattern.
  std::vector<bool> expected;
  for (int value : {105, 52, 25, 101, 33, 34, 99, 83, 30}) Append(expected, kSymbols[value]);
  Append(expected, kStop);
  EXPECT_EQ(Code128Modules("5225AB83"), expected);

  // The key of the CNPJ 12ABC34501DE35: 4 pairs, A B C, then "3" in set A
  // before the pairs 45 01, D E, and the 13 pairs of the rest: 7 symbols
  // more than the 22 pairs of a numeric key.
  const std::string key = "35261012ABC34501DE35550010000001231123456784";
  EXPECT_EQ(Code128Symbols(key).size(), 1u + 29 + 1);
  EXPECT_EQ(Code128Modules(key).size(), 11u * 31 + 13);
}

TEST(Code128, BarcodeControlDrawsOneUnitModulesBetween1mmMargins) {
  const std::string key = "35240512345678000195550010000012341234567897";
  auto report = testing::FakeReport();
  Barcode& code = report->Add<Band>("band").Add<Barcode>("key");
  code.SetBounds(300, 3, 132, 35);  // centre 366
  code.SetText(key);
  const double margin = MmToUnits(1);
  EXPECT_NEAR(code.ContentWidth(), 277 + 2 * margin, 1e-9);
  EXPECT_EQ(code.Width(), 285);  // 284.56 rounded up, around the same centre
  EXPECT_EQ(code.Left(), 366 - 143);

  const PreparedReport& job = report->Prepare();
  std::vector<RectF> bars;
  for (const Primitive& item : job.pages[0].items)
    if (auto* bar = std::get_if<BarItem>(&item)) bars.push_back(bar->rect);
  ASSERT_EQ(bars.size(), 24u * 3 + 4);  // three bars a symbol, four in the stop pattern
  double start = code.Left() + (code.Width() - code.ContentWidth()) / 2 + margin;
  EXPECT_NEAR(bars.front().x, start, 1e-9);
  EXPECT_NEAR(bars.back().Right(), start + 277, 1e-9);
  std::vector<bool> modules = Code128Modules(key);
  double dark = std::accumulate(bars.begin(), bars.end(), 0.0, [](double s, const RectF& r) { return s + r.width; });
  EXPECT_EQ(dark, std::count(modules.begin(), modules.end(), true));
  EXPECT_EQ(bars.front().y, 3);
  EXPECT_EQ(bars.front().height, 35);
}

// A fixed box keeps its width: the modules narrow to fit a box smaller than
// the content (never outside it, with the quiet zones a scanner needs) and
// stay one unit wide, centred, in a larger one.
TEST(Code128, FixedBarcodeFitsItsModulesToItsBox) {
  const std::string key = testing::kSampleKey;  // 277 modules
  const double margin = MmToUnits(1);
  struct Case {
    int width;
    double module, firstBar;  // first bar's x relative to the box's left edge
  };
  const double narrow = std::min((260 - 2 * margin) / 277, 260.0 / (277 + 20));
  for (const Case& c : {Case{260, narrow, (260 - 277 * narrow) / 2},
                        Case{300, 1.0, (300 - 277) / 2.0}}) {
    SCOPED_TRACE(c.width);
    auto report = testing::FakeReport();
    Barcode& code = report->Add<Band>("band").Add<Barcode>("key");
    code.SetAutoSize(false);
    code.SetBounds(10, 3, c.width, 34);
    code.SetText(key);
    EXPECT_EQ(code.Width(), c.width);
    EXPECT_NEAR(code.DrawnModuleWidth(), c.module, 1e-9);

    const PreparedReport& job = report->Prepare();
    std::vector<RectF> bars;
    for (const Primitive& item : job.pages[0].items)
      if (auto* bar = std::get_if<BarItem>(&item)) bars.push_back(bar->rect);
    ASSERT_FALSE(bars.empty());
    const double left = 10;  // the band starts at the page's corner (no margins)
    EXPECT_NEAR(bars.front().x, left + c.firstBar, 1e-9);
    EXPECT_NEAR(bars.back().Right(), left + c.firstBar + 277 * c.module, 1e-9);
    EXPECT_LE(bars.back().Right(), left + c.width - margin + 1e-9);
  }
}

// Under a maximum width a longer symbol narrows its modules to fit with its
// margins and a quiet zone of 10 modules a side; a symbol that fits with
// its margins keeps 1-unit modules.
TEST(Code128, MaximumWidthNarrowsTheModules) {
  struct Case { const char* data; double maxWidth; double module; double marginMm = 1; };
  const Case cases[] = {
      {"35240512345678000195550010000012341234567897", 309, 1.0},  // 277 modules fit
      {"35240512345678000195550010000012341234567897", 285, 1.0},  // with 1 mm margins only
      {"35261012ABC34501DE35550010000001231123456784", 309, 309.0 / (354 + 20)},
      // Margins wider than the quiet zone leave less room than it needs.
      {"35261012ABC34501DE35550010000001231123456784", 309, (309 - 2 * MmToUnits(5)) / 354, 5},
      {"35261012ABC34501DE35550010000001231123456784", 0, 1.0},  // no limit
  };
  for (const Case& c : cases) {
    const double margin = MmToUnits(c.marginMm);
    auto report = testing::FakeReport();
    Barcode& code = report->Add<Band>("band").Add<Barcode>("key");
    code.SetBounds(430, 5, 132, 40);
    code.SetMarginMm(c.marginMm);
    code.SetMaxWidth(c.maxWidth);
    code.SetText(c.data);
    EXPECT_NEAR(code.DrawnModuleWidth(), c.module, 1e-9) << c.data;
    if (c.maxWidth > 0) {
      EXPECT_LE(code.ContentWidth(), c.maxWidth + 1e-9) << c.data;
      if (c.module < 1) {
        EXPECT_GE((c.maxWidth - code.Modules().size() * c.module) / 2, 10 * c.module - 1e-9) << c.data;
      }
    }

    const PreparedReport& job = report->Prepare();
    double left = 1e9, right = -1e9;
    for (const Primitive& item : job.pages[0].items)
      if (auto* bar = std::get_if<BarItem>(&item)) {
        left = std::min(left, bar->rect.x);
        right = std::max(right, bar->rect.Right());
      }
    EXPECT_NEAR(right - left, static_cast<double>(code.Modules().size()) * c.module, 1e-6) << c.data;
    EXPECT_GE(left, code.Left() + margin - 1e-9) << c.data;
    EXPECT_LE(right, code.Left() + code.Width() - margin + 1e-9) << c.data;
  }
}

}  // namespace
}  // namespace velmora::report
