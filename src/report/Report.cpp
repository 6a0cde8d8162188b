/*
 * Turns a chain of reports into finished pages by laying out their bands and drawing them as
 * primitives. Prepare runs one Engine per report, all adding to the same PreparedReport and
 * sharing a NumberingGroup until a report resets the numbering. Inside an Engine, a cursor carries
 * the vertical position from band to band, and a body band that does not fit closes the page and
 * opens the next. Page-number fields are set aside while a page is drawn and get their text once
 * the page total of their group is known. Preview and Print prepare first and stop at a generation
 * error.
 */
#include "report/Report.h"

#include <cxxabi.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <typeinfo>

#include "report/PdfExport.h"
#include "report/Printer.h"
#include "report/TextMetrics.h"
#include "util/VelExceptions.h"

namespace velmora::report {

namespace {

// Gives each kind a bit of its own, so that allowedBands_ holds a set of kinds in one integer:
// kind value 3 becomes 8.
unsigned KindBit(BandKind kind) { return 1u << static_cast<unsigned>(kind); }

// typeid looks at the object behind the reference, so this names the class thrown and not
// std::exception. The demangled text is allocated with malloc and has to go back through
// std::free; if demangling fails, the mangled name is used.
std::string ClassName(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  return name;
}

// Aligns that make a control follow its parent's height, so that they cannot
// tell how tall the parent has to be.
bool FollowsParentHeight(ControlAlign align) {
  // The aligns left to the default are placed or sized from the parent's height. Counting them in
  // ContentBottom would make a band's height depend on itself.
  switch (align) {
    case ControlAlign::None:
    case ControlAlign::Top:
    case ControlAlign::TopOnly:
    case ControlAlign::Width:
    case ControlAlign::LeftOnly:
    case ControlAlign::RightOnly: return false;
    default: return true;
  }
}

// Narrower than FollowsParentHeight: these are the aligns for which Dock sets the child's height.
// Bottom and Center, for instance, only move the child.
bool TakesParentHeight(ControlAlign align) {
  switch (align) {
    case ControlAlign::Left:
    case ControlAlign::Right:
    case ControlAlign::Client:
    case ControlAlign::LeftMost:
    case ControlAlign::RightMost:
    case ControlAlign::Height: return true;
    default: return false;
  }
}

bool IsStripAlign(ControlAlign align) {
  return align == ControlAlign::LeftMost || align == ControlAlign::RightMost;
}

}  // namespace

namespace detail {

// What FinalizeGroup needs to write a page number into an item already drawn, then measure and
// align it again. The page and item are held as indexes because both vectors can reallocate.
// `metrics` is borrowed and has to live until the group is finalized.
struct DeferredField {
  int pageIndex = 0;
  std::size_t itemIndex = 0;
  SystemInfoKind kind = SystemInfoKind::PageNumber;
  std::string prefix;
  RectF box;
  TextAlign align = TextAlign::Left;
  Font font;
  const TextMetrics* metrics = nullptr;
};

// Pages numbered together: a report that resets numbering and the reports
// chained after it that do not.
struct NumberingGroup {
  // Pages opened so far, which is also the number of the latest page.
  int pages = 0;
  std::vector<DeferredField> fields;
};

class Engine {
 public:
  // The references are kept, `pageDone` included, so all of the arguments must outlive the engine.
  Engine(Report& report, PreparedReport& out, NumberingGroup& group, int reportIndex,
         const Report::PageSink& pageDone)
      : r_(report), out_(out), group_(group), reportIndex_(reportIndex), pageDone_(pageDone) {}

  // ---------------------------------------------------------------- layout

  static int Extent(const Control& c) {
    auto* container = c.AsContainer();
    return container ? container->PrintedHeight() : c.Height();
  }

  // Brings `c` to its holders' current places; a holder that follows a
  // holder of its own is brought up to date first (chains up to 8 deep, so
  // that a loop of holders cannot recurse forever).
  static void ApplyHolders(Control& c, int depth = 0) {
    // The second holder starts from the place the first one gave. One can set the column and the
    // other the height on the page; where both set the same coordinate, the second wins.
    for (Control::HolderSlot* slot : {&c.holder_, &c.secondHolder_}) {
      if (!slot->control) continue;
      Control& holder = *slot->control;
      if (depth < 8) ApplyHolders(holder, depth + 1);
      PointF h = PositionInBand(holder);
      PointF me = PositionInBand(c);
      // The control and its holder may have different parents, so positions are compared in band
      // space and then brought back. With the parent at x 40, the holder at 100 and dx 5, `left`
      // becomes 65.
      double baseX = me.x - c.left_, baseY = me.y - c.top_;  // the parent's origin in band space
      int left = c.left_, top = c.top_, width = c.width_;
      switch (slot->style) {
        case HoldStyle::Column: {
          // A control sized by its content keeps its own width and is only aligned to the holder.
          // For a holder 100 wide at x 20 and a control 60 wide, right alignment gives x 60 and
          // centring gives x 40.
          if (!c.WidthFollowsContent()) width = holder.Width();
          double x = h.x;
          if (c.AnchorAlignment() == TextAlign::Right) x = h.x + holder.Width() - width;
          if (c.AnchorAlignment() == TextAlign::Center) x = h.x + std::floor((holder.Width() - width) / 2.0);
          left = static_cast<int>(x - baseX);
          break;
        }
        case HoldStyle::Horizontal: left = static_cast<int>(h.x + slot->dx - baseX); break;
        case HoldStyle::Vertical: top = static_cast<int>(h.y + slot->dy - baseY); break;
        case HoldStyle::Relative:
          left = static_cast<int>(h.x + slot->dx - baseX);
          top = static_cast<int>(h.y + slot->dy - baseY);
          break;
      }
      c.Place(left, top, width, c.height_);
    }
  }

