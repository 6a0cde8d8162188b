/*
 * Holds a tree of printable controls and turns it into drawing primitives for a page. Setters
 * store a value and then call the virtual AdjustSize, which measures text or bar modules through
 * Metrics and writes the new geometry, so the state it reads must be set before it runs. Rendering
 * is const and walks the tree from the parent down: each control adds its page origin to its own
 * offset, appends its frame and then its content to the context's item list, and later items lie
 * over earlier ones. Name indexes, docking lists and memo wrappings are mutable caches filled on
 * demand, and the methods that change what they depend on must invalidate them.
 */
#include "report/Controls.h"


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "report/Code128.h"
#include "report/Report.h"
#include "report/TextMetrics.h"

namespace velmora::report {

namespace {

constexpr double kEpsilon = 1e-6;
// How far the last line of a memo may reach below the box: a line is as
// tall as the font's ascent and descent, and the descent of a last line is
// mostly blank (designs give a caption of two 5-point lines a box 14 high).
constexpr double kLineSlack = 1.0;

int CeilUnits(double value) { return static_cast<int>(std::ceil(value - kEpsilon)); }

// A label prints one line: each line break (CR LF, CR or LF) becomes a blank.
// The text itself when it has none, else `out` made of it.
std::string_view SingleLine(const std::string& text, std::string& out) {
  // The view returned points either into `text` or into `out`, so both must outlive its use. `out`
  // is expected to be empty, since characters are only appended to it.
  if (!std::memchr(text.data(), '\n', text.size()) && !std::memchr(text.data(), '\r', text.size())) return text;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      out.push_back(' ');
      // CR LF counts as one break: "A\r\nB" gives "A B" with a single blank, while two line feeds
      // in a row give two blanks.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

// Adds up the offsets of the panels between the control and its band. The walk stops before the
// band, and also before a container without a parent, so neither one's own position is included. A
// label at 5 in a panel at 20 gives 25, wherever the band stands.
PointF PositionInBand(const Control& control) {
  PointF p{static_cast<double>(control.Left()), static_cast<double>(control.Top())};
  for (const Container* c = control.Parent(); c && !dynamic_cast<const Band*>(c) && c->Parent();
       c = c->Parent()) {
    p.x += c->Left();
    p.y += c->Top();
  }
  return p;
}

// ---------------------------------------------------------------- Control

Control::Control(std::string name) : name_(std::move(name)) {}
Control::~Control() = default;

// The search starts at the parent, so a band asked for its owner does not answer with itself.
Band* Control::OwnerBand() const {
  for (Container* p = parent_; p; p = p->Parent())
    if (auto* band = dynamic_cast<Band*>(p)) return band;
  return nullptr;
}

void Control::SetLeft(int left) { left_ = left; }
void Control::SetTop(int top) { top_ = top; }

// The width is stored before the hook runs, because a memo wraps its text again from there and
// reads Width().
void Control::SetWidth(int width) {
  width_ = width;
  WidthChanged();
}

void Control::SetHeight(int height) { height_ = height; }

// The calls go through the setters, so an auto-sized memo takes `height` as its design height and
// ends up as tall as its text at the new width.
void Control::SetBounds(int left, int top, int width, int height) {
  SetLeft(left);
  SetTop(top);
  SetWidth(width);
  SetHeight(height);
}

// Climbs until an ancestor has a font of its own. A control without a parent answers with its own
// font_, even while it is marked as using its parent's.
const Font& Control::GetFont() const {
  return parentFont_ && parent_ ? parent_->GetFont() : font_;
}

// Both fields change before FontChanged, since the measuring it sets off reads GetFont(), which
// would still give the parent's font while parentFont_ is true.
void Control::SetFont(const Font& font) {
  font_ = font;
  parentFont_ = false;
  FontChanged();
}

// A null holder, or the control itself, empties the slot and moves nothing. Otherwise the offsets
// are frozen as they stand now: a control at 120 held by one at 100 gets dx 20. Both positions
// must therefore be set before the holder is.
void Control::Hold(HolderSlot& slot, Control* holder, HoldStyle style) {
  if (!holder || holder == this) {
    slot = HolderSlot{};
    return;
  }
  PointF mine = PositionInBand(*this);
  PointF theirs = PositionInBand(*holder);
  slot = HolderSlot{holder, style, static_cast<int>(mine.x - theirs.x),
                    static_cast<int>(mine.y - theirs.y)};
}

void Control::SetHolder(Control* holder, HoldStyle style) { Hold(holder_, holder, style); }
void Control::SetSecondHolder(Control* holder, HoldStyle style) { Hold(secondHolder_, holder, style); }

// The index passed is one past the last valid place once the child has been taken out; MoveChild
// clamps it to the end.
void Control::BringToFront() {
  if (parent_) parent_->MoveChild(*this, parent_->Children().size());
}

void Control::SendToBack() {
  if (parent_) parent_->MoveChild(*this, 0);
}

// A control outside a report measures with the default metrics. The reference can thus change once
// the control is adopted, which is why the memo's cache compares its address.
const TextMetrics& Control::Metrics() const {
  if (report_) return report_->GetTextMetrics();
  return *DefaultTextMetrics();
}

void Control::Place(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

// Right alignment keeps left + width: a box at 100, 50 wide, resized to 30 moves to 120 and still
// ends at 150. Only the horizontal geometry changes, and no hook is called.
void Control::ResizeKeepingAnchor(int newWidth, TextAlign anchor) {
  switch (anchor) {
    case TextAlign::Right: left_ += width_ - newWidth; break;
    case TextAlign::Center:
      // The centre is taken anew only when something else has moved or resized the box. At left 10
      // and width 5 the doubled centre is 25; width 8 gives left 8, and going back to 5 gives 10
      // again. Recomputing it from the rounded box would give 24, and left 9.
      if (left_ != anchoredLeft_ || width_ != anchoredWidth_) centre2_ = 2 * left_ + width_;
      left_ = static_cast<int>(std::floor((centre2_ - newWidth) / 2.0));
      anchoredLeft_ = left_;
      anchoredWidth_ = newWidth;
      break;
    case TextAlign::Left: break;
  }
  width_ = newWidth;
}

RectF Control::BoxAt(PointF origin) const {
  return RectF{origin.x + left_, origin.y + top_, static_cast<double>(width_),
               static_cast<double>(height_)};
}

// The background goes in first so that the borders lie over it. Each border line is moved inward
// by half its width, which keeps the stroke inside the box: a left border 2 wide on a box at 10 is
// centred on 11 and covers 10 to 12.
void Control::RenderFrame(RenderContext& context, RectF box) const {
  if (!transparent_) {
    RectItem fill;
    fill.rect = box;
    fill.filled = true;
    fill.fill = backColor_;
    context.items.emplace_back(fill);
  }
  if (!borders_.Any()) return;
  double half = borders_.width / 2;
  auto line = [&](double x1, double y1, double x2, double y2) {
    context.items.emplace_back(LineItem{{x1, y1}, {x2, y2}, borders_.width, borders_.color});
  };
  if (borders_.left) line(box.x + half, box.y, box.x + half, box.Bottom());
  if (borders_.top) line(box.x, box.y + half, box.Right(), box.y + half);
  if (borders_.right) line(box.Right() - half, box.y, box.Right() - half, box.Bottom());
  if (borders_.bottom) line(box.x, box.Bottom() - half, box.Right(), box.Bottom() - half);
}

void Control::Render(RenderContext& context, PointF origin) const {
  RenderFrame(context, BoxAt(origin));
}

// ---------------------------------------------------------------- Container

Container::~Container() = default;

void Control::SetAlignInParent(ControlAlign align) {
  if (align_ == align) return;
  align_ = align;
  if (parent_) parent_->dockedMade_ = false;
}

// The list holds plain pointers to controls owned by children_. The reference returned shows new
// contents after the next rebuild, so a caller must not add, move or realign children while
// walking it.
const std::vector<Control*>& Container::Docked() const {
  if (!dockedMade_) {
    docked_.clear();
    for (const auto& child : children_)
      if (child->align_ != ControlAlign::None) docked_.push_back(child.get());
    dockedMade_ = true;
  }
  return docked_;
}

void Container::Adopt(std::unique_ptr<Control> control) {
  control->parent_ = this;
  // A container that has no report_ may be the report itself; the cast finds that case and gives
  // null for a container still outside any report.
  control->report_ = report_ ? report_ : dynamic_cast<Report*>(this);
  children_.push_back(std::move(control));
  dockedMade_ = false;
  // The new control comes after everything in this container, but maybe
  // before controls of a later sibling of an ancestor: an index that holds
  // its name already (or one of its subtree's) no longer knows which is
  // first.
  const Control& added = *children_.back();
  // Every ancestor may hold an index covering this subtree, so the walk goes up to the root. An
  // index where IndexNames meets a known name is dropped whole, including the names that call has
  // just added.
  for (const Container* c = this; c; c = c->parent_)
    if (c->namesMade_ && !c->IndexNames(added)) c->DropNames();
}

// Resetting the counter means the next seven lookups search the tree again before the eighth
// rebuilds the index. The recent answers must go too, since they could still name a control that
// is no longer the first.
void Container::DropNames() const {
  names_.clear();
  namesMade_ = false;
  lookups_ = 0;
  recent_.fill(nullptr);
}

// The keys are views into each control's name_, which has no setter and lives as long as the
// control. emplace leaves an existing entry alone, so the first control met keeps the name.
bool Container::IndexNames(const Control& subtree) const {
  // Depth first in declaration order, as Search goes.
  bool allNew = names_.emplace(subtree.Name(), const_cast<Control*>(&subtree)).second;
  // The recursive call stands before `&& allNew`: the other way round, the first duplicate would
  // stop the rest of the subtree from being indexed.
  if (const Container* container = subtree.asContainer_)
    for (const auto& child : container->children_) allNew = IndexNames(*child) && allNew;
  return allNew;
}

// A child is compared before its own subtree is entered, and the container searched is never its
// own answer.
Control* Container::Search(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->Name() == name) return child.get();
    if (const Container* container = child->asContainer_)
      if (Control* found = container->Search(name)) return found;
  }
  return nullptr;
}

Control* Container::Find(std::string_view name) const {
  if (!namesMade_) {
    // Lookups one to seven walk the tree; the eighth builds the index and is answered from it.
    if (++lookups_ < 8) return Search(name);
    // A name met twice keeps its first control: the rest of the index is
    // made as Search would find each name.
    names_.clear();
    recent_.fill(nullptr);
    for (const auto& child : children_) IndexNames(*child);
    namesMade_ = true;
  }
  // The slot comes from the address of the name's characters: 0x1008 shifted by 3 is 513, which
  // modulo 32 gives slot 1. Different names can share a slot, and one address can hold other text
  // later, so the entry counts only when the name itself matches.
  const Control*& recent = recent_[(reinterpret_cast<std::uintptr_t>(name.data()) >> 3) % recent_.size()];
  if (recent && recent->Name() == name) return const_cast<Control*>(recent);
  auto found = names_.find(name);
  // A miss is not remembered, so a control added later under this name is found as soon as the
  // index has it.
  if (found == names_.end()) return nullptr;
  recent = found->second;
  return found->second;
}

// A result equal to the number of children means `child` is not a direct child; MoveChild relies
// on that.
std::size_t Container::IndexOf(const Control& child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == &child) return i;
  return children_.size();
}

// `index` counts places after the child has been taken out. With A, B, C, moving A to 1 gives B,
// A, C; moving it to 3 is clamped to 2 and gives B, C, A. A control that is not a direct child
// leaves everything as it was.
void Container::MoveChild(const Control& child, std::size_t index) {
  std::size_t from = IndexOf(child);
  if (from == children_.size()) return;
  std::unique_ptr<Control> moved = std::move(children_[from]);
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(from));
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(moved));
  dockedMade_ = false;
  // Moving a child can change which of two equally named controls comes first, for this container
  // and for those above it.
  for (const Container* c = this; c; c = c->parent_)
    if (c->namesMade_) c->DropNames();
}

