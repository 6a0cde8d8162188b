#include "report/pdf/FontFace.h"

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace velmora::pdf {

namespace {

// Characters a shaper treats specially even where the font has a glyph for
// them: controls, and the soft hyphen (a default-ignorable character).
bool MayBePlain(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0xAD; }

// Calls fn(code point) for each character of `text` below `limit` encoded in
// one or two bytes; false at the first that is not (longer, overlong or
// malformed sequences included).
template <typename Fn>
bool ForEachShortChar(std::string_view text, char32_t limit, Fn&& fn) {
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    char32_t c = lead;
    std::size_t len = 1;
    if (lead >= 0x80) {
      if ((lead & 0xE0) != 0xC0 || i + 1 >= text.size()) return false;
      auto next = static_cast<unsigned char>(text[i + 1]);
      if ((next & 0xC0) != 0x80) return false;
      c = (static_cast<char32_t>(lead & 0x1F) << 6) | (next & 0x3F);
      if (c < 0x80) return false;
      len = 2;
    }
    if (c >= limit || !fn(c, text.substr(i, len))) return false;
    i += len;
  }
  return true;
}

int ReadInt16(const char* p) { return static_cast<std::int16_t>((static_cast<unsigned char>(p[0]) << 8) | static_cast<unsigned char>(p[1])); }
std::uint32_t ReadUInt32(const char* p) {
  return (std::uint32_t{static_cast<unsigned char>(p[0])} << 24) | (std::uint32_t{static_cast<unsigned char>(p[1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(p[2])} << 8) | std::uint32_t{static_cast<unsigned char>(p[3])};
}

// FreeType's rounded 16.16 product, for metrics scaled the way Qt reads them.
std::int64_t MulFix(std::int64_t a, std::int64_t b) {
  std::int64_t product = std::llabs(a) * std::llabs(b);
  std::int64_t r = (product + 0x8000) >> 16;
  return (a < 0) != (b < 0) ? -r : r;
}
std::int64_t YScale(int pixelSize, unsigned upem) {
  return ((static_cast<std::int64_t>(pixelSize) * 64 << 16) + upem / 2) / upem;
}

// The positioning tables, by the checksum and length the table directory
// gives them, of the pinned font files (fonts-liberation2 2.1.5). For each,
// finding the plain characters without the table gives the very characters
// it gives with it: its lookups touch no Latin character standing in a row
// with kerning off (a test compares the two ways on every pinned face).
// Loading and validating that table costs more than the rest of a face, and
// text outside the plain characters, which needs it, is rare.
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 12> kInertPositioning{{
    {0xf2e00eeb, 76664}, {0x52aa2c3f, 76310}, {0xa2bd023a, 76184}, {0x10441edb, 75966},  // Sans
    {0x4b4b880d, 18532}, {0x7e5e6311, 19178}, {0x5c1cd493, 18562}, {0x38ffaf13, 19128},  // Serif
    {0xb0cbe950, 14614}, {0x3676f69e, 15174}, {0xe30a84e4, 15244}, {0xc5cba1f6, 15240},  // Mono
}};

// Whether the font file's positioning table is one of those above.
bool PositioningIsInert(hb_blob_t* file) {
  unsigned length = 0;
  const char* data = hb_blob_get_data(file, &length);
  if (!data || length < 12) return false;
  const unsigned tables = static_cast<unsigned char>(data[4]) << 8 | static_cast<unsigned char>(data[5]);
  for (unsigned i = 0; i < tables && 12 + 16 * (i + 1) <= length; ++i) {
    const char* record = data + 12 + 16 * i;
    if (ReadUInt32(record) != HB_TAG('G', 'P', 'O', 'S')) continue;
    const std::pair<std::uint32_t, std::uint32_t> table{ReadUInt32(record + 4), ReadUInt32(record + 12)};
    return std::find(kInertPositioning.begin(), kInertPositioning.end(), table) !=
           kInertPositioning.end();
  }
  return false;
}

}  // namespace

FontFace::FontFace(std::string path) : path_(std::move(path)) {
  blob_ = hb_blob_create_from_file_or_fail(path_.c_str());
  if (!blob_)
    throw FontFileError("Arquivo de fonte não encontrado: " + path_ +
                        " (instale o pacote fonts-liberation2)");
  face_ = hb_face_create(blob_, 0);
  unsigned glyphCount = hb_face_get_glyph_count(face_);
  if (glyphCount == 0) {
    hb_face_destroy(face_);
    hb_blob_destroy(blob_);
    throw FontFileError("Arquivo de fonte inválido: " + path_);
  }
  upem_ = hb_face_get_upem(face_);
  if ((upem_ & (upem_ - 1)) == 0) upemShift_ = std::countr_zero(upem_);
  font_ = hb_font_create(face_);  // scale: font units

  char name[128];
  unsigned nameLength = sizeof name;
  hb_ot_name_get_utf8(face_, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &nameLength, name);
  psName_.assign(name, nameLength);
  nameLength = sizeof name;
  hb_ot_name_get_utf8(face_, HB_OT_NAME_ID_FONT_FAMILY, HB_LANGUAGE_INVALID, &nameLength, name);
  family_.assign(name, nameLength);

  hb_position_t v = 0;
  if (hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &v)) ascender_ = v;
  if (hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &v)) descender_ = -v;
  capHeight_ = hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_CAP_HEIGHT, &v) ? v : ascender_;
  if (hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_UNDERLINE_OFFSET, &v)) underlinePosition_ = v;
  underlineThickness_ = hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_UNDERLINE_SIZE, &v) ? v : upem_ / 20;
  italicAngle_ = hb_style_get_value(font_, HB_STYLE_TAG_SLANT_ANGLE);
  italic_ = hb_style_get_value(font_, HB_STYLE_TAG_ITALIC) != 0;
  serif_ = psName_.find("Serif") != std::string::npos;

  hb_blob_t* head = hb_face_reference_table(face_, HB_TAG('h', 'e', 'a', 'd'));
  unsigned length = 0;
  const char* data = hb_blob_get_data(head, &length);
  if (length >= 44) bbox_ = {ReadInt16(data + 36), ReadInt16(data + 38), ReadInt16(data + 40), ReadInt16(data + 42)};
  hb_blob_destroy(head);
  hb_blob_t* post = hb_face_reference_table(face_, HB_TAG('p', 'o', 's', 't'));
  data = hb_blob_get_data(post, &length);
  fixedPitch_ = length >= 16 && ReadUInt32(data + 12) != 0;
  hb_blob_destroy(post);

  advances_.resize(glyphCount);
  {
    std::vector<hb_codepoint_t> glyphs(glyphCount);
    std::vector<hb_position_t> adv(glyphCount);
    for (unsigned g = 0; g < glyphCount; ++g) glyphs[g] = g;
    hb_font_get_glyph_h_advances(font_, glyphCount, glyphs.data(), sizeof(hb_codepoint_t), adv.data(),
                                 sizeof(hb_position_t));
    for (unsigned g = 0; g < glyphCount; ++g) advances_[g] = static_cast<std::uint16_t>(std::max(0, adv[g]));
  }

  // The plain characters: those the shaper maps one to one onto the face's
  // own glyph with its own advance when they stand in a row (a closing blank
  // gives the advance of the last). The shaper zeroes the advance of glyphs
  // classed as marks, for one; should it substitute anywhere, the glyphs no
  // longer line up and no character is taken as plain.
  std::string chars;
  std::vector<char32_t> codes;
  for (char32_t c = 0; c < kTableSize; ++c) {
    if (!MayBePlain(c)) continue;
    codes.push_back(c);
    if (c < 0x80) {
      chars.push_back(static_cast<char>(c));
    } else {
      chars.push_back(static_cast<char>(0xC0 | (c >> 6)));
      chars.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  chars.push_back(' ');
  std::vector<ShapedGlyph> shaped;
  hb_face_t* checked = PositioningIsInert(blob_)
                           ? FaceWithTable(face_, HB_TAG('G', 'P', 'O', 'S'), hb_blob_get_empty())
                           : hb_face_reference(face_);
  hb_font_t* font = hb_font_create(checked);
  ShapeWith(font, chars, static_cast<int>(upem_), shaped);
  hb_font_destroy(font);
  hb_face_destroy(checked);
  if (shaped.size() != codes.size() + 1) return;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(font_, codes[i], &glyph) || glyph == 0) continue;
    if (shaped[i].glyph != glyph || shaped[i].advance64 != ScaledAdvance64(glyph, static_cast<int>(upem_))) continue;
    cmap_[codes[i]] = glyph;
    advanceOf_[codes[i]] = static_cast<std::uint16_t>(GlyphAdvance(glyph));
  }
}