  // Docks the visible children of `c` inside a client area width x height.
  static void Dock(Container& c, int width, int height) {
    // Only aligned children take part (most children of a band are not).
    const std::vector<Control*>& docked = c.Docked();
    if (docked.empty()) return;
    // The rectangle still free, which each pass shrinks for the next; the order of the passes
    // decides who gets the corners. In a width of 300, a LeftMost child of 40 and a Left child of
    // 60 leave a Client child 200 wide at x 100.
    int rx = 0, ry = 0, rw = width, rh = height;
    auto pass = [&](auto&& apply) {
      for (Control* child : docked)
        if (child->Visible()) apply(*child);
    };
    // Docks to the left or right side, over the remaining height.
    auto sides = [&](ControlAlign left, ControlAlign right) {
      pass([&](Control& k) {
        if (k.align_ == left) {
          k.Place(rx, ry, k.width_, rh);
          rx += k.width_;
          rw -= k.width_;
        } else if (k.align_ == right) {
          // The free width shrinks after placing, so the next child on this side lands to the left
          // of this one.
          k.Place(rx + rw - k.width_, ry, k.width_, rh);
          rw -= k.width_;
        }
      });
    };
    sides(ControlAlign::LeftMost, ControlAlign::RightMost);
    pass([&](Control& k) {
      int h = Extent(k);
      if (k.align_ == ControlAlign::Top) {
        // The design height is passed on unchanged while the printed height is taken from the free
        // space. A container that has grown thus pushes its neighbours away without losing its
        // design height.
        k.Place(rx, ry, rw, k.height_);
        ry += h;
        rh -= h;
      } else if (k.align_ == ControlAlign::Bottom) {
        k.Place(rx, ry + rh - h, rw, k.height_);
        rh -= h;
      }
    });
    sides(ControlAlign::Left, ControlAlign::Right);
    pass([&](Control& k) {
      int w = k.width_, h = Extent(k);
      // Apart from Client, these aligns use the whole client area and not the free rectangle, so
      // they can overlap docked children. None of them takes space away, so two Client children
      // get the same rectangle.
      switch (k.align_) {
        case ControlAlign::Client: k.Place(rx, ry, rw, rh); break;
        case ControlAlign::Height: k.Place(k.left_, 0, w, height); break;
        case ControlAlign::Width: k.Place(0, k.top_, width, k.height_); break;
        case ControlAlign::Center:
          k.Place((width - w) / 2, (height - h) / 2, w, k.height_);
          break;
        case ControlAlign::TopOnly: k.Place(k.left_, 0, w, k.height_); break;
        case ControlAlign::BottomOnly: k.Place(k.left_, height - h, w, k.height_); break;
        case ControlAlign::LeftOnly: k.Place(0, k.top_, w, k.height_); break;
        case ControlAlign::RightOnly: k.Place(width - w, k.top_, w, k.height_); break;
        default: break;
      }
    });
    // Containers given the parent's height print with it.
    pass([&](Control& k) {
      // Without this, a nested container would be arranged by Arrange with the printed height it
      // had before it was docked.
      auto* sub = k.AsContainer();
      if (sub && TakesParentHeight(k.align_)) sub->printedHeight_ = sub->height_;
    });
  }

  // Brings holders and auto-sizes up to date inside `c` (sized by its design
  // height) and returns the growth its site-expanding content asks of it.
  static int Measure(Container& c) {
    // Docking comes first because holders and auto-sizes depend on the widths it sets.
    Dock(c, c.width_, c.height_);
    int growth = 0;
    for (const auto& child : c.children_) {
      if (!child->Visible()) continue;
      ApplyHolders(*child);
      child->AdjustSize();
      if (auto* sub = child->AsContainer()) {
        // Growth is the largest request and not the sum, as the children share the same added
        // height: requests of 10 and 25 give 25. A nested container passes its own growth up in
        // the same way.
        int g = Measure(*sub);
        sub->printedHeight_ = sub->height_ + g;
        growth = std::max(growth, g);
      } else {
        growth = std::max(growth, child->SiteGrowth());
      }
    }
    return growth;
  }