// The change stops at a child with a font of its own, as nothing below that child inherits from
// here.
void Container::FontChanged() {
  for (const auto& child : children_)
    if (child->UsesParentFont()) child->FontChanged();
}

// The frame uses the height after layout, so it encloses content that has grown. Children take the
// box's corner as their origin, and skipping a hidden container hides its whole subtree.
void Container::Render(RenderContext& context, PointF origin) const {
  RectF box = BoxAt(origin);
  box.height = PrintedHeight();
  RenderFrame(context, box);
  for (const auto& child : children_)
    if (child->Visible()) child->Render(context, PointF{box.x, box.y});
}

// ---------------------------------------------------------------- Label

Label::Label(std::string name) : Control(std::move(name)) {}

void Label::SetText(std::string text) {
  text_ = std::move(text);
  AdjustSize();
}

void Label::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustSize();
}

void Label::AdjustSize() {
  if (!autoSize_) return;
  std::string joined;
  // The string MeasuredText returns lives until the end of this statement, and so does a view into
  // it. The call is virtual, which lets SystemInfo reserve room for digits it does not have yet.
  ResizeKeepingAnchor(CeilUnits(Metrics().Advance(GetFont(), SingleLine(MeasuredText(), joined))), alignment_);
}

void Label::Render(RenderContext& context, PointF origin) const {
  RectF box = BoxAt(origin);
  RenderFrame(context, box);
  if (text_.empty()) return;
  // A fixed box keeps its text inside: smaller, or cut (FitLine).
  std::string joined;
  FittedLine line = FitLine(context.metrics, GetFont(), SingleLine(text_, joined), autoSize_ ? 0 : box.width);
  if (line.text.empty()) return;
  TextItem item;
  item.text = std::move(line.text);
  item.font = line.font;
  item.advance = line.advance;
  // Aligned by the advance actually drawn, so a text that was shrunk or cut still sits at its
  // proper edge or centre.
  item.x = AlignedX(box, item.advance, alignment_);
  // A smaller font keeps the baseline of the designed one.
  item.y = box.y + context.metrics.Ascent(GetFont());
  context.items.emplace_back(std::move(item));
}

