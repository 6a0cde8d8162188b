// Controls: auto-size anchoring, turned labels, memo wrapping and growth,
// holders, alignment inside the band, finding and drawing order, pictures.
// FakeMetrics: at 10 pt a character is 5 units wide and a line 10 high.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "ReportTestSupport.h"
#include "report/Report.h"

namespace velmora::report {
namespace {

using testing::FakeReport;

// Lays out and draws a one-record report; returns its first page.
const Page& PrintOnce(Report& report) {
  const PreparedReport& job = report.Prepare();
  EXPECT_FALSE(job.error);
  EXPECT_GE(job.PageCount(), 1);
  return job.pages.front();
}

TEST(Controls, AutoSizedLabelKeepsItsAnchor) {
  struct Case {
    TextAlign align;
    const char* text;
    int left, width;
  };
  // Designed at Left 100, Width 80: left edge 100, centre 140, right edge 180.
  const Case cases[] = {
      {TextAlign::Left, "ABCD", 100, 20},
      {TextAlign::Right, "ABCD", 160, 20},
      {TextAlign::Center, "ABCD", 130, 20},
      {TextAlign::Center, "ABCDE", 127, 25},  // centre 139.5: the half unit goes left
      {TextAlign::Right, "", 180, 0},
  };
  auto report = FakeReport();
  Band& band = report->Add<Band>("band");
  for (const Case& c : cases) {
    Label& label = band.Add<Label>("label");
    label.SetAlignment(c.align);
    label.SetBounds(100, 0, 80, 12);
    label.SetText(c.text);
    EXPECT_EQ(label.Left(), c.left) << c.text;
    EXPECT_EQ(label.Width(), c.width) << c.text;
  }
}

TEST(Controls, CentredAutoSizeDoesNotDriftWhenTheTextChangesBackAndForth) {
  auto report = FakeReport();
  Label& label = report->Add<Band>("band").Add<Label>("key");
  label.SetAlignment(TextAlign::Center);
  label.SetBounds(100, 0, 80, 12);
  for (int i = 0; i < 5; ++i) {
    label.SetText("ABCDE");
    label.SetText("ABCD");
  }
  EXPECT_EQ(label.Left(), 130);
  // A smaller font shrinks it around the same centre, as a fitting loop does.
  Font font = label.GetFont();
  font.size = 8;  // 4 units a character
  label.SetFont(font);
  EXPECT_EQ(label.Left(), 132);
  EXPECT_EQ(label.Right(), 148);
}

TEST(Controls, TurnedLabelSizesAlongItsTextAndReadsUpwards) {
  struct Case {
    int angle;
    TextAlign align;
    int top;
  };
  // Designed at Top 100, Height 80; "ABCD" is 20 long.
  const Case cases[] = {
      {90, TextAlign::Left, 160},    // starts at the bottom, which stays
      {90, TextAlign::Right, 100},   // ends at the top, which stays
      {90, TextAlign::Center, 130},
      {270, TextAlign::Left, 100},   // starts at the top
      {270, TextAlign::Right, 160},
  };
  for (const Case& c : cases) {
    auto report = FakeReport();
    AngleLabel& label = report->Add<Band>("band").Add<AngleLabel>("title");
    label.SetAngle(c.angle);
    label.SetAlignment(c.align);
    label.SetBounds(10, 100, 16, 80);
    label.SetText("ABCD");
    EXPECT_EQ(label.Top(), c.top) << c.angle;
    EXPECT_EQ(label.Height(), 20) << c.angle;
    EXPECT_EQ(label.Width(), 16);
  }
  auto report = FakeReport();
  AngleLabel& label = report->Add<Band>("band").Add<AngleLabel>("title");
  label.SetAutoSize(false);
  label.SetBounds(10, 100, 16, 80);
  label.SetText("ABCD");
  const TextItem* text = testing::FindText(PrintOnce(*report), "ABCD");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->angle, 90);
  EXPECT_DOUBLE_EQ(text->x, 10 + 8);  // the top of the line (ascent 8) on the box's left edge
  EXPECT_DOUBLE_EQ(text->y, 180);     // the text starts at the bottom
  EXPECT_THROW(label.SetAngle(45), std::invalid_argument);
}

TEST(Controls, MemoWrapsAtWordsAndItsGrowthMakesTheBandGrow) {
  struct Case {
    bool expandsSite, bandAutoSize, bandAutoExpand;
    int bandHeight;
  };
  // Band 30 high; memo at Top 5, designed 10 high, 50 wide (10 characters);
  // three wrapped lines make it 30 high: 20 of growth, bottom at 35.
  const Case cases[] = {
      {true, true, true, 50},
      {true, false, true, 50},
      {false, true, true, 35},
      {true, true, false, 35},
      {false, false, false, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.expandsSite << c.bandAutoSize << c.bandAutoExpand);
    auto report = FakeReport();
    Band& band = report->Add<Band>("band");
    band.SetHeight(30);
    band.SetAutoSize(c.bandAutoSize);
    band.SetAutoExpand(c.bandAutoExpand);
    Memo& memo = band.Add<Memo>("memo");
    memo.SetBounds(0, 5, 50, 10);
    memo.SetExpandsSite(c.expandsSite);
    memo.SetText("aaaa bbbb cccc dddd eeee");
    EXPECT_EQ(memo.WrappedLines(), (std::vector<std::string>{"aaaa bbbb", "cccc dddd", "eeee"}));
    EXPECT_EQ(memo.Height(), 30);
    EXPECT_EQ(memo.DesignHeight(), 10);
    Draw& side = band.Add<Draw>("side", DrawKind::VerticalLine);
    side.SetBounds(60, 0, 1, 5);
    side.SetAlignInParent(ControlAlign::Height);
    Draw& bottom = band.Add<Draw>("bottom", DrawKind::HorizontalLine);
    bottom.SetBounds(0, 0, 100, 1);
    bottom.SetAlignInParent(ControlAlign::BottomOnly);

    const Page& page = PrintOnce(*report);

    EXPECT_EQ(band.PrintedHeight(), c.bandHeight);
    std::vector<LineItem> lines;
    for (const Primitive& item : page.items)
      if (auto* line = std::get_if<LineItem>(&item)) lines.push_back(*line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].from, (PointF{60.5, 0}));  // the side line spans the grown band
    EXPECT_EQ(lines[0].to, (PointF{60.5, static_cast<double>(c.bandHeight)}));
    EXPECT_EQ(lines[1].from.y, c.bandHeight - 0.5);  // the bottom line sits on its bottom edge
  }
}

