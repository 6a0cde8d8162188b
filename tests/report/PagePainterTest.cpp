// The page painter hands Qt few state changes and draws runs of text from
// the glyph table; the picture must be the one the straightforward replay
// gives (each primitive on its own, text through QPainter::drawText).
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>

#include <memory>
#include <variant>

#include "report/Page.h"
#include "report/qt/PagePainter.h"
#include "report/TextMetrics.h"
#include "report/pdf/FontFace.h"

namespace velmora::report {
namespace {

QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b, c.a); }

// Qt's font of the family and style of the file that draws `font`, at its
// sub-unit pixel size, unhinted and without kerning.
QFont SubUnitQFont(const Font& font) {
  const pdf::FontFace& face = pdf::FaceFor(font.name, font.bold, font.italic);
  QFont f(QString::fromStdString(face.FamilyName()));
  f.setPixelSize(pdf::SubUnitPixelSize(font.size));
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

QPen PenOf(Color color, double width, PenStyle style) {
  return QPen(ToQColor(color), width, style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap,
              Qt::MiterJoin);
}

// Each primitive drawn on its own, in report units, with the painter's
// state set afresh every time.
struct ReferencePainter {
  QPainter& p;

  void operator()(const TextItem& item) const {
    p.save();
    p.translate(item.x, item.y);
    p.rotate(-item.angle);
    p.scale(1 / kTextSubUnits, 1 / kTextSubUnits);
    p.setFont(SubUnitQFont(item.font));
    p.setPen(ToQColor(item.font.color));
    p.drawText(QPointF(0, 0), QString::fromStdString(item.text));
    p.restore();
  }
  void operator()(const LineItem& item) const {
    p.setPen(PenOf(item.color, item.width, item.style));
    p.drawLine(QPointF(item.from.x, item.from.y), QPointF(item.to.x, item.to.y));
  }
  void operator()(const RectItem& item) const {
    QRectF box(item.rect.x, item.rect.y, item.rect.width, item.rect.height);
    if (item.filled) p.fillRect(box, ToQColor(item.fill));
    if (!item.stroked) return;
    double half = item.strokeWidth / 2;
    p.setPen(PenOf(item.stroke, item.strokeWidth, item.style));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(half, half, -half, -half));
  }
  void operator()(const ImageItem& item) const {
    p.save();
    p.setOpacity(item.opacity);
    const image::Bitmap& b = *item.image;
    p.drawImage(QRectF(item.target.x, item.target.y, item.target.width, item.target.height),
                QImage(b.rgba.data(), b.width, b.height, b.width * 4, QImage::Format_RGBA8888),
                QRectF(item.source.x, item.source.y, item.source.width, item.source.height));
    p.restore();
  }
  void operator()(const BarItem& item) const {
    p.fillRect(QRectF(item.rect.x, item.rect.y, item.rect.width, item.rect.height), ToQColor(item.color));
  }
};

constexpr double kScale = 3;  // device pixels per report unit

QImage Render(const Page& page, bool reference) {
  QImage image(int(page.size.width * kScale), int(page.size.height * kScale), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  if (reference) {
    painter.scale(kScale, kScale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    ReferencePainter visitor{painter};
    for (const Primitive& item : page.items) std::visit(visitor, item);
  } else {
    PaintPage(page, painter, kScale);
  }
  return image;
}

// Pixels whose colour differs by more than a third of the range in some
// channel (glyphs a fraction of a pixel apart differ less at their edges).
int DifferentPixels(const QImage& a, const QImage& b) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > 85 || std::abs(qGreen(p) - qGreen(q)) > 85 ||
          std::abs(qBlue(p) - qBlue(q)) > 85)
        ++count;
    }
  return count;
}

TextItem Text(double x, double y, const char* text, Font font, int angle = 0) {
  TextItem item;
  item.x = x;
  item.y = y;
  item.text = text;
  item.font = std::move(font);
  item.angle = angle;
  return item;
}

