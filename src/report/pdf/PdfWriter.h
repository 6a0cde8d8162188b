// Our PDF writer: pages of plain drawing primitives in, the bytes of a PDF
// file out, in one pass. Coordinates are report units (1/96 inch) from the
// page's top-left corner, y downwards; the writer scales them to points.
//
// Fonts are embedded as per-document subsets (CID TrueType, Identity-H, with
// a ToUnicode map so that text can be searched and copied); each text run is
// one text-showing operator; images that are JPEG files go in as they are,
// others as compressed RGB with a soft mask for transparency.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "report/pdf/FontFace.h"

namespace velmora::pdf {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// One line of text: (x, y) is the baseline origin, turned about that point
// by `angle` degrees counterclockwise. The font is drawn at
// SubUnitPixelSize(points), as the layout measured it.
struct Text {
  double x = 0, y = 0;
  int angle = 0;
  const FontFace* face = nullptr;
  double points = 10;
  Rgba color;
  bool underline = false;
  std::string_view text;
};

// A straight line of the given width centred on the segment.
struct Line {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double width = 1;
  Rgba color;
  bool dotted = false;
};

// `x, y, width, height` is the outer box: the fill covers it and the
// outline is drawn inside it.
struct Box {
  double x = 0, y = 0, width = 0, height = 0;
  bool filled = false;
  Rgba fill;
  bool stroked = false;
  double strokeWidth = 1;
  Rgba stroke;
  bool dotted = false;
};

// A filled rectangle without outline (a bar of a bar code).
struct Bar {
  double x = 0, y = 0, width = 0, height = 0;
  Rgba color;
};

// A picture's pixels, shared by every page that shows it. Either `jpeg`
// holds a baseline or progressive JPEG file of `components` (1, 3, or 4 with
// `invertedCmyk` when its CMYK values are stored inverted) channels, written
// as it is, or `rgb` holds width * height * 3 bytes (rows
// from the top) and `alpha`, when not empty, width * height bytes.
struct Picture {
  int width = 0, height = 0;
  std::string jpeg;
  int components = 3;
  bool invertedCmyk = false;
  std::vector<std::uint8_t> rgb;
  std::vector<std::uint8_t> alpha;
};

// The part `source` (pixels, x y width height) of a picture drawn into the
// box `target` (x y width height).
struct PictureItem {
  double target[4] = {0, 0, 0, 0};
  double source[4] = {0, 0, 0, 0};
  const Picture* picture = nullptr;
  double opacity = 1;
};

// An item whose text is known only when the document is finished (a page
// total): drawn where it stands among the page's items, from the text given
// to DocumentWriter::Finish under its id (its index there).
struct Deferred {
  int id = 0;
};

using Item = std::variant<Text, Line, Box, Bar, PictureItem, Deferred>;

struct Page {
  // The paper as shown (landscape: wider than high); the page box is rounded
  // to whole points and the content hangs from its top edge.
  double widthMm = 210, heightMm = 297;
  std::vector<Item> items;               // in drawing order
};

// The document information, as the Info dictionary and XMP metadata give it.
struct Info {
  std::string title, subject, author, keywords, creator, producer;
  std::string creationDate;  // "YYYYMMDDHHmmSS" (UTC); empty: none written
};

// Writes `pages` as a PDF file. `pageDone(i)` (when given) is called after
// page i (from 0) has been written. An empty document gives a PDF with no
// pages. Throws FontFileError only through the faces it was handed.
std::string WritePdf(const std::vector<Page>& pages, const Info& info,
                     const std::function<void(int)>& pageDone = {});

// Writes a PDF file page by page: each page handed over is written and
// compressed on a helper thread while the caller goes on (lays out the next
// one), and Finish puts the file together, in page order, with the same
// bytes whichever thread wrote what. A page, and the texts and pictures it
// refers to, must stay as they are until Finish returns.
class DocumentWriter {
 public:
  // Helper threads start when the fourth page comes in: a thread's start-up
  // (its stack, its compressor) costs about what writing one page does, so
  // a short document is written on the calling thread, in Finish.
  explicit DocumentWriter(Info info);
  ~DocumentWriter();
  DocumentWriter(const DocumentWriter&) = delete;
  DocumentWriter& operator=(const DocumentWriter&) = delete;

  void AddPage(const Page& page);
  // The file. `later[id]` is the text of each Deferred item; `pageDone(i)`
  // (when given) is called as page i (from 0) goes into the file. Call it
  // once.
  std::string Finish(const std::vector<Text>& later = {}, const std::function<void(int)>& pageDone = {});

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// The six capital letters that tag a font subset, derived from its glyphs
// (the same glyphs give the same tag).
std::string SubsetTag(const std::vector<std::uint32_t>& glyphs);

// Flate (zlib) compression of `data`.
std::string Deflate(std::string_view data);

}  // namespace velmora::pdf
