// The output of the report engine: pages of plain drawing primitives in
// report units (1/96 inch) measured from the page's top-left corner. Layout
// produces them; backends (PDF, printer, preview) only replay them.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "report/ReportTypes.h"
#include "report/image/Bitmap.h"


namespace velmora::report {

// One run of text on one line. (x, y) is the origin of the baseline; the run
// is turned about that point by `angle` degrees counterclockwise (90: reads
// from bottom to top). `advance` is the measured width of the run.
struct TextItem {
  double x = 0, y = 0;
  int angle = 0;
  std::string text;
  Font font;
  double advance = 0;
};

// A straight line of the given width centred on the segment from-to.
struct LineItem {
  PointF from, to;
  double width = 1;
  Color color = kBlack;
  PenStyle style = PenStyle::Solid;
};

// A rectangle: `rect` is its outer box; the fill covers the box and the
// outline is drawn inside it.
struct RectItem {
  RectF rect;
  bool filled = false;
  Color fill = kWhite;
  bool stroked = false;
  double strokeWidth = 1;
  Color stroke = kBlack;
  PenStyle style = PenStyle::Solid;
};

// The part `source` (image pixels) of a picture drawn into `target`. A
// picture read from a JPEG file holds the file, for backends that can take
// it as it is.
struct ImageItem {
  RectF target;
  RectF source;
  std::shared_ptr<const image::Bitmap> image;
  double opacity = 1;
};

// One bar of a bar code (one or more adjacent dark modules).
struct BarItem {
  RectF rect;
  Color color = kBlack;
};

using Primitive = std::variant<TextItem, LineItem, RectItem, ImageItem, BarItem>;

struct Page {
  SizeF size;     // report units
  SizeF sizeMm;   // the paper, as the output devices need it
  bool landscape = false;
  int number = 0;       // page number within its numbering group, from 1
  int reportIndex = 0;  // which report of the job produced the page (from 0)
  // Where the form lies: between the top and bottom margins, and across the
  // form's width (centred between the side margins). Printing keeps this
  // box inside the printer's printable area.
  RectF content;
  std::vector<Primitive> items;  // in drawing order
};

// Stable text form of a page, one primitive per line, numbers with two
// decimals: the golden output of tests and a debugging aid.
std::string DumpPage(const Page& page);

}  // namespace velmora::report