  // Final docking with the printed size, down the tree.
  static void Arrange(Container& c) {
    // Measure docked with the design height, as the printed height was not known yet. This second
    // docking moves bottom-aligned children to the real bottom, each parent before its
    // sub-containers so that they start from their final size.
    Dock(c, c.width_, c.PrintedHeight());
    for (const auto& child : c.children_)
      if (auto* sub = child->AsContainer(); sub && sub->Visible()) Arrange(*sub);
  }

  // Bottom of the lowest visible child whose place does not depend on the parent's height.
  static int ContentBottom(const Container& c) {
    int bottom = 0;
    for (const auto& child : c.children_)
      if (child->Visible() && !FollowsParentHeight(child->align_))
        bottom = std::max(bottom, child->top_ + Extent(*child));
    // Stays 0 when no child counts; LayoutBand then keeps the design height.
    return bottom;
  }

  // Lays the band out at (left, top), `width` wide; returns its printed height.
  static int LayoutBand(Band& band, int left, int top, int width) {
    // The result is at least the design height. A height of 20 with a growth of 15 gives 35 under
    // AutoExpand, and AutoSize raises that to 50 if the content ends there. Only printedHeight_
    // takes the result, so a band laid out again for the next record or page does not start from
    // its grown height. Measure has to run before ContentBottom, which reads the printed heights
    // of sub-containers.
    band.Place(left, top, width, band.height_);
    int growth = Measure(band);
    int height = band.height_;
    if (band.AutoExpand()) height = std::max(height, band.height_ + growth);
    if (band.AutoSize()) height = std::max(height, ContentBottom(band));
    band.printedHeight_ = height;
    Arrange(band);
    return height;
  }

  // The bands' area on a page of `report`: after the visible LeftMost strips,
  // before the visible RightMost ones. Fills `strips` when given.
  struct Strip {
    Control* control;
    int left, width;
  };
  // Left and right edges of the form on the page: the margins, brought
  // together around the middle to the form width when that is narrower.
  static void FormSpan(const Report& report, int& left, int& right) {
    left = MmToWholeUnits(report.leftMm_);
    right = report.PageWidth() - MmToWholeUnits(report.rightMm_);
    // With margins at 50 and 750 and a form width of 500, the form runs from 150 to 650. A form
    // width of 0 uses the whole span.
    if (report.formWidth_ > 0 && right - left > report.formWidth_) {
      left += (right - left - report.formWidth_) / 2;
      right = left + report.formWidth_;
    }
  }

  // Strips are taken from the outside inwards in declaration order. A form from 40 to 740 with a
  // LeftMost strip of 60 and a RightMost strip of 50 leaves the bands 100 to 690, so `areaWidth`
  // is 590. Strips wider than the form give a width of 0, not a negative one.
  static void BandArea(const Report& report, int& areaLeft, int& areaWidth, std::vector<Strip>* strips) {
    int left = 0, right = 0;
    FormSpan(report, left, right);
    for (const auto& child : report.children_) {
      if (!child->Visible() || IsBandLike(*child) || !IsStripAlign(child->align_)) continue;
      if (child->align_ == ControlAlign::LeftMost) {
        if (strips) strips->push_back({child.get(), left, child->width_});
        left += child->width_;
      } else {
        right -= child->width_;
        if (strips) strips->push_back({child.get(), right, child->width_});
      }
    }
    areaLeft = left;
    areaWidth = std::max(0, right - left);
  }

  static bool IsBandLike(const Control& c) {
    return dynamic_cast<const Band*>(&c) || dynamic_cast<const SubDetail*>(&c);
  }

  // ---------------------------------------------------------------- generation

  void Run() {
    // Drops a page request left from an earlier run; numbering goes on from the pages the group
    // already has.
    r_.newPageNeeded_ = false;
    r_.pageNumber_ = group_.pages;
    BandArea(r_, areaLeft_, areaWidth_, nullptr);
    // Bands get their left and width before the report's handler runs. OpenPage works the area out
    // again, so changes the handler makes to margins or strips still count.
    PlaceAllBands(r_);
    bool printIt = true;
    if (r_.OnBeforePrint) r_.OnBeforePrint(r_, printIt);
    // A refused report adds no page, so the numbering of the chain is not touched.
    if (!printIt) return;
    OpenPage();
    for (Band* band : BandsOf(r_, {BandKind::Title})) PrintBody(*band, false);
    // From here on OpenPage prints the column headers itself. Set earlier, a page break among the
    // titles would put column headers ahead of the remaining titles.
    titlesDone_ = true;
    PrintColumnHeaders(true);
    RunLoop(r_.OnDataRecord ? RecordFn([this](int rec, int copy, bool& eof, RecordAction& action) {
      r_.OnDataRecord(r_, rec, copy, eof, action);
    })
                            : RecordFn{},
            r_);
    PrintColumnFooters();
    // Set only after the last column footers, so that pages opened for summaries neither reserve
    // room for them nor print them.
    dataEnded_ = true;
    for (Band* band : BandsOf(r_, {BandKind::Summary})) PrintBody(*band, false);
    ClosePage();
  }

