#include "report/pdf/PdfWriter.h"

#include <hb-subset.h>
#include <hb.h>
#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace velmora::pdf {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kSubUnits = 12.0;  // sub-units per report unit (pixel sizes are in sub-units)

void AppendInt(std::string& out, long long v) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, end);
}

// A number in thousandths, rounded half away from zero (as std::round, but
// without the library call); 0 for a number that is not one or lies out of
// any page.
long long Milli(double v) {
  const double scaled = v * 1000;
  const double magnitude = std::abs(scaled);
  if (!(magnitude < 9e15)) return 0;
  auto n = static_cast<long long>(magnitude);  // whole part: exact, and so is the remainder
  if (magnitude - static_cast<double>(n) >= 0.5) ++n;
  return scaled < 0 ? -n : n;
}

// Writes `milli` thousandths as PDF writes a number: at most three
// decimals, no trailing zeros, no "-0". At most 21 characters.
char* PutMilli(char* p, long long milli) {
  unsigned long long n = static_cast<unsigned long long>(milli);
  if (milli < 0) {
    *p++ = '-';
    n = 0 - n;
  }
  p = std::to_chars(p, p + 20, n / 1000).ptr;
  if (unsigned fraction = static_cast<unsigned>(n % 1000); fraction != 0) {
    *p++ = '.';
    *p++ = static_cast<char>('0' + fraction / 100);
    if ((fraction %= 100) != 0) {
      *p++ = static_cast<char>('0' + fraction / 10);
      if ((fraction %= 10) != 0) *p++ = static_cast<char>('0' + fraction);
    }
  }
  return p;
}
char* PutNum(char* p, double v) { return PutMilli(p, Milli(v)); }

// The number a reader gets from what PutMilli writes for `milli`, parsed
// in one of two ways: 0, correctly rounded; 1, digit by digit, adding each
// digit times a scale that falls by tenths (as poppler's lexer does).
double ParsedMilli(long long milli, int way) {
  if (way == 0) return static_cast<double>(milli) / 1000.0;
  const unsigned long long n = milli < 0 ? 0 - static_cast<unsigned long long>(milli) : static_cast<unsigned long long>(milli);
  double v = static_cast<double>(n / 1000);
  double scale = 0.1;
  for (unsigned fraction = static_cast<unsigned>(n % 1000), unit = 100; fraction != 0; unit /= 10) {
    v = v + scale * static_cast<double>(fraction / unit);
    fraction %= unit;
    scale *= 0.1;
  }
  return milli < 0 ? -v : v;
}

template <std::size_t N>
char* PutText(char* p, const char (&text)[N]) {
  std::memcpy(p, text, N - 1);
  return p + N - 1;
}

void AppendNum(std::string& out, double v) {
  char buffer[24];
  out.append(buffer, PutNum(buffer, v));
}

// The bytes of a literal string that are escaped (by the character that
// follows the backslash): the delimiters and the backslash, and line ends
// too, which a reader would otherwise turn into LF.
constexpr std::array<char, 256> kStringEscapes = [] {
  std::array<char, 256> e{};
  e['('] = '(';
  e[')'] = ')';
  e['\\'] = '\\';
  e['\r'] = 'r';
  e['\n'] = 'n';
  return e;
}();

char* PutStringByte(char* p, unsigned byte) {
  if (const char escape = kStringEscapes[byte]) {
    *p++ = '\\';
    *p++ = escape;
  } else {
    *p++ = static_cast<char>(byte);
  }
  return p;
}

void AppendHex4(std::string& out, unsigned v) {
  static const char* const kHex = "0123456789ABCDEF";
  for (int shift : {12, 8, 4, 0}) out += kHex[(v >> shift) & 0xF];
}

// The UTF-16 code units of UTF-8 `text`; malformed bytes become U+FFFD.
std::vector<char16_t> Utf16(std::string_view text) {
  std::vector<char16_t> out;
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    char32_t c = 0xFFFD;
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > text.size()) {
      len = 1;
    } else {
      c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
      for (std::size_t k = 1; k < len; ++k) {
        auto n = static_cast<unsigned char>(text[i + k]);
        if ((n & 0xC0) != 0x80) {
          c = 0xFFFD;
          len = k;
          break;
        }
        c = (c << 6) | (n & 0x3F);
      }
    }
    i += len;
    if (c >= 0x10000 && c <= 0x10FFFF) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c > 0xFFFF ? 0xFFFD : c));
    }
  }
  return out;
}

// A PDF text string: UTF-16BE with its byte order mark, in hexadecimal.
std::string TextString(std::string_view utf8) {
  std::string out = "<FEFF";
  for (char16_t unit : Utf16(utf8)) AppendHex4(out, unit);
  out += '>';
  return out;
}

std::string XmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string XmpMetadata(const Info& info) {
  std::string x =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
      " xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n";
  x += "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + XmlEscaped(info.title) +
       "</rdf:li></rdf:Alt></dc:title>\n";
  x += "   <dc:creator><rdf:Seq><rdf:li>" + XmlEscaped(info.author) + "</rdf:li></rdf:Seq></dc:creator>\n";
  x += "   <dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + XmlEscaped(info.subject) +
       "</rdf:li></rdf:Alt></dc:description>\n";
  x += "   <pdf:Keywords>" + XmlEscaped(info.keywords) + "</pdf:Keywords>\n";
  x += "   <pdf:Producer>" + XmlEscaped(info.producer) + "</pdf:Producer>\n";
  x += "   <xmp:CreatorTool>" + XmlEscaped(info.creator) + "</xmp:CreatorTool>\n";
  x += "  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
  return x;
}

struct HbFaceDeleter {
  void operator()(hb_face_t* f) const { hb_face_destroy(f); }
};
struct HbBlobDeleter {
  void operator()(hb_blob_t* b) const { hb_blob_destroy(b); }
};

// The glyphs one face shows in the document, and what they stand for.
struct FontUse {
  const FontFace* face = nullptr;  // resource name /F<its place among the document's faces>
  std::vector<bool> used;  // by original glyph index
  // By original glyph index: where the text of its first use lies in `texts`.
  std::vector<std::uint32_t> textAt;
  std::string texts;
  std::string_view TextOf(std::uint32_t glyph) const {
    std::uint32_t at = textAt[glyph];
    std::uint32_t end = texts.find('\0', at);
    return std::string_view(texts).substr(at, end - at);
  }
  std::vector<std::uint32_t> oldGlyphs;  // subset -> original glyph index
  std::string subset;  // the subset font file
};

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// Streams shorter than this are written as they are.
constexpr std::size_t kSmallestCompressed = 256;