TEST(Controls, AlignmentInsideTheParent) {
  struct Case {
    const char* name;
    ControlAlign align;
    int left, top, width, height;
  };
  // In a panel of 100 x 60; each control designed at (5, 5, 20, 10), in this
  // declaration order. Top and bottom dock first, then left and right over
  // the height left, then the client takes the rest.
  const Case cases[] = {
      {"right", ControlAlign::Right, 80, 10, 20, 40},
      {"top", ControlAlign::Top, 0, 0, 100, 10},
      {"left", ControlAlign::Left, 0, 10, 20, 40},
      {"bottom", ControlAlign::Bottom, 0, 50, 100, 10},
      {"client", ControlAlign::Client, 20, 10, 60, 40},
      {"height", ControlAlign::Height, 5, 0, 20, 60},
      {"width", ControlAlign::Width, 0, 5, 100, 10},
      {"center", ControlAlign::Center, 40, 25, 20, 10},
      {"bottomOnly", ControlAlign::BottomOnly, 5, 50, 20, 10},
      {"rightOnly", ControlAlign::RightOnly, 80, 5, 20, 10},
  };
  auto report = FakeReport();
  Panel& panel = report->Add<Band>("band").Add<Panel>("panel");
  panel.SetBounds(0, 0, 100, 60);
  for (const Case& c : cases) {
    Draw& draw = panel.Add<Draw>(c.name);
    draw.SetBounds(5, 5, 20, 10);
    draw.SetAlignInParent(c.align);
  }
  PrintOnce(*report);
  for (const Case& c : cases) {
    const Control& draw = *panel.Find(c.name);
    EXPECT_EQ((std::vector<int>{draw.Left(), draw.Top(), draw.Width(), draw.Height()}),
              (std::vector<int>{c.left, c.top, c.width, c.height}))
        << c.name;
  }
  // Aligned anew between two prints, or added aligned: the next print
  // docks them as they are now.
  panel.Find("center")->SetAlignInParent(ControlAlign::None);
  panel.Find("width")->SetAlignInParent(ControlAlign::TopOnly);
  Draw& late = panel.Add<Draw>("late");
  late.SetBounds(5, 5, 20, 10);
  late.SetAlignInParent(ControlAlign::LeftOnly);
  PrintOnce(*report);
  const Control& center = *panel.Find("center");
  const Control& width = *panel.Find("width");
  EXPECT_EQ((std::vector<int>{center.Left(), center.Top()}), (std::vector<int>{40, 25}));  // left where it was
  EXPECT_EQ((std::vector<int>{width.Left(), width.Top(), width.Width()}), (std::vector<int>{0, 0, 100}));
  EXPECT_EQ((std::vector<int>{late.Left(), late.Top()}), (std::vector<int>{0, 5}));
}

