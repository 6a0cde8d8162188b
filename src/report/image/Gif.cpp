// GIF files: the first frame, drawn at its place on the logical screen (the
// rest of the screen transparent), with the global or its own palette, the
// transparent index of the graphic control extension before it, and
// interlaced rows. LZW data that ends early leaves the remaining pixels
// transparent, as viewers show a file cut short.
#include <array>
#include <utility>
#include <vector>

#include "report/image/Formats.h"

namespace velmora::image::detail {
namespace {

const char* const kDamaged = "arquivo GIF danificado";

using Colour = std::array<std::uint8_t, 3>;

// Reads a colour table of 2^(bits+1) entries at `pos`.
bool ReadPalette(const unsigned char* d, std::size_t size, std::size_t& pos, unsigned bits, std::vector<Colour>& out) {
  const std::size_t count = std::size_t{2} << bits;
  if (size - pos < count * 3) return false;
  out.clear();
  for (std::size_t i = 0; i < count; ++i, pos += 3) out.push_back({d[pos], d[pos + 1], d[pos + 2]});
  return true;
}

// Steps over a chain of data sub-blocks (each a length byte and that many
// bytes, up to a zero length), appending their bytes to `data` when given.
bool ReadSubBlocks(std::string_view bytes, std::size_t& pos, std::string* data) {
  while (true) {
    if (pos >= bytes.size()) return false;
    const std::size_t n = static_cast<unsigned char>(bytes[pos++]);
    if (n == 0) return true;
    if (bytes.size() - pos < n) return false;
    if (data) data->append(bytes.substr(pos, n));
    pos += n;
  }
}

// The LZW decoder of GIF: variable-width codes (up to 12 bits), least
// significant bit first. Calls `emit` with every index decoded, until the
// end code, the end of the data or `limit` indexes; false when a code
// cannot be decoded.
template <class Emit>
bool Lzw(std::string_view data, unsigned minCodeSize, std::size_t limit, Emit emit) {
  constexpr unsigned kMaxCodes = 4096;
  std::array<std::uint16_t, kMaxCodes> prefix{}, length{};
  std::array<std::uint8_t, kMaxCodes> suffix{}, first{};
  std::array<std::uint8_t, kMaxCodes> string{};
  const unsigned clear = 1u << minCodeSize, end = clear + 1;
  for (unsigned c = 0; c < clear; ++c) {
    suffix[c] = first[c] = static_cast<std::uint8_t>(c);
    length[c] = 1;
  }
  unsigned codeSize = minCodeSize + 1, next = clear + 2;
  int previous = -1;
  std::uint32_t bits = 0;
  unsigned bitCount = 0;
  std::size_t pos = 0, emitted = 0;
  while (emitted < limit) {
    while (bitCount < codeSize) {
      if (pos >= data.size()) return true;  // the data ends early
      bits |= std::uint32_t{static_cast<unsigned char>(data[pos++])} << bitCount;
      bitCount += 8;
    }
    const unsigned code = bits & ((1u << codeSize) - 1);
    bits >>= codeSize;
    bitCount -= codeSize;
    if (code == clear) {
      codeSize = minCodeSize + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (code == end) return true;
    if (previous < 0) {
      if (code > clear) return false;
    } else {
      if (code > next) return false;
      // The new entry: the previous string and the first index of this one
      // (of the previous one when this code is the entry being made).
      if (next < kMaxCodes) {
        prefix[next] = static_cast<std::uint16_t>(previous);
        suffix[next] = first[code == next ? previous : code];
        first[next] = first[previous];
        length[next] = static_cast<std::uint16_t>(length[previous] + 1);
        ++next;
        if (next == (1u << codeSize) && codeSize < 12) ++codeSize;
      }
    }
    // The string of `code`, built from its end.
    const unsigned n = length[code];
    unsigned c = code;
    for (unsigned i = n; i-- > 0;) {
      string[i] = suffix[c];
      c = prefix[c];
    }
    for (unsigned i = 0; i < n && emitted < limit; ++i, ++emitted) emit(string[i]);
    previous = static_cast<int>(code);
  }
  return true;
}

}  // namespace

std::optional<Bitmap> DecodeGif(std::string_view bytes, std::string* error) {
  const unsigned char* d = Bytes(bytes);
  const std::size_t size = bytes.size();
  if (size < 13) return Fail(error, kDamaged);
  const std::uint32_t screenWidth = Le16(d + 6), screenHeight = Le16(d + 8);
  if (auto problem = SizeProblem(screenWidth, screenHeight)) return Fail(error, *problem);
  std::size_t pos = 13;
  std::vector<Colour> globalPalette;
  if ((d[10] & 0x80) && !ReadPalette(d, size, pos, d[10] & 7, globalPalette)) return Fail(error, kDamaged);

  int transparent = -1;
  while (true) {
    if (pos >= size) return Fail(error, kDamaged);
    const unsigned char block = d[pos++];
    if (block == 0x3B) return Fail(error, "arquivo GIF sem imagem");
    if (block == 0x21) {  // extension: only the graphic control one matters
      if (pos >= size) return Fail(error, kDamaged);
      const unsigned char label = d[pos++];
      if (label == 0xF9 && pos < size && d[pos] >= 4 && size - pos >= 5)
        transparent = (d[pos + 1] & 1) ? d[pos + 4] : -1;
      if (!ReadSubBlocks(bytes, pos, nullptr)) return Fail(error, kDamaged);
      continue;
    }
    if (block != 0x2C) return Fail(error, kDamaged);

    if (size - pos < 9) return Fail(error, kDamaged);
    const std::uint32_t left = Le16(d + pos), top = Le16(d + pos + 2);
    const std::uint32_t frameWidth = Le16(d + pos + 4), frameHeight = Le16(d + pos + 6);
    const unsigned flags = d[pos + 8];
    pos += 9;
    if (frameWidth > kMaxSide || frameHeight > kMaxSide)
      return Fail(error, "imagem grande demais (" + std::to_string(frameWidth) + " x " +
                             std::to_string(frameHeight) + " pixels)");
    std::vector<Colour> localPalette;
    if ((flags & 0x80) && !ReadPalette(d, size, pos, flags & 7, localPalette)) return Fail(error, kDamaged);
    const std::vector<Colour>& palette = (flags & 0x80) ? localPalette : globalPalette;
    if (palette.empty()) return Fail(error, "arquivo GIF sem paleta de cores");
    if (pos >= size) return Fail(error, kDamaged);
    const unsigned minCodeSize = d[pos++];
    if (minCodeSize < 1 || minCodeSize > 8) return Fail(error, kDamaged);
    std::string data;
    if (!ReadSubBlocks(bytes, pos, &data)) return Fail(error, kDamaged);

    // Rows in the order the data gives them: interlaced frames give every
    // 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
    std::vector<std::uint32_t> rows;
    rows.reserve(frameHeight);
    if (flags & 0x40) {
      constexpr std::pair<std::uint32_t, std::uint32_t> kPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
      for (auto [start, step] : kPasses)
        for (std::uint32_t y = start; y < frameHeight; y += step) rows.push_back(y);
    } else {
      for (std::uint32_t y = 0; y < frameHeight; ++y) rows.push_back(y);
    }

    Bitmap b = NewBitmap(static_cast<int>(screenWidth), static_cast<int>(screenHeight));
    std::size_t i = 0;
    auto emit = [&](std::uint8_t index) {
      const std::uint32_t x = left + static_cast<std::uint32_t>(i % frameWidth);
      const std::uint32_t y = top + rows[i / frameWidth];
      ++i;
      if (x >= screenWidth || y >= screenHeight || index == transparent) return;
      std::uint8_t* p = b.rgba.data() + (std::size_t{y} * screenWidth + x) * 4;
      if (index < palette.size()) {
        p[0] = palette[index][0];
        p[1] = palette[index][1];
        p[2] = palette[index][2];
      }  // an index past the palette shows black
      p[3] = 255;
    };
    if (!Lzw(data, minCodeSize, std::size_t{frameWidth} * frameHeight, emit)) return Fail(error, kDamaged);
    MarkTranslucent(b);
    return b;
  }
}

}  // namespace velmora::image::detail
