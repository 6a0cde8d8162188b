// The banded report: bands, sub-details, the report definition and the
// engine that paginates them into pages of primitives.
//
// How a report prints (one page after another, all in report units):
//   - at the top of every page, the Header bands, in declaration order;
//   - once, at the start of the report, the Title bands;
//   - on every page, after the headers (and on the first page after the
//     titles), the ColumnHeader bands;
//   - per data record of the report, its Detail bands and SubDetail loops,
//     in declaration order;
//   - after the last record, the ColumnFooter bands, then the Summary bands;
//   - at the bottom of every page, the Footer bands, stacked in declaration
//     order so that the last one ends on the bottom margin. Their height is
//     reserved when the page opens (after the headers print, so a header's
//     before-print can hide them), from the footers visible at that moment;
//     a footer whose before-print then declines leaves its space empty.
//     ColumnFooter bands also print at the end of every page, right after
//     the body, in space reserved the same way.
// A band is never split: one that does not fit in the rest of the page goes
// whole to the next page (a band taller than an empty page prints there
// anyway, running over the footers). Report-level controls (children of the
// report that are not bands: pictures, panels) are drawn under the bands of
// every page on which they are visible when the page opens, as they stand
// when the page is complete; panels aligned LeftMost or RightMost become
// strips beside the bands, over the page's whole printable height, and the
// bands take the remaining width.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "report/Controls.h"
#include "report/Page.h"

class QPainter;

namespace velmora::report {

class PdfExport;
class Printer;
class TextMetrics;

enum class BandKind { Header, Title, ColumnHeader, Detail, ColumnFooter, Summary, Footer };

enum class RecordAction {
  Use,            // print the record, then go to the next
  Ignore,         // skip it, go to the next
  UseAndRetain,   // print it and ask for it again (copy number + 1)
  BlankAndRetain  // print the detail bands empty (frame and colour only), ask again
};

// A horizontal strip of the page. Its Left, Top and Width are set by the
// engine each time it prints (page position and the bands' width); its
// Height is the designed height, PrintedHeight() what it last printed with.
class Band : public Container {
 public:
  explicit Band(std::string name, BandKind kind = BandKind::Detail);

  BandKind Kind() const { return kind_; }
  void SetKind(BandKind kind) { kind_ = kind; }
  // On by default: the band grows to the bottom of its lowest control.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }
  // On by default: the band grows by the growth of its site-expanding memos.
  bool AutoExpand() const { return autoExpand_; }
  void SetAutoExpand(bool autoExpand) { autoExpand_ = autoExpand; }
  // A body band printed at the bottom of the free part of the page, just
  // above the footers (footers always sit at the bottom).
  bool AlignToBottom() const { return alignToBottom_; }
  void SetAlignToBottom(bool align) { alignToBottom_ = align; }
  // A body band (title, detail, column footer, summary) that always starts a
  // new page, unless the page holds no body band yet. No effect on headers,
  // column headers and footers, which are the page's own frame.
  bool PageBreakBefore() const { return pageBreakBefore_; }
  void SetPageBreakBefore(bool pageBreak) { pageBreakBefore_ = pageBreak; }

  // Raised each time the band is about to print, with its page position
  // already set; clearing `printIt` skips the band this time.
  std::function<void(Band& sender, bool& printIt)> OnBeforePrint;
  // Raised after the band printed.
  std::function<void(Band& sender)> OnAfterPrint;

 private:
  BandKind kind_;
  bool autoSize_ = true;
  bool autoExpand_ = true;
  bool alignToBottom_ = false;
  bool pageBreakBefore_ = false;
};

// A data loop nested in the report: per record of the report, its Detail
// bands print once per record of its own. Its Header, Title and ColumnHeader
// bands print once before its loop, its ColumnFooter, Summary and Footer
// bands once after it. Without a data-record handler it has one record.
class SubDetail : public Container {
 public:
  using Container::Container;
  std::function<void(SubDetail& sender, int recNo, int copyNo, bool& eof, RecordAction& action)>
      OnDataRecord;
};

// A failure raised by a report's event while the pages were generated.
struct GenerationError {
  std::string reportName;
  std::string errorClass;
  std::string message;
  // "<report>: Erro durante a preparação do relatório" and, on the next
  // line, "<class>: <message>" (the message alone when the class is unknown).
  std::string Text() const;
};

// Pages done so far and the total (0 while generating, when it is unknown).
using ProgressFn = std::function<void(int done, int total)>;

// The pages of a job (a report and the reports chained after it).
class PreparedReport {
 public:
  std::string title;         // the job's title: the first report's title after its before-print
  std::vector<Page> pages;
  std::optional<GenerationError> error;  // pages holds what was completed before it