// libdeflate's fastest level: a page's content and its font subsets are a
// few tens of kilobytes; level 6 makes them about 7 % smaller at five times
// the cost.
constexpr int kCompressionLevel = 1;

// Bytes written through a pointer into room asked for ahead (so that an
// operator of a page's content goes in whole, without a check per
// character), kept from one use to the next.
class Buffer {
 public:
  char* Room(std::size_t n) {
    if (capacity_ - size_ < n) Grow(n);
    return data_.get() + size_;
  }
  void Done(char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
  void Clear() { size_ = 0; }
  std::string_view View() const { return {data_.get(), size_}; }

 private:
  void Grow(std::size_t n) {
    const std::size_t capacity = std::max(2 * capacity_, size_ + n + 64 * 1024);
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ != 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
  }
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0, capacity_ = 0;
};

libdeflate_compressor* Compressor() {
  thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
      libdeflate_alloc_compressor(kCompressionLevel));
  if (!compressor) throw std::runtime_error("Erro ao gerar PDF: memória insuficiente");
  return compressor.get();
}

std::string_view DeflateInto(std::string_view data, Buffer& out) {
  libdeflate_compressor* compressor = Compressor();
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor, data.size());
  out.Clear();
  char* room = out.Room(bound);
  out.Done(room + libdeflate_zlib_compress(compressor, data.data(), data.size(), room, bound));
  return out.View();
}

// What writing one page's content (or a form's) found out, for the file,
// which takes it in page order.
struct PageResult {
  std::string packed;       // the content stream, compressed when `compressed`
  bool compressed = true;
  std::vector<int> alphas;  // the opacities it names, in first use
  // Each glyph the first time the page shows it, in order, with the text it
  // stands for there.
  struct Use {
    int face;
    std::uint32_t glyph;
    std::string_view text;
  };
  std::vector<Use> uses;
};

// A page handed to the writer, with the document's numbers of the faces and
// pictures it shows. They are given in page order when the page comes in,
// so that they do not depend on which thread writes the page or when.
struct PageJob {
  const Page* page = nullptr;
  std::vector<std::pair<const FontFace*, int>> faces;
  std::vector<std::pair<const Picture*, int>> pictures;
  PageResult result;
};