// ---------------------------------------------------------------- AngleLabel

AngleLabel::AngleLabel(std::string name) : Label(std::move(name)) {}

void AngleLabel::SetAngle(int angle) {
  // Checked before anything is stored, so a refused angle leaves the label unchanged. Render
  // treats whatever is not 90 as 270.
  if (angle != 90 && angle != 270) throw std::invalid_argument("AngleLabel: angle must be 90 or 270");
  angle_ = angle;
  AdjustSize();
}

void AngleLabel::AdjustSize() {
  if (!AutoSize()) return;
  std::string joined;
  int extent = CeilUnits(Metrics().Advance(GetFont(), SingleLine(MeasuredText(), joined)));
  // Along the text: at 90 degrees it starts at the bottom, at 270 at the top.
  bool startsAtBottom = angle_ == 90;
  TextAlign align = Alignment();
  int top = Top(), height = Height();
  // Take top 10, height 40 and a new extent of 20. Centred, top becomes 20 and the middle stays at
  // 30. Left at 90 degrees or right at 270 moves top to 30, so the bottom stays at 50. The two
  // remaining cases keep top at 10.
  if (align == TextAlign::Center)
    top = static_cast<int>(std::floor((2.0 * top + height - extent) / 2.0));
  else if ((align == TextAlign::Left) == startsAtBottom)
    top += height - extent;  // the bottom edge stays
  Place(Left(), top, Width(), extent);
}

