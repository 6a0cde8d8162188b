// Report controls: the base Control and Container, and the printable kinds
// (Label, AngleLabel, Memo, Image, Barcode, Draw, SystemInfo, Panel).
//
// Every control is owned by its parent (a band, a panel, a sub-detail or the
// report itself) and is created through the parent's Add<T>(name). Positions
// and sizes are whole report units (1/96 inch) relative to the parent's
// top-left corner. Controls draw in declaration order, later ones over
// earlier ones; BringToFront moves a control to the end of that order.
//
// Auto-sizing is applied at once, whenever a setter changes what the size
// depends on, so layout code reads the new size (and right edge) right after
// setting a text or a font. An auto-sized control keeps its anchor: its left
// edge when left-aligned, its right edge when right-aligned, its centre when
// centred.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "report/Page.h"
#include "report/ReportTypes.h"

namespace velmora::report {

class Band;
class Container;
class Report;
class SystemInfo;
class TextMetrics;

namespace detail {
class Engine;
}

// What a control needs while it draws itself into a page.
struct RenderContext {
  std::vector<Primitive>& items;
  const TextMetrics& metrics;
  // Page-number fields register the text run they left empty (its index in
  // `items`); the engine writes it once the numbering group is complete.
  std::function<void(std::size_t itemIndex, const SystemInfo& field, RectF box)> deferField;
};

class Control {
 public:
  explicit Control(std::string name);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  // The control as a container, or null: a pointer compare where a
  // dynamic_cast would search the class tree.
  Container* AsContainer() { return asContainer_; }
  const Container* AsContainer() const { return asContainer_; }
  Container* Parent() const { return parent_; }
  Report* OwnerReport() const { return report_; }
  // The band this control lies in (through panels), or null.
  Band* OwnerBand() const;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Right() const { return left_ + width_; }
  int Bottom() const { return top_ + height_; }
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  // What the layout designs; an auto-sized memo remembers it as the height
  // its growth is measured from.
  virtual void SetHeight(int height);
  void SetBounds(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  ControlAlign AlignInParent() const { return align_; }
  void SetAlignInParent(ControlAlign align);
  // A free integer the layouts use to classify controls.
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  // The control's own font, or its parent's while it has none of its own.
  const Font& GetFont() const;
  void SetFont(const Font& font);
  bool UsesParentFont() const { return parentFont_; }

  // Background colour, painted unless the control is transparent (the default).
  Color BackColor() const { return backColor_; }
  void SetBackColor(Color color) { backColor_ = color; }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }
  const Borders& GetBorders() const { return borders_; }
  void SetBorders(const Borders& borders) { borders_ = borders; }

  // Makes this control follow `holder` (null releases it, leaving the control
  // where it last stood). The offsets that Horizontal, Vertical and Relative
  // keep are taken now, between the two controls' positions inside their
  // bands; the holder may lie in another band (columns of an item line
  // following the column header). The positions are brought up to date
  // each time the control is laid out for printing. The second holder
  // applies after the first (for example: first vertical, second as column).
  void SetHolder(Control* holder, HoldStyle style = HoldStyle::Column);
  void SetSecondHolder(Control* holder, HoldStyle style = HoldStyle::Column);
  Control* Holder() const { return holder_.control; }
  Control* SecondHolder() const { return secondHolder_.control; }

  void BringToFront();
  void SendToBack();

  // Re-applies auto-sizing; setters do it already, the engine again before printing.
  virtual void AdjustSize() {}
  // Whether the control's width follows its content (then column anchoring
  // keeps its width instead of taking the holder's).
  virtual bool WidthFollowsContent() const { return false; }
  // The edge (or centre) column anchoring and auto-sizing keep.
  virtual TextAlign AnchorAlignment() const { return TextAlign::Left; }
  // How much taller than designed the control printed, passed on to its band
  // when it expands its site (memos).
  virtual int SiteGrowth() const { return 0; }
  // Draws the control; `origin` is the page position of the parent's top-left corner.
  virtual void Render(RenderContext& context, PointF origin) const;
  // Called after each print of the band holding the control, while visible.
  virtual void AfterPrint() {}

