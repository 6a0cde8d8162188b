#include "report/TextMetrics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "report/pdf/FontFace.h"

namespace velmora::report {

namespace {

constexpr double kFitTolerance = 1e-6;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Length in bytes of the UTF-8 sequence that starts with `lead` (1 for a
// stray continuation byte, so malformed text still advances).
std::size_t CodePointLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Cuts `text` into lines no wider than `width` between characters; every
// line but the last goes to `out`, the last is returned with its width.
std::pair<std::string, double> CutWord(const TextMetrics& metrics, const Font& font,
                                       std::string_view text, double width,
                                       std::vector<std::string>& out) {
  std::string line;
  double lineWidth = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = std::min(CodePointLength(static_cast<unsigned char>(text[i])), text.size() - i);
    std::string_view ch = text.substr(i, len);
    double w = metrics.Advance(font, ch);
    if (!line.empty() && lineWidth + w > width + kFitTolerance) {
      out.push_back(std::move(line));
      line.clear();
      lineWidth = 0;
    }
    line.append(ch);
    lineWidth += w;
    i += len;
  }
  return {line, lineWidth};
}

}  // namespace

bool IsNumberText(std::string_view text) {
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
      continue;
    }
    switch (c) {
      case ' ': case '.': case ',': case '-': case '/': case ':': case '%': case '+': case '(': case ')':
        continue;
      default: return false;
    }
  }
  return digit;
}

FittedLine FitLine(const TextMetrics& metrics, const Font& font, std::string_view text, double width) {
  FittedLine fit{std::string(text), font, metrics.Advance(font, text)};
  if (width <= 0 || fit.advance <= width + kFitTolerance) return fit;
  const bool number = IsNumberText(text);
  // Past the floor a number takes the size that its width asks for.
  const double floor = number ? 0 : font.size * kShrinkFloor;
  Font smaller = font;
  for (double size = font.size - kShrinkStep; size >= floor - kFitTolerance && size > 0;
       size -= kShrinkStep) {
    smaller.size = size;
    fit.advance = metrics.Advance(smaller, text);
    fit.font = smaller;
    fit.shrunk = true;
    if (fit.advance <= width + kFitTolerance) return fit;
  }
  if (number) {
    // Narrower than half a step allows: scaled to the width, and trimmed
    // by hundredths of a point until measuring agrees.
    smaller.size = font.size * width / metrics.Advance(font, text);
    while ((fit.advance = metrics.Advance(smaller, text)) > width + kFitTolerance && smaller.size > 0.02)
      smaller.size -= 0.01;
    fit.font = smaller;
    return fit;
  }
  // Cut at the box edge, between characters.
  std::size_t end = 0;
  double advance = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = std::min(CodePointLength(static_cast<unsigned char>(text[i])), text.size() - i);
    double w = metrics.Advance(fit.font, text.substr(0, i + len));
    if (w > width + kFitTolerance) break;
    advance = w;
    i += len;
    end = i;
  }
  fit.text = std::string(text.substr(0, end));
  fit.advance = advance;
  fit.cut = true;
  return fit;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<std::string> WrapParagraph(const TextMetrics& metrics, const Font& font,
                                       std::string_view paragraph, double width) {
  std::vector<std::string> out;
  if (width <= 0) {  // nothing fits: no wrapping at all rather than a line per character
    out.emplace_back(paragraph);
    return out;
  }
  std::string line;
  double lineWidth = 0;
  bool lineStarted = false;
  bool afterBreak = false;
  std::size_t i = 0;
  while (i < paragraph.size() || !lineStarted) {
    std::size_t start = i;
    while (i < paragraph.size() && IsBlank(paragraph[i])) ++i;
    std::size_t wordStart = i;
    while (i < paragraph.size() && !IsBlank(paragraph[i])) ++i;
    std::string_view token = paragraph.substr(start, i - start);
    std::string_view word = paragraph.substr(wordStart, i - wordStart);
    if (lineStarted) {
      double w = metrics.Advance(font, token);
      if (lineWidth + w <= width + kFitTolerance) {
        line.append(token);
        lineWidth += w;
        continue;
      }
      if (word.empty()) break;  // trailing blanks that do not fit are dropped
      out.push_back(std::move(line));
      afterBreak = true;
    }
    // A fresh line: the blanks at a break are dropped, those opening the paragraph kept.
    std::string_view text = afterBreak ? word : token;
    double w = metrics.Advance(font, text);
    if (w <= width + kFitTolerance) {
      line.assign(text);
      lineWidth = w;
    } else {
      std::tie(line, lineWidth) = CutWord(metrics, font, text, width, out);
    }
    lineStarted = true;
  }
  out.push_back(std::move(line));
  return out;
}

std::vector<std::string> WrapText(const TextMetrics& metrics, const Font& font,
                                  std::string_view text, double width) {
  std::vector<std::string> lines;
  for (const std::string& paragraph : SplitLines(text)) {
    std::vector<std::string> wrapped = WrapParagraph(metrics, font, paragraph, width);
    lines.insert(lines.end(), std::make_move_iterator(wrapped.begin()),
                 std::make_move_iterator(wrapped.end()));
  }
  return lines;
}

namespace {

const pdf::FontFace& FaceOf(const Font& font) {
  // Layout asks again and again for the few faces of a form, often
  // alternating between two of them: the last four answers are kept.
  struct Entry {
    std::string name;
    bool bold = false, italic = false;
    const pdf::FontFace* face = nullptr;
  };
  thread_local std::array<Entry, 4> recent;
  thread_local std::size_t next = 0;
  const std::string_view name = font.name;
  for (const Entry& e : recent)
    if (e.face && e.bold == font.bold && e.italic == font.italic && e.name.size() == name.size() &&
        std::equal(name.begin(), name.end(), e.name.begin()))
      return *e.face;
  Entry& e = recent[next];
  next = (next + 1) % recent.size();
  e.face = &pdf::FaceFor(font.name, font.bold, font.italic);
  e.name = font.name;
  e.bold = font.bold;
  e.italic = font.italic;
  return *e.face;
}

}  // namespace

double FontFileTextMetrics::Advance(const Font& font, std::string_view text) const {
  if (text.empty()) return 0;
  return static_cast<double>(FaceOf(font).Advance64(text, pdf::SubUnitPixelSize(font.size))) / 64.0 /
         kTextSubUnits;
}

double FontFileTextMetrics::Ascent(const Font& font) const {
  return FaceOf(font).Ascent(pdf::SubUnitPixelSize(font.size)) / kTextSubUnits;
}

double FontFileTextMetrics::Descent(const Font& font) const {
  return FaceOf(font).Descent(pdf::SubUnitPixelSize(font.size)) / kTextSubUnits;
}

std::shared_ptr<const TextMetrics> DefaultTextMetrics() {
  static const std::shared_ptr<const TextMetrics> metrics = std::make_shared<FontFileTextMetrics>();
  return metrics;
}

}  // namespace velmora::report