// Aligned anew between two prints, with nothing added: the second print
// docks the control as it is aligned now.
TEST(Controls, RealignedControlDocksAnew) {
  auto report = FakeReport();
  Panel& panel = report->Add<Band>("band").Add<Panel>("panel");
  panel.SetBounds(0, 0, 100, 60);
  Draw& draw = panel.Add<Draw>("draw");
  draw.SetBounds(5, 5, 20, 10);
  PrintOnce(*report);
  EXPECT_EQ(draw.Top(), 5);
  draw.SetAlignInParent(ControlAlign::BottomOnly);
  PrintOnce(*report);
  EXPECT_EQ(draw.Top(), 50);
}

TEST(Controls, FixedMemoPrintsTheLinesItsBoxHolds) {
  for (bool integral : {true, false}) {
    auto report = FakeReport();
    Memo& memo = report->Add<Band>("band").Add<Memo>("memo");
    memo.SetAutoSize(false);
    memo.SetBounds(0, 0, 100, 25);
    memo.SetIntegralHeight(integral);
    memo.SetText("one\r\ntwo\nthree");
    EXPECT_EQ(memo.Lines().size(), 3u);
    EXPECT_EQ(memo.Height(), 25);
    // Three lines of 10 need 30: drawn at 8.5 pt they take 25.5 (half a
    // unit of the last line's descent may pass the box) and all print.
    auto texts = testing::Texts(PrintOnce(*report));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_DOUBLE_EQ(texts.back()->font.size, 8.5);
    EXPECT_LE(texts.back()->y + 8.5 * 0.2, 26);
  }
}

TEST(Controls, ColumnAnchoringFollowsTheHolderAcrossBands) {
  struct Case {
    TextAlign align;
    bool autoSize;
    int left, width;
  };
  // The heading is fixed at Left 300, Width 60 when the job runs (designed at 200).
  const Case cases[] = {
      {TextAlign::Left, true, 300, 20},
      {TextAlign::Right, true, 340, 20},
      {TextAlign::Center, true, 320, 20},
      {TextAlign::Right, false, 300, 60},  // a fixed control takes the holder's width
  };
  for (const Case& c : cases) {
    auto report = FakeReport();
    Label& heading = report->Add<Band>("cols", BandKind::ColumnHeader).Add<Label>("heading");
    heading.SetAutoSize(false);
    heading.SetBounds(200, 0, 60, 10);
    Label& value = report->Add<Band>("row").Add<Label>("value");
    value.SetAlignment(c.align);
    value.SetAutoSize(c.autoSize);
    value.SetText("ABCD");
    value.SetHolder(&heading);
    heading.SetLeft(300);

    const Page& page = PrintOnce(*report);

    EXPECT_EQ(value.Left(), c.left);
    EXPECT_EQ(value.Width(), c.width);
    const TextItem* text = testing::FindText(page, "ABCD");
    ASSERT_TRUE(text);
    EXPECT_DOUBLE_EQ(text->x, c.align == TextAlign::Right ? 340 : c.align == TextAlign::Center ? 320 : 300);
  }
}