  // After a failure: the page being generated is dropped.
  void Abandon() {
    // With no page open there is nothing to drop. Pages already closed stay, and the group's count
    // goes back by one so that the total matches the pages kept.
    if (!pageOpen_) return;
    out_.pages.pop_back();
    --group_.pages;
    pending_.clear();
    pageOpen_ = false;
  }

  // Must run after the last page of the group, when group.pages is the total. The text is measured
  // and aligned again because its width depends on the digits. The list is cleared, so a second
  // call does nothing.
  static void FinalizeGroup(PreparedReport& out, NumberingGroup& group) {
    for (const DeferredField& f : group.fields) {
      Page& page = out.pages[static_cast<std::size_t>(f.pageIndex)];
      int number = f.kind == SystemInfoKind::PageNumber ? page.number : group.pages;
      auto& item = std::get<TextItem>(page.items[f.itemIndex]);
      item.text = f.prefix + std::to_string(number);
      item.advance = f.metrics->Advance(f.font, item.text);
      item.x = AlignedX(f.box, item.advance, f.align);
    }
    group.fields.clear();
  }

 private:
  using RecordFn = std::function<void(int, int, bool&, RecordAction&)>;
  static constexpr int kUnbounded = INT_MAX / 4;

  // Looks at direct children only and returns them in declaration order, whatever the order of
  // `kinds`.
  static std::vector<Band*> BandsOf(const Container& c, std::initializer_list<BandKind> kinds) {
    std::vector<Band*> bands;
    for (const auto& child : c.children_)
      if (auto* band = dynamic_cast<Band*>(child.get()))
        if (std::find(kinds.begin(), kinds.end(), band->Kind()) != kinds.end()) bands.push_back(band);
    return bands;
  }

  // Bands of nested sub-details get the same left edge and width as the report's own.
  void PlaceAllBands(Container& c) {
    for (const auto& child : c.children_) {
      if (auto* band = dynamic_cast<Band*>(child.get()))
        band->Place(areaLeft_, band->top_, areaWidth_, band->height_);
      else if (auto* sub = dynamic_cast<SubDetail*>(child.get()))
        PlaceAllBands(*sub);
    }
  }

  bool Unlimited() const { return r_.unlimitedHeight_; }
  bool Printable(const Band& band) const { return r_.BandKindAllowed(band.Kind()) && band.Visible(); }
  Page& CurrentPage() { return out_.pages.back(); }

  bool FireBeforePrint(Band& band) {
    // The band is placed at the cursor first, so that its handler can read where it is about to
    // print. Visibility is tested again afterwards because the handler may hide the band.
    band.Place(areaLeft_, cursor_, areaWidth_, band.height_);
    bool printIt = true;
    if (band.OnBeforePrint) band.OnBeforePrint(band, printIt);
    return printIt && band.Visible();
  }

  void FireAfterPrint(Band& band) {
    if (band.OnAfterPrint) band.OnAfterPrint(band);
    FireMemoAfterPrint(band);
  }

  static void FireMemoAfterPrint(Container& c) {
    // Goes by index and reads the size each time, so the loop survives an AfterPrint that adds
    // children.
    for (std::size_t i = 0; i < c.children_.size(); ++i) {
      Control& child = *c.children_[i];
      if (!child.Visible()) continue;
      child.AfterPrint();
      if (auto* sub = child.AsContainer()) FireMemoAfterPrint(*sub);
    }
  }

  RenderContext ContextFor(std::vector<Primitive>& items, std::vector<DeferredField>& fields) {
    // The page must already be in out_.pages, as its index is taken here for the deferred fields.
    // The callback refers to `fields`, so the context may not outlive that vector.
    int pageIndex = out_.PageCount() - 1;
    const TextMetrics* metrics = &r_.GetTextMetrics();
    return RenderContext{items, *metrics,
                         [&fields, pageIndex, metrics](std::size_t index, const SystemInfo& f, RectF box) {
                           fields.push_back(DeferredField{pageIndex, index, f.Info(), f.Text(), box,
                                                          f.Alignment(), f.GetFont(), metrics});
                         }};
  }

  void Emit(Band& band, bool blank) {
    RenderContext context = ContextFor(CurrentPage().items, pending_);
    // A blank band keeps its place and height but draws only its frame.
    if (blank) {
      RectF box{static_cast<double>(band.left_), static_cast<double>(band.top_),
                static_cast<double>(band.width_), static_cast<double>(band.PrintedHeight())};
      band.RenderFrame(context, box);
    } else {
      band.Render(context, PointF{0, 0});
    }
  }

