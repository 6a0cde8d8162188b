// What the format readers of Bitmap.cpp share: one reader per file format,
// the size limits and the error texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "report/image/Bitmap.h"

namespace velmora::image::detail {

// Largest width or height accepted, in pixels.
inline constexpr std::int64_t kMaxSide = 16384;
inline constexpr std::int64_t kMaxPixels = 40'000'000;

// Sets `*error` (when given) and gives "no picture".
std::nullopt_t Fail(std::string* error, std::string text);

// Empty when `width` x `height` is a size this library decodes; otherwise
// the reason, in Portuguese.
std::optional<std::string> SizeProblem(std::int64_t width, std::int64_t height);

// A picture of the given size (already checked by SizeProblem), every pixel
// transparent black.
Bitmap NewBitmap(int width, int height);

// Sets `translucent` from the decoded alpha values.
void MarkTranslucent(Bitmap& bitmap);

inline const unsigned char* Bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}
inline std::uint32_t Le16(const unsigned char* p) { return p[0] | (std::uint32_t{p[1]} << 8); }
inline std::uint32_t Le32(const unsigned char* p) {
  return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
inline std::uint32_t Be16(const unsigned char* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }
inline std::uint32_t Be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::optional<Bitmap> DecodePng(std::string_view bytes, std::string* error);
std::optional<Bitmap> DecodeBmp(std::string_view bytes, std::string* error);
std::optional<Bitmap> DecodeGif(std::string_view bytes, std::string* error);
std::optional<Bitmap> DecodeJpeg(std::string_view bytes, std::string* error);

}  // namespace velmora::image::detail