// Writes content streams, one page at a time: each thread that writes
// pages has one, with its buffers.
class ContentWriter {
 public:
  // The content of `items`, drawn on a page of `pageHeight` points (0: in
  // a form, which takes the page's coordinates from where it is drawn).
  void Write(std::span<const Item> items, const PageJob& job, double pageHeight, PageResult& out) {
    content_.Clear();
    lines_.clear();
    out_ = &out;
    out.alphas.clear();
    out.uses.clear();
    job_ = &job;
    for (const auto& [face, index] : job.faces) {
      if (seen_.size() <= static_cast<std::size_t>(index)) seen_.resize(static_cast<std::size_t>(index) + 1);
      std::vector<bool>& seen = seen_[static_cast<std::size_t>(index)];
      if (seen.empty()) seen.assign(hb_face_get_glyph_count(face->HbFace()), false);
    }
    if (pageHeight > 0) Matrix({0.75, 0, 0, -0.75, 0, pageHeight}, "cm\n");
    State s;
    for (const Item& item : items) {
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Text>) WriteText(s, v);
            else if constexpr (std::is_same_v<T, Line>) WriteLine(s, v);
            else if constexpr (std::is_same_v<T, Box>) WriteBox(s, v);
            else if constexpr (std::is_same_v<T, Bar>) WriteBar(s, v);
            else if constexpr (std::is_same_v<T, PictureItem>) WritePictureItem(s, v);
            else WriteLater(s, v);
          },
          item);
    }
    EndAll(s);
    for (const PageResult::Use& use : out.uses) seen_[static_cast<std::size_t>(use.face)][use.glyph] = false;
    // Kept at its size until the file takes it: room for the worst case is
    // several times what a page compresses to. A few dozen bytes (a form's
    // page number) go as they are: compressing them costs more than it saves.
    out.compressed = content_.View().size() >= kSmallestCompressed;
    out.packed = out.compressed ? DeflateInto(content_.View(), packed_) : content_.View();
  }

 private:
  int FontOf(const FontFace* face) const {
    for (const auto& [f, index] : job_->faces)
      if (f == face) return index;
    throw std::logic_error("PDF: face not registered");
  }
  int PictureOf(const Picture* picture) const {
    for (const auto& [p, index] : job_->pictures)
      if (p == picture) return index;
    throw std::logic_error("PDF: picture not registered");
  }

  // What the content stream has set so far, so that nothing is set twice.
  struct State {
    bool inText = false;
    // Inside BT, after an unturned run: the origin of that run as written
    // (thousandths of a unit), and for each way of parsing numbers, the
    // origin of the text matrix and the moves added up since (see MoveText).
    bool originKnown = false;
    long long originX = 0, originY = 0;
    double matrixX[2] = {}, matrixY[2] = {}, lineX[2] = {}, lineY[2] = {};
    int font = -1;  // the document's number of the face set
    int pixelSize = 0;
    bool fillKnown = false;
    Rgba fill;
    bool strokeKnown = false;
    Rgba stroke;
    double lineWidth = -1;
    bool dotted = false;
    int alpha = 255;
  };

  // Room for the longest operator but a run of text: six numbers and a name.
  static constexpr std::size_t kOperatorRoom = 192;

  void SetAlpha(State& s, int alpha) {
    if (s.alpha == alpha) return;
    s.alpha = alpha;
    PutAlpha(alpha);
  }
  void PutAlpha(int alpha) {
    if (std::find(out_->alphas.begin(), out_->alphas.end(), alpha) == out_->alphas.end()) out_->alphas.push_back(alpha);
    char* p = PutText(content_.Room(kOperatorRoom), "/GA");
    p = std::to_chars(p, p + 8, alpha).ptr;
    content_.Done(PutText(p, " gs\n"));
  }
  void PutColor(Rgba color, const char (&op)[4]) {
    char* p = content_.Room(kOperatorRoom);
    for (std::uint8_t v : {color.r, color.g, color.b}) {
      p = PutNum(p, v / 255.0);
      *p++ = ' ';
    }
    content_.Done(PutText(p, op));
  }
  void SetFill(State& s, Rgba color) {
    if (s.fillKnown && s.fill == color) return;
    PutColor(color, "rg\n");
    s.fill = color;
    s.fillKnown = true;
  }
  void SetStroke(State& s, Rgba color) {
    if (s.strokeKnown && s.stroke == color) return;
    PutColor(color, "RG\n");
    s.stroke = color;
    s.strokeKnown = true;
  }
  void SetPen(State& s, double width, bool dotted) {
    char* p = content_.Room(kOperatorRoom);
    if (s.lineWidth != width) {
      p = PutText(PutNum(p, width), " w\n");
      s.lineWidth = width;
      if (dotted) s.dotted = !dotted;  // the dash pattern scales with the width
    }
    if (s.dotted != dotted) {
      if (dotted) {
        *p++ = '[';
        p = PutNum(p, width);
        *p++ = ' ';
        p = PutText(PutNum(p, 2 * width), "] 0 d\n");
      } else {
        p = PutText(p, "[] 0 d\n");
      }
      s.dotted = dotted;
    }
    content_.Done(p);
  }
  void EndText(State& s) {
    if (!s.inText) return;
    content_.Done(PutText(content_.Room(kOperatorRoom), "ET\n"));
    s.inText = false;
    s.originKnown = false;
  }
  void EndAll(State& s) {
    StrokeLines(s);
    EndText(s);
  }

  // "x y w h re <op>" and a line end.
  template <std::size_t N>
  void Rect(double x, double y, double w, double h, const char (&op)[N]) {
    char* p = content_.Room(kOperatorRoom);
    for (double v : {x, y, w, h}) {
      p = PutNum(p, v);
      *p++ = ' ';
    }
    p = PutText(PutText(p, "re "), op);
    *p++ = '\n';
    content_.Done(p);
  }
  // "a b c d e f cm" and a line end; a turn's cosines and sines that are
  // zero but for rounding are written as 0.
  void Matrix(const double (&m)[6], const char (&op)[4]) {
    char* p = content_.Room(kOperatorRoom);
    for (int i = 0; i < 6; ++i) {
      p = PutNum(p, i < 4 && std::abs(m[i]) < 1e-12 ? 0.0 : m[i]);
      *p++ = ' ';
    }
    content_.Done(PutText(p, op));
  }

  // Moves the origin of unturned text from the run before to (x, y)
  // (thousandths) with Td, which is shorter than a new text matrix and
  // repeats from row to row, so it compresses well. A reader adds the moves
  // up in double precision; a glyph that lands an ulp away from where the
  // text matrix would put it can fall on the other side of a pixel boundary,
  // so the move is written only when the sum, whichever way the reader
  // parses numbers, is exactly the number it parses for the position itself.
  // False when not (nothing written).
  bool MoveText(State& s, long long x, long long y) {
    if (!s.originKnown) return false;
    const long long dx = x - s.originX, dy = s.originY - y;
    double lineX[2], lineY[2];
    for (int way : {0, 1}) {
      // The text matrix is [1 0 0 -1 matrixX matrixY]; a coordinate that
      // does not move stays where it was written.
      lineX[way] = s.lineX[way] + ParsedMilli(dx, way);
      lineY[way] = s.lineY[way] + ParsedMilli(dy, way);
      if (dx != 0 && lineX[way] + s.matrixX[way] != ParsedMilli(x, way)) return false;
      if (dy != 0 && -lineY[way] + s.matrixY[way] != ParsedMilli(y, way)) return false;
    }
    char* p = PutMilli(content_.Room(kOperatorRoom), dx);
    *p++ = ' ';
    content_.Done(PutText(PutMilli(p, dy), " Td\n"));
    for (int way : {0, 1}) {
      s.lineX[way] = lineX[way];
      s.lineY[way] = lineY[way];
    }
    return true;
  }

  void WriteText(State& s, const Text& t) {
    if (!t.face || t.text.empty()) return;
    const int font = FontOf(t.face);
    const int pixelSize = SubUnitPixelSize(t.points);
    SetAlpha(s, t.color.a);
    if (!s.inText) {
      content_.Done(PutText(content_.Room(kOperatorRoom), "BT\n"));
      s.inText = true;
    }
    SetFill(s, t.color);
    if (s.font != font || s.pixelSize != pixelSize) {
      char* p = PutText(content_.Room(kOperatorRoom), "/F");
      p = std::to_chars(p, p + 12, font).ptr;
      *p++ = ' ';
      content_.Done(PutText(PutNum(p, pixelSize / kSubUnits), " Tf\n"));
      s.font = font;
      s.pixelSize = pixelSize;
    }
    // Text space: x along the run, y up from the baseline, in a page whose
    // y axis points down.
    const double rad = t.angle * M_PI / 180.0;
    const double cs = t.angle == 0 ? 1.0 : std::cos(rad), sn = t.angle == 0 ? 0.0 : std::sin(rad);
    const long long x = Milli(t.x), y = Milli(t.y);
    if (t.angle != 0 || !MoveText(s, x, y)) {
      char* p = content_.Room(kOperatorRoom);
      if (t.angle == 0) {
        p = PutText(p, "1 0 0 -1 ");
      } else {
        for (double v : {cs, -sn, -sn, -cs}) {
          p = PutNum(p, std::abs(v) < 1e-12 ? 0.0 : v);
          *p++ = ' ';
        }
      }
      p = PutMilli(p, x);
      *p++ = ' ';
      content_.Done(PutText(PutMilli(p, y), " Tm\n"));
      s.originKnown = t.angle == 0;
      for (int way : {0, 1}) {
        s.matrixX[way] = ParsedMilli(x, way);
        s.matrixY[way] = ParsedMilli(y, way);
        s.lineX[way] = s.lineY[way] = 0;
      }
    }
    s.originX = x;
    s.originY = y;
    // The glyphs by their numbers in the face, which are the CIDs of the
    // embedded font (its CIDToGIDMap turns them into the subset's).
    shaped_.clear();
    t.face->Shape(t.text, pixelSize, shaped_);
    std::int64_t advance64 = 0;
    char* p = content_.Room(4 * shaped_.size() + 8);  // two bytes a glyph, each escaped at worst
    *p++ = '(';
    std::vector<bool>& seen = seen_[static_cast<std::size_t>(font)];
    for (const ShapedGlyph& g : shaped_) {
      const unsigned glyph = g.glyph < seen.size() ? g.glyph : 0;
      p = PutStringByte(p, glyph >> 8);
      p = PutStringByte(p, glyph & 0xFF);
      advance64 += g.advance64;
      if (glyph == g.glyph && !seen[glyph]) {
        seen[glyph] = true;
        out_->uses.push_back({font, g.glyph, g.text});
      }
    }
    content_.Done(PutText(p, ")Tj\n"));
    if (!t.underline) return;
    // The underline: the face's own position and thickness, along the run.
    EndAll(s);
    const double scale = pixelSize / kSubUnits / t.face->UnitsPerEm();
    const double width = static_cast<double>(advance64) / 64.0 / kSubUnits;
    const double thick = std::max(1.0 / kSubUnits, t.face->UnderlineThickness() * scale);
    const double offset = -t.face->UnderlinePosition() * scale;  // below the baseline
    content_.Done(PutText(content_.Room(kOperatorRoom), "q\n"));
    if (t.angle != 0) {
      Matrix({cs, -sn, sn, cs, t.x, t.y}, "cm\n");
      Rect(0, offset - thick / 2, width, thick, "f");
    } else {
      Rect(t.x, t.y + offset - thick / 2, width, thick, "f");
    }
    content_.Done(PutText(content_.Room(kOperatorRoom), "Q\n"));
  }

  // Solid lines are held back and stroked together, as one path, when
  // something other than text or a line of the same pen comes (or the
  // page ends): a table's rows draw their column rules a row at a time,
  // and a rule that goes on where one held back ends lengthens that one.
  // A page of items then holds a few dozen long rules instead of a
  // thousand short ones, which were a third of its content. Only text is
  // drawn ahead of lines it used to follow; a layout keeps its texts off
  // the rules.
  void WriteLine(State& s, const Line& l) {
    if (l.dotted) {  // a dash pattern runs along one line only
      EndAll(s);
      Pen(s, l.color, l.width, true);
      PutSegment({l.x1, l.y1, l.x2, l.y2});
      content_.Done(PutText(content_.Room(kOperatorRoom), "S\n"));
      return;
    }
    if (!lines_.empty() && (linesWidth_ != l.width || !(linesColor_ == l.color))) StrokeLines(s);
    linesWidth_ = l.width;
    linesColor_ = l.color;
    Segment n{l.x1, l.y1, l.x2, l.y2};
    if (n.x1 == n.x2 && n.y1 > n.y2) std::swap(n.y1, n.y2);
    if (n.y1 == n.y2 && n.x1 > n.x2) std::swap(n.x1, n.x2);
    if (!Lengthen(n)) lines_.push_back(n);
  }

  struct Segment {
    double x1, y1, x2, y2;
  };
  // Lengthens a held-back rule of which n (upright or level, from its top
  // or left end) is the continuation; false when none is among the last
  // ones held back.
  bool Lengthen(const Segment& n) {
    constexpr std::size_t kReach = 64;  // more than the rules of a row
    const bool upright = n.x1 == n.x2 && n.y1 < n.y2, level = n.y1 == n.y2 && n.x1 < n.x2;
    if (!upright && !level) return false;
    const std::size_t from = lines_.size() > kReach ? lines_.size() - kReach : 0;
    for (std::size_t i = lines_.size(); i-- > from;) {
      Segment& c = lines_[i];
      if (upright && c.x1 == n.x1 && c.x2 == n.x1 && c.y1 < c.y2 && c.y2 == n.y1) {
        c.y2 = n.y2;
        return true;
      }
      if (level && c.y1 == n.y1 && c.y2 == n.y1 && c.x1 < c.x2 && c.x2 == n.x1) {
        c.x2 = n.x2;
        return true;
      }
    }
    return false;
  }
  void StrokeLines(State& s) {
    if (lines_.empty()) return;
    EndText(s);
    Pen(s, linesColor_, linesWidth_, false);
    for (const Segment& segment : lines_) PutSegment(segment);
    content_.Done(PutText(content_.Room(kOperatorRoom), "S\n"));
    lines_.clear();
  }
  void Pen(State& s, Rgba color, double width, bool dotted) {
    SetAlpha(s, color.a);
    SetStroke(s, color);
    SetPen(s, width, dotted);
  }
  void PutSegment(const Segment& l) {
    char* p = PutNum(content_.Room(kOperatorRoom), l.x1);
    *p++ = ' ';
    p = PutText(PutNum(p, l.y1), " m ");
    p = PutNum(p, l.x2);
    *p++ = ' ';
    content_.Done(PutText(PutNum(p, l.y2), " l\n"));
  }

  void WriteBox(State& s, const Box& b) {
    EndAll(s);
    if (b.filled) {
      SetAlpha(s, b.fill.a);
      SetFill(s, b.fill);
      Rect(b.x, b.y, b.width, b.height, "f");
    }
    if (!b.stroked) return;
    double half = b.strokeWidth / 2;
    SetAlpha(s, b.stroke.a);
    SetStroke(s, b.stroke);
    SetPen(s, b.strokeWidth, b.dotted);
    Rect(b.x + half, b.y + half, b.width - 2 * half, b.height - 2 * half, "S");
  }

  void WriteBar(State& s, const Bar& b) {
    EndAll(s);
    SetAlpha(s, b.color.a);
    SetFill(s, b.color);
    Rect(b.x, b.y, b.width, b.height, "f");
  }

  void WritePictureItem(State& s, const PictureItem& p) {
    if (!p.picture || p.picture->width <= 0 || p.picture->height <= 0) return;
    if (p.source[2] <= 0 || p.source[3] <= 0 || p.target[2] <= 0 || p.target[3] <= 0) return;
    EndAll(s);
    const int index = PictureOf(p.picture);
    content_.Done(PutText(content_.Room(kOperatorRoom), "q\n"));
    int alpha = static_cast<int>(std::lround(std::clamp(p.opacity, 0.0, 1.0) * 255));
    if (alpha != 255) PutAlpha(alpha);
    const double sx = p.target[2] / p.source[2], sy = p.target[3] / p.source[3];
    const bool whole = p.source[0] == 0 && p.source[1] == 0 && p.source[2] == p.picture->width &&
                       p.source[3] == p.picture->height;
    if (!whole) Rect(p.target[0], p.target[1], p.target[2], p.target[3], "W n");
    // The image fills the unit square with its first row at the top.
    const double w = p.picture->width * sx, h = p.picture->height * sy;
    const double x = p.target[0] - p.source[0] * sx, y = p.target[1] - p.source[1] * sy;
    Matrix({w, 0, 0, -h, x, y + h}, "cm ");
    char* o = PutText(content_.Room(kOperatorRoom), "/Im");
    o = std::to_chars(o, o + 20, index).ptr;
    content_.Done(PutText(o, " Do\nQ\n"));
  }

  // An item drawn from a text given when the document is finished: its
  // form, drawn where the item stands, at full opacity as the form's
  // content expects.
  void WriteLater(State& s, const Deferred& d) {
    EndAll(s);
    SetAlpha(s, 255);
    char* p = PutText(content_.Room(kOperatorRoom), "/T");
    p = std::to_chars(p, p + 12, d.id).ptr;
    content_.Done(PutText(p, " Do\n"));
  }

  Buffer content_, packed_;
  const PageJob* job_ = nullptr;
  PageResult* out_ = nullptr;
  std::vector<Segment> lines_;  // held back, all of one pen
  double linesWidth_ = 1;
  Rgba linesColor_;
  std::vector<ShapedGlyph> shaped_;        // one run's, reused
  std::vector<std::vector<bool>> seen_;    // by face: glyphs the page has shown so far
};

}  // namespace