// Landscape item lines: panels of the line follow panels of the column
// header; positions count through the panels on both sides.
TEST(Controls, HolderInsideAPanelOfAnotherBand) {
  auto report = FakeReport();
  Panel& headerPanel = report->Add<Band>("cols", BandKind::ColumnHeader).Add<Panel>("headerPanel");
  headerPanel.SetBounds(364, 15, 634, 18);
  Label& caption = headerPanel.Add<Label>("caption");
  caption.SetAutoSize(false);
  caption.SetBounds(100, 2, 50, 7);
  Panel& linePanel = report->Add<Band>("row").Add<Panel>("linePanel");
  linePanel.SetBounds(364, 0, 634, 12);
  Draw& divider = linePanel.Add<Draw>("divider", DrawKind::VerticalLine);
  divider.SetBounds(0, 0, 1, 12);
  divider.SetHolder(&caption);
  headerPanel.SetLeft(437);
  linePanel.SetLeft(400);
  caption.SetLeft(120);

  PrintOnce(*report);

  EXPECT_EQ(divider.Left(), 157);  // 437 + 120 in the band, less its own panel's 400
  EXPECT_EQ(divider.Width(), 50);
}

TEST(Controls, RelativeAnchoringKeepsTheDesignOffsetUntilReleased) {
  auto report = FakeReport();
  Band& band = report->Add<Band>("band");
  Draw& box = band.Add<Draw>("box");
  box.SetBounds(10, 20, 100, 30);
  Label& note = band.Add<Label>("note");  // follows the title, declared before it
  note.SetBounds(70, 8, 50, 10);
  Label& title = band.Add<Label>("title");
  title.SetBounds(10, 8, 50, 10);
  title.SetHolder(&box, HoldStyle::Relative);
  note.SetHolder(&title, HoldStyle::Horizontal);
  box.SetBounds(30, 50, 100, 30);

  PrintOnce(*report);
  EXPECT_EQ(title.Left(), 30);
  EXPECT_EQ(title.Top(), 38);
  EXPECT_EQ(note.Left(), 90);  // the chain is followed in one layout
  EXPECT_EQ(note.Top(), 8);    // horizontal only

  title.SetHolder(nullptr);
  box.SetTop(90);
  PrintOnce(*report);
  EXPECT_EQ(title.Top(), 38);
}

// Lookups are answered from an index once they repeat; controls added or
// moved afterwards, at any depth, are still found as a search would find
// them: the first of a name, depth first in declaration order.
TEST(Controls, FindKeepsUpWithAddedAndMovedControls) {
  auto report = FakeReport();
  Band& band = report->Add<Band>("band");
  Panel& panel = band.Add<Panel>("panel");
  Label& inner = panel.Add<Label>("twin");
  for (int i = 0; i < 64; ++i) ASSERT_EQ(report->Find("twin"), &inner);
  EXPECT_EQ(report->Find("late"), nullptr);

  Label& late = panel.Add<Panel>("sub").Add<Label>("late");
  for (int i = 0; i < 64; ++i) ASSERT_EQ(report->Find("late"), &late);

  // A second "twin" after the panel, then moved in front of it.
  Label& outer = band.Add<Label>("twin");
  for (int i = 0; i < 64; ++i) ASSERT_EQ(report->Find("twin"), &inner);
  band.MoveChild(outer, 0);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(report->Find("twin"), &outer);
  // The same name from another buffer finds the same control.
  const std::string name = "twin";
  EXPECT_EQ(report->Find(name), &outer);
  EXPECT_EQ(panel.Find("twin"), &inner);

  // Added to an earlier band, a name that a later band holds already comes
  // first from then on.
  Band& second = report->Add<Band>("second");
  Label& inSecond = second.Add<Label>("shared");
  for (int i = 0; i < 64; ++i) ASSERT_EQ(report->Find("shared"), &inSecond);
  Label& inFirst = panel.Add<Label>("shared");
  for (int i = 0; i < 64; ++i) ASSERT_EQ(report->Find("shared"), &inFirst);
  EXPECT_EQ(second.Find("shared"), &inSecond);
}