  void OpenPage() {
    Page page;
    int width = r_.PageWidth(), height = r_.PageHeight();
    page.size = SizeF{static_cast<double>(width), static_cast<double>(height)};
    bool landscape = r_.orientation_ == Orientation::Landscape;
    // Swaps the sides as PageWidth and PageHeight do, so that both sizes agree: 210 x 297 mm in
    // landscape becomes 297 x 210.
    page.sizeMm = landscape ? SizeF{r_.paperHeightMm_, r_.paperWidthMm_} : SizeF{r_.paperWidthMm_, r_.paperHeightMm_};
    page.landscape = landscape;
    page.number = ++group_.pages;
    page.reportIndex = reportIndex_;
    r_.pageNumber_ = page.number;
    // Pages of one report hold about as many primitives as the one before.
    if (!out_.pages.empty()) page.items.reserve(out_.pages.back().items.size() + 16);
    out_.pages.push_back(std::move(page));
    pageOpen_ = true;

    strips_.clear();
    // Worked out for every page, since strips may have been shown or hidden since the last one.
    BandArea(r_, areaLeft_, areaWidth_, &strips_);
    pageControls_.clear();
    for (const auto& child : r_.children_)
      if (child->Visible() && !IsBandLike(*child)) pageControls_.push_back(child.get());

    cursor_ = MmToWholeUnits(r_.topMm_);
    pageBottom_ = height - MmToWholeUnits(r_.bottomMm_);
    int formLeft = 0, formRight = 0;
    FormSpan(r_, formLeft, formRight);
    CurrentPage().content = RectF{static_cast<double>(formLeft), static_cast<double>(cursor_),
                                  static_cast<double>(formRight - formLeft),
                                  static_cast<double>(pageBottom_ - cursor_)};
    bodyBottom_ = Unlimited() ? kUnbounded : pageBottom_;
    pageHasBody_ = false;
    columnFootersDone_ = false;

    // Headers are not counted as body. A page holding only headers therefore takes the next body
    // band as it is, instead of breaking again before it.
    for (Band* band : BandsOf(r_, {BandKind::Header})) {
      if (!Printable(*band) || !FireBeforePrint(*band)) continue;
      int h = LayoutBand(*band, areaLeft_, cursor_, areaWidth_);
      Emit(*band, false);
      cursor_ += h;
      FireAfterPrint(*band);
    }
    // Comes after the headers, so that footers shown or hidden by their handlers are taken into
    // account. With the page bottom at 1080 and 90 units of footers, the body ends at 990.
    if (!Unlimited()) bodyBottom_ -= Reserve();
    if (titlesDone_) PrintColumnHeaders(false);
  }

  // Height kept free at the bottom of the page for the footers (and the
  // column footers while the data runs), from the ones visible now.
  int Reserve() {
    int total = 0;
    std::vector<Band*> bands = BandsOf(r_, {BandKind::Footer});
    if (!dataEnded_) {
      std::vector<Band*> columnFooters = BandsOf(r_, {BandKind::ColumnFooter});
      bands.insert(bands.end(), columnFooters.begin(), columnFooters.end());
    }
    // Laid out at top 0 only to learn the height. No handler is called here, so changes made later
    // in a footer's before-print are not in the reserve.
    for (Band* band : bands)
      if (Printable(*band)) total += LayoutBand(*band, areaLeft_, 0, areaWidth_);
    return total;
  }

  void NewPage() {
    ClosePage();
    OpenPage();
  }

  void ClosePage() {
    if (!pageOpen_) return;
    // A break in the middle of the data ends the page with column footers; after the data, Run has
    // already printed them.
    if (!dataEnded_) PrintColumnFooters();
    PrintFooters();
    Page& page = CurrentPage();
    // The page is cut to its content, so a cursor at 1500 and a bottom margin of 40 give a height
    // of 1540. This has to precede RenderPageControls, which sizes the strips from the page
    // height.
    if (Unlimited()) {
      page.size.height = cursor_ + MmToWholeUnits(r_.bottomMm_);
      page.sizeMm.height = UnitsToMm(page.size.height);
      page.content.height = cursor_ - page.content.y;
    }
    RenderPageControls();
    // The sink gets the page before its page numbers are filled in, together with the indexes of
    // the items still waiting for their text.
    if (pageDone_) {
      std::vector<std::size_t> later;
      later.reserve(pending_.size());
      for (const DeferredField& field : pending_) later.push_back(field.itemIndex);
      std::sort(later.begin(), later.end());  // the page controls' come last but stand first
      pageDone_(page, later);
    }
    // Fields reach the group only with a closed page, which is why Abandon can simply clear the
    // pending ones.
    group_.fields.insert(group_.fields.end(), pending_.begin(), pending_.end());
    pending_.clear();
    pageOpen_ = false;
    if (r_.showProgress_ && Hooks().progress) Hooks().progress(out_.PageCount(), 0);
  }

  void PrintColumnHeaders(bool fitCheck) {
    for (Band* band : BandsOf(r_, {BandKind::ColumnHeader})) {
      if (!Printable(*band) || !FireBeforePrint(*band)) continue;
      int h = LayoutBand(*band, areaLeft_, cursor_, areaWidth_);
      // NewPage calls back into this method through OpenPage, without the fit check, so it cannot
      // go round again. The before-print handler then runs a second time for this band.
      if (fitCheck && !Unlimited() && pageHasBody_ && cursor_ + h > bodyBottom_) {
        NewPage();  // the new page prints all the column headers
        return;
      }
      Emit(*band, false);
      cursor_ += h;
      FireAfterPrint(*band);
    }
  }