// The pages are written on helper threads as they come in (and on the
// calling thread once it finishes the document); the file is put together
// at the end, in page order, so its bytes do not depend on which thread
// wrote what.
class DocumentWriter::Impl {
 public:
  explicit Impl(Info info) : info_(std::move(info)) {}
  ~Impl() { Stop(); }

  void AddPage(const Page& page) {
    PageJob job;
    job.page = &page;
    for (const Item& item : page.items) {
      if (const Text* text = std::get_if<Text>(&item)) {
        if (text->face && !text->text.empty()) Register(job.faces, faces_, text->face);
      } else if (const PictureItem* picture = std::get_if<PictureItem>(&item)) {
        if (picture->picture) Register(job.pictures, pictures_, picture->picture);
      }
    }
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    if (helpers_.empty() && jobs_.size() >= kPagesForHelpers) StartHelpers();
  }

  std::string Finish(const std::vector<Text>& later, const std::function<void(int)>& pageDone) {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    wake_.notify_all();
    ContentWriter content;  // this thread's, for the pages left and the forms
    try {
      WriteQueued(content);
    } catch (...) {
      Stop();
      throw;
    }
    Stop();
    for (const std::exception_ptr& failure : failures_)
      if (failure) std::rethrow_exception(failure);

    // The forms of the texts given now, written here.
    std::vector<PageJob> forms(later.size());
    for (std::size_t i = 0; i < later.size(); ++i) {
      const Text& text = later[i];
      if (text.face && !text.text.empty()) Register(forms[i].faces, faces_, text.face);
      const Item item = text;
      content.Write(std::span<const Item>(&item, 1), forms[i], 0, forms[i].result);
    }

    for (std::size_t i = 0; i < faces_.size(); ++i) {
      auto use = std::make_unique<FontUse>();
      use->face = faces_[i];
      const unsigned count = hb_face_get_glyph_count(faces_[i]->HbFace());
      use->used.assign(count, false);
      use->textAt.assign(count, 0);
      use->texts.assign(1, '\0');  // offset 0: no text
      fonts_.push_back(std::move(use));
    }
    for (const PageJob& job : jobs_) TakeIn(job.result);
    for (const PageJob& form : forms) TakeIn(form.result);
    for (auto& use : fonts_) Subset(*use);
    return Write(forms, pageDone);
  }

