/*
 * Turns a finished page into text that can be compared line by line. DumpPage writes a header with
 * the sizes, number and report index, then visits the page's items in their drawing order, and
 * Dumper appends one record for each to the same string. Small helpers format numbers, colors,
 * boxes and pen styles, so a change in one of them alters the record of every primitive that uses
 * it.
 */
#include <cstdio>
#include <string>
#include <variant>

#include "report/Page.h"

namespace velmora::report {

namespace {

// Output longer than the buffer is cut by snprintf, not written past its end.
std::string Num(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value + 0.0);  // + 0.0: no "-0.00"
  return buffer;
}

// An opaque color has six digits; otherwise alpha comes first, so red with alpha 128 gives
// #80FF0000.
std::string Hex(Color c) {
  char buffer[16];
  if (c.a == 255)
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c.r, c.g, c.b);
  else
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", c.a, c.r, c.g, c.b);
  return buffer;
}

std::string Rect(const RectF& r) {
  return Num(r.x) + " " + Num(r.y) + " " + Num(r.width) + " " + Num(r.height);
}

const char* Style(PenStyle style) { return style == PenStyle::Dot ? "dot" : "solid"; }

// Visitor for Primitive: std::visit needs an overload for each alternative, so a new primitive
// type won't compile without one here. The const calls can still append because `out` is a
// reference.
struct Dumper {
  std::string& out;

  void operator()(const TextItem& t) const {
    out += "text " + Num(t.x) + " " + Num(t.y) + " angle " + std::to_string(t.angle) + " \"" +
           t.font.name + "\" " + Num(t.font.size) + (t.font.bold ? " bold" : "") +
           (t.font.italic ? " italic" : "") + (t.font.underline ? " underline" : "") + " " +
           Hex(t.font.color) + " adv " + Num(t.advance) + " \"" + t.text + "\"\n";
  }
  void operator()(const LineItem& l) const {
    out += "line " + Num(l.from.x) + "," + Num(l.from.y) + " " + Num(l.to.x) + "," + Num(l.to.y) +
           " width " + Num(l.width) + " " + Hex(l.color) + " " + Style(l.style) + "\n";
  }
  void operator()(const RectItem& r) const {
    out += "rect " + Rect(r.rect);
    // Fill and stroke are written only when switched on, so unused colors and widths don't affect
    // the dump.
    if (r.filled) out += " fill " + Hex(r.fill);
    if (r.stroked) out += " stroke " + Num(r.strokeWidth) + " " + Hex(r.stroke) + " " + Style(r.style);
    out += "\n";
  }
  void operator()(const ImageItem& i) const {
    out += "image " + Rect(i.target) + " from " + Rect(i.source) + " opacity " + Num(i.opacity);
    if (i.image) out += " pixels " + std::to_string(i.image->width) + "x" + std::to_string(i.image->height);
    out += "\n";
  }
  void operator()(const BarItem& b) const { out += "bar " + Rect(b.rect) + " " + Hex(b.color) + "\n"; }
};

}  // namespace

std::string DumpPage(const Page& page) {
  std::string out = "page " + Num(page.size.width) + " x " + Num(page.size.height) + " (" +
                    Num(page.sizeMm.width) + " x " + Num(page.sizeMm.height) + " mm" +
                    (page.landscape ? ", landscape" : "") + ") number " + std::to_string(page.number) +
                    " report " + std::to_string(page.reportIndex) + "\n";
  Dumper dumper{out};
  for (const Primitive& item : page.items) std::visit(dumper, item);
  return out;
}

}  // namespace velmora::report
