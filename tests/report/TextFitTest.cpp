// Texts keep to their boxes: a fixed label or memo draws a text that does
// not fit smaller, down to a floor, then cuts it at the box's edge; a number
// only ever shrinks and is never cut nor broken across lines. The form sits
// in the middle of the room between the margins, and printing brings it
// inside the printer's printable area.
// FakeMetrics: at 10 pt a character is 5 units wide and a line 10 high.
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "report/qt/PagePainter.h"
#include "report/Report.h"

namespace velmora::report {
namespace {

using testing::FakeMetrics;
using testing::FakeReport;
using testing::Texts;

TEST(TextFit, NumbersAreToldFromTexts) {
  for (const char* numero : {"1.234.567,8901", "12345-678", "12.345.678/0001-95", "01/02/2024 10:00:00",
                             "-3,50", "(11) 5555-0100", "45%"})
    EXPECT_TRUE(IsNumberText(numero)) << numero;
  for (const char* texto : {"PY000-000", "", "-", "R$ 10,00", "SANTA ANA", "12 UN"})
    EXPECT_FALSE(IsNumberText(texto)) << texto;
}

TEST(TextFit, ShrinksThenCutsTextsButOnlyShrinksNumbers) {
  struct Case {
    const char* text;
    double width;
    double size;           // points drawn at (from 10)
    const char* drawn;     // the text as drawn
    bool cut;
  };
  const Case cases[] = {
      {"ABCD", 20, 10, "ABCD", false},                       // fits as it is
      {"ABCD", 19, 9.5, "ABCD", false},                      // one step smaller
      {"ABCDEFGH", 28, 7, "ABCDEFGH", false},                // at the floor (70 %)
      {"ABCDEFGHIJ", 28, 7, "ABCDEFGH", true},               // past the floor: cut at the edge
      {"1.234.567,89", 30, 5, "1.234.567,89", false},        // a number goes below the floor
      {"1.234.567,89", 28, 4.5, "1.234.567,89", false},
      {"1.234.567,89", 1, 1.0 / 6, "1.234.567,89", false},   // and never gets cut
  };
  FakeMetrics metrics;
  for (const Case& c : cases) {
    FittedLine fit = FitLine(metrics, Font{"Arial", 10}, c.text, c.width);
    EXPECT_NEAR(fit.font.size, c.size, 0.02) << c.text << " in " << c.width;
    EXPECT_EQ(fit.text, c.drawn) << c.text << " in " << c.width;
    EXPECT_EQ(fit.cut, c.cut) << c.text << " in " << c.width;
    EXPECT_LE(fit.advance, c.width + 1e-6) << c.text << " in " << c.width;
  }
}

TEST(TextFit, FixedLabelsDrawInsideTheirBoxAutoSizedOnesAsTheyAre) {
  auto report = FakeReport();
  Band& band = report->Add<Band>("band");
  band.SetHeight(40);
  Label& district = band.Add<Label>("district");
  district.SetAutoSize(false);
  district.SetBounds(100, 0, 60, 12);
  district.SetText("SANTA ANA - CIUDAD DEL ESTE - PY");
  Label& postal = band.Add<Label>("postal");
  postal.SetAutoSize(false);
  postal.SetAlignment(TextAlign::Right);
  postal.SetBounds(200, 0, 30, 12);
  postal.SetText("12345-678");
  Label& free = band.Add<Label>("free");
  free.SetBounds(300, 0, 10, 12);
  free.SetText("AUTO SIZED");

  const Page& page = report->Prepare().pages.front();
  auto texts = Texts(page);
  ASSERT_EQ(texts.size(), 3u);
  // Cut at the box's edge, at the floor size, on the label's baseline.
  EXPECT_EQ(texts[0]->text, "SANTA ANA - CIUDA");
  EXPECT_DOUBLE_EQ(texts[0]->font.size, 7);
  EXPECT_DOUBLE_EQ(texts[0]->y, 8);
  EXPECT_LE(texts[0]->x + texts[0]->advance, 160 + 1e-6);
  // Whole, smaller, right-aligned in its box.
  EXPECT_EQ(texts[1]->text, "12345-678");
  EXPECT_NEAR(texts[1]->x + texts[1]->advance, 230, 1e-6);
  EXPECT_GE(texts[1]->x, 200);
  EXPECT_EQ(texts[2]->text, "AUTO SIZED");
  EXPECT_DOUBLE_EQ(texts[2]->font.size, 10);
}

TEST(TextFit, TurnedFixedLabelKeepsToItsHeight) {
  auto report = FakeReport();
  Band& band = report->Add<Band>("band");
  band.SetHeight(100);
  AngleLabel& title = band.Add<AngleLabel>("title");
  title.SetAutoSize(false);
  title.SetBounds(0, 0, 12, 40);
  title.SetText("DESTINATARIO / REMETENTE");
  const TextItem* t = Texts(report->Prepare().pages.front()).front();
  EXPECT_EQ(t->angle, 90);
  EXPECT_LE(t->advance, 40 + 1e-6);
  EXPECT_TRUE(t->y - t->advance >= -1e-6 && t->y <= 40 + 1e-6);
}

TEST(TextFit, MemoNeverBreaksANumberAndKeepsItsLinesInTheBox) {
  auto report = FakeReport();
  Band& band = report->Add<Band>("band");
  band.SetHeight(60);
  // 14 characters at 10 pt are 70 units: the memo is 50 wide.
  Memo& unit = band.Add<Memo>("unit");
  unit.SetBounds(0, 0, 50, 10);
  unit.SetText("1.234.567,8901");
  EXPECT_EQ(unit.WrappedLines(), std::vector<std::string>{"1.234.567,8901"});
  EXPECT_LT(unit.DrawnFont().size, 10);
  // Four lines of 10 in a fixed box 25 high: smaller, and whole lines only.
  Memo& notes = band.Add<Memo>("notes");
  notes.SetAutoSize(false);
  notes.SetBounds(100, 0, 100, 25);
  notes.SetText("one\ntwo\nthree\nfour");

  const Page& page = report->Prepare().pages.front();
  auto texts = Texts(page);
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0]->text, "1.234.567,8901");
  EXPECT_LE(texts[0]->advance, 50 + 1e-6);
  double bottom = 0;
  int lines = 0;
  for (const TextItem* t : texts) {
    if (t->x < 100) continue;
    ++lines;
    bottom = std::max(bottom, t->y + t->font.size * 0.2);
    EXPECT_DOUBLE_EQ(t->font.size, 7);  // the floor: 4 lines of 7 are 28, so 3 print
  }
  EXPECT_EQ(lines, 3);
  EXPECT_LE(bottom, 25.5);
}

