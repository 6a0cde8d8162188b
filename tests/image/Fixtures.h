// Picture files built in the tests: small encoders for PNG and GIF (real
// compression, so the decoders meet what other programs write) and a BMP
// builder, plus a readable form of decoded pixels.
#pragma once

#include <gtest/gtest.h>

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/image/Bitmap.h"

namespace velmora::image::test {

inline void PutBe16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v >> 8);
  s += static_cast<char>(v);
}
inline void PutBe32(std::string& s, std::uint32_t v) {
  PutBe16(s, v >> 16);
  PutBe16(s, v & 0xFFFF);
}
inline void PutLe16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v);
  s += static_cast<char>(v >> 8);
}
inline void PutLe32(std::string& s, std::uint32_t v) {
  PutLe16(s, v & 0xFFFF);
  PutLe16(s, v >> 16);
}
inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// Pixels as text, "rrggbbaa" each, rows separated by " / ".
inline std::string Hex(const Bitmap& b) {
  std::string s;
  char buf[12];
  for (int y = 0; y < b.height; ++y) {
    if (y) s += " /";
    for (int x = 0; x < b.width; ++x) {
      const std::uint8_t* p = b.rgba.data() + (static_cast<std::size_t>(y) * b.width + x) * 4;
      std::snprintf(buf, sizeof buf, "%s%02x%02x%02x%02x", x || y ? " " : "", p[0], p[1], p[2], p[3]);
      s += buf;
    }
  }
  return s;
}

// ---- PNG ----

inline std::string PngChunk(std::string_view type, std::string_view data) {
  std::string c;
  PutBe32(c, static_cast<std::uint32_t>(data.size()));
  c += type;
  c += data;
  PutBe32(c, libdeflate_crc32(libdeflate_crc32(0, type.data(), 4), data.data(), data.size()));
  return c;
}

inline std::string Zlib(std::string_view raw, int level = 6) {
  libdeflate_compressor* c = libdeflate_alloc_compressor(level);
  std::string out(libdeflate_zlib_compress_bound(c, raw.size()), '\0');
  out.resize(libdeflate_zlib_compress(c, raw.data(), raw.size(), out.data(), out.size()));
  libdeflate_free_compressor(c);
  return out;
}

inline std::string PngHeader(std::uint32_t width, std::uint32_t height, int depth, int colourType, bool interlaced) {
  std::string h;
  PutBe32(h, width);
  PutBe32(h, height);
  h += static_cast<char>(depth);
  h += static_cast<char>(colourType);
  h += Bytes({0, 0, interlaced ? 1 : 0});
  return PngChunk("IHDR", h);
}

inline const std::string kPngSignature("\x89PNG\r\n\x1A\n", 8);

struct Png {
  std::uint32_t width = 0, height = 0;
  int colourType = 6, depth = 8;
  bool interlaced = false;
  std::vector<std::uint16_t> samples;  // rows from the top, every channel of a pixel in turn
  std::string palette, transparency;   // PLTE and tRNS contents, when not empty
  int filter = -1;                     // the filter of every row; -1: the five filters in turn
  std::size_t idatSize = 0;            // IDAT chunks of at most this many bytes (0: one chunk)

  int Channels() const {
    switch (colourType) {
      case 2: return 3;
      case 4: return 2;
      case 6: return 4;
      default: return 1;
    }
  }

