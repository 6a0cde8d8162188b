// Code 128 subset C: zint's module patterns against the published symbol
// table (bar and space widths of each value), and the bar code control's
// geometry (1-unit modules, 1 mm margins).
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
// the content (never outside it) and stay one unit wide, centred, in a larger one.
TEST(Code128, FixedBarcodeFitsItsModulesToItsBox) {
  const std::string key = testing::kSampleKey;  // 277 modules
  const double margin = MmToUnits(1);
  struct Case {
    int width;
    double module, firstBar;  // first bar's x relative to the box's left edge
  };
  for (const Case& c : {Case{260, (260 - 2 * margin) / 277, margin},
                        Case{300, 1.0, (300 - 277) / 2.0}}) {
    SCOPED_TRACE(c.width);
    auto report = testing::FakeReport();
    Barcode& code = report->Add<Band>("band").Add<Barcode>("key");
    code.SetAutoSize(false);
    code.SetBounds(10, 3, c.width, 34);
    code.SetText(key);
    EXPECT_EQ(code.Width(), c.width);
    EXPECT_NEAR(code.PrintedModuleWidth(), c.module, 1e-9);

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

}  // namespace
}  // namespace velmora::report
