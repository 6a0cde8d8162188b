// Value types of the report engine: units, colours, fonts, rectangles and
// the small enumerations shared by controls, pages and backends.
//
// Units: every position and size of a report is in report units of 1/96 inch
// (about 0.265 mm). Paper sizes and margins are millimetres; font sizes are
// points. Only the backends scale to device pixels.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace velmora::report {

inline constexpr double kUnitsPerInch = 96.0;
inline constexpr double kMmPerInch = 25.4;

// Millimetres to report units (fractional).
inline constexpr double MmToUnits(double mm) { return mm * kUnitsPerInch / kMmPerInch; }
// Millimetres to whole report units, rounded to the nearest (A4 is 794 x 1123, 7 mm is 26).
inline int MmToWholeUnits(double mm) { return static_cast<int>(std::lround(MmToUnits(mm))); }
// Report units to millimetres.
inline constexpr double UnitsToMm(double units) { return units * kMmPerInch / kUnitsPerInch; }
// Font size in points for a character height in report units, the way form
// designs store fonts: round(height * 72 / 96), so 7, 8, 11 give 5, 6, 8.
inline int PointsFromHeight(int units) { return static_cast<int>(std::lround(units * 72.0 / 96.0)); }

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;

  // From 0xRRGGBB.
  static constexpr Color Rgb(std::uint32_t rrggbb) {
    return Color{static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
                 static_cast<std::uint8_t>(rrggbb), 255};
  }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kBlack = Color::Rgb(0x000000);
inline constexpr Color kWhite = Color::Rgb(0xFFFFFF);

// A font as the controls know it. The names "Arial", "Times New Roman" and
// "Courier New" are drawn with the metric-compatible Liberation fonts when
// the originals are not installed.
struct Font {
  std::string name = "Arial";
  double size = 10;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Color color = kBlack;

  friend bool operator==(const Font&, const Font&) = default;
};

struct PointF {
  double x = 0, y = 0;
  friend bool operator==(const PointF&, const PointF&) = default;
};

struct SizeF {
  double width = 0, height = 0;
  friend bool operator==(const SizeF&, const SizeF&) = default;
};

struct RectF {
  double x = 0, y = 0, width = 0, height = 0;
  double Right() const { return x + width; }
  double Bottom() const { return y + height; }
  friend bool operator==(const RectF&, const RectF&) = default;
};

// Horizontal placement of text inside its box (and the anchor an auto-sized
// control keeps: left edge, centre or right edge).
enum class TextAlign { Left, Center, Right };

// Left edge of a run `width` wide aligned inside `box`.
inline double AlignedX(const RectF& box, double width, TextAlign align) {
  switch (align) {
    case TextAlign::Right: return box.Right() - width;
    case TextAlign::Center: return box.x + (box.width - width) / 2;
    case TextAlign::Left: break;
  }
  return box.x;
}

// Placement of a control inside its parent, applied each time the parent is
// laid out for printing:
//   Top, Bottom, Left, Right: docked to that side, taking the parent's whole
//     remaining width (Top, Bottom) or height (Left, Right);
//   Client: the space left after the docked siblings;
//   LeftMost, RightMost: docked to that side before Top and Bottom, so they
//     take the parent's full height (report-level panels: see Report);
//   Height, Width: the parent's full height (or width), the other axis kept;
//   Center: centred in the parent, size kept;
//   TopOnly, BottomOnly, LeftOnly, RightOnly: moved to that edge, size kept.
enum class ControlAlign {
  None, Top, Bottom, Left, Right, Client, LeftMost, RightMost,
  Height, Width, Center, TopOnly, BottomOnly, LeftOnly, RightOnly
};

// How a control follows its holder (see Control::SetHolder).
enum class HoldStyle {
  Column,      // at the holder's left edge, centre or right edge by the control's
               // own alignment; takes the holder's width unless sized by its content
  Horizontal,  // keeps its horizontal offset from the holder
  Vertical,    // keeps its vertical offset from the holder
  Relative     // keeps both offsets
};

enum class PenStyle { Solid, Dot };

// Frame lines drawn on the inside of a control's box.
struct Borders {
  bool left = false, top = false, right = false, bottom = false;
  double width = 1;
  Color color = kBlack;

  static Borders All() { return Borders{true, true, true, true}; }
  bool Any() const { return left || top || right || bottom; }
  friend bool operator==(const Borders&, const Borders&) = default;
};

}  // namespace velmora::report
