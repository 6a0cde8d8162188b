// The fonts of reports, read from pinned font files and measured with
// HarfBuzz: the same files give the layout its text widths, the PDF writer
// its embedded subsets and the Qt painter its glyphs.
//
// Sizes: a font of `pt` points is used at a whole pixel size of
// round(pt * 16) in a space of 1/12 report unit (a "sub-unit"); advances are
// whole 1/64ths of a sub-unit, each glyph's design advance scaled and
// truncated, exactly as FreeType reports it unhinted. A width measured here
// is therefore the width the Qt painter and the PDF viewer give the text.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

namespace velmora::pdf {

// Raised when a pinned font file is missing or unreadable (the message is
// for the user and names the file and the package that provides it).
class FontFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One glyph of a shaped text: its glyph index in the face, its advance in
// 1/64 sub-unit, and the UTF-8 text it stands for (empty for a glyph that
// continues the text of the one before it).
struct ShapedGlyph {
  std::uint32_t glyph = 0;
  std::int64_t advance64 = 0;
  std::string_view text;
};

// Pixel size in sub-units of a font of `points` points (at least 1): points
// x 16 rounded, halves away from zero. Layout asks for it with every
// measurement, so it is worked out here rather than through lround.
inline int SubUnitPixelSize(double points) {
  const double x = points * 16.0;
  if (!(x >= 1.0)) return 1;
  if (x >= 2147483647.0) return 2147483647;
  const auto whole = static_cast<long long>(x);
  return static_cast<int>(whole + (x - static_cast<double>(whole) >= 0.5 ? 1 : 0));
}

class FontFace {
 public:
  // Loads the font file at `path`; throws FontFileError when it cannot.
  explicit FontFace(std::string path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& Path() const { return path_; }
  hb_face_t* HbFace() const { return face_; }
  unsigned UnitsPerEm() const { return upem_; }
  // PostScript name of the face ("LiberationSans-Bold").
  const std::string& PostScriptName() const { return psName_; }
  // Family name ("Liberation Sans").
  const std::string& FamilyName() const { return family_; }
  // The bytes of the font table `tag` ("head"), empty when absent.
  std::string Table(const char tag[4]) const;

  // Design metrics in font units.
  int Ascender() const { return ascender_; }    // positive, above the baseline
  int Descender() const { return descender_; }  // positive, below the baseline
  int CapHeight() const { return capHeight_; }
  int UnderlinePosition() const { return underlinePosition_; }  // negative: below the baseline
  int UnderlineThickness() const { return underlineThickness_; }
  double ItalicAngle() const { return italicAngle_; }
  bool FixedPitch() const { return fixedPitch_; }
  bool Serif() const { return serif_; }
  bool Italic() const { return italic_; }
  std::array<int, 4> BoundingBox() const { return bbox_; }  // xMin, yMin, xMax, yMax

  unsigned GlyphAdvance(std::uint32_t glyph) const;  // font units

  // Advance of a glyph in 1/64 sub-unit at `pixelSize` (design advance
  // scaled and truncated).
  std::int64_t ScaledAdvance64(std::uint32_t glyph, int pixelSize) const;
  // Ascent and descent in sub-units at `pixelSize` (both positive).
  double Ascent(int pixelSize) const;
  double Descent(int pixelSize) const;

  // Width of one line of UTF-8 text in 1/64 sub-unit at `pixelSize`.
  std::int64_t Advance64(std::string_view text, int pixelSize) const;

  // Appends the glyphs of one line of UTF-8 text. Characters of the Latin
  // blocks the face holds map to their glyph one to one; any other text is
  // shaped by HarfBuzz (kerning off), so that marks and other scripts come
  // out as the shaper places them.
  void Shape(std::string_view text, int pixelSize, std::vector<ShapedGlyph>& out) const;
  // Whether Shape maps every character of `text` through the table, one
  // glyph each, without the shaper.
  bool Plain(std::string_view text) const;

 private:
  static constexpr char32_t kTableSize = 0x180;  // ASCII, Latin-1, Latin Extended-A
  // The 16.16 factor from font units to 1/64 sub-units at `pixelSize`.
  std::int64_t Scale(int pixelSize) const;
  void ShapeWithHarfBuzz(std::string_view text, int pixelSize, std::vector<ShapedGlyph>& out) const;
  void ShapeWith(hb_font_t* font, std::string_view text, int pixelSize, std::vector<ShapedGlyph>& out) const;

  std::string path_;
  hb_blob_t* blob_ = nullptr;
  hb_face_t* face_ = nullptr;
  hb_font_t* font_ = nullptr;  // at the design scale (font units)
  unsigned upem_ = 1000;
  int upemShift_ = -1;  // log2(upem_) when it is a power of two (TrueType's usual 2048)
  std::string psName_, family_;
  int ascender_ = 0, descender_ = 0, capHeight_ = 0;
  int underlinePosition_ = 0, underlineThickness_ = 0;
  double italicAngle_ = 0;
  bool fixedPitch_ = false, serif_ = false, italic_ = false;
  std::array<int, 4> bbox_{};
  std::vector<std::uint16_t> advances_;  // per glyph, font units
  std::array<std::uint32_t, kTableSize> cmap_{};  // 0: not plain
  std::array<std::uint16_t, kTableSize> advanceOf_{};  // of the plain characters' glyphs, font units
};

// A face showing the tables of `face`, with `table` in place of the one
// tagged `tag` (an empty blob hides it). Both are referenced, not copied.
hb_face_t* FaceWithTable(hb_face_t* face, std::uint32_t tag, hb_blob_t* table);

// The folder of the pinned font files: $VELMORA_FONT_DIR when set, else the
// folder of the fonts-liberation2 package.
std::string FontFolder();

// The face that draws the report font `family` (bold, italic): "Arial",
// "Helvetica" and any unknown family are drawn with Liberation Sans,
// "Times New Roman" with Liberation Serif, "Courier New" and "Courier" with
// Liberation Mono; "Liberation Sans" and its siblings name themselves.
// Loaded on first use and kept for the process. Throws FontFileError when
// the file is missing.
const FontFace& FaceFor(std::string_view family, bool bold, bool italic);

// The file name (without folder) that FaceFor loads for the same arguments.
std::string FontFileName(std::string_view family, bool bold, bool italic);

}  // namespace velmora::pdf