 private:
  static constexpr int kCatalog = 1, kPages = 2, kResources = 3, kInfo = 4, kMetadata = 5;
  static constexpr int kFirstPageObject = 6;
  static constexpr std::size_t kPagesForHelpers = 4;

  // The document's number of `thing` (by first appearance) into the job's table.
  template <class T>
  static void Register(std::vector<std::pair<const T*, int>>& table, std::vector<const T*>& all, const T* thing) {
    for (const auto& entry : table)
      if (entry.first == thing) return;
    auto found = std::find(all.begin(), all.end(), thing);
    if (found == all.end()) found = all.insert(all.end(), thing);
    table.emplace_back(thing, static_cast<int>(found - all.begin()));
  }

  // Helper threads: one less than the processors, up to three.
  void StartHelpers() {
    const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t count = std::min<std::size_t>(processors, 4) - 1;
    failures_.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
      try {
        helpers_.emplace_back([this, k] {
          try {
            ContentWriter content;
            WriteQueued(content);
          } catch (...) {
            failures_[k] = std::current_exception();
            std::lock_guard lock(mutex_);
            closed_ = true;
            next_ = jobs_.size();  // the document fails: no more pages
            wake_.notify_all();
          }
        });
      } catch (const std::system_error&) {
        break;  // no thread to be had: the pages are written at the end
      }
    }
  }

  // Writes the pages that come in until there are no more.
  void WriteQueued(ContentWriter& content) {
    for (;;) {
      PageJob* job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return next_ < jobs_.size() || closed_; });
        if (next_ >= jobs_.size()) return;
        job = &jobs_[next_++];
      }
      content.Write(job->page->items, *job, PageHeight(*job->page), job->result);
    }
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    wake_.notify_all();
    helpers_.clear();  // joined
  }

  // What a page (or form) showed of each face, in order: a glyph's text is
  // that of its first use in the document.
  void TakeIn(const PageResult& result) {
    for (const PageResult::Use& u : result.uses) {
      FontUse& use = *fonts_[static_cast<std::size_t>(u.face)];
      if (u.glyph >= use.used.size() || use.used[u.glyph]) continue;
      use.used[u.glyph] = true;
      if (!u.text.empty()) {
        use.textAt[u.glyph] = static_cast<std::uint32_t>(use.texts.size());
        use.texts.append(u.text);
        use.texts.push_back('\0');
      }
    }
    for (int a : result.alphas)
      if (std::find(alphas_.begin(), alphas_.end(), a) == alphas_.end()) alphas_.push_back(a);
  }

  // A character map (format 4, platform 3 encoding 1) of the characters the
  // document shows with this face, each on the glyph that shows it: one
  // segment per character, closed by the segment of U+FFFF.
  static hb_blob_t* CmapBlob(const FontUse& use) {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> chars;  // character, glyph
    for (std::uint32_t g = 1; g < use.used.size(); ++g) {
      if (!use.used[g] || use.textAt[g] == 0) continue;
      const std::vector<char16_t> units = Utf16(use.TextOf(g));
      if (units.size() == 1 && (units[0] < 0xD800 || units[0] > 0xDFFF) && units[0] != 0xFFFF)
        chars.emplace_back(static_cast<std::uint16_t>(units[0]), static_cast<std::uint16_t>(g));
    }
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end(), [](auto a, auto b) { return a.first == b.first; }),
                chars.end());
    const unsigned segments = static_cast<unsigned>(chars.size()) + 1;
    std::string t;
    t.reserve(12 + 16 + 8 * segments);
    auto put = [&t](unsigned v) {
      t += static_cast<char>((v >> 8) & 0xFF);
      t += static_cast<char>(v & 0xFF);
    };
    for (unsigned v : {0u, 1u, 3u, 1u, 0u, 12u}) put(v);  // version, one encoding record at offset 12
    unsigned range = 1, selector = 0;
    while (range * 2 <= segments) range *= 2, ++selector;
    for (unsigned v : {4u, 16 + 8 * segments, 0u, 2 * segments, 2 * range, selector, 2 * segments - 2 * range}) put(v);
    for (auto [c, g] : chars) put(c);  // end codes
    put(0xFFFF);
    put(0);  // reserved
    for (auto [c, g] : chars) put(c);  // start codes
    put(0xFFFF);
    for (auto [c, g] : chars) put((g - c) & 0xFFFFu);  // deltas
    put(1);
    for (unsigned i = 0; i < segments; ++i) put(0);  // range offsets
    return hb_blob_create(t.data(), static_cast<unsigned>(t.size()), HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
  }

  // The subsetter is handed the face with a character map of its own that
  // holds only the characters the document shows: walking the face's whole
  // map (thousands of characters) was most of the cost of a subset, and the
  // subset's map comes out with the same entries for those characters. The
  // viewer draws the glyphs by number (CIDToGIDMap /Identity); the map only
  // keeps the font file complete.
  void Subset(FontUse& use) {
    std::unique_ptr<hb_blob_t, HbBlobDeleter> cmap(CmapBlob(use));
    std::unique_ptr<hb_face_t, HbFaceDeleter> face(
        FaceWithTable(use.face->HbFace(), HB_TAG('c', 'm', 'a', 'p'), cmap.get()));
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) throw std::runtime_error("Erro ao gerar PDF: memória insuficiente");
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    hb_set_add(glyphs, 0);
    for (std::uint32_t g = 0; g < use.used.size(); ++g)
      if (use.used[g]) hb_set_add(glyphs, g);
    hb_set_clear(hb_subset_input_unicode_set(input));
    hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
                         HB_TAG('k', 'e', 'r', 'n'), HB_TAG('D', 'S', 'I', 'G'), HB_TAG('g', 'a', 's', 'p'),
                         HB_TAG('n', 'a', 'm', 'e'), HB_TAG('h', 'd', 'm', 'x'), HB_TAG('V', 'D', 'M', 'X'),
                         HB_TAG('L', 'T', 'S', 'H'), HB_TAG('P', 'C', 'L', 'T')})
      hb_set_add(drop, tag);
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING);
    hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(face.get(), input);
    hb_subset_input_destroy(input);
    if (!plan) throw std::runtime_error("Erro ao gerar PDF: falha ao preparar a fonte " + use.face->Path());
    // The subset's glyphs are numbered 0..n-1; walking them (a hundred or
    // so) is cheaper than asking for each of the face's thousands.
    const hb_map_t* newToOld = hb_subset_plan_new_to_old_glyph_mapping(plan);
    const unsigned newCount = hb_map_get_population(newToOld);
    use.oldGlyphs.assign(newCount, 0);
    for (hb_codepoint_t n = 0; n < newCount; ++n) {
      const hb_codepoint_t old = hb_map_get(newToOld, n);
      if (old == HB_MAP_VALUE_INVALID) continue;
      use.oldGlyphs[n] = old;
    }
    std::unique_ptr<hb_face_t, HbFaceDeleter> subset(hb_subset_plan_execute_or_fail(plan));
    hb_subset_plan_destroy(plan);
    if (!subset) throw std::runtime_error("Erro ao gerar PDF: falha ao incorporar a fonte " + use.face->Path());
    hb_blob_t* blob = hb_face_reference_blob(subset.get());
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    use.subset.assign(data, length);
    hb_blob_destroy(blob);
  }

  // Whole points, as printers and viewers name paper sizes (A4: 595 x 842).
  static double PageWidth(const Page& page) { return std::round(page.widthMm * kPointsPerMm); }
  static double PageHeight(const Page& page) { return std::round(page.heightMm * kPointsPerMm); }

  std::string Write(const std::vector<PageJob>& forms, const std::function<void(int)>& pageDone) {
    const int pageCount = static_cast<int>(jobs_.size());
    out_.reserve(64 * 1024 + jobs_.size() * 16 * 1024);
    out_ += "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    nextObject_ = kFirstPageObject + 2 * pageCount;

    Begin(kCatalog);
    out_ += "<< /Type /Catalog /Pages 2 0 R /Metadata 5 0 R >>\n";
    End();
    Begin(kPages);
    out_ += "<< /Type /Pages /Count ";
    AppendInt(out_, pageCount);
    out_ += " /Kids [";
    for (int i = 0; i < pageCount; ++i) {
      if (i) out_ += ' ';
      AppendInt(out_, kFirstPageObject + 2 * i);
      out_ += " 0 R";
    }
    out_ += "] >>\n";
    End();

    for (int i = 0; i < pageCount; ++i) {
      PageJob& job = jobs_[static_cast<std::size_t>(i)];
      const int object = kFirstPageObject + 2 * i;
      Begin(object);
      out_ += "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /MediaBox [0 0 ";
      AppendNum(out_, PageWidth(*job.page));
      out_ += ' ';
      AppendNum(out_, PageHeight(*job.page));
      out_ += "] /Contents ";
      AppendInt(out_, object + 1);
      out_ += " 0 R >>\n";
      End();
      StreamObject(object + 1, job.result.packed, job.result.compressed, {});
      job.result.packed = {};
      if (pageDone) pageDone(i);
    }
    std::vector<int> formObjects;
    for (const PageJob& form : forms) {
      formObjects.push_back(NewObject());
      StreamObject(formObjects.back(), form.result.packed, form.result.compressed,
                   "/Type /XObject /Subtype /Form /BBox [-100000 -100000 100000 100000] /Resources 3 0 R");
    }
    std::vector<int> pictureObjects;
    for (const Picture* picture : pictures_) pictureObjects.push_back(WritePicture(*picture));
    std::vector<int> fontObjects;
    for (auto& use : fonts_) fontObjects.push_back(WriteFont(*use));

    Begin(kResources);
    out_ += "<< /ProcSet [/PDF /Text /ImageB /ImageC]";
    // " /<prefix><number> <object> 0 R" for each of `objects`.
    auto named = [this](const char* prefix, const std::vector<int>& objects) {
      for (std::size_t i = 0; i < objects.size(); ++i) {
        out_ += " /";
        out_ += prefix;
        AppendInt(out_, static_cast<long long>(i));
        out_ += ' ';
        AppendInt(out_, objects[i]);
        out_ += " 0 R";
      }
    };
    if (!fonts_.empty()) {  // a face's number is its place among them
      out_ += " /Font <<";
      named("F", fontObjects);
      out_ += " >>";
    }
    if (!pictures_.empty() || !forms.empty()) {
      out_ += " /XObject <<";
      named("Im", pictureObjects);
      named("T", formObjects);
      out_ += " >>";
    }
    if (!alphas_.empty()) {
      out_ += " /ExtGState <<";
      for (int a : alphas_) {
        out_ += " /GA";
        AppendInt(out_, a);
        out_ += " << /ca ";
        AppendNum(out_, a / 255.0);
        out_ += " /CA ";
        AppendNum(out_, a / 255.0);
        out_ += " >>";
      }
      out_ += " >>";
    }
    out_ += " >>\n";
    End();

    Begin(kInfo);
    out_ += "<<";
    auto entry = [&](const char* key, const std::string& value) {
      if (value.empty()) return;
      out_ += " /";
      out_ += key;
      out_ += ' ';
      out_ += TextString(value);
    };
    entry("Title", info_.title);
    entry("Author", info_.author);
    entry("Subject", info_.subject);
    entry("Keywords", info_.keywords);
    entry("Creator", info_.creator);
    entry("Producer", info_.producer);
    if (!info_.creationDate.empty()) out_ += " /CreationDate (D:" + info_.creationDate + "Z)";
    out_ += " >>\n";
    End();

    std::string xmp = XmpMetadata(info_);
    Begin(kMetadata);
    out_ += "<< /Type /Metadata /Subtype /XML /Length ";
    AppendInt(out_, static_cast<long long>(xmp.size()));
    out_ += " >>\nstream\n" + xmp + "\nendstream\n";
    End();

    const std::size_t xref = out_.size();
    const int size = nextObject_;
    out_ += "xref\n0 ";
    AppendInt(out_, size);
    out_ += "\n0000000000 65535 f \n";
    offsets_.resize(static_cast<std::size_t>(size), 0);
    for (int i = 1; i < size; ++i) {
      char line[24];
      std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets_[static_cast<std::size_t>(i)]);
      out_ += line;
    }
    out_ += "trailer\n<< /Size ";
    AppendInt(out_, size);
    out_ += " /Root 1 0 R /Info 4 0 R >>\nstartxref\n";
    AppendInt(out_, static_cast<long long>(xref));
    out_ += "\n%%EOF\n";
    return std::move(out_);
  }

  void Begin(int object) {
    if (offsets_.size() <= static_cast<std::size_t>(object)) offsets_.resize(static_cast<std::size_t>(object) + 1, 0);
    offsets_[static_cast<std::size_t>(object)] = out_.size();
    AppendInt(out_, object);
    out_ += " 0 obj\n";
  }
  void End() { out_ += "endobj\n"; }
  int NewObject() { return nextObject_++; }

  // A stream object of `data`, compressed when `compress`; `extra` goes into
  // its dictionary.
  void Stream(int object, std::string_view data, std::string_view extra, bool compress = true) {
    StreamObject(object, compress ? DeflateInto(data, packed_) : data, compress, extra);
  }
  // A stream object of `body`, compressed already when `compressed`.
  void StreamObject(int object, std::string_view body, bool compressed, std::string_view extra) {
    Begin(object);
    out_ += "<< /Length ";
    AppendInt(out_, static_cast<long long>(body.size()));
    if (compressed) out_ += " /Filter /FlateDecode";
    if (!extra.empty()) {
      out_ += ' ';
      out_ += extra;
    }
    out_ += " >>\nstream\n";
    out_ += body;
    out_ += "\nendstream\n";
    End();
  }

  int WritePicture(const Picture& p) {
    const int object = NewObject();
    std::string dict = "/Type /XObject /Subtype /Image /Width " + std::to_string(p.width) + " /Height " +
                       std::to_string(p.height) + " /BitsPerComponent 8";
    if (!p.jpeg.empty()) {
      dict += p.components == 1   ? " /ColorSpace /DeviceGray"
              : p.components == 4 ? " /ColorSpace /DeviceCMYK"
                                  : " /ColorSpace /DeviceRGB";
      // Adobe's CMYK JPEGs hold their values inverted.
      if (p.components == 4 && p.invertedCmyk) dict += " /Decode [1 0 1 0 1 0 1 0]";
      dict += " /Filter /DCTDecode";
      Stream(object, p.jpeg, dict, false);
      return object;
    }
    dict += " /ColorSpace /DeviceRGB";
    if (!p.alpha.empty()) {
      const int mask = NewObject();
      dict += " /SMask " + std::to_string(mask) + " 0 R";
      Stream(mask,
             std::string_view(reinterpret_cast<const char*>(p.alpha.data()), p.alpha.size()),
             "/Type /XObject /Subtype /Image /Width " + std::to_string(p.width) + " /Height " +
                 std::to_string(p.height) + " /BitsPerComponent 8 /ColorSpace /DeviceGray");
    }
    Stream(object, std::string_view(reinterpret_cast<const char*>(p.rgb.data()), p.rgb.size()), dict);
    return object;
  }

  int WriteFont(const FontUse& use) {
    const FontFace& face = *use.face;
    const int type0 = NewObject(), cid = NewObject(), descriptor = NewObject(), file = NewObject(),
              toUnicode = NewObject(), cidToGid = NewObject();
    const std::string name = SubsetTag(use.oldGlyphs) + "+" + face.PostScriptName();
    const double toThousand = 1000.0 / face.UnitsPerEm();

    Begin(type0);
    out_ += "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [";
    AppendInt(out_, cid);
    out_ += " 0 R] /ToUnicode ";
    AppendInt(out_, toUnicode);
    out_ += " 0 R >>\n";
    End();

    Begin(cid);
    out_ += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
    AppendInt(out_, descriptor);
    // The content shows the face's glyph numbers (CIDs); the map turns each
    // into the subset's. The widths go by CID, in runs of consecutive ones.
    out_ += " 0 R /CIDToGIDMap ";
    AppendInt(out_, cidToGid);
    out_ += " 0 R /W [";
    for (std::size_t n = 0; n < use.oldGlyphs.size(); ++n) {
      const std::uint32_t glyph = use.oldGlyphs[n];
      if (n == 0 || glyph != use.oldGlyphs[n - 1] + 1) {
        if (n) out_ += "] ";
        AppendInt(out_, glyph);
        out_ += " [";
      } else {
        out_ += ' ';
      }
      AppendNum(out_, face.GlyphAdvance(glyph) * toThousand);
    }
    if (!use.oldGlyphs.empty()) out_ += ']';
    out_ += "] >>\n";
    End();

    int flags = face.FixedPitch() ? 1 : 0;
    flags |= face.Serif() ? 2 : 0;
    flags |= 32;  // nonsymbolic
    flags |= face.Italic() ? 64 : 0;
    Begin(descriptor);
    out_ += "<< /Type /FontDescriptor /FontName /" + name + " /Flags ";
    AppendInt(out_, flags);
    out_ += " /FontBBox [";
    std::array<int, 4> bbox = face.BoundingBox();
    for (int i = 0; i < 4; ++i) {
      if (i) out_ += ' ';
      AppendNum(out_, bbox[static_cast<std::size_t>(i)] * toThousand);
    }
    out_ += "] /ItalicAngle ";
    AppendNum(out_, face.ItalicAngle());
    out_ += " /Ascent ";
    AppendNum(out_, face.Ascender() * toThousand);
    out_ += " /Descent ";
    AppendNum(out_, -face.Descender() * toThousand);
    out_ += " /CapHeight ";
    AppendNum(out_, face.CapHeight() * toThousand);
    out_ += " /StemV 80 /FontFile2 ";
    AppendInt(out_, file);
    out_ += " 0 R >>\n";
    End();

    Stream(file, use.subset, "/Length1 " + std::to_string(use.subset.size()));

    const std::uint32_t last = use.oldGlyphs.empty() ? 0 : *std::max_element(use.oldGlyphs.begin(), use.oldGlyphs.end());
    std::string map(2 * (std::size_t{last} + 1), '\0');
    for (std::size_t n = 0; n < use.oldGlyphs.size(); ++n) {
      map[2 * use.oldGlyphs[n]] = static_cast<char>(n >> 8);
      map[2 * use.oldGlyphs[n] + 1] = static_cast<char>(n & 0xFF);
    }
    Stream(cidToGid, map, {});

    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<unsigned, std::string_view>> entries;
    for (std::size_t n = 1; n < use.oldGlyphs.size(); ++n) {
      std::string_view text = use.TextOf(use.oldGlyphs[n]);
      if (!text.empty()) entries.emplace_back(use.oldGlyphs[n], text);
    }
    for (std::size_t i = 0; i < entries.size(); i += 100) {
      std::size_t count = std::min<std::size_t>(100, entries.size() - i);
      cmap += std::to_string(count) + " beginbfchar\n";
      for (std::size_t k = i; k < i + count; ++k) {
        cmap += '<';
        AppendHex4(cmap, entries[k].first);
        cmap += "> <";
        for (char16_t unit : Utf16(entries[k].second)) AppendHex4(cmap, unit);
        cmap += ">\n";
      }
      cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    Stream(toUnicode, cmap, {});
    return type0;
  }

  Info info_;
  // Shared with the helpers, under mutex_: the pages handed over (a deque,
  // so that a page being written stays where it is while others come in),
  // the next one to write, and whether more will come.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<PageJob> jobs_;
  std::size_t next_ = 0;
  bool closed_ = false;
  std::vector<std::jthread> helpers_;
  std::vector<std::exception_ptr> failures_;  // by helper
  // The calling thread's: faces and pictures by document number.
  std::vector<const FontFace*> faces_;
  std::vector<const Picture*> pictures_;
  std::vector<std::unique_ptr<FontUse>> fonts_;  // by document number, once the pages are in
  std::vector<int> alphas_;
  std::string out_;
  Buffer packed_;  // a stream compressed
  std::vector<std::size_t> offsets_;
  int nextObject_ = 0;
};

DocumentWriter::DocumentWriter(Info info) : impl_(std::make_unique<Impl>(std::move(info))) {}
DocumentWriter::~DocumentWriter() = default;
void DocumentWriter::AddPage(const Page& page) { impl_->AddPage(page); }
std::string DocumentWriter::Finish(const std::vector<Text>& later, const std::function<void(int)>& pageDone) {
  return impl_->Finish(later, pageDone);
}

std::string Deflate(std::string_view data) {
  Buffer packed;
  return std::string(DeflateInto(data, packed));
}

std::string SubsetTag(const std::vector<std::uint32_t>& glyphs) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (std::uint32_t g : glyphs) {
    for (int shift : {0, 8, 16, 24}) {
      h ^= (g >> shift) & 0xFF;
      h *= 1099511628211ull;
    }
  }
  std::string tag(6, 'A');
  for (char& ch : tag) {
    ch = static_cast<char>('A' + h % 26);
    h /= 26;
  }
  return tag;
}

std::string WritePdf(const std::vector<Page>& pages, const Info& info, const std::function<void(int)>& pageDone) {
  DocumentWriter writer(info);
  for (const Page& page : pages) writer.AddPage(page);
  return writer.Finish({}, pageDone);
}

}  // namespace velmora::pdf
