// The one paint path of every output: replays a page's primitives onto a
// QPainter (PDF writer, printer, preview widget, image).
#pragma once

#include "report/Page.h"

class QPageLayout;
class QPainter;
class QPrinter;

namespace velmora::report {

// Draws `page` with `scale` device units per report unit, on top of the
// painter's current transform (the page's top-left corner at the current
// origin). The painter's state is restored afterwards.
void PaintPage(const Page& page, QPainter& painter, double scale = 1.0);

// Where a page prints on a sheet whose printable part is `printable`
// (report units from the sheet's corner): a printed point is (x * scale + dx,
// y * scale + dy). The form (Page::content, else the whole page) is centred
// across the printable width; it keeps its height position while it fits
// between the printable top and bottom, and is centred there otherwise; it
// is scaled down, never up, when it is larger than the printable part.
struct PrintPlacement {
  double scale = 1;
  double dx = 0, dy = 0;
};
PrintPlacement PlaceInPrintableArea(const Page& page, const RectF& printable);

// Draws `page` on the printer's current sheet, inside the printer's hardware
// margins (PlaceInPrintableArea). The printer prints full page, with the
// page's paper already set.
void PaintPageOnPrinter(const Page& page, QPainter& painter, QPrinter& printer);

// Makes the font files that reports are measured with known to Qt's font
// database (the families "Liberation Sans", "Liberation Serif" and
// "Liberation Mono"), for anything drawn with a QFont. Pages themselves are
// drawn straight from the same files. Missing files are skipped.
void LoadReportFontsIntoQt();

// The paper of `page` for a printer or PDF writer: its size (A4 by name when
// it is A4) and orientation, no margins.
QPageLayout PageLayoutFor(const Page& page);

}  // namespace velmora::report
