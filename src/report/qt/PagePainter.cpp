#include "report/qt/PagePainter.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>
#include <variant>

#include "report/TextMetrics.h"
#include "report/pdf/FontFace.h"

namespace velmora::report {

namespace {

// A picture as Qt draws it: decoded pixels are wrapped, not copied; a JPEG
// file is decoded once for as long as the picture lives (a preview repaints
// its pages many times).
QImage ToQImage(const std::shared_ptr<const image::Bitmap>& picture) {
  const image::Bitmap& b = *picture;
  if (!b.IsJpeg())
    return QImage(b.rgba.data(), b.width, b.height, b.width * 4, QImage::Format_RGBA8888);
  struct Decoded {
    std::weak_ptr<const image::Bitmap> picture;
    QImage image;
  };
  static std::map<const image::Bitmap*, Decoded> decoded;
  auto found = decoded.find(&b);
  if (found != decoded.end() && found->second.picture.lock() == picture) return found->second.image;
  std::erase_if(decoded, [](const auto& entry) { return entry.second.picture.expired(); });
  QImage image = QImage::fromData(reinterpret_cast<const uchar*>(b.jpeg.data()), static_cast<int>(b.jpeg.size()));
  decoded[&b] = Decoded{picture, image};
  return image;
}

QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b, c.a); }

// Qt's font for `face` at `pixelSize` sub-units, unhinted (the glyphs keep
// their design advances), from the same file the layout measured: Qt's font
// of that family and style when its database resolves it to that file (the
// file is registered by LoadReportFontsIntoQt; Qt's PDF and print engines
// can then embed it), else the file itself (drawn as outlines by those
// engines). Made on first use and kept for the process.
const QRawFont& RawFontFor(const pdf::FontFace& face, int pixelSize) {
  // Never destroyed: Qt's font engines must not outlive the application object.
  static auto* fonts = new std::map<std::pair<const pdf::FontFace*, int>, QRawFont>;
  auto key = std::make_pair(&face, pixelSize);
  auto it = fonts->find(key);
  if (it != fonts->end()) return it->second;
  QFont font(QString::fromStdString(face.FamilyName()));
  font.setPixelSize(pixelSize);
  const std::string& style = face.PostScriptName();
  font.setBold(style.find("Bold") != std::string::npos);
  font.setItalic(face.Italic());
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferNoHinting);
  QRawFont raw = QRawFont::fromFont(font);
  const std::string head = face.Table("head");
  const QByteArray qtHead = raw.isValid() ? raw.fontTable("head") : QByteArray();
  if (qtHead.size() != static_cast<qsizetype>(head.size()) || qtHead.toStdString() != head)
    raw = QRawFont(QString::fromStdString(face.Path()), pixelSize, QFont::PreferNoHinting);
  return fonts->emplace(key, raw).first->second;
}

// The painter works in text sub-units throughout the page (every coordinate
// times kTextSubUnits), so that text needs no change of transform: each one
// costs a rewrite of the graphics state in Qt's PDF engine.
constexpr double kSub = kTextSubUnits;

QPointF Sub(PointF p) { return QPointF(p.x * kSub, p.y * kSub); }
QRectF Sub(const RectF& r) { return QRectF(r.x * kSub, r.y * kSub, r.width * kSub, r.height * kSub); }

// A text origin in sub-units, rounded to the nearest 1/64, the precision of
// Qt's glyph positions. Qt itself truncates: the edge of a right-aligned run
// that falls on a whole unit would then lose 1/64 to the rounding error of
// the division by twelve.
QPointF TextOrigin(double x, double y) {
  auto snap = [](double v) { return std::round(v * kSub * 64) / 64; };
  return QPointF(snap(x), snap(y));
}

// Replays primitives with as few state changes as possible (a pen or brush
// is set only when it differs from the current one), and hands consecutive
// primitives that share their state to Qt together: text runs of one font
// and colour as one glyph run, lines of one pen in one call, bars of one
// colour under one brush. The drawing order is kept, so the page looks the
// same as when each primitive is drawn on its own.
class Replayer {
 public:
  explicit Replayer(QPainter& painter) : p_(painter) {}
  ~Replayer() { Flush(); }

  void operator()(const TextItem& item) {
    if (item.text.empty()) return;
    const pdf::FontFace& face = pdf::FaceFor(item.font.name, item.font.bold, item.font.italic);
    const int pixelSize = pdf::SubUnitPixelSize(item.font.size);
    const QRawFont& raw = RawFontFor(face, pixelSize);
    shaped_.clear();
    face.Shape(item.text, pixelSize, shaped_);
    QPointF origin = TextOrigin(item.x, item.y);
    if (item.angle == 0) {
      if (batch_ != Batch::Text || textFont_ != &raw || !(textColor_ == item.font.color)) {
        Flush();
        batch_ = Batch::Text;
        textFont_ = &raw;
        textColor_ = item.font.color;
      }
      double width = AppendGlyphs(origin, glyphs_, positions_);
      if (item.font.underline) {
        Flush();
        Underline(face, pixelSize, item.font.color, origin, width);
      }
      return;
    }
    Flush();
    p_.save();
    p_.translate(origin);
    p_.rotate(-item.angle);  // counterclockwise on the page
    QList<quint32> glyphs;
    QList<QPointF> positions;
    double width = AppendGlyphs(QPointF(0, 0), glyphs, positions);
    UseTextPen(item.font.color);
    DrawGlyphs(raw, glyphs, positions);
    if (item.font.underline) Underline(face, pixelSize, item.font.color, QPointF(0, 0), width);
    p_.restore();
    penKnown_ = brushKnown_ = false;  // restored by the painter
  }

