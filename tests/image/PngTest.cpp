// PNG decoding: every colour type and bit depth to exact pixels, the five
// filters and Adam7 interlacing on pictures made by the in-test encoder,
// transparency chunks, and damaged files refused with a reason.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "report/image/Bitmap.h"

namespace velmora::image {
namespace {

using namespace test;

TEST(Png, EveryColourTypeAndDepthGivesExactPixels) {
  struct Case {
    const char* name;
    int colourType, depth;
    // One value per channel, row by row: 6 for grey or palette indices, 12 for grey with alpha, 18
    // for RGB and 24 for RGBA.
    std::vector<std::uint16_t> samples;  // 3 x 2 pixels
    std::string palette;
    // Each pixel is written as rrggbbaa in hex, with a slash between the rows.
    const char* pixels;
    bool translucent;
  };
  std::string palette16;
  // Entry i is (16i, 255 - 16i, i), so no two entries are alike and a wrong index shows in the
  // pixels: index 9 gives 144, 111, 9, which is 906f09.
  for (int i = 0; i < 16; ++i) palette16 += Bytes({i * 16, 255 - i * 16, i});
  // Low depths are stretched to the full range: 1-bit samples times 255, 2-bit times 85, 4-bit
  // times 17, so the 4-bit 7 becomes 119, or 77 in hex. 16-bit samples are divided by 257 and
  // rounded, alpha included: 0x107F is 4223, which gives 16.4 and so 0x10. Colour is not
  // multiplied by alpha, so a pixel with alpha 0 keeps its colour, as in ffffff00.
  const Case cases[] = {
      {"grey 1", 0, 1, {0, 1, 1, 1, 0, 0}, "", "000000ff ffffffff ffffffff / ffffffff 000000ff 000000ff", false},
      {"grey 2", 0, 2, {0, 1, 2, 3, 2, 1}, "", "000000ff 555555ff aaaaaaff / ffffffff aaaaaaff 555555ff", false},
      {"grey 4", 0, 4, {0, 1, 7, 8, 15, 14}, "", "000000ff 111111ff 777777ff / 888888ff ffffffff eeeeeeff", false},
      {"grey 8", 0, 8, {0, 1, 127, 128, 254, 255}, "", "000000ff 010101ff 7f7f7fff / 808080ff fefefeff ffffffff",
       false},
      // 16-bit samples are rounded: 0x00FF gives 1 and 0x10A0 gives 0x11.
      {"grey 16", 0, 16, {0x0000, 0x00FF, 0x10A0, 0x107F, 0x8000, 0xFFFF}, "",
       "000000ff 010101ff 111111ff / 101010ff 808080ff ffffffff", false},
      {"RGB 8", 2, 8, {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 250, 128, 7, 255, 255, 255}, "",
       "ff0000ff 00ff00ff 0000ffff / 010203ff fa8007ff ffffffff", false},
      {"RGB 16", 2, 16,
       {0xFFFF, 0, 0x10A0, 0x1234, 0x5678, 0x9ABC, 0, 0, 0, 0x00FF, 0x00FF, 0x00FF, 0x8000, 0x8000, 0x8000, 0xFFFF,
        0xFFFF, 0xFFFF},
       "", "ff0011ff 12569aff 000000ff / 010101ff 808080ff ffffffff", false},
      {"palette 1", 3, 1, {0, 1, 0, 1, 1, 0}, Bytes({10, 20, 30, 200, 100, 50}),
       "0a141eff c86432ff 0a141eff / c86432ff c86432ff 0a141eff", false},
      {"palette 2", 3, 2, {3, 2, 1, 0, 1, 3}, Bytes({0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}),
       "0000ffff 00ff00ff ff0000ff / 000000ff ff0000ff 0000ffff", false},
      {"palette 4", 3, 4, {15, 0, 9, 1, 14, 8}, palette16, "f00f0fff 00ff00ff 906f09ff / 10ef01ff e01f0eff 807f08ff",
       false},
      // An index past the palette shows black.
      {"palette 8", 3, 8, {0, 1, 2, 2, 200, 1}, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9}),
       "010203ff 040506ff 070809ff / 070809ff 000000ff 040506ff", false},
      {"grey+alpha 8", 4, 8, {0, 255, 128, 128, 255, 0, 17, 1, 34, 254, 51, 255}, "",
       "000000ff 80808080 ffffff00 / 11111101 222222fe 333333ff", true},
      {"grey+alpha 16", 4, 16, {0x10A0, 0xFFFF, 0x00FF, 0x8000, 0xFFFF, 0, 0, 0, 0xFFFF, 0x10A0, 0x8000, 0x00FF}, "",
       "111111ff 01010180 ffffff00 / 00000000 ffffff11 80808001", true},
      {"RGBA 8", 6, 8, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 255}, "",
       "ff0000ff 00ff0080 0000ff00 / 01020304 05060708 090a0bff", true},
      {"RGBA 16", 6, 16,
       {0xFFFF, 0x10A0, 0, 0xFFFF, 0x8000, 0x00FF, 0x107F, 0x10A0, 0, 0, 0, 0, 0x1234, 0x5678, 0x9ABC, 0xFFFF, 0xFFFF,
        0xFFFF, 0xFFFF, 0x8000, 0x00FF, 0x00FF, 0x00FF, 0x00FF},
       "", "ff1100ff 80011011 00000000 / 12569aff ffffff80 01010101", true},
  };
  for (const Case& c : cases) {
    // At 3 x 2 Adam7 uses only four of its seven passes: the first takes pixel (0,0), the fourth
    // (2,0), the sixth (1,0) and the last the whole second row. The second, third and fifth passes
    // are empty and have no bytes in the data, not even a filter byte, so a decoder that expects
    // one loses its place.
    for (bool interlaced : {false, true}) {
      Png png;
      png.width = 3;
      png.height = 2;
      png.colourType = c.colourType;
      png.depth = c.depth;
      png.interlaced = interlaced;
      png.samples = c.samples;
      png.palette = c.palette;
      const std::string where = std::string(c.name) + (interlaced ? ", interlaced" : "");
      std::string error;
      const auto b = Decode(png.File(), &error);
      ASSERT_TRUE(b) << where << ": " << error;
      EXPECT_EQ(b->width, 3) << where;
      EXPECT_EQ(b->height, 2) << where;
      EXPECT_EQ(Hex(*b), c.pixels) << where;
      EXPECT_EQ(b->translucent, c.translucent) << where;
      EXPECT_FALSE(b->IsJpeg()) << where;
    }
  }
}