TEST(Controls, FindByNameAndDrawingOrder) {
  auto report = FakeReport();
  Band& band = report->Add<Band>("band");
  Draw& box = band.Add<Draw>("box");
  box.SetBounds(0, 0, 50, 20);
  band.Add<Panel>("panel").Add<Label>("deep").SetText("x");

  EXPECT_EQ(report->Find<Label>("deep"), band.Find("deep"));
  EXPECT_NE(report->Find<Label>("deep"), nullptr);
  EXPECT_EQ(report->Find<Memo>("deep"), nullptr);  // found, but not a memo
  EXPECT_EQ(report->Find("absent"), nullptr);

  auto kinds = [&] {
    std::vector<std::size_t> order;
    for (const Primitive& item : PrintOnce(*report).items) order.push_back(item.index());
    return order;
  };
  const std::size_t text = 0, rect = 2;  // variant indexes of TextItem and RectItem
  EXPECT_EQ(kinds(), (std::vector<std::size_t>{rect, text}));
  box.BringToFront();
  EXPECT_EQ(kinds(), (std::vector<std::size_t>{text, rect}));
}

TEST(Controls, PicturePlacementInItsBox) {
  struct Case {
    const char* why;
    int pictureWidth, pictureHeight;
    bool stretch, scaled, center;
    RectF target, source;
  };
  // Box 100 x 50.
  const Case cases[] = {
      {"stretch fills the box", 20, 20, true, true, false, {0, 0, 100, 50}, {0, 0, 20, 20}},
      {"scaled keeps proportions", 20, 20, false, true, false, {0, 0, 50, 50}, {0, 0, 20, 20}},
      {"scaled and centred", 20, 20, false, true, true, {25, 0, 50, 50}, {0, 0, 20, 20}},
      {"natural size, centred", 20, 20, false, false, true, {40, 15, 20, 20}, {0, 0, 20, 20}},
      {"natural size cut to the box", 200, 20, false, false, true, {0, 15, 100, 20}, {50, 0, 100, 20}},
  };
  for (const Case& c : cases) {
    QImage picture(c.pictureWidth, c.pictureHeight, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    auto report = FakeReport();
    Image& image = report->Add<Band>("band").Add<Image>("logo");
    ASSERT_TRUE(image.LoadFromData(std::string_view(bmp.constData(), static_cast<std::size_t>(bmp.size()))));
    image.SetStretch(c.stretch);
    image.SetScaled(c.scaled);
    image.SetCenter(c.center);
    RectF target, source;
    image.PlaceIn(RectF{0, 0, 100, 50}, target, source);
    EXPECT_EQ(target, c.target) << c.why;
    EXPECT_EQ(source, c.source) << c.why;
  }
  auto report = FakeReport();
  Image& image = report->Add<Band>("band").Add<Image>("logo");
  EXPECT_FALSE(image.LoadFromData("not a picture"));
  EXPECT_FALSE(image.LoadFromFile("/nonexistent/logo.bmp"));
  EXPECT_TRUE(image.Empty());
}

}  // namespace
}  // namespace velmora::report
