// BMP files: the OS/2 core header and the Windows headers from
// BITMAPINFOHEADER to the V5 header; 1, 2, 4 and 8 bits per pixel with a
// palette (RLE4 and RLE8 compression included), 16 and 32 bits with the
// default channels or with channel masks, 24 bits. Rows bottom-up or
// top-down. The fourth byte of a 32-bit pixel is alpha only when a mask says
// so; pixels that RLE data skips are left transparent.
#include <array>
#include <bit>
#include <vector>

#include "report/image/Formats.h"

namespace velmora::image::detail {
namespace {

const char* const kDamaged = "arquivo BMP danificado";

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kJpeg = 4, kPng = 5, kAlphaBitfields = 6 };

// One channel of a 16- or 32-bit pixel, given by its bit mask.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint64_t max = 0;
  explicit Channel(std::uint32_t m = 0) : mask(m) {
    if (m) {
      shift = std::countr_zero(m);
      max = m >> shift;
    }
  }
  // The channel's value scaled to 0..255; `absent` when there is no mask.
  std::uint8_t Of(std::uint32_t pixel, std::uint8_t absent) const {
    if (!mask) return absent;
    std::uint64_t v = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
  }
};

using Colour = std::array<std::uint8_t, 4>;

void Put(Bitmap& b, std::int64_t x, std::int64_t y, const Colour& c) {
  std::uint8_t* p = b.rgba.data() + (static_cast<std::size_t>(y) * b.width + static_cast<std::size_t>(x)) * 4;
  p[0] = c[0];
  p[1] = c[1];
  p[2] = c[2];
  p[3] = c[3];
}

const Colour& PaletteColour(const std::vector<Colour>& palette, std::uint32_t index) {
  static constexpr Colour kBlack = {0, 0, 0, 255};  // an index past the palette
  return index < palette.size() ? palette[index] : kBlack;
}

// RLE8 or RLE4 data from `pos`, rows from the bottom. Runs past the right
// edge are cut; data past the top row is ignored.
bool DecodeRle(const unsigned char* d, std::size_t size, std::size_t pos, bool rle8,
               const std::vector<Colour>& palette, Bitmap& b) {
  std::int64_t x = 0, y = 0;
  auto put = [&](std::uint32_t index) {
    if (x < b.width && y < b.height) Put(b, x, b.height - 1 - y, PaletteColour(palette, index));
    ++x;
  };
  while (y < b.height) {
    if (size - pos < 2) return false;
    const unsigned count = d[pos], value = d[pos + 1];
    pos += 2;
    if (count > 0) {  // a run of one index (RLE4: two alternating indexes)
      for (unsigned i = 0; i < count; ++i) put(rle8 ? value : (i % 2 == 0 ? value >> 4 : value & 0x0F));
    } else if (value == 0) {  // end of row
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      break;
    } else if (value == 2) {  // move right and up
      if (size - pos < 2) return false;
      x += d[pos];
      y += d[pos + 1];
      pos += 2;
    } else {  // `value` indexes as they are, padded to an even number of bytes
      const std::size_t n = rle8 ? value : (value + 1) / 2;
      if (size - pos < n) return false;
      for (unsigned i = 0; i < value; ++i) put(rle8 ? d[pos + i] : (i % 2 == 0 ? d[pos + i / 2] >> 4 : d[pos + i / 2] & 0x0F));
      pos += n + (n % 2);
      if (pos > size) return false;
    }
  }
  return true;
}

}  // namespace