// A text wrapped ahead (on any thread) for the memo's shape reads as the
// same text set in place; wrapped for another shape, the memo wraps anew.
TEST(TextFit, TextWrappedAheadIsTheTextWrappedInPlace) {
  auto report = FakeReport();
  Band& band = report->Add<Band>("band");
  Memo& inPlace = band.Add<Memo>("inPlace");
  Memo& ahead = band.Add<Memo>("ahead");
  const char* const texts[] = {"PARAFUSO SEXTAVADO M8 X 40 ZINCADO\nCAIXA COM CEM", "1.234.567,8901", "", "UN"};
  for (int width : {50, 120}) {
    for (const char* text : texts) {
      SCOPED_TRACE(std::to_string(width) + " " + text);
      inPlace.SetBounds(0, 0, width, 10);
      ahead.SetBounds(0, 20, width, 10);
      inPlace.SetText(std::string_view(text));
      ahead.SetText(WrapAhead(ahead.Shape(), text));
      EXPECT_EQ(ahead.Lines(), inPlace.Lines());
      EXPECT_EQ(ahead.WrappedLines(), inPlace.WrappedLines());
      EXPECT_EQ(ahead.DrawnFont(), inPlace.DrawnFont());
      EXPECT_EQ(ahead.Height(), inPlace.Height());

      // Wrapped for a memo twice as wide: these lines are not this memo's.
      MemoShape wider = ahead.Shape();
      wider.width *= 2;
      ahead.SetText(WrapAhead(wider, text));
      EXPECT_EQ(ahead.WrappedLines(), inPlace.WrappedLines());
      EXPECT_EQ(ahead.Height(), inPlace.Height());
    }
  }
  // Drawn: the same lines at the same places in each memo (the memo wrapped
  // ahead lies 100 lower).
  band.SetHeight(300);
  inPlace.SetBounds(0, 0, 60, 10);
  ahead.SetBounds(0, 100, 60, 10);
  const char* const text = "PARAFUSO SEXTAVADO M8 X 40 ZINCADO\n1.234.567,8901";
  inPlace.SetText(std::string_view(text));
  ahead.SetText(WrapAhead(ahead.Shape(), text));
  std::vector<std::string> drawn[2];
  for (const TextItem* t : Texts(report->Prepare().pages.front())) {
    const bool lower = t->y >= 100;
    drawn[lower].push_back(t->text + " " + std::to_string(t->x) + " " + std::to_string(t->y - (lower ? 100 : 0)) +
                           " " + std::to_string(t->font.size) + " " + std::to_string(t->advance));
  }
  EXPECT_GE(drawn[0].size(), 3u);
  EXPECT_EQ(drawn[1], drawn[0]);
}

