// Text without shaping: the glyph table of SubUnitFont must give what Qt's
// shaper gives (the same glyphs at the same pen positions, the same widths),
// or the PDF and the layout would drift from what Qt draws; text the table
// cannot stand for goes to Qt.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QString>

#include <string>
#include <vector>

#include "report/SubUnitFont.h"
#include "report/TextMetrics.h"

namespace velmora::report {
namespace {

std::string Utf8(const QString& s) { return s.toStdString(); }

// Every ordered pair of plain characters appears side by side in one of the
// texts ("a b1 a b2 ..." for each a), so a substitution or kerning that the
// table would miss shows up as a difference.
TEST(SubUnitFont, PlainTextGivesTheGlyphsAndPositionsOfQtsShaper) {
  const Font fonts[] = {{"Arial", 6}, {"Arial", 8, true}, {"Times New Roman", 7},
                        {"Times New Roman", 10, true}, {"Courier New", 9}};
  for (const Font& font : fonts) {
    SCOPED_TRACE(font.name + (font.bold ? " bold " : " ") + std::to_string(font.size));
    const SubUnitFont& f = SubUnitFontFor(font);
    std::vector<QChar> plain;
    for (char16_t c = 0x20; c < 0x180; ++c) {
      QList<quint32> glyphs;
      QList<QPointF> positions;
      if (f.AppendPlainGlyphs(Utf8(QString(QChar(c))), {}, glyphs, positions)) plain.push_back(QChar(c));
    }
    // Nearly all of ASCII, Latin-1 and Latin Extended-A (the fonts hold them).
    ASSERT_GE(plain.size(), 300u);
    for (const char* s : {"A", "z", "0", " ", "ç", "Ã", "º", "ő"}) {
      QList<quint32> glyphs;
      QList<QPointF> positions;
      EXPECT_TRUE(f.AppendPlainGlyphs(s, {}, glyphs, positions)) << s;
    }
    for (QChar a : plain) {
      QString text;
      for (QChar b : plain) text.append(a).append(b);
      ShapedLine qt = ShapeLine(f.QtFont(), text);
      QList<quint32> glyphs;
      QList<QPointF> positions;
      ASSERT_TRUE(f.AppendPlainGlyphs(Utf8(text), {}, glyphs, positions));
      auto where = [&](qsizetype i) {
        return QString("character %1 (U+%2) of the pairs with U+%3")
            .arg(i)
            .arg(int(text[i].unicode()), 4, 16, QChar('0'))
            .arg(int(a.unicode()), 4, 16, QChar('0'))
            .toStdString();
      };
      ASSERT_EQ(glyphs.size(), qt.glyphs.size()) << where(0);
      for (qsizetype i = 0; i < glyphs.size(); ++i) {
        ASSERT_EQ(glyphs[i], qt.glyphs[i]) << where(i);
        ASSERT_EQ(positions[i].x(), qt.x[i]) << where(i);
      }
      double advance = -1;
      ASSERT_TRUE(f.PlainAdvance(Utf8(text), advance));
      ASSERT_EQ(advance, f.Metrics().horizontalAdvance(text));
    }
  }
}

TEST(SubUnitFont, TextThatNeedsShapingIsLeftToQt) {
  const Font arial{"Arial", 8};
  const SubUnitFont& f = SubUnitFontFor(arial);
  const char* cases[] = {
      "tab\there",          // a control: Qt moves to tab stops
      "soft\xC2\xADhyphen",  // a default-ignorable character
      "cafe\xCC\x81",       // a combining mark: the font positions it
      "pre\xC3\xA7o \xE2\x82\xAC 5",  // beyond the table (euro sign)
      "\xE4\xB8\xAD",       // not in the font: Qt falls back to another
      "bad \xC3",           // truncated UTF-8
      "\xC1\x81",           // overlong UTF-8
  };
  QtTextMetrics metrics;
  for (const char* text : cases) {
    QList<quint32> glyphs{7};
    QList<QPointF> positions{QPointF(1, 2)};
    EXPECT_FALSE(f.AppendPlainGlyphs(text, {}, glyphs, positions)) << text;
    EXPECT_EQ(glyphs, QList<quint32>{7}) << text;  // nothing appended
    EXPECT_EQ(positions.size(), 1) << text;
    double advance = -1;
    EXPECT_FALSE(f.PlainAdvance(text, advance)) << text;
    EXPECT_EQ(advance, -1) << text;
    EXPECT_EQ(metrics.Advance(arial, text), f.Metrics().horizontalAdvance(QString::fromUtf8(text)) / kTextSubUnits)
        << text;
  }
}

}  // namespace
}  // namespace velmora::report