  void PrintColumnFooters() {
    // Run and ClosePage can both ask for the footers of one page; the flag lets only the first
    // print them.
    if (columnFootersDone_) return;
    columnFootersDone_ = true;
    for (Band* band : BandsOf(r_, {BandKind::ColumnFooter})) {
      if (!Printable(*band) || !FireBeforePrint(*band)) continue;
      int h = LayoutBand(*band, areaLeft_, cursor_, areaWidth_);
      Emit(*band, false);
      cursor_ += h;
      FireAfterPrint(*band);
    }
  }

  void PrintFooters() {
    std::vector<Band*> footers;
    for (Band* band : BandsOf(r_, {BandKind::Footer}))
      if (Printable(*band)) footers.push_back(band);
    // Each footer's before-print sees the page position it is expected at.
    std::vector<int> tops;
    int total = 0;
    for (Band* band : footers) {
      tops.push_back(total);
      total += LayoutBand(*band, areaLeft_, 0, areaWidth_);
    }
    // With the page bottom at 1000 and footers of 30 and 20, the handlers see 950 and 980. Should
    // the second refuse to print, the first moves down to 970, because the footers are stacked
    // again from the heights really printed.
    int base = Unlimited() ? cursor_ : pageBottom_ - total;
    std::vector<std::pair<Band*, int>> printed;
    for (std::size_t i = 0; i < footers.size(); ++i) {
      Band& band = *footers[i];
      cursor_ = base + tops[i];
      if (!FireBeforePrint(band)) continue;
      printed.emplace_back(&band, LayoutBand(band, areaLeft_, cursor_, areaWidth_));
    }
    total = 0;
    for (const auto& [band, h] : printed) total += h;
    int y = Unlimited() ? base : pageBottom_ - total;
    for (const auto& [band, h] : printed) {
      band->Place(areaLeft_, y, areaWidth_, band->height_);
      Emit(*band, false);
      y += h;
      FireAfterPrint(*band);
    }
    cursor_ = y;
  }

  // Report-level controls visible when the page opened, drawn under
  // everything else as they stand now.
  void RenderPageControls() {
    Page& page = CurrentPage();
    std::vector<Primitive> front;
    std::vector<DeferredField> frontFields;
    RenderContext context = ContextFor(front, frontFields);
    int top = MmToWholeUnits(r_.topMm_);
    // Strips span the page between the top and bottom margins.
    int height = static_cast<int>(page.size.height) - top - MmToWholeUnits(r_.bottomMm_);
    for (Control* control : pageControls_) {
      auto strip = std::find_if(strips_.begin(), strips_.end(),
                                [control](const Strip& s) { return s.control == control; });
      auto* container = control->AsContainer();
      if (strip != strips_.end()) {
        control->Place(strip->left, top, strip->width, height);
      } else {
        ApplyHolders(*control);
        control->AdjustSize();
      }
      if (container) {
        int growth = Measure(*container);
        // A strip keeps the height of the page whatever its content asks; other containers grow
        // with theirs.
        container->printedHeight_ = container->height_ + (strip != strips_.end() ? 0 : growth);
        Arrange(*container);
      }
      control->Render(context, PointF{0, 0});
    }
    // The page controls go in front of the items already there, so the stored indexes move up:
    // with 3 new items, index 5 becomes 8. This must come before frontFields is added, whose
    // indexes already count from the start of the page.
    for (DeferredField& field : pending_) field.itemIndex += front.size();
    pending_.insert(pending_.end(), frontFields.begin(), frontFields.end());
    page.items.insert(page.items.begin(), std::make_move_iterator(front.begin()),
                      std::make_move_iterator(front.end()));
  }

  // A band of the page body: titles, details, column footers at the end of
  // data, summaries.
  void PrintBody(Band& band, bool blank) {
    if (!Printable(band)) return;
    if (blank)
      band.Place(areaLeft_, cursor_, areaWidth_, band.height_);
    else if (!FireBeforePrint(band))
      return;
    // A break is ignored while the page has no body, which avoids pages without content. The
    // request in newPageNeeded_ is used up by this band either way.
    bool forced = (r_.newPageNeeded_ || band.PageBreakBefore()) && pageHasBody_ && !Unlimited();
    r_.newPageNeeded_ = false;
    // Kept as a lambda because the layout is repeated after a page break, when the cursor and the
    // band area may be different.
    auto layout = [&] {
      if (!blank) return LayoutBand(band, areaLeft_, cursor_, areaWidth_);
      band.Place(areaLeft_, cursor_, areaWidth_, band.height_);
      band.printedHeight_ = band.height_;
      return band.height_;
    };
    int h = layout();
    // Bands are not split. One taller than the body is printed on a page without body and runs
    // past its end.
    if (forced || (!Unlimited() && pageHasBody_ && cursor_ + h > bodyBottom_)) {
      NewPage();
      h = layout();
    }
    int y = cursor_;
    // With the body ending at 990 and a band of 90, the band stands at 900 and the cursor ends at
    // 990, so the next body band with a height opens a new page.
    if (band.AlignToBottom() && !Unlimited() && cursor_ + h <= bodyBottom_) y = bodyBottom_ - h;
    band.Place(areaLeft_, y, areaWidth_, band.height_);
    Emit(band, blank);
    cursor_ = y + h;
    pageHasBody_ = true;
    if (!blank) FireAfterPrint(band);
  }