TEST(FormPlacement, NarrowFormSitsInTheMiddleBetweenTheMargins) {
  auto report = FakeReport();
  report->SetMargins(0.7, 0.7, 0.7, 0.7);  // 3 units each side of 794
  report->SetFormWidth(742);
  Band& band = report->Add<Band>("band");
  band.SetHeight(20);
  band.Add<Draw>("frame").SetBounds(0, 0, 742, 20);
  const Page& page = report->Prepare().pages.front();
  EXPECT_EQ(report->BandAreaLeft(), 26);
  EXPECT_EQ(report->BandAreaWidth(), 742);
  EXPECT_EQ(page.content, (RectF{26, 3, 742, 1117}));
  // Margins that leave less room than the form: the margins win.
  report->SetMargins(0, 0, 20, 20);  // 76 units each side
  EXPECT_EQ(report->BandAreaLeft(), 76);
  EXPECT_EQ(report->BandAreaWidth(), 642);
}

TEST(FormPlacement, PrintingKeepsTheFormInsideThePrintableArea) {
  struct Case {
    const char* why;
    RectF printable;
    double left, right, top, bottom;  // the form's printed edges
  };
  // An A4 page with the form at 26..768 across and 3..1120 down.
  const Case cases[] = {
      {"whole sheet: centred already, kept", {0, 0, 794, 1123}, 26, 768, 3, 1120},
      {"wider hardware margin on the left: centred in what is printable",
       {16, 0, 778, 1123}, 34, 776, 3, 1120},
      {"4 mm all round: scaled down to the printable height, centred",
       {15, 15, 764, 1093}, 33.97, 760.03, 15, 1108},
      {"narrower than the form: scaled to the printable width",
       {60, 0, 674, 1123}, 60, 734, 54.18, 1068.82},
  };
  Page page;
  page.size = SizeF{794, 1123};
  page.content = RectF{26, 3, 742, 1117};
  for (const Case& c : cases) {
    PrintPlacement p = PlaceInPrintableArea(page, c.printable);
    const RectF& f = page.content;
    EXPECT_NEAR(f.x * p.scale + p.dx, c.left, 0.01) << c.why;
    EXPECT_NEAR(f.Right() * p.scale + p.dx, c.right, 0.01) << c.why;
    EXPECT_NEAR(f.y * p.scale + p.dy, c.top, 0.01) << c.why;
    EXPECT_NEAR(f.Bottom() * p.scale + p.dy, c.bottom, 0.01) << c.why;
  }
}

}  // namespace
}  // namespace velmora::report