  // The filtered rows of every pass, each after its filter byte.
  std::string Scanlines() const {
    struct Pass {
      std::uint32_t x0, y0, dx, dy;
    };
    static const std::vector<Pass> kAdam7 = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const std::vector<Pass> passes = interlaced ? kAdam7 : std::vector<Pass>{{0, 0, 1, 1}};
    const int channels = Channels();
    const std::size_t bpp = std::max(1, channels * depth / 8);
    std::string out;
    int rowNumber = 0;
    for (const Pass& p : passes) {
      std::vector<std::uint8_t> prior;
      for (std::uint32_t y = p.y0; y < height; y += p.dy) {
        // Pack the samples of this pass's pixels in the row.
        std::vector<std::uint8_t> row;
        int bits = 0;
        for (std::uint32_t x = p.x0; x < width; x += p.dx) {
          for (int c = 0; c < channels; ++c) {
            const std::uint16_t v = samples.at((std::size_t{y} * width + x) * channels + c);
            if (depth == 16) {
              row.push_back(static_cast<std::uint8_t>(v >> 8));
              row.push_back(static_cast<std::uint8_t>(v));
            } else if (depth == 8) {
              row.push_back(static_cast<std::uint8_t>(v));
            } else {
              if (bits % 8 == 0) row.push_back(0);
              row.back() |= static_cast<std::uint8_t>(v << (8 - depth - bits % 8));
              bits += depth;
            }
          }
        }
        if (row.empty()) break;  // a pass without columns has no rows either
        if (prior.empty()) prior.assign(row.size(), 0);
        const int f = filter >= 0 ? filter : rowNumber++ % 5;
        out += static_cast<char>(f);
        for (std::size_t i = 0; i < row.size(); ++i) {
          const int a = i >= bpp ? row[i - bpp] : 0, b = prior[i], c = i >= bpp ? prior[i - bpp] : 0;
          int predicted = 0;
          if (f == 1) predicted = a;
          if (f == 2) predicted = b;
          if (f == 3) predicted = (a + b) / 2;
          if (f == 4) {
            const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
            predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          }
          out += static_cast<char>(row[i] - predicted);
        }
        prior = row;
      }
    }
    return out;
  }

  std::string File() const {
    std::string f = kPngSignature + PngHeader(width, height, depth, colourType, interlaced);
    if (!palette.empty()) f += PngChunk("PLTE", palette);
    if (!transparency.empty()) f += PngChunk("tRNS", transparency);
    const std::string z = Zlib(Scanlines());
    const std::size_t step = idatSize ? idatSize : z.size();
    for (std::size_t i = 0; i < z.size(); i += step) f += PngChunk("IDAT", std::string_view(z).substr(i, step));
    return f + PngChunk("IEND", "");
  }
};

// ---- BMP ----

struct Bmp {
  std::uint32_t headerSize = 40;  // 12: the OS/2 core header
  std::int32_t width = 0, height = 0;
  std::uint16_t bpp = 24;
  std::uint32_t compression = 0, coloursUsed = 0;
  std::vector<std::uint32_t> masks;  // in the header from 52 bytes on, else after it
  std::string palette;               // entries as stored (4 bytes, or 3 with the core header)
  std::string pixels;                // rows as stored, padding included

  std::string File() const {
    std::string h;
    PutLe32(h, headerSize);
    if (headerSize == 12) {
      PutLe16(h, static_cast<std::uint32_t>(width));
      PutLe16(h, static_cast<std::uint32_t>(height));
      PutLe16(h, 1);
      PutLe16(h, bpp);
    } else {
      PutLe32(h, static_cast<std::uint32_t>(width));
      PutLe32(h, static_cast<std::uint32_t>(height));
      PutLe16(h, 1);
      PutLe16(h, bpp);
      PutLe32(h, compression);
      PutLe32(h, static_cast<std::uint32_t>(pixels.size()));
      PutLe32(h, 2835);
      PutLe32(h, 2835);
      PutLe32(h, coloursUsed);
      PutLe32(h, 0);
      for (std::uint32_t m : masks) PutLe32(h, m);
      h.resize(std::max<std::size_t>(h.size(), headerSize), '\0');
    }
    const std::size_t offset = 14 + h.size() + palette.size();
    std::string f = "BM";
    PutLe32(f, static_cast<std::uint32_t>(offset + pixels.size()));
    PutLe32(f, 0);
    PutLe32(f, static_cast<std::uint32_t>(offset));
    return f + h + palette + pixels;
  }
};

// ---- GIF ----

// GIF's LZW: codes from minCodeSize + 1 bits up to 12, least significant bit
// first. A full table is either cleared or kept as it is.
inline std::string LzwEncode(const std::vector<std::uint8_t>& indexes, int minCodeSize, bool clearWhenFull = true) {
  const int clear = 1 << minCodeSize, end = clear + 1;
  std::string out;
  std::uint32_t bits = 0;
  int bitCount = 0, codeSize = minCodeSize + 1, next = clear + 2;
  std::map<std::pair<int, int>, int> table;
  auto emit = [&](int code) {
    bits |= static_cast<std::uint32_t>(code) << bitCount;
    bitCount += codeSize;
    while (bitCount >= 8) {
      out += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      bitCount -= 8;
    }
  };
  // The reader makes the entry one code later than the writer, so the code
  // width grows when the entry just made is the first that needs more bits.
  auto made = [&] {
    if (next < 4096) ++next;
    if (next - 1 == (1 << codeSize) && codeSize < 12) ++codeSize;
  };
  emit(clear);
  int current = -1;
  for (std::uint8_t k : indexes) {
    if (current < 0) {
      current = k;
      continue;
    }
    if (auto it = table.find({current, k}); it != table.end()) {
      current = it->second;
      continue;
    }
    emit(current);
    if (next < 4096) table[{current, k}] = next;
    made();
    if (next == 4096 && clearWhenFull) {
      emit(clear);
      table.clear();
      next = clear + 2;
      codeSize = minCodeSize + 1;
    }
    current = k;
  }
  if (current >= 0) {
    emit(current);
    made();
  }
  emit(end);
  if (bitCount > 0) out += static_cast<char>(bits & 0xFF);
  return out;
}

