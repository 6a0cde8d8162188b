// The header of a JPEG file: what a PDF needs to embed the file as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::image {

struct JpegHeader {
  int width = 0, height = 0;
  int components = 0;  // 1 grey, 3 YCbCr or RGB, 4 CMYK or YCCK
  bool progressive = false;
  bool adobe = false;  // an APP14 "Adobe" segment
};

// Reads the markers up to the first scan: the frame header (baseline,
// extended or progressive Huffman coding, 8 bits per sample, 1, 3 or 4
// components) and an Adobe segment before the scan. Nothing (and `error`,
// when given, says why in Portuguese) for other frames, damaged markers or a
// size this library refuses.
std::optional<JpegHeader> ReadJpegHeader(std::string_view bytes, std::string* error = nullptr);

}  // namespace velmora::image
