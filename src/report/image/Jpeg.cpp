/*
 * Checks a JPEG by walking its marker segments and never decodes the samples. The walk gathers
 * size, components and the Adobe flag in one header, which is returned only when a scan starts
 * after a valid frame. DecodeJpeg runs that walk first, then wraps the untouched file bytes in a
 * Bitmap with the facts found.
 */
#include "report/image/Jpeg.h"

#include "report/image/Formats.h"

namespace velmora::image {

std::optional<JpegHeader> ReadJpegHeader(std::string_view bytes, std::string* error) {
  using detail::Fail;
  const char* const kDamaged = "arquivo JPEG danificado";
  const unsigned char* d = detail::Bytes(bytes);
  const std::size_t size = bytes.size();
  if (size < 4 || d[0] != 0xFF || d[1] != 0xD8) return Fail(error, kDamaged);
  JpegHeader h;
  bool haveFrame = false;
  std::size_t i = 2;
  while (true) {
    // Here `i` never exceeds `size`, as each step below is checked first, so the unsigned
    // subtraction cannot wrap.
    if (size - i < 2 || d[i] != 0xFF) return Fail(error, kDamaged);
    const unsigned marker = d[i + 1];
    if (marker == 0xFF) {  // fill byte
      // Advances one byte only, since the second 0xFF may itself begin the real marker.
      ++i;
      continue;
    }
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {  // no length
      i += 2;
      continue;
    }
    if (marker == 0xD9) return Fail(error, kDamaged);  // the end before any scan
    if (size - i < 4) return Fail(error, kDamaged);
    const std::size_t length = detail::Be16(d + i + 2);
    // The length counts its own two bytes but not the marker, so less than 2 is impossible.
    if (length < 2 || size - i - 2 < length) return Fail(error, kDamaged);
    const unsigned char* s = d + i + 4;  // the segment's contents
    const std::size_t n = length - 2;
    // C4, C8 and CC fall inside the range but are not frame headers.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (haveFrame || n < 6) return Fail(error, kDamaged);
      if (marker != 0xC0 && marker != 0xC1 && marker != 0xC2)
        return Fail(error, "arquivo JPEG sem perdas, hierárquico ou de codificação aritmética não suportado");
      if (s[0] != 8) return Fail(error, "arquivo JPEG de " + std::to_string(s[0]) + " bits por amostra não suportado");
      h.height = static_cast<int>(detail::Be16(s + 1));
      h.width = static_cast<int>(detail::Be16(s + 3));
      h.components = s[5];
      h.progressive = marker == 0xC2;
      // Six fixed bytes, then three per component: 3 components need n >= 15, a length field of
      // 17.
      if (n < 6 + 3 * std::size_t{s[5]}) return Fail(error, kDamaged);
      if (h.components != 1 && h.components != 3 && h.components != 4)
        return Fail(error, "arquivo JPEG com " + std::to_string(h.components) + " componentes de cor não suportado");
      if (auto problem = detail::SizeProblem(h.width, h.height)) return Fail(error, *problem);
      haveFrame = true;
    } else if (marker == 0xEE && n >= 5 && bytes.substr(i + 4, 5) == "Adobe") {
      h.adobe = true;
    } else if (marker == 0xDA) {
      if (!haveFrame) return Fail(error, kDamaged);
      return h;
    }
    i += 2 + length;
  }
}

namespace detail {

std::optional<Bitmap> DecodeJpeg(std::string_view bytes, std::string* error) {
  const std::optional<JpegHeader> h = ReadJpegHeader(bytes, error);
  if (!h) return std::nullopt;
  Bitmap b;
  b.width = h->width;
  b.height = h->height;
  b.jpeg = std::string(bytes);
  b.jpegComponents = h->components;
  // Adobe writes four-component samples inverted; with 1 or 3 components the segment changes
  // nothing here.
  b.adobeInverted = h->adobe && h->components == 4;
  return b;
}

}  // namespace detail
}  // namespace velmora::image