// Noisy pictures stored with each filter, with the filters in turn, with
// interlacing and with the data split over many IDAT chunks all decode to
// the picture encoded.
TEST(Png, FiltersInterlacingAndSplitDataGiveThePictureEncoded) {
  struct Kind {
    const char* name;
    int colourType, depth;
  };
  // The kinds differ in how far back a filter finds the pixel to the left: 4 bytes for RGBA 8, 6
  // for RGB 16, and 1 for the two kinds whose pixels are smaller than a byte.
  const Kind kinds[] = {{"RGBA 8", 6, 8}, {"grey 1", 0, 1}, {"RGB 16", 2, 16}, {"palette 4", 3, 4}};
  std::string palette16;
  for (int i = 0; i < 16; ++i) palette16 += Bytes({i * 16, 255 - i * 16, i});
  // Widths 13 and 17 leave the last byte of a 1-bit row partly used: 17 pixels take 3 bytes with 7
  // bits spare. With 1 x 1, interlacing has a single pass that is not empty.
  const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{13, 11}, {1, 1}, {2, 9}, {17, 3}};
  for (const Kind& k : kinds) {
    for (auto [w, h] : sizes) {
      Png png;
      png.width = w;
      png.height = h;
      png.colourType = k.colourType;
      png.depth = k.depth;
      const std::size_t n = std::size_t{w} * h;
      Bitmap expected;
      expected.width = static_cast<int>(w);
      expected.height = static_cast<int>(h);
      if (k.colourType == 6) {
        // For 8-bit RGBA the samples are already the output bytes, so the expected pixels are a
        // plain copy. The limit of 256 keeps each value within a byte when it is narrowed.
        png.samples = Noise(n * 4, 256, w * h);
        expected.rgba.assign(png.samples.begin(), png.samples.end());
      } else if (k.colourType == 0) {
        png.samples = Noise(n, 2, w * h);
        for (auto s : png.samples) expected.rgba.insert(expected.rgba.end(), {std::uint8_t(s * 255), std::uint8_t(s * 255), std::uint8_t(s * 255), 255});
      } else if (k.colourType == 2) {
        // The picture is drawn in 8 bits and widened by 257, which repeats the byte: 0x12 becomes
        // 0x1212. Dividing by 257 gives the same byte back, so rounding plays no part in this
        // comparison.
        const auto eight = Noise(n * 3, 256, w * h);
        for (std::size_t i = 0; i < n; ++i) {
          for (int c = 0; c < 3; ++c) {
            png.samples.push_back(static_cast<std::uint16_t>(eight[i * 3 + c] * 257));
            expected.rgba.push_back(static_cast<std::uint8_t>(eight[i * 3 + c]));
          }
          expected.rgba.push_back(255);
        }
      } else {
        png.palette = palette16;
        png.samples = Noise(n, 16, w * h);
        // This repeats the formula that filled palette16, so the two must change together. Alpha
        // is 255 because no tRNS chunk is set.
        for (auto s : png.samples) expected.rgba.insert(expected.rgba.end(), {std::uint8_t(s * 16), std::uint8_t(255 - s * 16), std::uint8_t(s), 255});
      }
      // Filters 0 to 4 are the five of the PNG format; -1 is no filter type and asks the encoder
      // to use them in turn.
      for (int filter = -1; filter <= 4; ++filter) {
        for (bool interlaced : {false, true}) {
          // Size 0 leaves the data in one IDAT chunk, while 7 splits it so that chunk borders fall
          // anywhere in the compressed stream. The loops make 384 files in all: 4 kinds, 4 sizes,
          // 6 filter settings, 2 interlacing modes and 2 splits.
          for (std::size_t idatSize : {std::size_t{0}, std::size_t{7}}) {
            png.filter = filter;
            png.interlaced = interlaced;
            png.idatSize = idatSize;
            const std::string where = std::string(k.name) + " " + std::to_string(w) + "x" + std::to_string(h) +
                                      ", filter " + std::to_string(filter) + (interlaced ? ", interlaced" : "") +
                                      (idatSize ? ", split IDAT" : "");
            std::string error;
            const auto b = Decode(png.File(), &error);
            ASSERT_TRUE(b) << where << ": " << error;
            // ASSERT ends the test at the first mismatch, so one fault does not repeat itself over
            // hundreds of combinations.
            ASSERT_EQ(Hex(*b), Hex(expected)) << where;
          }
        }
      }
    }
  }
}