struct Gif {
  std::uint16_t screenWidth = 0, screenHeight = 0;
  std::string globalPalette;  // 3 bytes per entry, 2, 4, ... 256 entries
  int transparent = -1;       // written in a graphic control extension when >= 0
  std::uint16_t left = 0, top = 0, width = 0, height = 0;
  std::string localPalette;
  bool interlaced = false;
  std::vector<std::uint8_t> indexes;  // the frame's pixels, rows from the top
  int minCodeSize = 2;
  bool clearWhenFull = true;
  std::string extraBlocks;  // written before the graphic control extension
  std::string rawData;      // written in place of the LZW data of `indexes` when not empty

  static int SizeBits(const std::string& palette) {
    int bits = 0;
    while ((std::size_t{2} << bits) * 3 < palette.size()) ++bits;
    return bits;
  }

  std::string File() const {
    std::string f = "GIF89a";
    PutLe16(f, screenWidth);
    PutLe16(f, screenHeight);
    f += static_cast<char>(globalPalette.empty() ? 0 : 0x80 | SizeBits(globalPalette));
    f += Bytes({0, 0});
    f += globalPalette;
    f += extraBlocks;
    if (transparent >= 0) f += Bytes({0x21, 0xF9, 4, 1, 0, 0, transparent, 0});
    f += '\x2C';
    PutLe16(f, left);
    PutLe16(f, top);
    PutLe16(f, width);
    PutLe16(f, height);
    f += static_cast<char>((localPalette.empty() ? 0 : 0x80 | SizeBits(localPalette)) | (interlaced ? 0x40 : 0));
    f += localPalette;
    f += static_cast<char>(minCodeSize);
    std::vector<std::uint8_t> order;  // the rows in the order they are stored
    if (interlaced) {
      for (auto [start, step] : std::vector<std::pair<int, int>>{{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = start; y < height; y += step)
          order.insert(order.end(), indexes.begin() + y * width, indexes.begin() + (y + 1) * width);
    } else {
      order = indexes;
    }
    const std::string data = rawData.empty() ? LzwEncode(order, minCodeSize, clearWhenFull) : rawData;
    for (std::size_t i = 0; i < data.size(); i += 255) {
      const std::string_view block = std::string_view(data).substr(i, 255);
      f += static_cast<char>(block.size());
      f += block;
    }
    return f + Bytes({0, 0x3B});
  }
};

// A pseudo-random sequence, the same on every run.
inline std::vector<std::uint16_t> Noise(std::size_t n, std::uint32_t modulo, std::uint32_t seed = 1) {
  std::vector<std::uint16_t> v(n);
  for (auto& x : v) {
    seed = seed * 1103515245u + 12345u;
    x = static_cast<std::uint16_t>((seed >> 8) % modulo);
  }
  return v;
}

// A file that must be refused, and the reason Decode must give.
struct Refusal {
  const char* name;
  std::string bytes;
  const char* error;
};

// The file decodes to these pixels (Hex of the picture) and translucency.
inline void ExpectPixels(std::string_view name, std::string_view bytes, std::string_view pixels,
                         bool translucent) {
  std::string error;
  const auto b = Decode(bytes, &error);
  ASSERT_TRUE(b) << name << ": " << error;
  EXPECT_EQ(Hex(*b), pixels) << name;
  EXPECT_EQ(b->translucent, translucent) << name;
}

inline void ExpectRefused(std::span<const Refusal> cases) {
  for (const Refusal& c : cases) {
    std::string error;
    EXPECT_FALSE(Decode(c.bytes, &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

}  // namespace velmora::image::test
