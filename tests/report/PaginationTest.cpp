// Pagination: band order and positions, bands that do not fit, footers,
// page breaks, data loops, composite jobs and page numbers, report-level
// strips. Heights are chosen so that every position can be worked out by
// hand; the comments show the sums.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "ReportTestSupport.h"
#include "report/Report.h"

namespace velmora::report {
namespace {

using testing::FakeReport;

// Most tests here compare what a job really printed with positions worked out beforehand. AddBand
// creates a band and hands it to Track, whose after-print handler appends a Printed entry, so the
// log's order is the print order. Prepare runs the job, raising the events that feed records,
// change heights or hide bands. The test then checks the log, and often the returned pages too.
// The log and the variables captured by the handlers are locals, so they must still exist while
// Prepare runs. The defaulted equality compares whole sequences at once, and the stream operator
// makes a mismatch readable.
struct Printed {
  std::string band;
  int page;
  int top;
  int height;
  friend bool operator==(const Printed&, const Printed&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Printed& p) {
    return os << "{" << p.band << " p" << p.page << " @" << p.top << " h" << p.height << "}";
  }
};

// Takes the band's after-print event for the log, so a test that needs its own handler uses
// OnBeforePrint instead. Assigning OnAfterPrint again would end the logging for that band.
void Track(Band& band, std::vector<Printed>& log) {
  band.OnAfterPrint = [&log](Band& b) {
    // The page number is read while the band prints, so in a chain of reports it is the number in
    // force for the owning report at that moment, not an index into the job's pages.
    log.push_back({b.Name(), b.OwnerReport()->PageNumber(), b.Top(), b.PrintedHeight()});
  };
}

// Takes a Container so that the same helper serves a report and a SubDetail. The band is created
// inside the parent, and the returned reference is for further setup such as handlers or
// visibility.
Band& AddBand(Container& parent, const std::string& name, BandKind kind, int height,
              std::vector<Printed>& log) {
  Band& band = parent.Add<Band>(name, kind);
  band.SetHeight(height);
  Track(band, log);
  return band;
}

// Record numbers start at 1, and the end is signalled by the call after the last record.
// Records(3) answers false for 1, 2 and 3 and true for 4, and that fourth call prints nothing.
auto Records(int count) {
  return [count](Report&, int rec, int, bool& eof, RecordAction&) { eof = rec > count; };
}

TEST(Pagination, BandsPrintInKindOrderAndDetailsFlowOverPages) {
  auto report = FakeReport();
  std::vector<Printed> log;
  // Declared out of print order on purpose: the kind decides.
  AddBand(*report, "foot", BandKind::Footer, 60, log);
  AddBand(*report, "sum", BandKind::Summary, 30, log);
  AddBand(*report, "row", BandKind::Detail, 100, log);
  AddBand(*report, "cols", BandKind::ColumnHeader, 20, log);
  AddBand(*report, "title", BandKind::Title, 50, log);
  AddBand(*report, "head", BandKind::Header, 100, log);
  report->OnDataRecord = Records(10);

  const PreparedReport& job = report->Prepare();

  ASSERT_FALSE(job.error);
  ASSERT_EQ(job.PageCount(), 2);
  // Page 1: body from 170 to 1063 (1123 less the 60 of the footer): eight
  // rows end at 970; a ninth would end at 1070.
  std::vector<Printed> expected = {{"head", 1, 0, 100}, {"title", 1, 100, 50}, {"cols", 1, 150, 20}};
  // The first row starts under head, title and cols: 100 + 50 + 20 = 170. The last of the eight, i
  // = 7, has its top at 870 and ends at 970.
  for (int i = 0; i < 8; ++i) expected.push_back({"row", 1, 170 + 100 * i, 100});
  // The footer's top comes from the page's bottom, 1123 - 60 = 1063, not from the last row. That
  // is why it is the same on page 2, where the body ends at 350.
  expected.push_back({"foot", 1, 1063, 60});
  // Page 2: no title; the column header repeats; the summary follows the last row.
  expected.insert(expected.end(), {{"head", 2, 0, 100}, {"cols", 2, 100, 20}, {"row", 2, 120, 100},
                                   {"row", 2, 220, 100}, {"sum", 2, 320, 30}, {"foot", 2, 1063, 60}});
  // Comparing the whole log also proves that nothing else printed: no second title, no summary on
  // page 1 and no row logged twice.
  EXPECT_EQ(log, expected);
  // A4 is 210 x 297 mm. At 96 units to the inch that gives 793.7 x 1122.5, held as whole units.
  EXPECT_EQ(job.pages[0].size.width, 794);
  EXPECT_EQ(job.pages[0].size.height, 1123);
}

// One row per boundary: rows on an A4 page without margins (1123 high).
TEST(Pagination, ABandThatDoesNotFitMovesWholeToTheNextPage) {
  struct Case {
    const char* why;
    std::vector<int> heights;
    std::vector<std::pair<int, int>> pageAndTop;  // per row
  };
  std::vector<std::pair<int, int>> elevenOnPage1;
  for (int i = 0; i < 11; ++i) elevenOnPage1.emplace_back(1, 100 * i);
  // Works on a copy of the eleven rows, so each case adds its own twelfth without changing what
  // the next case starts from.
  auto with = [&](std::pair<int, int> last) {
    auto rows = elevenOnPage1;
    rows.push_back(last);
    return rows;
  };
  std::vector<int> elevenOf100(11, 100);
  auto heights = [&](int last) {
    auto h = elevenOf100;
    h.push_back(last);
    return h;
  };
  const Case cases[] = {
      {"1100 + 23 ends exactly on the page's bottom", heights(23), with({1, 1100})},
      {"1100 + 24 is one unit over: the row moves whole", heights(24), with({2, 0})},
      {"a row taller than the page prints alone on an empty page", {1200, 50}, {{1, 0}, {2, 0}}},
      {"it never splits nor loops: the next row takes a new page", {50, 1200, 50}, {{1, 0}, {2, 0}, {3, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto report = FakeReport();
    std::vector<Printed> log;
    // The height of 10 is only a start value; the before-print handler replaces it for each row.
    Band& row = AddBand(*report, "row", BandKind::Detail, 10, log);
    int current = 0;
    report->OnDataRecord = [&](Report&, int rec, int, bool& eof, RecordAction&) {
      eof = rec > static_cast<int>(c.heights.size());
      // The guard matters: on the closing call rec is one past the number of heights, so rec - 1
      // would index beyond the vector's end.
      if (!eof) current = c.heights[static_cast<std::size_t>(rec - 1)];
    };
    // The height set here is the one the fit is judged by, so the event has to come before the
    // decision to move the row. The record event has already stored the matching value in current.
    row.OnBeforePrint = [&](Band& b, bool&) { b.SetHeight(current); };
    report->Prepare();
    // Stops the case when a row is missing or printed twice, since the loop below indexes both
    // vectors with the same i.
    ASSERT_EQ(log.size(), c.pageAndTop.size());
    for (std::size_t i = 0; i < log.size(); ++i)
      EXPECT_EQ(std::make_pair(log[i].page, log[i].top), c.pageAndTop[i]) << "row " << i + 1;
  }
}

// Footers stack upwards from 1085: f2 takes 1025 to 1085 and f1 985 to 1025. With f1 hidden, the
// body gains its 40 units and f2 stays where it was.
TEST(Pagination, FootersStackOnTheBottomMarginAndAreReservedFromTheirVisibility) {
  auto report = FakeReport();
  report->SetMargins(10, 10, 10, 10);  // 38 units each: the body runs from 38 to 1085
  std::vector<Printed> log;
  Band& head = AddBand(*report, "head", BandKind::Header, 50, log);
  AddBand(*report, "row", BandKind::Detail, 100, log);
  Band& f1 = AddBand(*report, "f1", BandKind::Footer, 40, log);
  Band& f2 = AddBand(*report, "f2", BandKind::Footer, 60, log);
  Band& last = AddBand(*report, "last", BandKind::Summary, 30, log);
  last.SetAlignToBottom(true);
  // Twenty rows fill the pages as 8 + 9 + 3, which leaves page 3 with room between the rows and
  // the bottom-aligned summary.
  report->OnDataRecord = Records(20);
  // The header's event is the last moment at which this change can still count for the same page:
  // the space for the footers is reserved after it and before the first row.
  head.OnBeforePrint = [&](Band&, bool&) { f1.SetVisible(report->PageNumber() == 1); };
  std::vector<int> f2TopsSeenBeforePrint;
  // Reads the top before the footer prints, to show that handlers already see the final position
  // and can place other things by it.
  f2.OnBeforePrint = [&](Band& b, bool&) { f2TopsSeenBeforePrint.push_back(b.Top()); };

  report->Prepare();

  // Returns the tops in print order, or an empty vector when the band did not print on that page,
  // which is how the hidden f1 is checked.
  auto tops = [&](const std::string& band, int page) {
    std::vector<int> result;
    for (const Printed& p : log)
      if (p.band == band && p.page == page) result.push_back(p.top);
    return result;
  };
  // Page 1 keeps 100 for the footers: rows from 88 while they end by 985 (8 rows).
  EXPECT_EQ(tops("row", 1).size(), 8u);
  // The header ends at 38 + 50 = 88. Eight rows end at 888, while a ninth would end at 988 and
  // pass 985.
  EXPECT_EQ(tops("f1", 1), std::vector<int>{985});
  EXPECT_EQ(tops("f2", 1), std::vector<int>{1025});
  // The header hid f1 before page 2 reserved its footers: rows end by 1025 (9 rows).
  EXPECT_EQ(tops("row", 2).size(), 9u);
  EXPECT_TRUE(tops("f1", 2).empty());
  // Here the limit is 1025, so the ninth row, ending at 988, fits and a tenth would end at 1088.
  EXPECT_EQ(tops("f2", 2), std::vector<int>{1025});
  // Page 3: the last 3 rows, the bottom-aligned summary right above the footer.
  EXPECT_EQ(tops("row", 3).size(), 3u);
  // The summary's bottom touches the footer's top: 1025 - 30 = 995, although the last row ends at
  // 388.
  EXPECT_EQ(tops("last", 3), std::vector<int>{995});
  EXPECT_EQ(f2TopsSeenBeforePrint, (std::vector<int>{1025, 1025, 1025}));
}

TEST(Pagination, NewPageFlagAndPageBreakBeforeStartANewPageOnlyAfterBody) {
  auto report = FakeReport();
  std::vector<Printed> log;
  Band& title = AddBand(*report, "title", BandKind::Title, 40, log);
  title.SetPageBreakBefore(true);  // first body band of the page: no empty page before it
  Band& row = AddBand(*report, "row", BandKind::Detail, 100, log);
  Band& sum = AddBand(*report, "sum", BandKind::Summary, 30, log);
  report->OnDataRecord = Records(3);
  int rec = 0;
  // The flag is set anew for each row and is true for the third alone. It acts on the band whose
  // event is running, so row 3 itself opens page 2.
  row.OnBeforePrint = [&](Band& b, bool&) { b.SetPageBreakBefore(++rec == 3); };
  sum.OnBeforePrint = [&](Band&, bool&) {
    // The summary is reached on page 2, where the third row landed, so the request moves it to
    // page 3. The condition stops asking once page 3 is reached.
    if (report->PageNumber() < 3) report->SetNewPageNeeded(true);
  };

  report->Prepare();

  EXPECT_EQ(log, (std::vector<Printed>{{"title", 1, 0, 40},
                                       {"row", 1, 40, 100},
                                       {"row", 1, 140, 100},
                                       {"row", 2, 0, 100},
                                       {"sum", 3, 0, 30}}));
  // The request is used up by the page it starts. If it stayed set, it would call for yet another
  // page.
  EXPECT_FALSE(report->NewPageNeeded());
}

TEST(Pagination, DataRecordActionsAndTheSkipFlag) {
  auto report = FakeReport();
  std::vector<Printed> log;
  Band& row = AddBand(*report, "row", BandKind::Detail, 20, log);
  Label& label = row.Add<Label>("text");
  std::vector<std::pair<int, int>> seen;
  // Each call answers for one record and copy. A retaining action brings the same record back with
  // copy raised by one, and since copy 2 leaves the action alone, the loop then moves on. Without
  // the copy == 1 tests, records 3 and 4 would be asked for without end.
  report->OnDataRecord = [&](Report&, int rec, int copy, bool& eof, RecordAction& action) {
    seen.emplace_back(rec, copy);
    if (rec == 2) action = RecordAction::Ignore;
    if (rec == 3 && copy == 1) action = RecordAction::UseAndRetain;
    if (rec == 4 && copy == 1) action = RecordAction::BlankAndRetain;
    eof = rec > 5;
    label.SetText("r" + std::to_string(rec) + "c" + std::to_string(copy));
  };
  // Uses the text set by the record event, which has run by now. Refusing to print is not the same
  // as the blank copy: record 5 takes no space and leaves no entry in the log.
  row.OnBeforePrint = [&](Band&, bool& printIt) { printIt = label.Text() != "r5c1"; };

  const PreparedReport& job = report->Prepare();

  // Record 2 is asked for once although it is ignored, and record 6 appears because the end is
  // only reported when it is asked for.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {3, 2}, {4, 1}, {4, 2}, {5, 1}, {6, 1}}));
  std::vector<std::string> texts;
  for (const TextItem* t : testing::Texts(job.pages[0])) texts.push_back(t->text);
  // Record 2 ignored, record 3 twice, the blank copy of record 4 without text, record 5 skipped.
  EXPECT_EQ(texts, (std::vector<std::string>{"r1c1", "r3c1", "r3c2", "r4c2"}));
  std::vector<int> tops;
  for (const Printed& p : log) tops.push_back(p.top);
  // The blank copy raises no after-print event, so it shows only as the gap between 40 and 80.
  EXPECT_EQ(tops, (std::vector<int>{0, 20, 40, 80}));  // the blank copy takes 60..80
}

TEST(Pagination, SubDetailLoopsRunPerMasterRecord) {
  auto report = FakeReport();
  std::vector<Printed> log;
  AddBand(*report, "master", BandKind::Detail, 10, log);
  // The loop has its own header, detail and summary bands, and its position after the master band
  // makes it run once that record's band has printed.
  SubDetail& items = report->Add<SubDetail>("items");
  AddBand(items, "itemHead", BandKind::Header, 10, log);
  AddBand(items, "item", BandKind::Detail, 10, log);
  AddBand(items, "itemSum", BandKind::Summary, 10, log);
  int master = 0;
  report->OnDataRecord = [&](Report&, int rec, int, bool& eof, RecordAction&) {
    // Stored before the end test, so the inner loop sees the number of the master record just
    // printed. The value 3 from the closing call is harmless, as no inner loop follows it.
    master = rec;
    eof = rec > 2;
  };
  items.OnDataRecord = [&](SubDetail&, int rec, int, bool& eof, RecordAction&) {
    // The inner record number starts again at 1 for each master. Master 1 stops when record 3 is
    // asked for, master 2 when record 4 is.
    eof = rec > master + 1;  // two items, then three
  };

  report->Prepare();

  std::vector<std::string> order;
  for (const Printed& p : log) order.push_back(p.band);
  EXPECT_EQ(order, (std::vector<std::string>{"master", "itemHead", "item", "item", "itemSum", "master",
                                             "itemHead", "item", "item", "item", "itemSum"}));
}

// Three reports in one job, one detail per page (50 + 600 fits, 50 + 1200 does not).
TEST(Pagination, CompositeJobNumbersPagesPerGroup) {
  struct Case {
    bool resetSecond, resetThird;
    std::vector<std::string> sheets;
  };
  // The reports have 3, 1 and 2 pages. A report that resets opens a new group, and one that does
  // not joins the group before it. In the second case, reports two and three therefore share a
  // total of 1 + 2 = 3.
  const Case cases[] = {
      {true, true, {"fl. 1/3", "fl. 2/3", "fl. 3/3", "fl. 1/1", "fl. 1/2", "fl. 2/2"}},
      {true, false, {"fl. 1/3", "fl. 2/3", "fl. 3/3", "fl. 1/3", "fl. 2/3", "fl. 3/3"}},
      {false, false, {"fl. 1/6", "fl. 2/6", "fl. 3/6", "fl. 4/6", "fl. 5/6", "fl. 6/6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "reset " << c.resetSecond << c.resetThird);
    // Owns the reports for the whole case, because SetNextReport is given a plain pointer to the
    // next one.
    std::vector<std::unique_ptr<Report>> reports;
    std::vector<Printed> log;
    std::vector<int> pageNumbersSeen;
    for (int pages : {3, 1, 2}) {
      auto report = FakeReport("note" + std::to_string(pages));
      Band& head = AddBand(*report, "head", BandKind::Header, 50, log);
      SystemInfo& page = head.Add<SystemInfo>("page", SystemInfoKind::PageNumber);
      page.SetText("fl. ");
      page.SetBounds(600, 10, 40, 12);
      SystemInfo& last = head.Add<SystemInfo>("last", SystemInfoKind::LastPageNumber);
      last.SetText("/");
      last.SetBounds(640, 10, 20, 12);
      AddBand(*report, "row", BandKind::Detail, 600, log);
      // The handler needs the report's own address. The local unique_ptr is moved into the vector
      // at the end of this pass, so a reference to it would dangle, while the report itself stays
      // in place.
      Report* self = report.get();
      head.OnBeforePrint = [&pageNumbersSeen, self](Band&, bool&) { pageNumbersSeen.push_back(self->PageNumber()); };
      report->OnDataRecord = Records(pages);
      // Links the previous report to this one before the pointer is moved, so that preparing the
      // first report runs all three.
      if (!reports.empty()) reports.back()->SetNextReport(report.get());
      reports.push_back(std::move(report));
    }
    reports[0]->SetResetPageNumber(true);
    reports[1]->SetResetPageNumber(c.resetSecond);
    reports[2]->SetResetPageNumber(c.resetThird);

    const PreparedReport& job = reports[0]->Prepare();

    ASSERT_EQ(job.PageCount(), 6);
    std::vector<std::string> sheets;
    for (const Page& p : job.pages) {
      const TextItem* number = nullptr;
      const TextItem* count = nullptr;
      // The prefix tells the two controls apart, so the check does not depend on the order of the
      // page's items.
      for (const TextItem* t : testing::Texts(p)) (t->text.starts_with("fl. ") ? number : count) = t;
      ASSERT_TRUE(number && count);
      sheets.push_back(number->text + count->text);
    }
    EXPECT_EQ(sheets, c.sheets);
    std::vector<int> expectedSeen;
    // The digit after the four characters of "fl. " is the page number. One character is enough
    // because no case goes beyond 6.
    for (const std::string& s : c.sheets) expectedSeen.push_back(s[4] - '0');
    // The header's event must already see the number within the group, as the printed text does.
    EXPECT_EQ(pageNumbersSeen, expectedSeen);
    // The fourth sheet is the only page of the second report, and reportIndex counts from 0.
    EXPECT_EQ(job.pages[3].reportIndex, 1);
  }
}

// Each page is handed over as it is completed, in order, with the items
// whose texts wait for the job's end: the page numbers of its bands and of
// the report-level controls drawn under them. The rest of the page is then
// already what the finished job holds.
TEST(Pagination, EachPageIsHandedOverWhenCompleteWithItsNumbersStillToCome) {
  auto report = FakeReport();
  std::vector<Printed> log;
  Band& head = AddBand(*report, "head", BandKind::Header, 50, log);
  SystemInfo& number = head.Add<SystemInfo>("number", SystemInfoKind::PageNumber);
  number.SetText("fl. ");
  number.SetBounds(600, 10, 40, 12);
  head.Add<Label>("title").SetText("Título");
  // Added to the report itself instead of a band, so the test covers late texts from both places.
  SystemInfo& total = report->Add<SystemInfo>("total", SystemInfoKind::LastPageNumber);
  total.SetText("de ");
  total.SetBounds(640, 1000, 40, 12);
  AddBand(*report, "row", BandKind::Detail, 600, log);
  report->OnDataRecord = Records(3);

  struct Handed {
    int number;
    std::vector<std::string> lines;  // the page's dump: a first line, then one for each item
    std::vector<std::size_t> later;
  };
  std::vector<Handed> handed;
  auto lines = [](const Page& page) {
    std::vector<std::string> out;
    std::istringstream dump(DumpPage(page));
    for (std::string line; std::getline(dump, line);) out.push_back(line);
    return out;
  };
  const PreparedReport& job = report->Prepare([&](const Page& page, std::span<const std::size_t> later) {
    // Copies everything it is given: the span is only a view, and the page's lines must be kept as
    // they stood at hand-over to be compared with the finished job.
    handed.push_back({page.number, lines(page), std::vector<std::size_t>(later.begin(), later.end())});
  });

  ASSERT_EQ(job.PageCount(), 3);
  ASSERT_EQ(handed.size(), 3u);
  for (std::size_t p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(handed[p].number, static_cast<int>(p) + 1);
    const Page& page = job.pages[p];
    std::vector<std::size_t> numbers;
    for (std::size_t i = 0; i < page.items.size(); ++i)
      if (const auto* text = std::get_if<TextItem>(&page.items[i]);
          text && (text->text.starts_with("fl. ") || text->text.starts_with("de ")))
        numbers.push_back(i);
    ASSERT_EQ(numbers.size(), 2u);
    std::vector<std::size_t> later = handed[p].later;
    // The order of the positions is not part of the check, so they are sorted to match numbers,
    // which is built in ascending order.
    std::sort(later.begin(), later.end());
    EXPECT_EQ(later, numbers);
    std::vector<std::string> now = lines(page), then = handed[p].lines;
    ASSERT_EQ(now.size(), page.items.size() + 1);
    ASSERT_EQ(then.size(), now.size());
    // Item i is on line i + 1, after the dump's first line. Only these lines may differ between
    // hand-over and the end of the job, so they are blanked on both sides.
    for (std::size_t i : numbers) now[i + 1] = then[i + 1] = "";
    EXPECT_EQ(now, then);
  }
}

TEST(Pagination, UnlimitedHeightMakesOneGrowingPage) {
  auto report = FakeReport();
  report->SetUnlimitedHeight(true);
  report->SetMargins(5, 5, 5, 5);  // 19 units
  std::vector<Printed> log;
  AddBand(*report, "row", BandKind::Detail, 300, log);
  AddBand(*report, "foot", BandKind::Footer, 40, log);
  report->OnDataRecord = Records(10);

  const PreparedReport& job = report->Prepare();

  ASSERT_EQ(job.PageCount(), 1);
  // The footer follows the rows directly, as there is no fixed page bottom to stand on: 10 rows of
  // 300 after the top margin of 19.
  EXPECT_EQ(log.back(), (Printed{"foot", 1, 19 + 3000, 40}));
  EXPECT_EQ(job.pages[0].size.height, 19 + 3000 + 40 + 19);
  // The height in millimetres follows the grown page: 3078 units are 814.3875 mm.
  EXPECT_NEAR(job.pages[0].sizeMm.height, (19 + 3000 + 40 + 19) * 25.4 / 96, 1e-9);
}

// Landscape A4 with 7 mm margins: 1123 x 794, bands from 26 to 1097, body
// from 26 to 738 (768 less the footer's 30): two rows of 300 per page.
TEST(Pagination, ReportLevelStripsNarrowTheBandsOnThePagesThatShowThem) {
  struct Case {
    ControlAlign align;
    int stubLeft, cutLeft, areaLeft;
  };
  // The strips take 57 + 16 = 73 of the 1071 units between the margins, leaving 998. On the left
  // they stack as 26, 83 and 99; on the right, 1097 - 57 = 1040 and 1040 - 16 = 1024, so the bands
  // keep starting at 26.
  for (const Case& c : {Case{ControlAlign::LeftMost, 26, 83, 99}, Case{ControlAlign::RightMost, 1040, 1024, 26}}) {
    auto report = FakeReport();
    report->SetOrientation(Orientation::Landscape);
    report->SetMargins(7, 7, 7, 7);
    Panel& stub = report->Add<Panel>("stub");
    stub.SetWidth(57);
    stub.SetAlignInParent(c.align);
    stub.Add<Draw>("frame").SetAlignInParent(ControlAlign::Client);
    // Added after stub, so it is placed inside it, next to the bands. Swapping the two would
    // change the expected positions of both.
    Panel& cut = report->Add<Panel>("cut");
    cut.SetWidth(16);
    cut.SetAlignInParent(c.align);
    std::vector<Printed> log;
    Band& row = AddBand(*report, "row", BandKind::Detail, 300, log);
    Band& foot = AddBand(*report, "foot", BandKind::Footer, 30, log);
    std::vector<std::pair<int, int>> rowArea;
    row.OnBeforePrint = [&](Band& b, bool&) { rowArea.emplace_back(b.Left(), b.Width()); };
    foot.OnBeforePrint = [&](Band&, bool&) {
      // The footer prints while page 1 is still open, yet the strip is expected on that page.
      // Hiding it must therefore count only from page 2, where the band area widens to 1071.
      stub.SetVisible(false);  // from the next page on
      cut.SetVisible(false);
    };
    report->OnDataRecord = Records(4);
    // The area is already right before Prepare, so code that lays out bands in advance can rely on
    // it.
    EXPECT_EQ(report->BandAreaLeft(), c.areaLeft);
    EXPECT_EQ(report->BandAreaWidth(), 998);

    const PreparedReport& job = report->Prepare();

    ASSERT_EQ(job.PageCount(), 2);
    // Rows 1 to 3 are asked for on page 1 (the third moves on); row 4 on page 2.
    EXPECT_EQ(rowArea, (std::vector<std::pair<int, int>>{
                           {c.areaLeft, 998}, {c.areaLeft, 998}, {c.areaLeft, 998}, {26, 1071}}));
    // The strip is drawn on page 1, first (under the bands), over the printable height.
    ASSERT_FALSE(job.pages[0].items.empty());
    const auto* frame = std::get_if<RectItem>(&job.pages[0].items[0]);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->rect, (RectF{static_cast<double>(c.stubLeft), 26, 57, 794 - 52}));
    EXPECT_EQ(report->Find<Panel>("cut")->Left(), c.cutLeft);
    // The frame is the report's only box, so a page without any RectItem shows that the strip is
    // gone.
    for (const Primitive& item : job.pages[1].items) EXPECT_FALSE(std::holds_alternative<RectItem>(item));
  }
}

TEST(Pagination, APageLevelPictureIsDrawnUnderTheBandsWhereItStandsWhenThePageCompletes) {
  auto report = FakeReport();
  QImage picture(10, 10, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  Image& watermark = report->Add<Image>("watermark");
  ASSERT_TRUE(watermark.LoadFromData(std::string_view(png.constData(), static_cast<std::size_t>(png.size()))));
  watermark.SetBounds(241, 670, 10, 10);
  std::vector<Printed> log;
  Band& row = AddBand(*report, "row", BandKind::Detail, 100, log);
  row.Add<Label>("text").SetText("x");
  Band& foot = AddBand(*report, "foot", BandKind::Footer, 100, log);
  // Runs after the row has printed, so the picture's final place is known only when the page is
  // nearly done. It must still come first among the items, because the bands are drawn over it.
  foot.OnBeforePrint = [&](Band& b, bool&) { watermark.SetTop(b.Top() / 2); };

  const PreparedReport& job = report->Prepare();

  const auto* image = std::get_if<ImageItem>(&job.pages[0].items.front());
  ASSERT_TRUE(image);
  // The footer's top is 1023 and both sides use whole-number division, which gives 511 and not
  // 511.5.
  EXPECT_EQ(image->target, (RectF{241, (1123 - 100) / 2, 10, 10}));
}

TEST(Pagination, AnEventErrorStopsTheJobAndKeepsTheCompletedPages) {
  auto first = FakeReport("NotaUm");
  std::vector<Printed> log;
  Band& row = AddBand(*first, "row", BandKind::Detail, 600, log);
  first->OnDataRecord = Records(5);
  row.OnBeforePrint = [&](Band&, bool&) {
    // Fires for the third row, which is asked for while page 2 is current and already holds the
    // second row. That makes page 2 a begun but unfinished page, the state this test needs.
    if (first->PageNumber() == 2 && !log.empty() && log.back().page == 2) throw std::runtime_error("falhou");
  };
  auto second = FakeReport("NotaDois");
  bool secondRan = false;
  // Raises the flag if the job goes on to the next report, which a failure in the first must
  // prevent.
  second->OnBeforePrint = [&](Report&, bool&) { secondRan = true; };
  first->SetNextReport(second.get());

  const PreparedReport& job = first->Prepare();

  ASSERT_TRUE(job.error);
  EXPECT_EQ(job.PageCount(), 1);  // page 2 was being generated: dropped
  EXPECT_EQ(job.error->reportName, "NotaUm");
  EXPECT_EQ(job.error->errorClass, "std::runtime_error");
  EXPECT_EQ(job.error->Text(), "NotaUm: Erro durante a preparação do relatório\nstd::runtime_error: falhou");
  EXPECT_FALSE(secondRan);
}

}  // namespace
}  // namespace velmora::report