  void operator()(const LineItem& item) {
    PenState pen{item.color, item.width * kSub, item.style};
    if (item.style != PenStyle::Solid || batch_ != Batch::Lines || !(linePen_ == pen)) {
      Flush();
      UsePen(pen);
    }
    QLineF line(Sub(item.from), Sub(item.to));
    if (item.style != PenStyle::Solid) {  // a dash pattern runs along one line only
      p_.drawLine(line);
      return;
    }
    batch_ = Batch::Lines;
    linePen_ = pen;
    lines_.append(line);
  }

  void operator()(const RectItem& item) {
    Flush();
    QRectF box = Sub(item.rect);
    if (item.filled) {
      UseNoPen();
      UseBrush(item.fill);
      p_.drawRect(box);
    }
    if (!item.stroked) return;
    double half = item.strokeWidth * kSub / 2;
    UsePen(PenState{item.stroke, item.strokeWidth * kSub, item.style});
    UseNoBrush();
    p_.drawRect(box.adjusted(half, half, -half, -half));
  }

  void operator()(const ImageItem& item) {
    if (!item.image) return;
    const QImage image = ToQImage(item.image);
    if (image.isNull()) return;
    Flush();
    QRectF target = Sub(item.target);
    QRectF source(item.source.x, item.source.y, item.source.width, item.source.height);
    if (item.opacity == 1) {
      p_.drawImage(target, image, source);
      return;
    }
    p_.save();
    p_.setOpacity(item.opacity);
    p_.drawImage(target, image, source);
    p_.restore();
  }

  void operator()(const BarItem& item) {
    if (batch_ != Batch::Bars || !(barColor_ == item.color)) {
      Flush();
      batch_ = Batch::Bars;
      barColor_ = item.color;
    }
    bars_.append(Sub(item.rect));
  }

  void Flush() {
    switch (batch_) {
      case Batch::None: return;
      case Batch::Text:
        if (!glyphs_.isEmpty()) {
          UseTextPen(textColor_);
          DrawGlyphs(*textFont_, glyphs_, positions_);
        }
        glyphs_.clear();
        positions_.clear();
        break;
      case Batch::Lines:
        p_.drawLines(lines_);
        lines_.clear();
        break;
      case Batch::Bars:
        UseNoPen();
        UseBrush(barColor_);
        // One fill per bar: viewers snap a lone rectangle to whole pixels
        // (crisp bars at screen resolutions), not the rectangles of one path.
        for (const QRectF& bar : bars_) p_.drawRect(bar);
        bars_.clear();
        break;
    }
    batch_ = Batch::None;
  }

 private:
  enum class Batch { None, Text, Lines, Bars };

  struct PenState {
    Color color;
    double width = 0;  // sub-units; 0 with NoPen
    PenStyle style = PenStyle::Solid;
    bool none = false;
    friend bool operator==(const PenState&, const PenState&) = default;
  };