TEST(Png, TransparencyChunkMakesPaletteEntriesGreyLevelsOrColoursTransparent) {
  struct Case {
    const char* name;
    int colourType, depth;
    std::vector<std::uint16_t> samples;  // 3 x 1 pixels
    // The tRNS layout depends on the colour type: one alpha byte per palette entry, one 16-bit key
    // for grey, three 16-bit keys for RGB. Bytes 0, 128 are therefore two alphas for the palette
    // case but the single key 128 for grey 8.
    std::string palette, transparency;
    const char* pixels;
    // The flag follows the pixels and not the presence of the chunk: the key 1, 2, 4 matches no
    // pixel of the last case, so that picture counts as opaque.
    bool translucent;
  };
  const Case cases[] = {
      // Entries past the end of tRNS stay opaque.
      {"palette", 3, 8, {0, 1, 2}, Bytes({1, 1, 1, 2, 2, 2, 3, 3, 3}), Bytes({0, 128}),
       "01010100 02020280 030303ff", true},
      {"grey 8", 0, 8, {128, 129, 0}, "", Bytes({0, 128}), "80808000 818181ff 000000ff", true},
      // The key is compared with the sample as stored, before scaling.
      {"grey 2", 0, 2, {2, 3, 1}, "", Bytes({0, 2}), "aaaaaa00 ffffffff 555555ff", true},
      // With 16 bits the whole sample counts: a colour that differs only in
      // its low byte stays opaque though it looks the same.
      {"RGB 16", 2, 16, {0x1234, 0x5678, 0x9ABC, 0x1234, 0x5678, 0x9ABD, 0, 0, 0}, "",
       Bytes({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}), "12569a00 12569aff 000000ff", true},
      {"RGB 8, key absent", 2, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9}, "", Bytes({0, 1, 0, 2, 0, 4}),
       "010203ff 040506ff 070809ff", false},
  };
  for (const Case& c : cases) {
    Png png;
    png.width = 3;
    png.height = 1;
    png.colourType = c.colourType;
    png.depth = c.depth;
    png.samples = c.samples;
    png.palette = c.palette;
    png.transparency = c.transparency;
    ExpectPixels(c.name, png.File(), c.pixels, c.translucent);
  }
}