TEST(PagePainter, DrawsWhatTheStraightforwardReplayDraws) {
  const Font arial{"Arial", 8};
  const Font times{"Times New Roman", 9, true};
  Font red = arial;
  red.color = Color::Rgb(0xCC0000);
  Font underlined{"Arial", 7};
  underlined.underline = true;

  Page page;
  page.size = {300, 130};
  auto grey = std::make_shared<image::Bitmap>();
  grey->width = grey->height = 4;
  for (int i = 0; i < 16; ++i) grey->rgba.insert(grey->rgba.end(), {120, 120, 120, 255});
  page.items = {
      RectItem{{2, 2, 296, 126}, true, Color::Rgb(0xEEEEEE), true, 1, kBlack, PenStyle::Solid},
      Text(8.3, 14.71, "NOTA FISCAL ELETRÔNICA nº 1.234", times),
      Text(8.3, 26.2, "Ação: açúcar 12,50", arial),  // same font and colour as the next: one run
      Text(120.45, 26.2, "VALOR", arial),
      Text(180, 26.2, "mesma fonte, outra cor", red),
      Text(8, 40, "Preço € 5 — fim", arial),  // needs Qt's shaper
      Text(8, 52, "sublinhado", underlined),
      Text(290, 50, "VIA 1", arial, 90),
      LineItem{{2, 60}, {298, 60}, 1, kBlack, PenStyle::Solid},
      LineItem{{2, 64}, {298, 64}, 1, kBlack, PenStyle::Solid},
      LineItem{{2, 68}, {298, 68}, 1, kBlack, PenStyle::Dot},
      Text(8, 80, "COBERTO PELA CAIXA BRANCA", arial),
      // A white box over part of the text before it, then text of the same
      // font after it: the box must cover the first and not the second.
      RectItem{{40, 70, 60, 14}, true, kWhite, false, 1, kBlack, PenStyle::Solid},
      Text(8, 92, "DEPOIS DA CAIXA", arial),
      BarItem{{150, 72, 1, 30}, kBlack},
      BarItem{{152, 72, 2, 30}, kBlack},
      BarItem{{155.5, 72, 1, 30}, kBlack},
      ImageItem{{200, 72, 20, 20}, {0, 0, 4, 4}, grey, 0.5},
      RectItem{{230, 72, 40, 30}, false, kWhite, true, 2, Color::Rgb(0x0000AA), PenStyle::Solid},
  };
  QImage fast = Render(page, false);
  QImage reference = Render(page, true);
  // A run moved by half a unit, a missing box or a leaked brush changes
  // hundreds of pixels.
  EXPECT_LE(DifferentPixels(fast, reference), 20);
  // And the picture is not blank: text, bars and lines are there.
  Page blank;
  blank.size = page.size;
  EXPECT_GT(DifferentPixels(fast, Render(blank, true)), 3000);
}

// The paper handed to printers and the PDF writer: A4 by name, any other
// page exactly its own size, never rounded to a standard paper near it.
TEST(PagePainter, PaperIsThePageSizeExactly) {
  struct Case {
    SizeF mm;
    bool landscape;
    QPageSize::PageSizeId id;
  };
  for (const Case& c : {Case{{210, 297}, false, QPageSize::A4}, Case{{297, 210}, true, QPageSize::A4},
                        Case{{90, 127.37}, false, QPageSize::Custom},  // near JIS B7 (91 x 128)
                        Case{{90, 204.6}, false, QPageSize::Custom},   // near Envelope Chou 4
                        Case{{90, 1500.25}, false, QPageSize::Custom}}) {
    SCOPED_TRACE(c.mm.height);
    Page page;
    page.sizeMm = c.mm;
    page.landscape = c.landscape;
    QPageLayout layout = PageLayoutFor(page);
    EXPECT_EQ(layout.pageSize().id(), c.id);
    EXPECT_EQ(layout.orientation(), c.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size();
    EXPECT_NEAR(paper.width(), c.mm.width, 0.01);
    EXPECT_NEAR(paper.height(), c.mm.height, 0.01);
  }
}

}  // namespace
}  // namespace velmora::report
