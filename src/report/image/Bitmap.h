// Picture files read without any GUI library: the logos and watermarks that
// reports show, decoded once into plain pixels (or, for a JPEG file, kept as
// the file itself, which PDF output embeds as it is).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::image {

struct Bitmap {
  int width = 0, height = 0;
  // Decoded pixels: rows from the top, 4 bytes per pixel (R, G, B, A), alpha
  // straight (not premultiplied). Empty for a JPEG file.
  std::vector<std::uint8_t> rgba;
  // Some pixel is not fully opaque.
  bool translucent = false;
  // A JPEG file: the file's bytes, not decoded, and its number of colour
  // channels (1 grey, 3 YCbCr/RGB, 4 CMYK); `adobeInverted` when an Adobe
  // marker says its CMYK values are stored inverted.
  std::string jpeg;
  int jpegComponents = 0;
  bool adobeInverted = false;

  bool IsJpeg() const { return !jpeg.empty(); }
};

// Reads a PNG, BMP, GIF (first frame) or JPEG file from its bytes, telling the
// format by its content. Nothing (and `error`, when given, says why in
// Portuguese) when the bytes are no picture of these formats, are damaged, or
// describe a picture larger than 16384 pixels on a side.
std::optional<Bitmap> Decode(std::string_view bytes, std::string* error = nullptr);

}  // namespace velmora::image