TEST(Png, DamagedOrUnsupportedFilesAreRefusedWithAReason) {
  Png good;
  good.width = 3;
  good.height = 2;
  good.colourType = 2;
  // 3 x 2 pixels of three channels need 18 samples. Each row is then one filter byte and 9 data
  // bytes, so the scanlines take 20 bytes and the second row starts at offset 10.
  good.samples = Noise(18, 256);
  const std::string scanlines = good.Scanlines();
  // Adds the signature and the closing IEND around the given chunks, so each case differs from a
  // valid file in its header or middle only. The case with IHDR in second place builds its bytes
  // by hand because the header must not come first.
  auto file = [](const std::string& header, const std::string& middle) {
    return kPngSignature + header + middle + PngChunk("IEND", "");
  };
  // PngHeader takes the depth before the colour type, the reverse of the order in the case tables
  // above.
  const std::string rgbHeader = PngHeader(3, 2, 8, 2, false);
  std::string badFilter = scanlines;
  badFilter[10] = 5;  // the second row's filter byte
  // The 20 bytes cut off are the 12-byte IEND chunk, IDAT's 4-byte checksum and the last 4 bytes
  // of its data.
  std::string cutChunk = good.File();
  cutChunk.resize(cutChunk.size() - 20);  // IDAT's length now runs past the end
  const std::string tinyData = PngChunk("IDAT", Zlib(std::string(100, '\0')));
  // Offset 20 in the interlacing case is the last of IHDR's 13 data bytes, which start after 4
  // bytes of length and 4 of type. Its checksum goes stale, but checksums are not compared, so the
  // refusal comes from the value 2. The 6000 x 6000 case has 36 million pixels, below the area
  // limit, so only its 100 bytes of data can get it refused. The capital first letter of ABCD
  // marks a chunk that may not be skipped.
  const Refusal cases[] = {
      {"16-bit palette", file(PngHeader(3, 2, 16, 3, false), PngChunk("PLTE", "abc") + PngChunk("IDAT", Zlib(scanlines))),
       "arquivo PNG danificado"},
      {"RGB of 4 bits", file(PngHeader(3, 2, 4, 2, false), PngChunk("IDAT", Zlib(scanlines))), "arquivo PNG danificado"},
      {"unknown interlacing", file(PngHeader(3, 2, 8, 2, false).replace(20, 1, "\x02"), PngChunk("IDAT", Zlib(scanlines))),
       "arquivo PNG danificado"},
      {"filter 5", file(rgbHeader, PngChunk("IDAT", Zlib(badFilter))), "arquivo PNG danificado"},
      {"a row short", file(rgbHeader, PngChunk("IDAT", Zlib(scanlines.substr(0, scanlines.size() - 1)))),
       "arquivo PNG danificado"},
      {"a byte too many", file(rgbHeader, PngChunk("IDAT", Zlib(scanlines + '\0'))), "arquivo PNG danificado"},
      {"not zlib", file(rgbHeader, PngChunk("IDAT", scanlines)), "arquivo PNG danificado"},
      {"no IDAT", file(rgbHeader, ""), "arquivo PNG danificado"},
      {"chunk past the end", cutChunk, "arquivo PNG danificado"},
      {"IHDR not first", kPngSignature + PngChunk("tEXt", "a") + rgbHeader + PngChunk("IDAT", Zlib(scanlines)),
       "arquivo PNG danificado"},
      {"palette without PLTE", file(PngHeader(3, 2, 8, 3, false), PngChunk("IDAT", Zlib(std::string(8, '\0')))),
       "arquivo PNG danificado"},
      {"tRNS longer than the palette",
       file(PngHeader(1, 1, 8, 3, false), PngChunk("PLTE", "abc") + PngChunk("tRNS", "xy") +
                                              PngChunk("IDAT", Zlib(std::string(2, '\0')))),
       "arquivo PNG danificado"},
      {"unknown critical chunk", file(rgbHeader, PngChunk("ABCD", "") + PngChunk("IDAT", Zlib(scanlines))),
       "arquivo PNG com bloco desconhecido: ABCD"},
      {"too wide", file(PngHeader(20000, 1, 8, 0, false), tinyData), "imagem grande demais (20000 x 1 pixels)"},
      {"too high", file(PngHeader(1, 16385, 8, 0, false), tinyData), "imagem grande demais (1 x 16385 pixels)"},
      {"width above 2^31", file(PngHeader(0x80000000u, 1, 8, 0, false), tinyData),
       "imagem grande demais (2147483648 x 1 pixels)"},
      {"no width", file(PngHeader(0, 2, 8, 0, false), tinyData), "imagem sem largura ou altura"},
      // A large size allowed, claimed by a few bytes of data: refused before
      // the pixels are allocated.
      {"size the data cannot hold", file(PngHeader(6000, 6000, 16, 6, false), tinyData), "arquivo PNG danificado"},
      {"area above 40 million pixels", file(PngHeader(16384, 16384, 8, 0, false), tinyData),
       "imagem grande demais (16384 x 16384 pixels)"},
      {"signature only", kPngSignature, "arquivo PNG danificado"},
  };
  ExpectRefused(cases);
}

