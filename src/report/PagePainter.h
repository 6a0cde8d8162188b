// The one paint path of every output: replays a page's primitives onto a
// QPainter (PDF writer, printer, preview widget, image).
#pragma once

#include "report/Page.h"

class QPageLayout;
class QPainter;

namespace velmora::report {

// Draws `page` with `scale` device units per report unit, on top of the
// painter's current transform (the page's top-left corner at the current
// origin). The painter's state is restored afterwards.
void PaintPage(const Page& page, QPainter& painter, double scale = 1.0);

// Makes the font files that reports are measured with known to Qt's font
// database (the families "Liberation Sans", "Liberation Serif" and
// "Liberation Mono"), for anything drawn with a QFont. Pages themselves are
// drawn straight from the same files. Missing files are skipped.
void LoadReportFontsIntoQt();

// The paper of `page` for a printer or PDF writer: its size (A4 by name when
// it is A4) and orientation, no margins.
QPageLayout PageLayoutFor(const Page& page);

}  // namespace velmora::report