  int PageCount() const { return static_cast<int>(pages.size()); }
  // Draws page `index` onto the painter, `scale` device units per report unit
  // (1 for a QPdfWriter at 96 dpi, zoom factors for a preview).
  // Defined in the Qt drawing library (velmora_report_qt).
  void PaintPage(int index, QPainter& painter, double scale = 1.0) const;
};

// What the application plugs into the engine (windows are its own).
struct EngineHooks {
  // Shows the modal preview of prepared pages; `exportChoice` is the PDF
  // export the preview's save command should use (may be null).
  std::function<void(Report& report, PreparedReport& pages, const PdfExport* exportChoice)> preview;
  // Asked before printing when the report's printer dialog is on; false cancels.
  std::function<bool(Report& report, Printer& printer)> printerDialog;
  // Shows a generation error (without it, the text goes to standard error).
  std::function<void(const GenerationError& error)> showError;
  // Progress of reports whose progress window is on.
  ProgressFn progress;
};
EngineHooks& Hooks();
// The export the preview's save command preselects (not owned; null for none).
void SetPreviewExportChoice(const PdfExport* exportChoice);
const PdfExport* PreviewExportChoice();
// Reports a generation error through Hooks().showError.
void ShowGenerationError(const GenerationError& error);

enum class Orientation { Portrait, Landscape };

class Report : public Container {
 public:
  explicit Report(std::string name = "Report");
  ~Report() override;

  // Paper: A4 by default; a custom size is given in portrait terms and turned
  // by the orientation.
  void SetPaperA4();
  void SetPaperSize(double widthMm, double heightMm);
  double PaperWidthMm() const { return paperWidthMm_; }
  double PaperHeightMm() const { return paperHeightMm_; }
  bool IsA4() const;
  Orientation GetOrientation() const { return orientation_; }
  void SetOrientation(Orientation orientation);
  // Page size in whole report units, turned by the orientation (A4 portrait: 794 x 1123).
  int PageWidth() const;
  int PageHeight() const;

  // Margins in millimetres (10 by default), rounded to whole units on the page.
  void SetMargins(double topMm, double bottomMm, double leftMm, double rightMm);
  double TopMarginMm() const { return topMm_; }
  double BottomMarginMm() const { return bottomMm_; }
  double LeftMarginMm() const { return leftMm_; }
  double RightMarginMm() const { return rightMm_; }
  // Kept for the application; the engine prints with the margins as given
  // (printing is full-page, so nothing is moved by the printer's border).
  bool AdjustableMargins() const { return adjustableMargins_; }
  void SetAdjustableMargins(bool adjustable) { adjustableMargins_ = adjustable; }
  // One page that grows with its content, without page breaks (roll paper);
  // footers follow the body.
  bool UnlimitedHeight() const { return unlimitedHeight_; }
  void SetUnlimitedHeight(bool unlimited) { unlimitedHeight_ = unlimited; }
  // Bands of a kind that is not allowed never print (all are allowed by default).
  bool BandKindAllowed(BandKind kind) const;
  void SetBandKindAllowed(BandKind kind, bool allowed);

  // The width the layout is drawn for, strips included (0: none). When the
  // margins leave more room than that, the bands and strips keep this width
  // and sit in the middle of the room between the margins, so that a form
  // keeps equal margins on both sides whatever margins are set.
  int FormWidth() const { return formWidth_; }
  void SetFormWidth(int width) { formWidth_ = std::max(0, width); }
  // Width between the left and right margins.
  int InnerWidth() const;

