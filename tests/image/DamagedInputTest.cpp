// Files cut at every length and changed at every byte: the decoders must
// neither crash nor read outside the file (the sanitizer build checks the
// reads), and whatever they return must be a whole picture.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "report/image/Bitmap.h"

namespace velmora::image {
namespace {

using namespace test;

// One builder per format is changed step by step, so a field not set again carries over to the
// next file; reordering the blocks changes the samples.
std::vector<std::pair<const char*, std::string>> Samples() {
  std::vector<std::pair<const char*, std::string>> files;
  Png png;
  png.width = 9;
  png.height = 7;
  png.colourType = 6;
  png.depth = 16;
  png.interlaced = true;
  png.samples = Noise(9 * 7 * 4, 65536);
  files.push_back({"PNG RGBA 16 interlaced", png.File()});
  png.colourType = 3;
  png.depth = 1;
  png.interlaced = false;
  png.samples = Noise(9 * 7, 2);
  png.palette = "abcdef";
  png.transparency = Bytes({7});
  // Splits the compressed data into IDAT chunks of at most 10 bytes, so cuts and changes also land
  // between chunks.
  png.idatSize = 10;
  files.push_back({"PNG palette 1 bit", png.File()});

  Bmp bmp;
  bmp.width = 3;
  bmp.height = 2;
  bmp.pixels = std::string(24, 'x');
  files.push_back({"BMP 24", bmp.File()});
  bmp.bpp = 4;
  bmp.palette = std::string(12, 'p');
  bmp.pixels = std::string(8, '\x12');
  files.push_back({"BMP 4", bmp.File()});
  bmp.bpp = 8;
  bmp.compression = 1;
  // The picture is still 3 x 2, so this stream overruns it: a run of 1 follows a full row, and the
  // last run of 5 lies above the top row. Decoding must drop those pixels.
  bmp.pixels = Bytes({0, 3, 2, 0, 1, 0, 1, 1, 0, 0, 3, 1, 0, 2, 0, 1, 5, 0, 0, 1});
  files.push_back({"BMP RLE8", bmp.File()});
  bmp.bpp = 4;
  bmp.compression = 2;
  bmp.pixels = Bytes({0, 5, 0x01, 0x20, 0x10, 0, 0, 0, 4, 0x12, 0, 1});
  files.push_back({"BMP RLE4", bmp.File()});
  bmp.headerSize = 124;
  bmp.bpp = 32;
  bmp.compression = 3;
  // File() would write a leftover palette between the header and the pixels.
  bmp.palette = "";
  bmp.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  bmp.pixels = std::string(24, '\x80');
  files.push_back({"BMP 32 V5", bmp.File()});
  // The core header has no room for masks, so File() leaves out those set above.
  bmp.headerSize = 12;
  bmp.bpp = 8;
  bmp.compression = 0;
  bmp.palette = "abcdef";
  bmp.pixels = std::string(8, '\1');
  files.push_back({"BMP core", bmp.File()});

  Gif gif;
  gif.screenWidth = 6;
  gif.screenHeight = 9;
  // 1 + 5 reaches the screen's right edge exactly, and 9 rows give all four interlace passes
  // something to store.
  gif.left = 1;
  gif.width = 5;
  gif.height = 9;
  gif.globalPalette = "0123456789ab";
  gif.localPalette = "abcdef";
  gif.interlaced = true;
  gif.transparent = 1;
  for (auto v : Noise(45, 2)) gif.indexes.push_back(static_cast<std::uint8_t>(v));
  files.push_back({"GIF", gif.File()});

  // Four components, 3 x 2 pixels, no tables and one byte of scan data: a JPEG is handed back as
  // its own bytes.
  files.push_back({"JPEG", Bytes({0xFF, 0xD8, 0xFF, 0xEE, 0, 14}) + std::string("Adobe\0\x64\0\0\0\0\2", 12) +
                               Bytes({0xFF, 0xC0, 0, 20, 8, 0, 2, 0, 3, 4, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0, 4,
                                      0x11, 0, 0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0, 0x12, 0xFF, 0xD9})});
  return files;
}

// A decoded picture is whole: its size within the limits and its pixels (or
// the JPEG bytes) all there; a refusal says why.
void ExpectWholeOrRefused(const std::string& bytes, const std::string& where) {
  std::string error;
  const auto b = Decode(bytes, &error);
  if (!b) {
    EXPECT_FALSE(error.empty()) << where;
    return;
  }
  ASSERT_GE(b->width, 1) << where;
  ASSERT_GE(b->height, 1) << where;
  ASSERT_LE(b->width, 16384) << where;
  ASSERT_LE(b->height, 16384) << where;
  if (b->IsJpeg()) {
    EXPECT_EQ(b->jpeg, bytes) << where;
    EXPECT_TRUE(b->rgba.empty()) << where;
  } else {
    // Both sides are at least 1 here, so the conversion to an unsigned size cannot wrap.
    ASSERT_EQ(b->rgba.size(), std::size_t(b->width) * b->height * 4) << where;
  }
}

// The tests below accept refusals, so a broken fixture would pass them unnoticed; this one fails
// instead.
TEST(DamagedInput, EveryFixtureDecodesWhole) {
  for (const auto& [name, bytes] : Samples()) {
    std::string error;
    EXPECT_TRUE(Decode(bytes, &error)) << name << ": " << error;
  }
}

// Each cut is a separate string, so a read past it leaves the buffer rather than finding the rest
// of the file.
TEST(DamagedInput, FilesCutAtEveryLengthAreRefusedOrWhole) {
  for (const auto& [name, bytes] : Samples())
    for (std::size_t n = 0; n < bytes.size(); ++n)
      ExpectWholeOrRefused(bytes.substr(0, n), std::string(name) + " cut at " + std::to_string(n));
}

TEST(DamagedInput, FilesChangedAtEveryByteAreRefusedOrWhole) {
  for (const auto& [name, bytes] : Samples()) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // The last value flips the lowest bit, a near miss such as width 3 becoming 2. It can be
      // negative where char is signed, hence the mask in the message.
      for (int v : {0x00, 0xFF, 0x7F, bytes[i] ^ 0x01}) {
        std::string changed = bytes;
        changed[i] = static_cast<char>(v);
        ExpectWholeOrRefused(changed, std::string(name) + " byte " + std::to_string(i) + " = " + std::to_string(v & 0xFF));
      }
    }
  }
}

TEST(DamagedInput, OtherContentIsNoPicture) {
  for (const std::string& bytes : {std::string(), std::string("GIF88a"), std::string("<?xml version=\"1.0\"?>"),
                                  std::string("\x89PNG", 4), std::string("\xFF\xD8", 2)}) {
    std::string error;
    EXPECT_FALSE(Decode(bytes, &error)) << bytes;
    EXPECT_EQ(error, "formato de imagem não reconhecido") << bytes;
  }
  EXPECT_FALSE(Decode("BM"));  // no error text asked for
}

}  // namespace
}  // namespace velmora::image