 protected:
  const TextMetrics& Metrics() const;
  // Sets the geometry without touching what the layout designed (engine
  // placement, auto-size).
  void Place(int left, int top, int width, int height);
  // Changes the width keeping the edge (or centre) `anchor`.
  void ResizeKeepingAnchor(int newWidth, TextAlign anchor);
  RectF BoxAt(PointF origin) const;
  // Background and borders of `box`.
  void RenderFrame(RenderContext& context, RectF box) const;
  // Called when the font in use changes (own or inherited).
  virtual void FontChanged() { AdjustSize(); }
  // Called when the layout sets a new width.
  virtual void WidthChanged() {}

 private:
  friend class Container;
  friend class detail::Engine;

  struct HolderSlot {
    Control* control = nullptr;
    HoldStyle style = HoldStyle::Column;
    int dx = 0, dy = 0;
  };
  void Hold(HolderSlot& slot, Control* holder, HoldStyle style);

  std::string name_;
  Container* parent_ = nullptr;
  Report* report_ = nullptr;
  Container* asContainer_ = nullptr;  // this, when it is a container (no dynamic_cast on the hot paths)
  int left_ = 0, top_ = 0, width_ = 65, height_ = 17;
  bool visible_ = true;
  ControlAlign align_ = ControlAlign::None;
  int tag_ = 0;
  Font font_;
  bool parentFont_ = true;
  Color backColor_ = kWhite;
  bool transparent_ = true;
  Borders borders_;
  HolderSlot holder_, secondHolder_;
  // The doubled centre a centred auto-size keeps, while the box is still the
  // one it produced (so that alternating widths never drift by rounding).
  int centre2_ = 0, anchoredLeft_ = 0, anchoredWidth_ = -1;
};

// A control holding other controls.
class Container : public Control {
 public:
  explicit Container(std::string name) : Control(std::move(name)) { asContainer_ = this; }
  ~Container() override;

  template <class T, class... Args>
  T& Add(std::string name, Args&&... args) {
    auto control = std::make_unique<T>(std::move(name), std::forward<Args>(args)...);
    T& ref = *control;
    Adopt(std::move(control));
    return ref;
  }

  const std::vector<std::unique_ptr<Control>>& Children() const { return children_; }
  // First control named `name` in this subtree, depth first in declaration order; null when none.
  Control* Find(std::string_view name) const;
  template <class T>
  T* Find(std::string_view name) const { return dynamic_cast<T*>(Find(name)); }
  // Moves `child` to position `index` of the drawing (and printing) order.
  void MoveChild(const Control& child, std::size_t index);
  std::size_t IndexOf(const Control& child) const;

  // Height as last laid out for printing (grown with its content); the
  // design height until then.
  int PrintedHeight() const { return printedHeight_ < 0 ? Height() : printedHeight_; }

  void Render(RenderContext& context, PointF origin) const override;

 protected:
  void FontChanged() override;
  void Adopt(std::unique_ptr<Control> control);

 private:
  friend class detail::Engine;
  friend class Control;  // realigning a child makes the docking list stale
  std::vector<std::unique_ptr<Control>> children_;
  int printedHeight_ = -1;
  // The subtree's controls by name (the first in Find's order), made at the
  // eighth lookup: layouts look the same names up for every line they print.
  // A control added below is added to it while its name is new to it; a
  // name met twice, or a control moved, drops it until it is made again.
  mutable std::unordered_map<std::string_view, Control*> names_;
  mutable bool namesMade_ = false;
  mutable int lookups_ = 0;
  // In front of the index: the last answers by where the name's text lies
  // (names mostly come from the same literals), checked against the name.
  mutable std::array<const Control*, 32> recent_{};
  void DropNames() const;
  // Adds the names of `subtree` that are new to the index; false when one
  // of them was there already.
  bool IndexNames(const Control& subtree) const;
  // The children docked to a side or aligned (align_ not None), in order;
  // made again after a child is added, moved or aligned anew.
  mutable std::vector<Control*> docked_;
  mutable bool dockedMade_ = false;
  const std::vector<Control*>& Docked() const;
  Control* Search(std::string_view name) const;
};

// A container that groups controls inside a band, or, placed directly on the
// report and aligned LeftMost or RightMost, a strip beside the bands on every
// page (see Report).
class Panel : public Container {
 public:
  using Container::Container;
};

// One line of text. A fixed label (not auto-sized) keeps its text inside
// its box: a text too wide is drawn smaller and then cut, a number only
// smaller (FitLine), on the baseline of the label's own font.
class Label : public Control {
 public:
  explicit Label(std::string name);