  void RunLoop(const RecordFn& onRecord, Container& section) {
    // `rec` counts records from 1 and `copy` the passes over one record. UseAndRetain at (1, 1)
    // asks again with (1, 2), and a Use then goes on to (2, 1). The handler has to set `eof` at
    // some point, as nothing else ends the loop.
    for (int rec = 1, copy = 1;;) {
      bool eof = false;
      RecordAction action = RecordAction::Use;
      // Without a handler the section is printed exactly once.
      if (onRecord)
        onRecord(rec, copy, eof, action);
      else
        eof = rec > 1;
      // Tested before the action, so whatever action came with the end is ignored.
      if (eof) return;
      switch (action) {
        case RecordAction::Use: PrintSection(section, false); ++rec; copy = 1; break;
        case RecordAction::Ignore: ++rec; copy = 1; break;
        case RecordAction::UseAndRetain: PrintSection(section, false); ++copy; break;
        case RecordAction::BlankAndRetain: PrintSection(section, true); ++copy; break;
      }
    }
  }

  // One record: the section's detail bands and sub-details, in declaration order.
  void PrintSection(Container& section, bool blank) {
    // The pointers are copied first, so that handlers adding children to the section do not
    // disturb the loop.
    std::vector<Control*> items;
    for (const auto& child : section.children_) items.push_back(child.get());
    for (Control* item : items) {
      if (auto* band = dynamic_cast<Band*>(item); band && band->Kind() == BandKind::Detail)
        PrintBody(*band, blank);
      else if (auto* sub = dynamic_cast<SubDetail*>(item); sub && !blank)
        RunSubDetail(*sub);
    }
  }

  void RunSubDetail(SubDetail& sub) {
    if (!sub.Visible()) return;
    // These go through PrintBody like details: they flow with the data and are not repeated when a
    // page breaks. The whole sub-detail runs anew for each record of its parent section.
    for (Band* band : BandsOf(sub, {BandKind::Header, BandKind::Title, BandKind::ColumnHeader}))
      PrintBody(*band, false);
    RunLoop(sub.OnDataRecord ? RecordFn([&sub](int rec, int copy, bool& eof, RecordAction& action) {
      sub.OnDataRecord(sub, rec, copy, eof, action);
    })
                             : RecordFn{},
            sub);
    for (Band* band : BandsOf(sub, {BandKind::ColumnFooter, BandKind::Summary, BandKind::Footer}))
      PrintBody(*band, false);
  }

