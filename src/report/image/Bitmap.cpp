#include "report/image/Bitmap.h"

#include <utility>

#include "report/image/Formats.h"

namespace velmora::image {

namespace detail {

std::nullopt_t Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return std::nullopt;
}

std::optional<std::string> SizeProblem(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) return "imagem sem largura ou altura";
  // A logo never comes near these; a few bytes of RLE or LZW could still ask
  // for a gigabyte of pixels, so the area is capped too (40 million pixels,
  // 160 MB decoded).
  if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
    return "imagem grande demais (" + std::to_string(width) + " x " + std::to_string(height) + " pixels)";
  return std::nullopt;
}

Bitmap NewBitmap(int width, int height) {
  Bitmap b;
  b.width = width;
  b.height = height;
  b.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  return b;
}

void MarkTranslucent(Bitmap& bitmap) {
  bitmap.translucent = false;
  for (std::size_t i = 3; i < bitmap.rgba.size(); i += 4) {
    if (bitmap.rgba[i] != 255) {
      bitmap.translucent = true;
      return;
    }
  }
}

}  // namespace detail

std::optional<Bitmap> Decode(std::string_view bytes, std::string* error) {
  auto startsWith = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
  if (startsWith(std::string_view("\x89PNG\r\n\x1A\n", 8))) return detail::DecodePng(bytes, error);
  if (startsWith("GIF87a") || startsWith("GIF89a")) return detail::DecodeGif(bytes, error);
  if (startsWith("BM")) return detail::DecodeBmp(bytes, error);
  if (startsWith("\xFF\xD8\xFF")) return detail::DecodeJpeg(bytes, error);
  return detail::Fail(error, "formato de imagem não reconhecido");
}

}  // namespace velmora::image
