// Text measuring: the font files measure at the fonts' design widths (not
// at whole-pixel font sizes), as Qt reads the same files; lines wrap at blanks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ReportTestSupport.h"
#include "report/TextMetrics.h"
#include "report/pdf/FontFace.h"

#include <QRawFont>
#include <QString>

namespace velmora::report {
namespace {

// Expected widths from the fonts' advance tables (units per em 2048; the
// metric-compatible Liberation fonts share the originals' advances): em in
// report units = points * 4 / 3.
TEST(TextMetrics, WidthsMatchTheFontsDesignWidths) {
  struct Case {
    const char* name;
    bool bold;
    double points;
    const char* text;
    double designUnits;  // sum of advances, in 1/2048 em
  };
  const Case cases[] = {
      {"Arial", false, 10, "ABC", 1366 + 1366 + 1479},
      {"Arial", true, 10, "ABC", 1479 * 3},
      {"Arial", false, 6, "0123456789", 1139 * 10},  // at 8 units a whole-pixel size would be 3% off
      {"Times New Roman", false, 10, "ABC", 1479 + 1366 + 1366},
      {"Courier New", false, 9, "ABC", 1229 * 3},
  };
  FontFileTextMetrics metrics;
  for (const Case& c : cases) {
    Font font{c.name, c.points, c.bold};
    double em = c.points * 4 / 3;
    EXPECT_NEAR(metrics.Advance(font, c.text), c.designUnits / 2048 * em, 0.01) << c.name << " " << c.text;
  }
  Font arial{"Arial", 10};
  EXPECT_NEAR(metrics.Ascent(arial), 1854.0 / 2048 * 40 / 3, 0.01);
  EXPECT_NEAR(metrics.Descent(arial), 434.0 / 2048 * 40 / 3, 0.01);
  EXPECT_EQ(metrics.Advance(arial, ""), 0);
}

// The font files' metrics are those FreeType gives Qt for the same file,
// unhinted: every printable character of the Latin blocks in every face at
// the sizes reports use, and each face's ascent and descent. Layout widths
// therefore stay what Qt measured, and the painter's glyphs land where the
// layout put them.
TEST(TextMetrics, FontFilesMeasureAsQtDoesFromTheSameFile) {
  FontFileTextMetrics metrics;
  int compared = 0;
  for (const char* family : {"Arial", "Times New Roman", "Courier New"})
    for (int style = 0; style < 4; ++style) {
      const bool bold = style & 1, italic = style & 2;
      const pdf::FontFace& face = pdf::FaceFor(family, bold, italic);
      for (double points : {5.0, 6.0, 6.5, 7.0, 8.0, 9.0, 10.0, 12.0, 14.0, 18.0}) {
        const int pixels = pdf::SubUnitPixelSize(points);
        QRawFont raw(QString::fromStdString(face.Path()), pixels, QFont::PreferNoHinting);
        ASSERT_TRUE(raw.isValid()) << face.Path();
        const Font font{family, points, bold, italic};
        EXPECT_DOUBLE_EQ(metrics.Ascent(font) * kTextSubUnits, raw.ascent()) << face.Path() << " " << points;
        EXPECT_DOUBLE_EQ(metrics.Descent(font) * kTextSubUnits, raw.descent()) << face.Path() << " " << points;
        for (char32_t c = 0x20; c < 0x180; ++c) {
          if (c == 0x7F || (c >= 0x80 && c <= 0xA0) || c == 0xAD) continue;
          QString character = QString(QChar(static_cast<char16_t>(c)));
          QList<quint32> glyphs = raw.glyphIndexesForString(character);
          if (glyphs.size() != 1 || glyphs[0] == 0) continue;
          const std::string utf8 = character.toStdString();
          EXPECT_DOUBLE_EQ(metrics.Advance(font, utf8) * kTextSubUnits, raw.advancesForGlyphIndexes(glyphs)[0].x())
              << face.Path() << " " << points << " U+" << std::hex << static_cast<unsigned>(c);
          ++compared;
        }
      }
    }
  EXPECT_GT(compared, 12 * 10 * 300);
}

// The pixel size is points x 16 rounded half away from zero, at least 1:
// every size the shrinking loops can reach (steps of a hundredth and of a
// half point, and the exact halves between sixteenths).
TEST(TextMetrics, PixelSizeRoundsAsLround) {
  for (int hundredths = -100; hundredths <= 4000; ++hundredths) {
    const double points = hundredths / 100.0;
    ASSERT_EQ(pdf::SubUnitPixelSize(points), std::max(1L, std::lround(points * 16.0))) << points;
  }
  for (double points = 10.0; points > 0; points -= 0.5)
    ASSERT_EQ(pdf::SubUnitPixelSize(points), std::max(1L, std::lround(points * 16.0))) << points;
  for (int sixteenths = 0; sixteenths < 400; ++sixteenths) {
    const double points = (sixteenths + 0.5) / 16.0;
    ASSERT_EQ(pdf::SubUnitPixelSize(points), std::max(1L, std::lround(points * 16.0))) << points;
  }
}

TEST(TextMetrics, SplitLinesAtEveryKindOfBreak) {
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(SplitLines("\r\n\r\nb"), (std::vector<std::string>{"", "", "b"}));
  EXPECT_TRUE(SplitLines("").empty());
}

// FakeMetrics at 10 pt: 5 units a character, so width 50 holds 10 characters.
TEST(TextMetrics, WrapBreaksAtBlanksAndCutsLongWords) {
  struct Case {
    const char* text;
    double width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"aaaa bbbb cccc", 50, {"aaaa bbbb", "cccc"}},
      {" lead word", 50, {" lead word"}},            // a leading blank is kept
      {"aaaa bbbbb", 50, {"aaaa bbbbb"}},            // exactly 10 characters fit
      {"a  b", 10, {"a", "b"}},                      // the blanks at the break belong to neither line
      {"abcdefghijkl mn", 50, {"abcdefghij", "kl mn"}},
      {"word   ", 20, {"word"}},                     // trailing blanks that do not fit are dropped
      {"", 50, {""}},
      {"x y", 0, {"x y"}},                           // no room at all: left unwrapped
      {"ção são", 15, {"ção", "são"}},               // characters, not bytes
  };
  testing::FakeMetrics metrics;
  Font font;
  for (const Case& c : cases)
    EXPECT_EQ(WrapParagraph(metrics, font, c.text, c.width), c.lines) << '"' << c.text << '"';
  EXPECT_EQ(WrapText(metrics, font, "aaaa bbbb cccc\r\n\r\nd", 50),
            (std::vector<std::string>{"aaaa bbbb", "cccc", "", "d"}));
}

}  // namespace
}  // namespace velmora::report