FontFace::~FontFace() {
  hb_font_destroy(font_);
  hb_face_destroy(face_);
  hb_blob_destroy(blob_);
}

std::string FontFace::Table(const char tag[4]) const {
  hb_blob_t* blob = hb_face_reference_table(face_, HB_TAG(tag[0], tag[1], tag[2], tag[3]));
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  std::string bytes(data ? data : "", data ? length : 0);
  hb_blob_destroy(blob);
  return bytes;
}

unsigned FontFace::GlyphAdvance(std::uint32_t glyph) const {
  return glyph < advances_.size() ? advances_[glyph] : 0;
}

std::int64_t FontFace::ScaledAdvance64(std::uint32_t glyph, int pixelSize) const {
  const std::int64_t scaled = static_cast<std::int64_t>(GlyphAdvance(glyph)) * pixelSize * 64;
  // Advances are never negative, so the shift truncates as the division does.
  return upemShift_ >= 0 ? scaled >> upemShift_ : scaled / upem_;
}

std::int64_t FontFace::Scale(int pixelSize) const {
  // YScale's rounded quotient, by a shift where the em is a power of two.
  if (upemShift_ < 0 || pixelSize < 0) return YScale(pixelSize, upem_);
  return ((static_cast<std::int64_t>(pixelSize) * 64 << 16) + upem_ / 2) >> upemShift_;
}

