// Helpers shared by the report engine tests.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "report/Report.h"
#include "report/TextMetrics.h"

namespace velmora::report::testing {

// Round numbers instead of font files: every character (code point) is half
// the font size wide (10 pt: 5 units), ascent 0.8 and descent 0.2 of the size
// (10 pt: a line of 10 units).
class FakeMetrics : public TextMetrics {
 public:
  // Counts the bytes that begin a character and skips UTF-8 continuation bytes (10xxxxxx), so
  // accented text is not measured too wide. "ção" has 5 bytes but counts as 3: 15 units at 10 pt.
  double Advance(const Font& font, std::string_view text) const override {
    double count = 0;
    for (unsigned char c : text)
      if ((c & 0xC0) != 0x80) ++count;
    // The count is a double, so halves are kept: three characters at 7 pt give 10.5.
    return count * font.size / 2;
  }
  double Ascent(const Font& font) const override { return font.size * 0.8; }
  double Descent(const Font& font) const override { return font.size * 0.2; }
};

inline std::shared_ptr<const TextMetrics> Fake() { return std::make_shared<FakeMetrics>(); }

// A report on A4 portrait without margins, measuring with FakeMetrics.
inline std::unique_ptr<Report> FakeReport(std::string name = "Report") {
  // With zero margins, a band's top is simply the sum of the heights above it, and the body can
  // use all 1123 units of the page. A test that needs margins sets them again afterwards.
  auto report = std::make_unique<Report>(std::move(name));
  report->SetTextMetrics(Fake());
  report->SetMargins(0, 0, 0, 0);
  return report;
}

// An access key of invented numbers (44 digits).
inline constexpr const char* kSampleKey = "35240512345678000195550010000012341234567897";

// A small invoice-like report with every kind of control: a header with a
// box, texts in three fonts, the key's bar code and the sheet numbers; a
// grey column header; item lines whose descriptions wrap and grow the line;
// a footer with a dotted line and a turned label. Measures with Qt.
inline void BuildSampleReport(Report& report, int items) {
  // 7 mm is 26 units, which leaves 794 - 52 = 742 across on A4 portrait. The full-width controls
  // below are 740 wide to stay inside that.
  report.SetMargins(7, 7, 7, 7);
  report.SetTitle("Amostra");
  report.SetFont(Font{"Arial", 8});

  Band& head = report.Add<Band>("head", BandKind::Header);
  head.SetHeight(72);
  // Keeps the header at 72 whatever its controls measure, so the positions of the bands below do
  // not depend on the fonts.
  head.SetAutoSize(false);
  report.Add<Band>("spacer", BandKind::Header).SetHeight(4);
  head.Add<Draw>("box").SetBounds(0, 0, 740, 68);
  Label& title = head.Add<Label>("title");
  title.SetFont(Font{"Arial", 12, true});
  title.SetBounds(8, 6, 200, 16);
  title.SetText("DANFE DE AMOSTRA");
  Label& company = head.Add<Label>("company");
  company.SetFont(Font{"Times New Roman", 9});
  company.SetBounds(8, 26, 300, 12);
  company.SetText("Comércio de Exemplo Ltda. - Rua das Acácias, 100");
  Barcode& code = head.Add<Barcode>("code");
  code.SetBounds(420, 6, 300, 40);
  code.SetText(kSampleKey);
  Label& key = head.Add<Label>("key");
  key.SetFont(Font{"Courier New", 7});
  key.SetAlignment(TextAlign::Center);
  key.SetBounds(420, 50, 300, 10);
  // The same 44 digits as kSampleKey in eleven groups of four. The two are written out separately,
  // so a change to one must be made in the other.
  key.SetText("3524 0512 3456 7800 0195 5500 1000 0012 3412 3456 7897");
  key.SetHolder(&code);
  SystemInfo& page = head.Add<SystemInfo>("page", SystemInfoKind::PageNumber);
  page.SetFont(Font{"Arial", 8, true});
  page.SetBounds(8, 48, 40, 12);
  page.SetText("FL. ");
  SystemInfo& last = head.Add<SystemInfo>("last", SystemInfoKind::LastPageNumber);
  last.SetFont(Font{"Arial", 8, true});
  // Starts at 48, where the page number's box ends (8 + 40), so the two texts read as one, such as
  // "FL. 1/3".
  last.SetBounds(48, 48, 30, 12);
  last.SetText("/");

  Band& cols = report.Add<Band>("cols", BandKind::ColumnHeader);
  cols.SetHeight(16);
  Label& grey = cols.Add<Label>("grey");
  // This label has no text, so its size must be fixed for it to serve as the 740 x 14 background
  // of the captions.
  grey.SetAutoSize(false);
  grey.SetTransparent(false);
  grey.SetBackColor(Color::Rgb(0xDDDDDD));
  grey.SetBorders(Borders::All());
  grey.SetBounds(0, 0, 740, 14);
  Label& codeCaption = cols.Add<Label>("codeCaption");
  codeCaption.SetFont(Font{"Arial", 5});
  codeCaption.SetBounds(4, 4, 50, 7);
  codeCaption.SetText("CÓDIGO");
  Label& descriptionCaption = cols.Add<Label>("descriptionCaption");
  descriptionCaption.SetFont(Font{"Arial", 5});
  descriptionCaption.SetBounds(62, 4, 100, 7);
  descriptionCaption.SetText("DESCRIÇÃO DO PRODUTO / SERVIÇO");
  Label& valueCaption = cols.Add<Label>("valueCaption");
  valueCaption.SetFont(Font{"Arial", 5});
  valueCaption.SetAlignment(TextAlign::Right);
  valueCaption.SetBounds(650, 4, 86, 7);
  valueCaption.SetText("VALOR TOTAL");

  Band& row = report.Add<Band>("row");
  row.SetHeight(14);
  Label& itemCode = row.Add<Label>("itemCode");
  itemCode.SetFont(Font{"Arial", 6});
  itemCode.SetBounds(4, 2, 50, 10);
  Memo& description = row.Add<Memo>("description");
  description.SetFont(Font{"Arial", 6});
  description.SetBounds(62, 2, 420, 10);
  description.SetExpandsSite(true);
  Label& value = row.Add<Label>("value");
  value.SetFont(Font{"Arial", 6});
  value.SetAlignment(TextAlign::Right);
  // Ends at 650 + 86 = 736, the same right edge as valueCaption, so the right-aligned amounts line
  // up under their heading.
  value.SetBounds(650, 2, 86, 10);
  value.SetHolder(&valueCaption);
  Draw& divider = row.Add<Draw>("divider", DrawKind::VerticalLine);
  divider.SetBounds(56, 0, 1, 14);
  // The row can grow past its 14 units when the description wraps, so this line and the one under
  // the row are aligned to the band instead of relying on their fixed bounds.
  divider.SetAlignInParent(ControlAlign::Height);
  Draw& under = row.Add<Draw>("under", DrawKind::HorizontalLine);
  under.SetBounds(0, 13, 740, 1);
  under.SetAlignInParent(ControlAlign::BottomOnly);
  auto item = std::make_shared<int>(0);  // the handlers outlive this function
  // Runs before the row's own event and passes it the record number through the shared counter.
  // With items = 2, records 1 and 2 print and the call for 3 ends the loop.
  report.OnDataRecord = [item, items](Report&, int rec, int, bool& eof, RecordAction&) {
    *item = rec;
    eof = rec > items;
  };
  // The references captured here name controls that the report holds, not locals of this function,
  // so they stay valid as long as those controls exist.
  row.OnBeforePrint = [item, &itemCode, &description, &value](Band&, bool&) {
    int n = *item;
    itemCode.SetText("P" + std::to_string(1000 + n));
    std::string text = "Produto de exemplo número " + std::to_string(n);
    // Every third item gets the long text, so one report mixes single-line and grown rows.
    if (n % 3 == 0)
      text += ", com uma descrição longa o bastante para ocupar mais de uma linha na coluna "
              "de descrição do produto, que cresce com o texto";
    description.SetText(text);
    // The part after the comma stays between 10 and 99, so it has two digits without padding. Item
    // 3 gives "21,13".
    value.SetText(std::to_string(n * 7) + "," + std::to_string(10 + n % 90));
  };

  Band& foot = report.Add<Band>("foot", BandKind::Footer);
  foot.SetHeight(40);
  Draw& cut = foot.Add<Draw>("cut", DrawKind::HorizontalLine);
  cut.SetPenStyle(PenStyle::Dot);
  cut.SetBounds(0, 4, 740, 1);
  Label& issued = foot.Add<Label>("issued");
  issued.SetFont(Font{"Arial", 6, false, true});
  issued.SetBounds(4, 12, 300, 9);
  issued.SetText("Documento emitido por Velmora");
  AngleLabel& copy = foot.Add<AngleLabel>("copy");
  copy.SetFont(Font{"Arial", 6, true});
  copy.SetBorders(Borders::All());
  // Keeps the box at 14 x 30, so the frame does not shrink to the short text.
  copy.SetAutoSize(false);
  copy.SetAlignment(TextAlign::Center);
  copy.SetBounds(716, 8, 14, 30);
  copy.SetText("VIA 1");
}

// Returns the page's texts in item order. The pointers lead into page.items, so they are good only
// while the page exists and its items are not changed.
inline std::vector<const TextItem*> Texts(const Page& page) {
  std::vector<const TextItem*> texts;
  for (const Primitive& item : page.items)
    if (auto* text = std::get_if<TextItem>(&item)) texts.push_back(text);
  return texts;
}

// Needs the whole text to match and returns the first hit, or null when there is none, so callers
// must test the result. A page number is found only with its prefix, as in "FL. 1".
inline const TextItem* FindText(const Page& page, std::string_view text) {
  for (const TextItem* item : Texts(page))
    if (item->text == text) return item;
  return nullptr;
}

}  // namespace velmora::report::testing