  const std::string& Text() const { return text_; }
  // Line breaks in a label's text print as blanks.
  void SetText(std::string text);
  TextAlign Alignment() const { return alignment_; }
  void SetAlignment(TextAlign alignment) { alignment_ = alignment; }
  // On by default: the width follows the text.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);

  void AdjustSize() override;
  bool WidthFollowsContent() const override { return autoSize_; }
  TextAlign AnchorAlignment() const override { return alignment_; }
  void Render(RenderContext& context, PointF origin) const override;

 protected:
  // The text as measured for auto-sizing.
  virtual std::string MeasuredText() const { return text_; }

 private:
  std::string text_;
  TextAlign alignment_ = TextAlign::Left;
  bool autoSize_ = true;
};

// A label whose text is turned by 90 degrees (reads from bottom to top) or
// 270 degrees (from top to bottom). Its borders frame the turned box.
// Auto-sizing changes the height (the extent along the text), keeping the
// bottom edge for left alignment at 90 degrees, the top edge for right
// alignment, the middle when centred (mirrored at 270 degrees). Across the
// text, the top of the line lies on the box's left edge (right edge at 270).
class AngleLabel : public Label {
 public:
  explicit AngleLabel(std::string name);
  int Angle() const { return angle_; }
  // 90 or 270; any other value throws std::invalid_argument.
  void SetAngle(int angle);

  void AdjustSize() override;
  bool WidthFollowsContent() const override { return false; }
  void Render(RenderContext& context, PointF origin) const override;

 private:
  int angle_ = 90;
};

// What wrapping a memo's text depends on.
struct MemoShape {
  const TextMetrics* metrics = nullptr;
  Font font;
  int width = 0;
  bool wordWrap = true;
  friend bool operator==(const MemoShape&, const MemoShape&) = default;
};

// A memo's text wrapped ahead of time, on any thread, for a memo of the given
// shape: Memo::SetText takes it, and keeps the wrapping while the memo has
// that shape.
struct WrappedText {
  MemoShape shape;
  std::vector<std::string> paragraphs;  // the text cut at its line breaks
  std::vector<std::string> lines;       // as printed
  Font drawn;                           // as in Memo::DrawnFont
  double lineHeight = -1, ascent = -1;  // of the drawn font, when there are lines
};
WrappedText WrapAhead(const MemoShape& shape, std::string_view text);

// Lines of text, wrapped at word boundaries to the memo's width.
class Memo : public Control {
 public:
  explicit Memo(std::string name);

  const std::vector<std::string>& Lines() const { return lines_; }
  // The lines joined by CR LF.
  std::string Text() const;
  // Cut into lines at CR LF, LF or CR.
  void SetText(std::string_view text);
  void SetText(WrappedText text);
  MemoShape Shape() const { return {&Metrics(), GetFont(), Width(), wordWrap_}; }
  void SetLines(std::vector<std::string> lines);
  void AddLine(std::string line);
  void ClearLines();

  TextAlign Alignment() const { return alignment_; }
  void SetAlignment(TextAlign alignment) { alignment_ = alignment; }
  // On by default: the height follows the wrapped text (width kept).
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wordWrap);
  // When auto-sized taller than designed, the difference makes the band (and
  // the panels between) grow by as much.
  bool ExpandsSite() const { return expandsSite_; }
  void SetExpandsSite(bool expands) { expandsSite_ = expands; }
  // Kept for the layouts: a memo prints only the lines that fit whole in
  // its box in any case.
  bool IntegralHeight() const { return integralHeight_; }
  void SetIntegralHeight(bool integral) { integralHeight_ = integral; }
  // The height last given by the layout, which growth is measured from.
  int DesignHeight() const { return designHeight_; }