double FontFace::Ascent(int pixelSize) const {
  return static_cast<double>(MulFix(ascender_, Scale(pixelSize))) / 64.0;
}

double FontFace::Descent(int pixelSize) const {
  return static_cast<double>(MulFix(descender_, Scale(pixelSize))) / 64.0;
}

bool FontFace::Plain(std::string_view text) const {
  return ForEachShortChar(text, kTableSize, [&](char32_t c, std::string_view) { return cmap_[c] != 0; });
}

std::int64_t FontFace::Advance64(std::string_view text, int pixelSize) const {
  std::int64_t sum = 0;
  // Layout measures mostly short ASCII texts: those bytes are looked up
  // straight in the advances of the plain characters.
  const std::int64_t scale = std::int64_t{pixelSize} * 64;
  std::size_t i = 0;
  if (upemShift_ >= 0) {
    for (; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c >= 0x80 || cmap_[c] == 0) break;
      sum += (advanceOf_[c] * scale) >> upemShift_;
    }
    if (i == text.size()) return sum;
  }
  bool plain = ForEachShortChar(text.substr(i), kTableSize, [&](char32_t c, std::string_view) {
    if (cmap_[c] == 0) return false;
    sum += ScaledAdvance64(cmap_[c], pixelSize);
    return true;
  });
  if (plain) return sum;
  std::vector<ShapedGlyph> glyphs;
  ShapeWithHarfBuzz(text, pixelSize, glyphs);
  sum = 0;
  for (const ShapedGlyph& g : glyphs) sum += g.advance64;
  return sum;
}

void FontFace::Shape(std::string_view text, int pixelSize, std::vector<ShapedGlyph>& out) const {
  const std::size_t before = out.size();
  bool plain = ForEachShortChar(text, kTableSize, [&](char32_t c, std::string_view ch) {
    if (cmap_[c] == 0) return false;
    out.push_back(ShapedGlyph{cmap_[c], ScaledAdvance64(cmap_[c], pixelSize), ch});
    return true;
  });
  if (plain) return;
  out.resize(before);
  ShapeWithHarfBuzz(text, pixelSize, out);
}