void AngleLabel::Render(RenderContext& context, PointF origin) const {
  RectF box = BoxAt(origin);
  RenderFrame(context, box);
  if (Text().empty()) return;
  std::string joined;
  FittedLine line = FitLine(context.metrics, GetFont(), SingleLine(Text(), joined), AutoSize() ? 0 : box.height);
  if (line.text.empty()) return;
  TextItem item;
  item.text = std::move(line.text);
  item.font = line.font;
  item.angle = angle_;
  item.advance = line.advance;
  double ascent = context.metrics.Ascent(GetFont());
  double tw = item.advance;
  // The y set here is where the text starts, and at 90 degrees it runs upward from there. In a box
  // from 0 to 100, a centred text 40 long starts at 70 and ends at 30; at 270 degrees it starts at
  // 30 and runs down to 70.
  if (angle_ == 90) {
    item.x = box.x + ascent;
    switch (Alignment()) {
      case TextAlign::Left: item.y = box.Bottom(); break;
      case TextAlign::Right: item.y = box.y + tw; break;
      case TextAlign::Center: item.y = box.y + (box.height + tw) / 2; break;
    }
  } else {
    item.x = box.Right() - ascent;
    switch (Alignment()) {
      case TextAlign::Left: item.y = box.y; break;
      case TextAlign::Right: item.y = box.Bottom() - tw; break;
      case TextAlign::Center: item.y = box.y + (box.height - tw) / 2; break;
    }
  }
  context.items.emplace_back(std::move(item));
}

// ---------------------------------------------------------------- Memo

Memo::Memo(std::string name) : Control(std::move(name)) {}

// The break goes between lines only, so no lines and one empty line both give an empty text. Text
// set with bare LF breaks comes back with CR LF.
std::string Memo::Text() const {
  std::string text;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i) text += "\r\n";
    text += lines_[i];
  }
  return text;
}

// The cache does not compare the text, so it must be marked stale before AdjustSize, which
// measures through WrappedLines and would otherwise size the memo for the old lines.
void Memo::SetText(std::string_view text) {
  lines_ = SplitLines(text);
  wrapped_.valid = false;
  AdjustSize();
}

void Memo::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  wrapped_.valid = false;
  AdjustSize();
}