  // The lines as printed at the current width (kept until the text, the
  // width or the font changes). A number (IsNumberText) is never broken:
  // when one is wider than the memo, the memo's text is drawn smaller.
  const std::vector<std::string>& WrappedLines() const;
  // The font the wrapped lines are measured with: the memo's own, or
  // smaller so that its widest number fits.
  const Font& DrawnFont() const;
  // Height of the wrapped text (0 for no lines), rounded up to whole units.
  // A fixed memo shorter than that draws its text smaller, down to
  // kShrinkFloor of its size, and leaves out the lines that still do not fit.
  int TextHeight() const;

  void SetHeight(int height) override;
  void AdjustSize() override;
  int SiteGrowth() const override;
  void Render(RenderContext& context, PointF origin) const override;

  // Raised after each print of the band holding the memo (while visible).
  std::function<void(Memo&)> OnAfterPrint;
  void AfterPrint() override {
    if (OnAfterPrint) OnAfterPrint(*this);
  }

 protected:
  // The wrapping, and so the auto height, depends on the width.
  void WidthChanged() override { AdjustSize(); }

 private:
  std::vector<std::string> lines_;
  TextAlign alignment_ = TextAlign::Left;
  bool autoSize_ = true;
  bool wordWrap_ = true;
  bool expandsSite_ = false;
  bool integralHeight_ = false;
  int designHeight_ = 17;

  struct WrapCache {
    bool valid = false;
    int width = 0;
    Font font, drawn;
    const TextMetrics* metrics = nullptr;
    std::vector<std::string> lines;
    double lineHeight = -1, ascent = -1;  // of the drawn font; -1 until measured
  };
  mutable WrapCache wrapped_;
  // The line height of the drawn font (measured once per wrapping).
  double DrawnLineHeight() const;
};

// A picture, from a file or from bytes: whatever Qt reads (BMP, ICO, GIF,
// JPEG, PNG...). One picture pixel is one report unit at natural size.
class Image : public Control {
 public:
  explicit Image(std::string name);
  ~Image() override;

  // False (and the image left empty) when the file is missing or unreadable.
  bool LoadFromFile(const std::string& path);
  // False (and the image left empty) when the bytes are no picture.
  bool LoadFromData(std::string_view bytes);
  void Clear();
  bool Empty() const { return picture_ == nullptr; }
  int PictureWidth() const;
  int PictureHeight() const;

  // Centre the picture in the box (else top-left).
  bool Center() const { return center_; }
  void SetCenter(bool center) { center_ = center; }
  // Shrink or enlarge to fit the box keeping the proportions.
  bool Scaled() const { return scaled_; }
  void SetScaled(bool scaled) { scaled_ = scaled; }
  // Fill the box (proportions not kept); wins over Scaled.
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch) { stretch_ = stretch; }
  double Opacity() const { return opacity_; }
  void SetOpacity(double opacity) { opacity_ = opacity; }

  // Where the picture lands in a box, and which part of it (the part outside
  // the box is cut off at natural size).
  void PlaceIn(RectF box, RectF& target, RectF& source) const;
  void Render(RenderContext& context, PointF origin) const override;

 private:
  bool Load(std::string bytes);

  std::shared_ptr<const image::Bitmap> picture_;
  bool center_ = false, scaled_ = false, stretch_ = false;
  double opacity_ = 1;
};

