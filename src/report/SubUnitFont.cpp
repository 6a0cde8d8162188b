#include "report/SubUnitFont.h"

#include <QGlyphRun>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "report/TextMetrics.h"

namespace velmora::report {

namespace {

// Characters the shaper treats specially even when the font has a glyph for
// them: controls, and the soft hyphen (a default-ignorable character).
bool MayBePlain(char32_t c) {
  return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0xAD;
}

}  // namespace

ShapedLine ShapeLine(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  ShapedLine out;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    out.glyphs += run.glyphIndexes();
    for (QPointF p : run.positions()) out.x.append(p.x());
  }
  return out;
}

SubUnitFont::SubUnitFont(const Font& font)
    : font_(MakeSubUnitFont(font)), metrics_(font_), raw_(QRawFont::fromFont(font_)) {
  QString chars;
  for (char32_t c = 0; c < kTableSize; ++c)
    if (MayBePlain(c)) chars.append(QChar(static_cast<char16_t>(c)));
  QList<quint32> glyphs = raw_.glyphIndexesForString(chars);
  QList<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs);
  // What Qt's shaper makes of the same characters in a row (a closing blank
  // gives the advance of the last). A character is plain only where the two
  // agree: the shaper zeroes the advance of glyphs the font classes as marks
  // (some modifier letters), for one. Should the shaper substitute anywhere
  // (a ligature), the glyphs no longer line up and no character is plain.
  ShapedLine shaped = ShapeLine(font_, chars + QLatin1Char(' '));
  if (glyphs.size() != chars.size() || advances.size() != chars.size() ||
      shaped.glyphs.size() != chars.size() + 1 || shaped.x.size() != shaped.glyphs.size())
    return;
  for (qsizetype i = 0; i < chars.size(); ++i) {
    if (glyphs[i] == 0 || shaped.glyphs[i] != glyphs[i] || shaped.x[i + 1] - shaped.x[i] != advances[i].x())
      continue;
    table_[chars[i].unicode()] = Glyph{glyphs[i], advances[i].x()};
  }
}

// Calls fn(glyph) for each character of the UTF-8 `text` while they are
// plain; false at the first that is not. Plain characters lie below U+0180,
// so one or two bytes each; anything longer, overlong or malformed is not.
template <typename Fn>
bool SubUnitFont::ForEachPlain(std::string_view text, Fn&& fn) const {
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    char32_t c = lead;
    if (lead >= 0x80) {
      if ((lead & 0xE0) != 0xC0 || i + 1 >= text.size()) return false;
      auto next = static_cast<unsigned char>(text[i + 1]);
      if ((next & 0xC0) != 0x80) return false;
      c = (static_cast<char32_t>(lead & 0x1F) << 6) | (next & 0x3F);
      if (c < 0x80) return false;
      i += 2;
    } else {
      ++i;
    }
    if (c >= kTableSize || table_[c].index == 0) return false;
    fn(table_[c]);
  }
  return true;
}

bool SubUnitFont::PlainAdvance(std::string_view text, double& advance) const {
  // Qt sums whole 1/64ths; these doubles are such multiples, so the sum is exact.
  double sum = 0;
  if (!ForEachPlain(text, [&](const Glyph& g) { sum += g.advance; })) return false;
  advance = sum;
  return true;
}

bool SubUnitFont::AppendPlainGlyphs(std::string_view text, QPointF origin, QList<quint32>& glyphs,
                                    QList<QPointF>& positions) const {
  const qsizetype before = glyphs.size();
  double x = 0;  // the advances are summed apart from the origin, as Qt does
  bool plain = ForEachPlain(text, [&](const Glyph& g) {
    glyphs.append(g.index);
    positions.append(QPointF(origin.x() + x, origin.y()));
    x += g.advance;
  });
  if (!plain) {
    glyphs.resize(before);
    positions.resize(before);
  }
  return plain;
}

namespace {

struct FontKey {
  std::string name;
  double size;
  bool bold, italic, underline;
  friend bool operator==(const FontKey&, const FontKey&) = default;
};

struct FontKeyHash {
  std::size_t operator()(const FontKey& k) const {
    std::size_t h = std::hash<std::string>()(k.name);
    h = h * 31 + std::hash<double>()(k.size);
    return h * 8 + (k.bold ? 4u : 0u) + (k.italic ? 2u : 0u) + (k.underline ? 1u : 0u);
  }
};

}  // namespace

const SubUnitFont& SubUnitFontFor(const Font& font) {
  // Never destroyed: Qt's font engines must not outlive the application object.
  static auto* cache = new std::unordered_map<FontKey, std::unique_ptr<SubUnitFont>, FontKeyHash>;
  static const SubUnitFont* last = nullptr;
  static FontKey lastKey;
  if (last && lastKey.size == font.size && lastKey.bold == font.bold && lastKey.italic == font.italic &&
      lastKey.underline == font.underline && lastKey.name == font.name)
    return *last;
  FontKey key{font.name, font.size, font.bold, font.italic, font.underline};
  auto it = cache->find(key);
  if (it == cache->end()) it = cache->emplace(key, std::make_unique<SubUnitFont>(font)).first;
  last = it->second.get();
  lastKey = std::move(key);
  return *last;
}

}  // namespace velmora::report