void Memo::AddLine(std::string line) {
  lines_.push_back(std::move(line));
  wrapped_.valid = false;
  AdjustSize();
}

void Memo::ClearLines() {
  lines_.clear();
  wrapped_.valid = false;
  AdjustSize();
}

void Memo::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustSize();
}

void Memo::SetWordWrap(bool wordWrap) {
  wordWrap_ = wordWrap;
  // The wrap mode is not among the values WrappedLines compares, so a change has to be announced
  // here.
  wrapped_.valid = false;
  AdjustSize();
}

namespace {

// The paragraphs wrapped to `width` in `font`; each as it is without wrapping.
std::vector<std::string> WrapAll(const TextMetrics& metrics, const Font& font,
                                 const std::vector<std::string>& paragraphs, int width, bool wordWrap) {
  std::vector<std::string> out;
  for (const std::string& line : paragraphs) {
    if (!wordWrap) {
      out.push_back(line);
      continue;
    }
    std::vector<std::string> part = WrapParagraph(metrics, font, line, width);
    out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  }
  return out;
}

// A number is never broken: the text is drawn smaller until its widest
// number fits on a line.
Font FontForNumbers(const TextMetrics& metrics, const Font& font, const std::vector<std::string>& paragraphs,
                    int width, bool wordWrap) {
  Font drawn = font;
  // Without wrapping, a long line is left for Render to fit on its own, so the font stays as
  // designed.
  if (!wordWrap || width <= 0) return drawn;
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  for (const std::string& line : paragraphs) {
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p != end) {
      while (p != end && blank(*p)) ++p;
      const char* const start = p;
      while (p != end && !blank(*p)) ++p;
      // Blanks at the end of a line leave an empty word here, which ends the scan of that line.
      if (start == p) break;
      const std::string_view word(start, static_cast<std::size_t>(p - start));
      // Each number is measured in the font already reduced for earlier ones. The size therefore
      // only goes down, and a number that fitted before still has room at the end.
      if (!IsNumberText(word) || metrics.Advance(drawn, word) <= width) continue;
      FittedLine fit = FitLine(metrics, drawn, word, width);
      if (fit.shrunk) drawn = fit.font;
    }
  }
  return drawn;
}

}  // namespace

// Takes the same steps as Memo::WrappedLines but reads only its arguments, so no memo is needed.
// The shape's metrics must not be null. The font is settled before the wrapping, because the line
// breaks depend on it.
WrappedText WrapAhead(const MemoShape& shape, std::string_view text) {
  WrappedText w;
  w.shape = shape;
  w.paragraphs = SplitLines(text);
  w.drawn = FontForNumbers(*shape.metrics, shape.font, w.paragraphs, shape.width, shape.wordWrap);
  w.lines = WrapAll(*shape.metrics, w.drawn, w.paragraphs, shape.width, shape.wordWrap);
  if (!w.lines.empty()) {
    w.lineHeight = shape.metrics->LineHeight(w.drawn);
    w.ascent = shape.metrics->Ascent(w.drawn);
  }
  return w;
}

void Memo::SetText(WrappedText text) {
  lines_ = std::move(text.paragraphs);
  // Compared before the font is moved out of the shape below. When the memo's metrics, font, width
  // or wrap mode differ, only the paragraphs are kept and AdjustSize leads to a fresh wrapping if
  // the memo is auto-sized.
  wrapped_.valid = text.shape == Shape();
  if (wrapped_.valid) {
    wrapped_.width = text.shape.width;
    wrapped_.font = std::move(text.shape.font);
    wrapped_.drawn = std::move(text.drawn);
    wrapped_.metrics = text.shape.metrics;
    wrapped_.lines = std::move(text.lines);
    wrapped_.lineHeight = text.lineHeight;
    wrapped_.ascent = text.ascent;
  }
  AdjustSize();
}

// The reference points into the cache and changes with the next rewrap. Width, font and metrics
// are compared on each call because they can change without the memo being told, for example
// through Place or an adoption.
const std::vector<std::string>& Memo::WrappedLines() const {
  const TextMetrics& metrics = Metrics();
  const Font& font = GetFont();
  if (wrapped_.valid && wrapped_.width == Width() && wrapped_.metrics == &metrics && wrapped_.font == font)
    return wrapped_.lines;
  const Font drawn = FontForNumbers(metrics, font, lines_, Width(), wordWrap_);
  wrapped_.lines = WrapAll(metrics, drawn, lines_, Width(), wordWrap_);
  wrapped_.lineHeight = wrapped_.ascent = -1;  // measured when first needed
  wrapped_.valid = true;
  wrapped_.width = Width();
  wrapped_.font = font;
  wrapped_.drawn = drawn;
  wrapped_.metrics = &metrics;
  return wrapped_.lines;
}