std::optional<Bitmap> DecodeBmp(std::string_view bytes, std::string* error) {
  const unsigned char* d = Bytes(bytes);
  const std::size_t size = bytes.size();
  if (size < 18) return Fail(error, kDamaged);
  const std::uint32_t dataOffset = Le32(d + 10);
  const std::uint32_t headerSize = Le32(d + 14);
  const bool core = headerSize == 12;
  if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 && headerSize != 108 &&
      headerSize != 124)
    return Fail(error, "arquivo BMP com cabeçalho de tipo desconhecido");
  if (size - 14 < headerSize) return Fail(error, kDamaged);

  std::int64_t width = 0, height = 0;
  unsigned bpp = 0;
  std::uint32_t compression = kRgb, coloursUsed = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // R, G, B, A
  std::size_t paletteStart = 14 + std::size_t{headerSize};
  if (core) {
    width = Le16(d + 18);
    height = Le16(d + 20);
    bpp = Le16(d + 24);
  } else {
    width = static_cast<std::int32_t>(Le32(d + 18));
    height = static_cast<std::int32_t>(Le32(d + 22));
    bpp = Le16(d + 28);
    compression = Le32(d + 30);
    coloursUsed = Le32(d + 46);
    if (headerSize == 64 && compression > kRle4)  // OS/2 2.x: Huffman and RLE24, never written by anything current
      return Fail(error, "arquivo BMP com compressão não suportada");
    if (compression == kBitfields || compression == kAlphaBitfields) {
      const std::size_t count = compression == kBitfields ? 3 : 4;
      const unsigned char* m = d + 54;
      if (headerSize == 40) {  // the masks follow the header
        if (size - paletteStart < count * 4) return Fail(error, kDamaged);
        paletteStart += count * 4;
      } else if (headerSize < 52 + (count == 4 ? 4 : 0)) {
        return Fail(error, kDamaged);
      }
      for (std::size_t i = 0; i < count; ++i) masks[i] = Le32(m + 4 * i);
    }
    if (headerSize >= 56 && masks[3] == 0) masks[3] = Le32(d + 66);  // V3 and later: the alpha mask
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (auto problem = SizeProblem(width, height)) return Fail(error, *problem);

  switch (compression) {
    case kRgb:
      if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return Fail(error, "arquivo BMP de " + std::to_string(bpp) + " bits por pixel não suportado");
      if (bpp == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
      } else if (bpp == 32) {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
      }
      break;
    case kRle8:
    case kRle4:
      if (bpp != (compression == kRle8 ? 8u : 4u) || topDown) return Fail(error, kDamaged);
      break;
    case kBitfields:
    case kAlphaBitfields:
      if (bpp != 16 && bpp != 32) return Fail(error, kDamaged);
      break;
    case kJpeg:
    case kPng: return Fail(error, "arquivo BMP com JPEG ou PNG embutido não suportado");
    default: return Fail(error, "arquivo BMP com compressão não suportada");
  }
  if (bpp == 16) masks[3] &= 0xFFFF;

  // The palette, for up to 8 bits per pixel: as many entries as the header
  // says and as fit before the pixels.
  std::vector<Colour> palette;
  if (bpp <= 8) {
    const std::size_t entrySize = core ? 3 : 4;
    std::size_t count = std::size_t{1} << bpp;
    if (coloursUsed && coloursUsed < count) count = coloursUsed;
    if (dataOffset >= paletteStart && (dataOffset - paletteStart) / entrySize < count)
      count = (dataOffset - paletteStart) / entrySize;
    if (paletteStart > size || (size - paletteStart) / entrySize < count) return Fail(error, kDamaged);
    for (std::size_t i = 0; i < count; ++i) {
      const unsigned char* e = d + paletteStart + i * entrySize;
      palette.push_back({e[2], e[1], e[0], 255});
    }
  }

  if (dataOffset > size) return Fail(error, kDamaged);
  if (compression == kRle8 || compression == kRle4) {
    Bitmap b = NewBitmap(static_cast<int>(width), static_cast<int>(height));
    if (!DecodeRle(d, size, dataOffset, compression == kRle8, palette, b)) return Fail(error, kDamaged);
    MarkTranslucent(b);
    return b;
  }

  // Rows are padded to 4 bytes; the last row's padding may be missing. The
  // pixels are all in the file before any memory is taken for them.
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bpp + 7) / 8;
  const std::uint64_t stride = (rowBytes + 3) / 4 * 4;
  if ((static_cast<std::uint64_t>(height) - 1) * stride + rowBytes > size - dataOffset) return Fail(error, kDamaged);
  Bitmap b = NewBitmap(static_cast<int>(width), static_cast<int>(height));

  const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
  bool anyAlpha = false;
  for (std::int64_t r = 0; r < height; ++r) {
    const unsigned char* row = d + dataOffset + static_cast<std::size_t>(r) * stride;
    const std::int64_t y = topDown ? r : height - 1 - r;
    for (std::int64_t x = 0; x < width; ++x) {
      if (bpp <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * bpp;
        const std::uint32_t index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        Put(b, x, y, PaletteColour(palette, index));
      } else if (bpp == 24) {
        const unsigned char* p = row + x * 3;
        Put(b, x, y, {p[2], p[1], p[0], 255});
      } else {
        const std::uint32_t v = bpp == 16 ? Le16(row + x * 2) : Le32(row + x * 4);
        const Colour c = {red.Of(v, 0), green.Of(v, 0), blue.Of(v, 0), alpha.Of(v, 255)};
        anyAlpha = anyAlpha || c[3] != 0;
        Put(b, x, y, c);
      }
    }
  }
  // Many programs write an alpha mask and leave every alpha value zero: such
  // a picture is meant opaque, not invisible.
  if (alpha.mask && !anyAlpha)
    for (std::size_t i = 3; i < b.rgba.size(); i += 4) b.rgba[i] = 255;
  MarkTranslucent(b);
  return b;
}

}  // namespace velmora::image::detail
