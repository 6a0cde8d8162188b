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

// Whether a text reads as an amount or a number (a value, a date, a
// postal code, a document number): at least one digit, and nothing but
// digits, blanks and . , - / : % + ( ). Such a text is never cut nor broken
// across lines; it is drawn smaller until it fits.
bool IsNumberText(std::string_view text);

// The smallest share of its size a text is drawn at to fit its box before it
// is cut (numbers shrink further, until they fit).
inline constexpr double kShrinkFloor = 0.7;
// How much smaller each step of shrinking draws a text, in points.
inline constexpr double kShrinkStep = 0.5;

// One line of text as it fits a box `width` wide.
struct FittedLine {
  std::string text;
  Font font;
  double advance = 0;
  bool shrunk = false, cut = false;
};

// A line that fits keeps its font. Otherwise it is drawn smaller, in steps
// of kShrinkStep points: a text down to kShrinkFloor of its size and, when
// it still does not fit there, cut after the last character that does; a
// number (IsNumberText) with no floor, never cut. A width of 0 or less
// leaves the line as it is.
FittedLine FitLine(const TextMetrics& metrics, const Font& font, std::string_view text, double width);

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