const Font& Memo::DrawnFont() const {
  // Called for its effect: it brings the cache up to date, since wrapped_.drawn may belong to an
  // earlier width or text.
  WrappedLines();
  return wrapped_.drawn;
}

int Memo::TextHeight() const {
  std::size_t count = WrappedLines().size();
  if (count == 0) return 0;
  // The sum is rounded, not each line: three lines of 12.3 take 37 units rather than 39.
  return CeilUnits(static_cast<double>(count) * DrawnLineHeight());
}

// Line height and ascent are measured together, so wrapped_.ascent may be read only after this has
// run for the current wrapping.
double Memo::DrawnLineHeight() const {
  WrappedLines();
  if (wrapped_.lineHeight < 0) {
    wrapped_.lineHeight = wrapped_.metrics->LineHeight(wrapped_.drawn);
    wrapped_.ascent = wrapped_.metrics->Ascent(wrapped_.drawn);
  }
  return wrapped_.lineHeight;
}

// When auto-sized, the given height is only remembered as the base for SiteGrowth, and the box
// keeps the height of its text.
void Memo::SetHeight(int height) {
  designHeight_ = height;
  if (autoSize_)
    AdjustSize();
  else
    Control::SetHeight(height);
}

void Memo::AdjustSize() {
  // Place leaves designHeight_ alone; SetHeight would overwrite it with the text's height and call
  // back into this method.
  if (autoSize_) Place(Left(), Top(), Width(), TextHeight());
}

// A memo designed 14 high whose text takes 40 passes on 26. One that came out shorter passes on 0,
// so a band is never shrunk by it.
int Memo::SiteGrowth() const {
  return expandsSite_ && autoSize_ ? std::max(0, Height() - designHeight_) : 0;
}

void Memo::Render(RenderContext& context, PointF origin) const {
  RectF box = BoxAt(origin);
  RenderFrame(context, box);
  Font font = DrawnFont();
  const std::vector<std::string>* wrapped = &WrappedLines();
  // A fixed box too short for its lines draws them smaller, down to the
  // floor; what still does not fit is left out below.
  auto tooTall = [&](const Font& f, std::size_t count) {
    return static_cast<double>(count) * context.metrics.LineHeight(f) > box.height + kLineSlack;
  };
  std::vector<std::string> rewrapped;
  if (!autoSize_ && tooTall(font, wrapped->size())) {
    Font smaller = font;
    // The first try is one step below the drawn font, but the floor comes from the memo's own
    // font, so a size already reduced for a number does not lower it. Each size is wrapped again,
    // as smaller text may need fewer lines. If none fits, the last size tried is used.
    for (double size = font.size - kShrinkStep; size >= GetFont().size * kShrinkFloor - kEpsilon;
         size -= kShrinkStep) {
      smaller.size = size;
      rewrapped = WrapAll(Metrics(), smaller, lines_, Width(), wordWrap_);
      font = smaller;
      wrapped = &rewrapped;
      if (!tooTall(font, rewrapped.size())) break;
    }
  }
  const std::vector<std::string>& lines = *wrapped;
  // The wrapping's measures serve while the lines are the wrapped ones.
  const bool measured = wrapped == &wrapped_.lines && &context.metrics == wrapped_.metrics;
  // DrawnLineHeight must come before the ascent is read on the next statement, since it fills in
  // both. Lines wrapped again above, or another metrics object, are measured from the context
  // instead.
  const double lineHeight = measured ? DrawnLineHeight() : context.metrics.LineHeight(font);
  const double ascent = measured ? wrapped_.ascent : context.metrics.Ascent(font);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // In a box 30 high, lines of 10.4 end at 10.4, 20.8 and 31.2; the third passes 31, the bottom
    // plus the slack, and is left out with all after it.
    double top = box.y + static_cast<double>(i) * lineHeight;
    // Only whole lines: the text never leaves the box.
    if (top + lineHeight > box.Bottom() + kLineSlack) break;
    // An empty line draws nothing but keeps its place, because the top is computed from the index.
    if (lines[i].empty()) continue;
    // Unwrapped lines keep to the width on their own.
    FittedLine line = FitLine(context.metrics, font, lines[i], wordWrap_ ? 0 : box.width);
    TextItem item;
    item.font = line.font;
    item.advance = line.advance;
    item.text = std::move(line.text);
    item.x = AlignedX(box, item.advance, alignment_);
    item.y = top + ascent;
    context.items.emplace_back(std::move(item));
  }
}

