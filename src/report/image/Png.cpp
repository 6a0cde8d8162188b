// PNG files: every colour type and bit depth, Adam7 interlacing and the tRNS
// transparency chunk. Checksums are not verified (a damaged file still fails
// on its lengths, its zlib stream or its filters); gamma and colour profiles
// are ignored. 16-bit samples are rounded to the nearest 8-bit value.
#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "report/image/Formats.h"

namespace velmora::image::detail {
namespace {

const char* const kDamaged = "arquivo PNG danificado";

enum ColourType { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

int Channels(int colourType) {
  switch (colourType) {
    case kGrey: return 1;
    case kRgb: return 3;
    case kPalette: return 1;
    case kGreyAlpha: return 2;
    case kRgba: return 4;
    default: return 0;
  }
}

bool DepthAllowed(int colourType, int depth) {
  switch (colourType) {
    case kGrey: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kPalette: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kRgb:
    case kGreyAlpha:
    case kRgba: return depth == 8 || depth == 16;
    default: return false;
  }
}

// Where the pixels of one pass lie: the first column and row, and the steps
// between them. A picture without interlacing is one pass over every pixel.
struct Pass {
  std::uint32_t x0, y0, dx, dy;
  std::uint32_t Width(std::uint32_t width) const { return width > x0 ? (width - x0 + dx - 1) / dx : 0; }
  std::uint32_t Height(std::uint32_t height) const { return height > y0 ? (height - y0 + dy - 1) / dy : 0; }
};
constexpr Pass kWholePicture[] = {{0, 0, 1, 1}};
constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

struct Header {
  std::uint32_t width = 0, height = 0;
  int depth = 0, colourType = 0;
  bool interlaced = false;
  int channels = 0;
  // Bytes in a row of `pixels` pixels, without the filter byte.
  std::uint64_t RowBytes(std::uint64_t pixels) const {
    return (pixels * static_cast<std::uint64_t>(channels * depth) + 7) / 8;
  }
};

// The `i`-th sample of an unfiltered row.
std::uint32_t Sample(const std::uint8_t* row, std::size_t i, int depth) {
  switch (depth) {
    case 16: return (std::uint32_t{row[2 * i]} << 8) | row[2 * i + 1];
    case 8: return row[i];
    default: {
      std::size_t bit = i * static_cast<std::size_t>(depth);
      return (row[bit / 8] >> (8 - depth - static_cast<int>(bit % 8))) & ((1u << depth) - 1);
    }
  }
}

// A sample scaled to 0..255 (16-bit values rounded, low depths spread evenly).
std::uint8_t To8(std::uint32_t v, int depth) {
  if (depth == 16) return static_cast<std::uint8_t>((v * 255 + 32767) / 65535);
  if (depth == 8) return static_cast<std::uint8_t>(v);
  return static_cast<std::uint8_t>(v * 255 / ((1u << depth) - 1));
}

std::uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Undoes the filter of one row in place; `prior` is the row above, already
// unfiltered (zeros for the first row of a pass).
bool Unfilter(int type, std::uint8_t* row, const std::uint8_t* prior, std::size_t n, std::size_t bpp) {
  switch (type) {
    case 0: return true;
    case 1:
      for (std::size_t i = bpp; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
      return true;
    case 2:
      for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + prior[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < n; ++i) {
        int left = i >= bpp ? row[i - bpp] : 0;
        row[i] = static_cast<std::uint8_t>(row[i] + ((left + prior[i]) >> 1));
      }
      return true;
    case 4:
      for (std::size_t i = 0; i < n; ++i) {
        int left = i >= bpp ? row[i - bpp] : 0, upLeft = i >= bpp ? prior[i - bpp] : 0;
        row[i] = static_cast<std::uint8_t>(row[i] + Paeth(left, prior[i], upLeft));
      }
      return true;
    default: return false;
  }
}

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

std::optional<Bitmap> DecodePng(std::string_view bytes, std::string* error) {
  const unsigned char* d = Bytes(bytes);
  const std::size_t size = bytes.size();
  Header h;
  bool haveHeader = false;
  std::vector<std::array<std::uint8_t, 4>> palette;
  std::string_view transparency;  // contents of the tRNS chunk
  std::string idat;

  for (std::size_t pos = 8; pos < size;) {
    if (size - pos < 12) return Fail(error, kDamaged);
    const std::uint32_t length = Be32(d + pos);
    if (length > size - pos - 12) return Fail(error, kDamaged);
    const std::string_view type = bytes.substr(pos + 4, 4);
    const unsigned char* data = d + pos + 8;
    if (!haveHeader && type != "IHDR") return Fail(error, kDamaged);
    if (type == "IHDR") {
      if (haveHeader || length != 13) return Fail(error, kDamaged);
      h.width = Be32(data);
      h.height = Be32(data + 4);
      h.depth = data[8];
      h.colourType = data[9];
      h.interlaced = data[12] == 1;
      h.channels = Channels(h.colourType);
      if (!DepthAllowed(h.colourType, h.depth) || data[10] != 0 || data[11] != 0 || data[12] > 1)
        return Fail(error, kDamaged);
      if (auto problem = SizeProblem(h.width, h.height)) return Fail(error, *problem);
      haveHeader = true;
    } else if (type == "PLTE") {
      if (length == 0 || length % 3 != 0 || length > 256 * 3 || !palette.empty()) return Fail(error, kDamaged);
      for (std::uint32_t i = 0; i < length; i += 3) palette.push_back({data[i], data[i + 1], data[i + 2], 255});
    } else if (type == "tRNS") {
      transparency = bytes.substr(pos + 8, length);
    } else if (type == "IDAT") {
      idat.append(bytes.substr(pos + 8, length));
    } else if (type == "IEND") {
      break;
    } else if (!(type[0] & 0x20)) {
      // A chunk this reader does not know that the picture cannot do without.
      return Fail(error, "arquivo PNG com bloco desconhecido: " + std::string(type));
    }
    pos += 12 + std::size_t{length};
  }
  if (!haveHeader || idat.empty()) return Fail(error, kDamaged);
  if (h.colourType == kPalette && palette.empty()) return Fail(error, kDamaged);

  // Transparency: alpha values for the first palette entries, or the one
  // grey level or colour that is transparent (compared on the file's samples).
  bool haveKey = false;
  std::uint32_t key[3] = {0, 0, 0};
  const auto* t = reinterpret_cast<const unsigned char*>(transparency.data());
  if (h.colourType == kPalette) {
    if (transparency.size() > palette.size()) return Fail(error, kDamaged);
    for (std::size_t i = 0; i < transparency.size(); ++i) palette[i][3] = t[i];
  } else if (h.colourType == kGrey && transparency.size() >= 2) {
    haveKey = true;
    key[0] = Be16(t);
  } else if (h.colourType == kRgb && transparency.size() >= 6) {
    haveKey = true;
    key[0] = Be16(t);
    key[1] = Be16(t + 2);
    key[2] = Be16(t + 4);
  }

  // The filtered rows of every pass, one filter byte before each row.
  const Pass* passes = h.interlaced ? kAdam7 : kWholePicture;
  const int passCount = h.interlaced ? 7 : 1;
  std::uint64_t rawSize = 0;
  for (int p = 0; p < passCount; ++p) {
    std::uint32_t w = passes[p].Width(h.width), rows = passes[p].Height(h.height);
    if (w && rows) rawSize += std::uint64_t{rows} * (1 + h.RowBytes(w));
  }
  // Deflate expands at most 1032 times: fewer compressed bytes cannot hold
  // the picture, so nothing is allocated for a file that only claims a size.
  if (rawSize / 1032 > idat.size() + 16) return Fail(error, kDamaged);
  std::vector<std::uint8_t> raw(rawSize);
  std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
  if (!inflater) return Fail(error, "memória insuficiente para ler a imagem");
  std::size_t produced = 0;
  if (libdeflate_zlib_decompress(inflater.get(), idat.data(), idat.size(), raw.data(), raw.size(), &produced) !=
          LIBDEFLATE_SUCCESS ||
      produced != raw.size())
    return Fail(error, kDamaged);
  idat = std::string();

  Bitmap b = NewBitmap(static_cast<int>(h.width), static_cast<int>(h.height));
  const std::size_t bpp = std::max<std::size_t>(1, static_cast<std::size_t>(h.channels * h.depth / 8));
  std::vector<std::uint8_t> zeros(h.RowBytes(h.width), 0);
  std::uint8_t* in = raw.data();
  for (int p = 0; p < passCount; ++p) {
    const Pass& pass = passes[p];
    const std::uint32_t w = pass.Width(h.width), rows = pass.Height(h.height);
    if (!w || !rows) continue;
    const std::size_t n = h.RowBytes(w);
    const std::uint8_t* prior = zeros.data();
    for (std::uint32_t r = 0; r < rows; ++r) {
      std::uint8_t* row = in + 1;
      if (!Unfilter(in[0], row, prior, n, bpp)) return Fail(error, kDamaged);
      std::uint8_t* out = b.rgba.data() + (std::size_t{pass.y0 + r * pass.dy} * h.width + pass.x0) * 4;
      const std::size_t step = std::size_t{pass.dx} * 4;
      for (std::uint32_t x = 0; x < w; ++x, out += step) {
        const std::size_t s = std::size_t{x} * h.channels;
        switch (h.colourType) {
          case kGrey: {
            std::uint32_t v = Sample(row, s, h.depth);
            out[0] = out[1] = out[2] = To8(v, h.depth);
            out[3] = haveKey && v == key[0] ? 0 : 255;
            break;
          }
          case kRgb: {
            std::uint32_t r0 = Sample(row, s, h.depth), g0 = Sample(row, s + 1, h.depth),
                          b0 = Sample(row, s + 2, h.depth);
            out[0] = To8(r0, h.depth);
            out[1] = To8(g0, h.depth);
            out[2] = To8(b0, h.depth);
            out[3] = haveKey && r0 == key[0] && g0 == key[1] && b0 == key[2] ? 0 : 255;
            break;
          }
          case kPalette: {
            std::uint32_t i = Sample(row, s, h.depth);
            // An index past the palette shows black.
            static constexpr std::array<std::uint8_t, 4> kBlack = {0, 0, 0, 255};
            const auto& c = i < palette.size() ? palette[i] : kBlack;
            out[0] = c[0];
            out[1] = c[1];
            out[2] = c[2];
            out[3] = c[3];
            break;
          }
          case kGreyAlpha:
            out[0] = out[1] = out[2] = To8(Sample(row, s, h.depth), h.depth);
            out[3] = To8(Sample(row, s + 1, h.depth), h.depth);
            break;
          default:  // RGBA
            for (int c = 0; c < 4; ++c) out[c] = To8(Sample(row, s + c, h.depth), h.depth);
            break;
        }
      }
      prior = row;
      in += 1 + n;
    }
  }
  MarkTranslucent(b);
  return b;
}

}  // namespace velmora::image::detail