void FontFace::ShapeWithHarfBuzz(std::string_view text, int pixelSize, std::vector<ShapedGlyph>& out) const {
  ShapeWith(font_, text, pixelSize, out);
}

void FontFace::ShapeWith(hb_font_t* font, std::string_view text, int pixelSize,
                         std::vector<ShapedGlyph>& out) const {
  if (text.empty()) return;
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
  hb_buffer_guess_segment_properties(buffer);
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);  // report texts run left to right
  static const hb_feature_t kNoKerning{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
  hb_shape(font, buffer, &kNoKerning, 1);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  for (unsigned i = 0; i < count; ++i) {
    // The first glyph of a cluster stands for its text; the others for nothing.
    std::string_view piece;
    if (i == 0 || info[i - 1].cluster != info[i].cluster) {
      std::size_t start = info[i].cluster, end = text.size();
      for (unsigned k = i + 1; k < count; ++k)
        if (info[k].cluster != info[i].cluster) {
          end = info[k].cluster;
          break;
        }
      if (end > start) piece = text.substr(start, end - start);
    }
    std::int64_t advance = static_cast<std::int64_t>(std::max(0, pos[i].x_advance)) * pixelSize * 64 / upem_;
    out.push_back(ShapedGlyph{info[i].codepoint, advance, piece});
  }
  hb_buffer_destroy(buffer);
}

hb_face_t* FaceWithTable(hb_face_t* face, std::uint32_t tag, hb_blob_t* table) {
  struct Source {
    hb_face_t* face;
    std::uint32_t tag;
    hb_blob_t* table;
  };
  auto* source = new Source{hb_face_reference(face), tag, hb_blob_reference(table)};
  hb_face_t* copy = hb_face_create_for_tables(
      [](hb_face_t*, hb_tag_t wanted, void* data) -> hb_blob_t* {
        const auto* s = static_cast<const Source*>(data);
        return wanted == s->tag ? hb_blob_reference(s->table) : hb_face_reference_table(s->face, wanted);
      },
      source,
      [](void* data) {
        auto* s = static_cast<Source*>(data);
        hb_blob_destroy(s->table);
        hb_face_destroy(s->face);
        delete s;
      });
  hb_face_set_upem(copy, hb_face_get_upem(face));
  hb_face_set_glyph_count(copy, hb_face_get_glyph_count(face));
  return copy;
}

std::string FontFolder() {
  const char* folder = std::getenv("VELMORA_FONT_DIR");
  if (folder && *folder) return folder;
  return "/usr/share/fonts/truetype/liberation2";
}

std::string FontFileName(std::string_view family, bool bold, bool italic) {
  std::string base = "LiberationSans";
  if (family == "Times New Roman" || family == "Liberation Serif" || family == "Times")
    base = "LiberationSerif";
  else if (family == "Courier New" || family == "Liberation Mono" || family == "Courier")
    base = "LiberationMono";
  const char* style = bold ? (italic ? "-BoldItalic" : "-Bold") : (italic ? "-Italic" : "-Regular");
  return base + style + ".ttf";
}

const FontFace& FaceFor(std::string_view family, bool bold, bool italic) {
  // Never destroyed: the faces may be in use until the very end of the process.
  static std::array<FontFace*, 12> faces{};
  static std::mutex mutex;
  std::string file = FontFileName(family, bold, italic);
  std::size_t slot = (file.starts_with("LiberationSerif") ? 4 : file.starts_with("LiberationMono") ? 8 : 0) +
                     (bold ? 1 : 0) + (italic ? 2 : 0);
  std::lock_guard lock(mutex);
  if (!faces[slot]) faces[slot] = new FontFace(FontFolder() + "/" + file);
  return *faces[slot];
}

}  // namespace velmora::pdf