// ---------------------------------------------------------------- Image

Image::Image(std::string name) : Control(std::move(name)) {}
Image::~Image() = default;

bool Image::LoadFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (path.empty() || !in) {
    Clear();
    return false;
  }
  return Load(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

bool Image::LoadFromData(std::string_view bytes) { return Load(std::string(bytes)); }

// A failed decode also removes the picture loaded before, so Empty() agrees with the result
// returned.
bool Image::Load(std::string bytes) {
  std::optional<image::Bitmap> picture = image::Decode(bytes);
  if (!picture) {
    Clear();
    return false;
  }
  // The bitmap is const and a new load replaces the pointer, so whoever shares the earlier one
  // keeps that picture unchanged.
  picture_ = std::make_shared<const image::Bitmap>(std::move(*picture));
  return true;
}

void Image::Clear() { picture_.reset(); }

int Image::PictureWidth() const { return picture_ ? picture_->width : 0; }
int Image::PictureHeight() const { return picture_ ? picture_->height : 0; }

void Image::PlaceIn(RectF box, RectF& target, RectF& source) const {
  double pw = PictureWidth(), ph = PictureHeight();
  source = RectF{0, 0, pw, ph};
  if (stretch_) {
    target = box;
    return;
  }
  double w = pw, h = ph;
  if (scaled_ && pw > 0 && ph > 0) {
    // The smaller ratio wins: a picture of 200 by 100 in a box of 100 by 100 gets 0.5 and becomes
    // 100 by 50, with 25 units above it when centred.
    double s = std::min(box.width / pw, box.height / ph);
    w = pw * s;
    h = ph * s;
  }
  target = RectF{center_ ? box.x + (box.width - w) / 2 : box.x,
                 center_ ? box.y + (box.height - h) / 2 : box.y, w, h};
  if (scaled_) return;
  // Natural size: what lies outside the box is cut off.
  double x1 = std::max(target.x, box.x), y1 = std::max(target.y, box.y);
  double x2 = std::min(target.Right(), box.Right()), y2 = std::min(target.Bottom(), box.Bottom());
  // The source is measured in pixels, which equal units at this size. A picture 200 wide centred
  // in a box 100 wide at x 10 would start at -40; it is cut to start at 10, and the source starts
  // at pixel 50 and is 100 wide.
  source = RectF{x1 - target.x, y1 - target.y, std::max(0.0, x2 - x1), std::max(0.0, y2 - y1)};
  target = RectF{x1, y1, source.width, source.height};
}

void Image::Render(RenderContext& context, PointF origin) const {
  RectF box = BoxAt(origin);
  RenderFrame(context, box);
  if (!picture_) return;
  ImageItem item;
  PlaceIn(box, item.target, item.source);
  if (item.target.width <= 0 || item.target.height <= 0) return;
  item.image = picture_;
  item.opacity = opacity_;
  context.items.emplace_back(std::move(item));
}

// ---------------------------------------------------------------- Barcode

Barcode::Barcode(std::string name) : Control(std::move(name)) {}

// The modules are made once here and kept for sizing and drawing. A text that cannot be encoded
// leaves them empty, and then no bars are drawn.
void Barcode::SetText(std::string text) {
  text_ = std::move(text);
  modules_ = Code128Modules(text_);
  AdjustSize();
}

void Barcode::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustSize();
}

void Barcode::SetMarginMm(double mm) {
  marginMm_ = mm;
  AdjustSize();
}

void Barcode::SetModuleWidth(double units) {
  moduleWidth_ = units;
  AdjustSize();
}

void Barcode::SetMaxWidth(double units) {
  maxWidth_ = units;
  AdjustSize();
}

// For a fixed bar code 200 wide, a MaxWidth of 150 gives 150, while 300 or 0 gives 200. An
// auto-sized one does not look at its width, which itself comes from this limit.
double Barcode::WidthLimit() const {
  if (autoSize_ || (maxWidth_ > 0 && maxWidth_ <= Width())) return maxWidth_;
  return Width();
}