TEST(Png, AncillaryChunksAndChecksumsAreNotNeeded) {
  Png png;
  png.width = 2;
  png.height = 1;
  png.colourType = 0;
  png.samples = {7, 9};
  std::string f = png.File();
  // An unknown chunk that may be skipped, and every checksum wrong.
  const std::string extra = PngChunk("zzZz", "whatever");
  // The signature takes 8 bytes and the IHDR chunk 25 (4 length, 4 type, 13 data, 4 checksum), so
  // the extra chunk lands right after IHDR, which must stay first.
  f.insert(8 + 25, extra);
  // Walks chunk by chunk: each takes 12 bytes plus its data, and the checksum starts 8 + length
  // bytes in. The casts to uint8_t matter where char is signed, since a byte of 0x80 or more would
  // otherwise spoil the length. XOR with a nonzero value changes the byte whatever it was, so no
  // checksum stays right by chance.
  for (std::size_t pos = 8; pos + 12 <= f.size();) {
    const std::size_t length = (std::size_t(std::uint8_t(f[pos])) << 24) | (std::uint8_t(f[pos + 1]) << 16) |
                               (std::uint8_t(f[pos + 2]) << 8) | std::uint8_t(f[pos + 3]);
    f[pos + 8 + length] ^= 0x55;
    pos += 12 + length;
  }
  std::string error;
  const auto b = Decode(f, &error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(Hex(*b), "070707ff 090909ff");
}

}  // namespace
}  // namespace velmora::image