  Report& r_;
  PreparedReport& out_;
  NumberingGroup& group_;
  int reportIndex_;
  const Report::PageSink& pageDone_;
  bool pageOpen_ = false;
  // cursor_ is the next free position. pageBottom_ lies at the bottom margin, and bodyBottom_
  // above it by the height reserved for footers.
  int cursor_ = 0, bodyBottom_ = 0, pageBottom_ = 0;
  int areaLeft_ = 0, areaWidth_ = 0;
  bool titlesDone_ = false, pageHasBody_ = false, columnFootersDone_ = false, dataEnded_ = false;
  std::vector<Strip> strips_;
  std::vector<Control*> pageControls_;
  std::vector<DeferredField> pending_;  // page-number fields of the open page
};

}  // namespace detail

// ---------------------------------------------------------------- hooks

EngineHooks& Hooks() {
  static EngineHooks hooks;
  return hooks;
}

namespace {
// Not owned: the object has to stay alive until another choice, or null, is set.
const PdfExport* previewExportChoice = nullptr;
}

void SetPreviewExportChoice(const PdfExport* exportChoice) { previewExportChoice = exportChoice; }
const PdfExport* PreviewExportChoice() { return previewExportChoice; }

// Processes that install no error hook get the text on the standard error stream.
void ShowGenerationError(const GenerationError& error) {
  if (Hooks().showError)
    Hooks().showError(error);
  else
    std::cerr << error.Text() << '\n';
}

std::string GenerationError::Text() const {
  // The class is left out when it is empty, as it is for exceptions not derived from
  // std::exception.
  return reportName + ": Erro durante a preparação do relatório\n" +
         (errorClass.empty() ? message : errorClass + ": " + message);
}

// ---------------------------------------------------------------- Band

Band::Band(std::string name, BandKind kind) : Container(std::move(name)), kind_(kind) {}

// ---------------------------------------------------------------- Report

Report::Report(std::string name) : Container(std::move(name)), metrics_(DefaultTextMetrics()) {
  UpdatePageBox();
}

Report::~Report() = default;

void Report::UpdatePageBox() { Place(0, 0, PageWidth(), PageHeight()); }

void Report::SetPaperA4() { SetPaperSize(210, 297); }

void Report::SetPaperSize(double widthMm, double heightMm) {
  paperWidthMm_ = widthMm;
  paperHeightMm_ = heightMm;
  UpdatePageBox();
}

// Half a millimetre of tolerance accepts sizes that went through rounding: 210.4 x 297 is A4. The
// orientation plays no part, as the paper size is stored unturned.
bool Report::IsA4() const {
  return std::abs(paperWidthMm_ - 210) < 0.5 && std::abs(paperHeightMm_ - 297) < 0.5;
}

void Report::SetOrientation(Orientation orientation) {
  orientation_ = orientation;
  UpdatePageBox();
}

int Report::PageWidth() const {
  return MmToWholeUnits(orientation_ == Orientation::Portrait ? paperWidthMm_ : paperHeightMm_);
}

int Report::PageHeight() const {
  return MmToWholeUnits(orientation_ == Orientation::Portrait ? paperHeightMm_ : paperWidthMm_);
}

void Report::SetMargins(double topMm, double bottomMm, double leftMm, double rightMm) {
  topMm_ = topMm;
  bottomMm_ = bottomMm;
  leftMm_ = leftMm;
  rightMm_ = rightMm;
}

// Takes off the margins only; BandAreaWidth also allows for the form width and the side strips.
int Report::InnerWidth() const {
  return PageWidth() - MmToWholeUnits(leftMm_) - MmToWholeUnits(rightMm_);
}

bool Report::BandKindAllowed(BandKind kind) const { return (allowedBands_ & KindBit(kind)) != 0; }

void Report::SetBandKindAllowed(BandKind kind, bool allowed) {
  if (allowed)
    allowedBands_ |= KindBit(kind);
  else
    allowedBands_ &= ~KindBit(kind);
}

int Report::BandAreaLeft() const {
  int left = 0, width = 0;
  detail::Engine::BandArea(*this, left, width, nullptr);
  return left;
}

int Report::BandAreaWidth() const {
  int left = 0, width = 0;
  detail::Engine::BandArea(*this, left, width, nullptr);
  return width;
}

void Report::SetTextMetrics(std::shared_ptr<const TextMetrics> metrics) {
  // Null brings back the default metrics.
  metrics_ = metrics ? std::move(metrics) : DefaultTextMetrics();
}

const PreparedReport& Report::Prepare(const PageSink& pageDone) {
  // The result lives in this report, so the reference returned earlier shows the new pages after
  // another call.
  prepared_ = PreparedReport{};
  std::vector<Report*> chain;
  // Stops at the end of the chain or at a report already in it, so A, B, A yields A and B.
  for (Report* r = this; r && std::find(chain.begin(), chain.end(), r) == chain.end(); r = r->next_)
    chain.push_back(r);
  detail::NumberingGroup group;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    Report& report = *chain[i];
    // Three pages of A followed by two of B are numbered 1 to 5; if B resets, they run 1 to 3 and
    // 1 to 2, each with its own total. The flag of the first report has no effect, as the group is
    // still empty.
    if (i > 0 && report.resetPageNumber_) {
      detail::Engine::FinalizeGroup(prepared_, group);
      group = detail::NumberingGroup{};
    }
    detail::Engine engine(report, prepared_, group, static_cast<int>(i), pageDone);
    try {
      engine.Run();
    } catch (const std::exception& e) {
      engine.Abandon();
      prepared_.error = GenerationError{report.Name(), ClassName(e), e.what()};
    } catch (...) {
      engine.Abandon();
      prepared_.error = GenerationError{report.Name(), "", "Erro desconhecido"};
    }
    if (i == 0) prepared_.title = title_;
    // Later reports are not run after a failure, but the pages finished before it are kept.
    if (prepared_.error) break;
  }
  // Also reached after a failure, so that the kept pages have their numbers and a matching total.
  detail::Engine::FinalizeGroup(prepared_, group);
  return prepared_;
}

void Report::Preview() {
  const PreparedReport& pages = Prepare();
  if (pages.error) {
    ShowGenerationError(*pages.error);
    return;
  }
  if (!Hooks().preview) throw Exception("Nenhuma janela de visualização de relatórios disponível.");
  Hooks().preview(*this, prepared_, PreviewExportChoice());
}

void Report::Print() {
  const PreparedReport& pages = Prepare();
  if (pages.error) {
    ShowGenerationError(*pages.error);
    return;
  }
  Printer& printer = Printer::Shared();
  // Without a dialog hook the job goes straight to the printer; a false answer from the dialog
  // drops it. Choices made there stay in the shared printer for later jobs.
  if (showPrinterDialog_ && Hooks().printerDialog && !Hooks().printerDialog(*this, printer)) return;
  printer.Print(prepared_, showProgress_ ? Hooks().progress : ProgressFn{});
}

}  // namespace velmora::report
