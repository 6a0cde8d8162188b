// Text measuring, kept apart from drawing: layout asks only for advances,
// ascent and descent, and wraps lines with them. The font files are measured
// in a space twelve times finer than report units (whole pixel sizes there),
// so that widths match the fonts' design widths.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/ReportTypes.h"

namespace velmora::report {

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Width of one line of UTF-8 text, in report units.
  virtual double Advance(const Font& font, std::string_view text) const = 0;
  // Distance from the top of a line to its baseline, in report units.
  virtual double Ascent(const Font& font) const = 0;
  // Distance from the baseline to the bottom of a line, in report units.
  virtual double Descent(const Font& font) const = 0;
  // Height of one line: ascent plus descent (no extra leading).
  double LineHeight(const Font& font) const { return Ascent(font) + Descent(font); }
};

// Cuts a text into its lines at CR LF, LF or CR. An empty text has no line;
// a text ending with a break has no empty last line.
std::vector<std::string> SplitLines(std::string_view text);

// Greedy word wrap of one paragraph (no line breaks inside) to `width`.
// Lines break at blanks; the blank at a break belongs to neither line, other
// blanks are kept (a leading blank stays). A word wider than the line is cut
// between characters. An empty paragraph gives one empty line.
std::vector<std::string> WrapParagraph(const TextMetrics& metrics, const Font& font,
                                       std::string_view paragraph, double width);

// SplitLines, then WrapParagraph on each line.
std::vector<std::string> WrapText(const TextMetrics& metrics, const Font& font,
                                  std::string_view text, double width);

// Measures from the pinned font files (see report/pdf/FontFace.h), the
// files the PDF writer embeds and the page painter draws with; needs no Qt
// application. Throws velmora::pdf::FontFileError when a file is missing.
class FontFileTextMetrics : public TextMetrics {
 public:
  double Advance(const Font& font, std::string_view text) const override;
  double Ascent(const Font& font) const override;
  double Descent(const Font& font) const override;
};

// How many sub-units make one report unit in text measuring and drawing.
inline constexpr double kTextSubUnits = 12.0;

// The process-wide metrics that reports use unless given others: those of
// the font files.
std::shared_ptr<const TextMetrics> DefaultTextMetrics();

}  // namespace velmora::report