  // Left edge (page position) and width of the bands, beside the visible
  // LeftMost and RightMost report-level panels.
  int BandAreaLeft() const;
  int BandAreaWidth() const;

  // The default font is the report's own font (GetFont/SetFont), inherited by
  // every control that sets none.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  bool ShowProgress() const { return showProgress_; }
  void SetShowProgress(bool show) { showProgress_ = show; }
  bool ShowPrinterDialog() const { return showPrinterDialog_; }
  void SetShowPrinterDialog(bool show) { showPrinterDialog_ = show; }
  // Kept for the application's preview window (on by default).
  bool UseGlobalPreviewOptions() const { return useGlobalPreviewOptions_; }
  void SetUseGlobalPreviewOptions(bool use) { useGlobalPreviewOptions_ = use; }

  // Composite job: preview, print and Prepare cover this report and the
  // chain of next reports, in order (a chain that loops back stops there).
  Report* NextReport() const { return next_; }
  void SetNextReport(Report* next) { next_ = next; }
  // Starts a numbering group at this report: its page numbers start at 1 and
  // its last-page number counts only the pages up to the next report that
  // starts a group. The first report of a job always starts one.
  bool ResetPageNumber() const { return resetPageNumber_; }
  void SetResetPageNumber(bool reset) { resetPageNumber_ = reset; }

  // Measuring of texts (Qt's by default); set it before adding controls.
  void SetTextMetrics(std::shared_ptr<const TextMetrics> metrics);
  const TextMetrics& GetTextMetrics() const { return *metrics_; }

  // While generating: the current page number within the numbering group.
  int PageNumber() const { return pageNumber_; }
  // Makes the next band to print start a new page (cleared when taken).
  bool NewPageNeeded() const { return newPageNeeded_; }
  void SetNewPageNeeded(bool needed) { newPageNeeded_ = needed; }

  // Raised once before the report generates its pages; clearing `printIt`
  // leaves the report without pages.
  std::function<void(Report& sender, bool& printIt)> OnBeforePrint;
  // Raised before each record (from 1); without a handler the report has one.
  std::function<void(Report& sender, int recNo, int copyNo, bool& eof, RecordAction& action)>
      OnDataRecord;

  // Called as each page of the job is completed, with the indices (in
  // ascending order) of its items whose texts are final only once the whole
  // job is (page totals).
  // The page stays as it is from then on but for those items.
  using PageSink = std::function<void(const Page& page, std::span<const std::size_t> laterItems)>;

  // Generates the pages of the job (events run again on every call). An
  // exception raised by an event stops the job; it is kept in the result's
  // `error`, with the pages completed before it. `pageDone` (when set) is
  // given each page as it is completed.
  const PreparedReport& Prepare(const PageSink& pageDone = {});
  const PreparedReport& Prepared() const { return prepared_; }
  // Prepare, then the application's preview (Hooks().preview); a generation
  // error is shown instead. Throws velmora::Exception when no preview is plugged in.
  void Preview();
  // Prepare, then print on the shared printer (printer dialog first when
  // asked); a generation error is shown instead and nothing prints. Printer
  // failures throw (see Printer::Print).
  void Print();

 private:
  friend class detail::Engine;
  void UpdatePageBox();

  double paperWidthMm_ = 210, paperHeightMm_ = 297;
  Orientation orientation_ = Orientation::Portrait;
  double topMm_ = 10, bottomMm_ = 10, leftMm_ = 10, rightMm_ = 10;
  bool adjustableMargins_ = false;
  int formWidth_ = 0;
  bool unlimitedHeight_ = false;
  unsigned allowedBands_ = ~0u;
  std::string title_;
  bool showProgress_ = false;
  bool showPrinterDialog_ = false;
  bool useGlobalPreviewOptions_ = true;
  Report* next_ = nullptr;
  bool resetPageNumber_ = false;
  std::shared_ptr<const TextMetrics> metrics_;
  int pageNumber_ = 0;
  bool newPageNeeded_ = false;
  PreparedReport prepared_;
};

}  // namespace velmora::report