double Barcode::DrawnModuleWidth() const {
  // The quiet zone a scanner needs on each side of the bars, in modules.
  constexpr double kQuietModules = 10;
  const double margens = 2 * MmToUnits(marginMm_);
  const double modulos = static_cast<double>(modules_.size());
  const double limite = WidthLimit();
  // With 277 modules of 1 unit and margins of 1 mm (7.56 units together), the symbol takes 284.56
  // and keeps its modules under a limit of 285. Under 250 it is narrowed to the smaller of 242.44
  // / 277 = 0.875 and 250 / 297 = 0.842. Margins wider than the limit give 0 instead of a negative
  // width.
  if (limite <= 0 || modulos == 0 || modulos * moduleWidth_ + margens <= limite)
    return moduleWidth_;
  // Narrowed so that the bars keep their margins and, around them inside
  // MaxWidth, the quiet zone too: a frame line just beyond the margins would
  // otherwise read as a bar.
  return std::max(0.0, std::min((limite - margens) / modulos,
                                limite / (modulos + 2 * kQuietModules)));
}

double Barcode::ContentWidth() const {
  return static_cast<double>(modules_.size()) * DrawnModuleWidth() + 2 * MmToUnits(marginMm_);
}

void Barcode::AdjustSize() {
  // A text without modules keeps the width the control had, rather than collapsing it to the
  // margins.
  if (autoSize_ && !modules_.empty()) ResizeKeepingAnchor(CeilUnits(ContentWidth()), alignment_);
}

void Barcode::Render(RenderContext& context, PointF origin) const {
  RectF box = BoxAt(origin);
  RenderFrame(context, box);
  if (modules_.empty()) return;
  const double modulo = DrawnModuleWidth();
  // ContentWidth includes both margins, so the left one is added back to reach the first module.
  double x0 = AlignedX(box, ContentWidth(), alignment_) + MmToUnits(marginMm_);
  // Neighbouring dark modules become one bar: 11010011100 gives bars at 0, 3 and 6, of 2, 1 and 3
  // modules. Each position is computed from the index, so rounding errors do not add up along the
  // symbol.
  for (std::size_t i = 0; i < modules_.size();) {
    if (!modules_[i]) {
      ++i;
      continue;
    }
    std::size_t run = i;
    while (run < modules_.size() && modules_[run]) ++run;
    context.items.emplace_back(BarItem{
        RectF{x0 + static_cast<double>(i) * modulo, box.y,
              static_cast<double>(run - i) * modulo, box.height},
        barColor_});
    i = run;
  }
}

// ---------------------------------------------------------------- Draw

Draw::Draw(std::string name, DrawKind kind) : Control(std::move(name)), kind_(kind) {}

// RenderFrame is not called, so the common background and borders do not show here; the look comes
// from the pen and fill alone.
void Draw::Render(RenderContext& context, PointF origin) const {
  RectF box = BoxAt(origin);
  switch (kind_) {
    case DrawKind::Rectangle: {
      RectItem item;
      item.rect = box;
      item.filled = filled_;
      item.fill = fillColor_;
      // A pen width of 0 leaves the outline out and keeps only the fill.
      item.stroked = penWidth_ > 0;
      item.strokeWidth = penWidth_;
      item.stroke = penColor_;
      item.style = penStyle_;
      context.items.emplace_back(item);
      break;
    }
    case DrawKind::HorizontalLine: {
      // The line is centred in the box, so its height matters: at y 10 and 17 high it is drawn at
      // 18.5.
      double y = box.y + box.height / 2;
      context.items.emplace_back(
          LineItem{{box.x, y}, {box.Right(), y}, penWidth_, penColor_, penStyle_});
      break;
    }
    case DrawKind::VerticalLine: {
      double x = box.x + box.width / 2;
      context.items.emplace_back(
          LineItem{{x, box.y}, {x, box.Bottom()}, penWidth_, penColor_, penStyle_});
      break;
    }
  }
}

// ---------------------------------------------------------------- SystemInfo

SystemInfo::SystemInfo(std::string name, SystemInfoKind info) : Label(std::move(name)), info_(info) {}

// Adds a text item with no text, which holds the field's place in the drawing order. Its x is the
// box's left edge and no advance is set, as the final text is not known yet.
void SystemInfo::Render(RenderContext& context, PointF origin) const {
  RectF box = BoxAt(origin);
  RenderFrame(context, box);
  TextItem item;
  item.font = GetFont();
  item.x = box.x;
  item.y = box.y + context.metrics.Ascent(item.font);
  context.items.emplace_back(std::move(item));
  // The index is that of the item just appended, so nothing may be added in between. An unset
  // callback is skipped, because calling an empty std::function throws.
  if (context.deferField) context.deferField(context.items.size() - 1, *this, box);
}

}  // namespace velmora::report
