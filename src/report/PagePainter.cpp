/*
 * Draws a page by visiting its primitives in order with a QPainter, and separately describes the
 * page's paper to Qt. PaintPage sets the scale and render hints once, and Painter then works in
 * report units. Painter's handlers share one QPainter: those that change the transform or opacity
 * save and restore it, while pens and brushes are simply set again before each use.
 */
#include "report/PagePainter.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <variant>

#include "report/TextMetrics.h"

namespace velmora::report {

namespace {

QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b, c.a); }

// Flat caps end a line exactly at its end points, and miter joins keep the corners of outlines
// square.
QPen MakePen(Color color, double width, PenStyle style) {
  QPen pen(ToQColor(color), width, style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine,
           Qt::FlatCap, Qt::MiterJoin);
  return pen;
}

struct Painter {
  QPainter& p;

  void operator()(const TextItem& item) const {
    if (item.text.empty()) return;
    p.save();
    // The order matters: x and y are report units, so the move comes before the scaling, and the
    // turn is then about the baseline origin. Qt's positive angles run clockwise, hence the minus
    // sign.
    p.translate(item.x, item.y);
    if (item.angle) p.rotate(-item.angle);  // counterclockwise on the page
    // Text lives in a space twelve times finer, where font sizes are exact.
    p.scale(1.0 / kTextSubUnits, 1.0 / kTextSubUnits);
    p.setFont(MakeSubUnitFont(item.font));
    p.setPen(ToQColor(item.font.color));
    p.drawText(QPointF(0, 0), QString::fromStdString(item.text));
    p.restore();
  }

  void operator()(const LineItem& item) const {
    p.setPen(MakePen(item.color, item.width, item.style));
    p.drawLine(QPointF(item.from.x, item.from.y), QPointF(item.to.x, item.to.y));
  }

  void operator()(const RectItem& item) const {
    QRectF box(item.rect.x, item.rect.y, item.rect.width, item.rect.height);
    if (item.filled) p.fillRect(box, ToQColor(item.fill));
    if (!item.stroked) return;
    // Qt centres the pen on the path, so the box shrinks by half the width on each side. With a
    // width of 2, a box from 0 to 100 is traced from 1 to 99 and the ink covers 0 to 2 and 98 to
    // 100.
    double half = item.strokeWidth / 2;
    p.setPen(MakePen(item.stroke, item.strokeWidth, item.style));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(half, half, -half, -half));
  }

  void operator()(const ImageItem& item) const {
    if (!item.image) return;
    p.save();
    // Opacity would carry over to the items drawn next without the surrounding save and restore.
    p.setOpacity(item.opacity);
    p.drawImage(QRectF(item.target.x, item.target.y, item.target.width, item.target.height),
                *item.image,
                QRectF(item.source.x, item.source.y, item.source.width, item.source.height));
    p.restore();
  }

  void operator()(const BarItem& item) const {
    p.fillRect(QRectF(item.rect.x, item.rect.y, item.rect.width, item.rect.height),
               ToQColor(item.color));
  }
};

// Accepts either orientation with less than half a millimetre of deviation per side, so rounded
// sizes such as 209.97 x 297.04 still count.
bool IsA4Sheet(SizeF mm) {
  auto near = [](double a, double b) { return std::abs(a - b) < 0.5; };
  return (near(mm.width, 210) && near(mm.height, 297)) || (near(mm.width, 297) && near(mm.height, 210));
}

}  // namespace

QPageLayout PageLayoutFor(const Page& page) {
  // A4 by name: a printer left to its default takes the locale's paper (Letter).
  QPageSize size = IsA4Sheet(page.sizeMm)
                       ? QPageSize(QPageSize::A4)
                       : QPageSize(page.landscape ? QSizeF(page.sizeMm.height, page.sizeMm.width)
                                                  : QSizeF(page.sizeMm.width, page.sizeMm.height),
                                   QPageSize::Millimeter);
  // The size is given upright and the orientation turns it: a landscape page of 300 x 200 mm is
  // passed as 200 x 300 plus Landscape.
  return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

void PaintPage(const Page& page, QPainter& painter, double scale) {
  painter.save();
  // Multiplies into the transform already set, so a caller's offset stays in effect.
  painter.scale(scale, scale);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  Painter visitor{painter};
  for (const Primitive& item : page.items) std::visit(visitor, item);
  painter.restore();
}

}  // namespace velmora::report
