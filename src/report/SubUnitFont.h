// A report font as Qt measures and draws it in the sub-unit space (see
// TextMetrics.h), shared by the Qt text metrics and the page painter.
//
// Shaping a text with Qt (itemizing, HarfBuzz) costs far more than reading
// its glyphs from a table, and layout and painting shape every text run.
// For the characters called plain here (the printable characters of ASCII,
// Latin-1 and Latin Extended-A that the font itself holds), Qt's shaper
// gives one glyph per character with the font's own advance: kerning is
// off, and the default substitutions of the fonts in use only touch
// combining marks and symbols beyond those blocks. So a text made only of
// plain characters is measured and drawn from a table filled once per font
// (and checked then against the shaper), and any other text goes through
// Qt's shaper as before. The report tests check that both ways agree, glyph
// for glyph and position for position, for every pair of plain characters.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <array>
#include <string_view>

#include "report/ReportTypes.h"

namespace velmora::report {

class SubUnitFont {
 public:
  explicit SubUnitFont(const Font& font);
  SubUnitFont(const SubUnitFont&) = delete;
  SubUnitFont& operator=(const SubUnitFont&) = delete;

  // The font for QPainter::drawText and Qt's measuring (underlined when the
  // report font is).
  const QFont& QtFont() const { return font_; }
  const QFontMetricsF& Metrics() const { return metrics_; }
  const QRawFont& RawFont() const { return raw_; }

  // Width of the UTF-8 `text` in sub-units, summed from the table. False,
  // with `advance` untouched, when the text holds a character that is not
  // plain (or malformed UTF-8): measure it with Metrics() then.
  bool PlainAdvance(std::string_view text, double& advance) const;

  // Appends the glyphs of the UTF-8 `text` and their pen positions: the
  // first at `origin` (sub-units, on the baseline), each next one after the
  // advance of the one before. False, with nothing appended, when the text
  // holds a character that is not plain.
  bool AppendPlainGlyphs(std::string_view text, QPointF origin, QList<quint32>& glyphs,
                         QList<QPointF>& positions) const;

 private:
  static constexpr char32_t kTableSize = 0x180;  // ASCII, Latin-1, Latin Extended-A
  struct Glyph {
    quint32 index = 0;  // 0: not plain
    double advance = 0;  // sub-units (an exact multiple of 1/64, as Qt keeps it)
  };
  template <typename Fn>
  bool ForEachPlain(std::string_view text, Fn&& fn) const;

  QFont font_;
  QFontMetricsF metrics_;
  QRawFont raw_;
  std::array<Glyph, kTableSize> table_{};
};

// The glyphs of `text` as Qt's shaper lays it out on one line, and the pen
// position (x, from 0) of each.
struct ShapedLine {
  QList<quint32> glyphs;
  QList<double> x;
};
ShapedLine ShapeLine(const QFont& font, const QString& text);

// The process's SubUnitFont for `font`, made on first use and kept (there
// are only a handful of distinct fonts in reports). Colour is not part of it.
const SubUnitFont& SubUnitFontFor(const Font& font);

}  // namespace velmora::report