// Code 128 bar code of its text (code sets as Code128Symbols chooses them:
// set C for pairs of digits, set A for letters). Each module is ModuleWidth
// units wide (1 by default), with a quiet margin of MarginMm millimetres (1
// by default) on the left and on the right; bars fill the box's height.
// MaxWidth, when above 0, is the width the symbol may take with its quiet
// zones: a symbol whose modules and margins fit keeps its modules; a longer
// one (a key with letters) narrows its modules until the margins and a quiet
// zone of 10 modules on each side (the symbology's minimum) fit too, so it
// stays inside its box and scans even next to the box's lines. Auto-sized (the
// default), the width follows the content keeping the anchor of its
// alignment (centre by default); a fixed bar code takes its own width as the
// MaxWidth when none is set (or a smaller one), so its bars never leave it.
class Barcode : public Control {
 public:
  explicit Barcode(std::string name);

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  TextAlign Alignment() const { return alignment_; }
  void SetAlignment(TextAlign alignment) { alignment_ = alignment; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  double MarginMm() const { return marginMm_; }
  void SetMarginMm(double mm);
  double ModuleWidth() const { return moduleWidth_; }
  void SetModuleWidth(double units);
  double MaxWidth() const { return maxWidth_; }
  void SetMaxWidth(double units);
  // The width each module is drawn with: ModuleWidth, or less under MaxWidth.
  double DrawnModuleWidth() const;
  // The limit in force: MaxWidth, or for a fixed bar code its own width
  // when that is smaller; 0 for none.
  double WidthLimit() const;
  Color BarColor() const { return barColor_; }
  void SetBarColor(Color color) { barColor_ = color; }

  // Dark (true) and light modules, quiet zones excluded; empty for an empty
  // or unencodable text.
  const std::vector<bool>& Modules() const { return modules_; }
  // Margins and modules, in units.
  double ContentWidth() const;

  void AdjustSize() override;
  bool WidthFollowsContent() const override { return autoSize_; }
  TextAlign AnchorAlignment() const override { return alignment_; }
  void Render(RenderContext& context, PointF origin) const override;

 private:
  std::string text_;
  std::vector<bool> modules_;
  TextAlign alignment_ = TextAlign::Center;
  bool autoSize_ = true;
  double marginMm_ = 1.0;
  double moduleWidth_ = 1.0;
  double maxWidth_ = 0;  // 0: no limit
  Color barColor_ = kBlack;
};

enum class DrawKind { Rectangle, HorizontalLine, VerticalLine };

// A rectangle (filled white by default, outline inside the box) or a straight
// line drawn through the middle of the box: horizontal lines across its width,
// vertical lines down its height.
class Draw : public Control {
 public:
  explicit Draw(std::string name, DrawKind kind = DrawKind::Rectangle);

  DrawKind Kind() const { return kind_; }
  void SetKind(DrawKind kind) { kind_ = kind; }
  PenStyle GetPenStyle() const { return penStyle_; }
  void SetPenStyle(PenStyle style) { penStyle_ = style; }
  double PenWidth() const { return penWidth_; }
  void SetPenWidth(double width) { penWidth_ = width; }
  Color PenColor() const { return penColor_; }
  void SetPenColor(Color color) { penColor_ = color; }
  bool Filled() const { return filled_; }
  void SetFilled(bool filled) { filled_ = filled; }
  Color FillColor() const { return fillColor_; }
  void SetFillColor(Color color) { fillColor_ = color; }

  void Render(RenderContext& context, PointF origin) const override;

 private:
  DrawKind kind_;
  PenStyle penStyle_ = PenStyle::Solid;
  double penWidth_ = 1;
  Color penColor_ = kBlack;
  bool filled_ = true;
  Color fillColor_ = kWhite;
};

// Position of the control's top-left corner inside its band (through the
// panels between), or on the page for a control that lies in no band.
PointF PositionInBand(const Control& control);

enum class SystemInfoKind { PageNumber, LastPageNumber };

// A label printing its fixed text followed by the page number or the last
// page number of its numbering group (see Report::SetResetPageNumber). The
// number is written when the group is complete; the text is aligned in the
// box as it stands then.
class SystemInfo : public Label {
 public:
  explicit SystemInfo(std::string name, SystemInfoKind info = SystemInfoKind::PageNumber);
  SystemInfoKind Info() const { return info_; }
  void SetInfo(SystemInfoKind info) { info_ = info; }

  void Render(RenderContext& context, PointF origin) const override;

 protected:
  // Sized for a two-digit number.
  std::string MeasuredText() const override { return Text() + "99"; }

 private:
  SystemInfoKind info_;
};

}  // namespace velmora::report