  void UsePen(const PenState& pen) {
    if (penKnown_ && pen_ == pen) return;
    if (pen.none)
      p_.setPen(Qt::NoPen);
    else
      p_.setPen(QPen(ToQColor(pen.color), pen.width,
                     pen.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    pen_ = pen;
    penKnown_ = true;
  }
  void UseNoPen() { UsePen(PenState{kBlack, 0, PenStyle::Solid, true}); }
  // Text takes only the pen's colour: any solid pen of that colour will do.
  void UseTextPen(Color color) {
    if (penKnown_ && !pen_.none && pen_.style == PenStyle::Solid && pen_.color == color) return;
    UsePen(PenState{color, kSub, PenStyle::Solid, false});
  }

  void UseBrush(Color color) {
    if (brushKnown_ && brushSet_ && brush_ == color) return;
    p_.setBrush(ToQColor(color));
    brush_ = color;
    brushSet_ = brushKnown_ = true;
  }
  void UseNoBrush() {
    if (brushKnown_ && !brushSet_) return;
    p_.setBrush(Qt::NoBrush);
    brushSet_ = false;
    brushKnown_ = true;
  }

  // Appends the glyphs of shaped_ placed from `origin` (sub-units, on the
  // baseline); returns their width in sub-units.
  double AppendGlyphs(QPointF origin, QList<quint32>& glyphs, QList<QPointF>& positions) const {
    std::int64_t x = 0;  // 1/64 sub-unit, summed apart from the origin
    for (const pdf::ShapedGlyph& g : shaped_) {
      glyphs.append(g.glyph);
      positions.append(QPointF(origin.x() + static_cast<double>(x) / 64.0, origin.y()));
      x += g.advance64;
    }
    return static_cast<double>(x) / 64.0;
  }

  // The underline of a run `width` sub-units long from `origin`: the face's
  // own position and thickness, as the PDF writer draws it.
  void Underline(const pdf::FontFace& face, int pixelSize, Color color, QPointF origin, double width) {
    const double scale = static_cast<double>(pixelSize) / face.UnitsPerEm();
    const double thick = std::max(1.0, face.UnderlineThickness() * scale);
    const double offset = -face.UnderlinePosition() * scale;
    UseNoPen();
    UseBrush(color);
    p_.drawRect(QRectF(origin.x(), origin.y() + offset - thick / 2, width, thick));
  }

  void DrawGlyphs(const QRawFont& font, const QList<quint32>& glyphs, const QList<QPointF>& positions) {
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    p_.drawGlyphRun(QPointF(0, 0), run);
  }

  QPainter& p_;
  bool penKnown_ = false;
  PenState pen_;
  bool brushKnown_ = false, brushSet_ = false;
  Color brush_;

  Batch batch_ = Batch::None;
  const QRawFont* textFont_ = nullptr;
  std::vector<pdf::ShapedGlyph> shaped_;
  Color textColor_;
  QList<quint32> glyphs_;
  QList<QPointF> positions_;
  PenState linePen_;
  QList<QLineF> lines_;
  Color barColor_;
  QList<QRectF> bars_;
};

bool IsA4Sheet(SizeF mm) {
  auto near = [](double a, double b) { return std::abs(a - b) < 0.5; };
  return (near(mm.width, 210) && near(mm.height, 297)) || (near(mm.width, 297) && near(mm.height, 210));
}

}  // namespace

void LoadReportFontsIntoQt() {
  for (const char* family : {"Arial", "Times New Roman", "Courier New"})
    for (bool bold : {false, true})
      for (bool italic : {false, true}) {
        std::string path = pdf::FontFolder() + "/" + pdf::FontFileName(family, bold, italic);
        QFontDatabase::addApplicationFont(QString::fromStdString(path));
      }
}

QPageLayout PageLayoutFor(const Page& page) {
  // A4 by name: a printer left to its default takes the locale's paper (Letter).
  // Any other size exactly as the page is: Qt would otherwise round a size
  // near a standard one to it (a roll page 90 x 127.4 mm to JIS B7, 91 x 128).
  QPageSize size = IsA4Sheet(page.sizeMm)
                       ? QPageSize(QPageSize::A4)
                       : QPageSize(page.landscape ? QSizeF(page.sizeMm.height, page.sizeMm.width)
                                                  : QSizeF(page.sizeMm.width, page.sizeMm.height),
                                   QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

void PaintPage(const Page& page, QPainter& painter, double scale) {
  painter.save();
  painter.scale(scale / kSub, scale / kSub);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  {
    Replayer replayer(painter);
    for (const Primitive& item : page.items) std::visit(replayer, item);
  }
  painter.restore();
}

PrintPlacement PlaceInPrintableArea(const Page& page, const RectF& printable) {
  RectF form = page.content;
  if (form.width <= 0 || form.height <= 0) form = RectF{0, 0, page.size.width, page.size.height};
  PrintPlacement p;
  if (printable.width <= 0 || printable.height <= 0) return p;
  p.scale = std::min({1.0, printable.width / form.width, printable.height / form.height});
  const double width = form.width * p.scale, height = form.height * p.scale;
  p.dx = printable.x + (printable.width - width) / 2 - form.x * p.scale;
  constexpr double kSlack = 1e-6;
  const bool fitsAsItIs = p.scale == 1 && form.y >= printable.y - kSlack &&
                          form.Bottom() <= printable.Bottom() + kSlack;
  p.dy = fitsAsItIs ? 0 : printable.y + (printable.height - height) / 2 - form.y * p.scale;
  return p;
}

void PaintPageOnPrinter(const Page& page, QPainter& painter, QPrinter& printer) {
  QPageLayout layout = printer.pageLayout();
  layout.setUnits(QPageLayout::Point);
  // The hardware margins in report units, on the page as it is turned.
  const QMarginsF min = layout.minimumMargins() * (kUnitsPerInch / 72);
  const RectF printable{min.left(), min.top(), page.size.width - min.left() - min.right(),
                        page.size.height - min.top() - min.bottom()};
  const PrintPlacement place = PlaceInPrintableArea(page, printable);
  const double resolution = printer.resolution() / kUnitsPerInch;
  painter.save();
  painter.translate(place.dx * resolution, place.dy * resolution);
  PaintPage(page, painter, resolution * place.scale);
  painter.restore();
}

}  // namespace velmora::report
