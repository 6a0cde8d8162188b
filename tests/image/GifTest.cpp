// GIF decoding: the first frame drawn on the logical screen, palettes,
// transparency, interlacing, LZW data that fills the code table, data cut
// short, and damaged files refused with a reason.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "report/image/Bitmap.h"

namespace velmora::image {
namespace {

using namespace test;

const std::string kFourColours = Bytes({0x10, 0x11, 0x12, 0x20, 0x21, 0x22, 0x30, 0x31, 0x32, 0x40, 0x41, 0x42});

TEST(Gif, FirstFrameIsDrawnOnTheScreenWithItsPaletteAndTransparency) {
  struct Case {
    const char* name;
    Gif gif;
    const char* pixels;
    bool translucent;
  };
  std::vector<Case> cases;
  Gif g;
  g.screenWidth = 5;
  g.screenHeight = 3;
  g.globalPalette = kFourColours;
  g.left = 1;
  g.top = 1;
  g.width = 3;
  g.height = 2;
  g.indexes = {0, 1, 2, 3, 3, 0};
  cases.push_back({"frame inside the screen", g,
                   "00000000 00000000 00000000 00000000 00000000 / 00000000 101112ff 202122ff 303132ff 00000000 / "
                   "00000000 404142ff 404142ff 101112ff 00000000",
                   true});
  g.transparent = 3;
  cases.push_back({"transparent index", g,
                   "00000000 00000000 00000000 00000000 00000000 / 00000000 101112ff 202122ff 303132ff 00000000 / "
                   "00000000 00000000 00000000 101112ff 00000000",
                   true});
  // The frame's own palette wins over the global one; the frame is cut at
  // the screen's edges.
  g.transparent = -1;
  g.localPalette = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  g.screenWidth = 3;
  g.screenHeight = 2;
  cases.push_back({"local palette, frame cut", g, "00000000 00000000 00000000 / 00000000 010203ff 040506ff", true});
  // Without a global palette; indexes past the local one show black.
  g = Gif{};
  g.screenWidth = g.width = 3;
  g.screenHeight = g.height = 1;
  g.localPalette = Bytes({1, 2, 3, 4, 5, 6});
  g.indexes = {1, 3, 0};
  cases.push_back({"frame filling the screen", g, "040506ff 000000ff 010203ff", false});
  // Rows stored in the interlaced order: 0, 8 / 4 / 2, 6 / 1, 3, 5, 7, 9.
  g = Gif{};
  g.screenWidth = g.width = 1;
  g.screenHeight = g.height = 10;
  g.globalPalette = kFourColours;
  g.interlaced = true;
  g.indexes = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1};
  cases.push_back({"interlaced", g,
                   "101112ff / 202122ff / 303132ff / 404142ff / 101112ff / 202122ff / 303132ff / 404142ff / "
                   "101112ff / 202122ff",
                   false});
  // Other extensions before the image are stepped over.
  g.interlaced = false;
  g.screenHeight = g.height = 2;
  g.indexes = {2, 1};
  g.transparent = 1;
  g.extraBlocks = Bytes({0x21, 0xFF, 11}) + "NETSCAPE2.0" + Bytes({3, 1, 0, 0, 0, 0x21, 0xFE, 2, 'h', 'i', 0});
  cases.push_back({"with application and comment extensions", g, "303132ff / 00000000", true});

  for (const Case& c : cases) ExpectPixels(c.name, c.gif.File(), c.pixels, c.translucent);
}

// Pictures long enough to fill the 4096-entry code table, written by an
// encoder that clears the table when full and by one that keeps it; and a
// long run of one index, whose codes refer to the entry being made.
TEST(Gif, LongDataFillsTheCodeTable) {
  std::string palette;
  for (int i = 0; i < 256; ++i) palette += Bytes({i, 255 - i, i * 7 % 256});
  struct Case {
    const char* name;
    int colours, minCodeSize;
    bool clearWhenFull, run;
  };
  const Case cases[] = {{"256 colours, cleared", 256, 8, true, false},
                        {"256 colours, kept", 256, 8, false, false},
                        {"4 colours, cleared", 4, 2, true, false},
                        {"4 colours, kept", 4, 2, false, false},
                        {"one index", 4, 2, true, true}};
  for (const Case& c : cases) {
    Gif g;
    g.screenWidth = g.width = 120;
    g.screenHeight = g.height = 70;
    g.globalPalette = palette.substr(0, std::size_t(c.colours) * 3);
    g.minCodeSize = c.minCodeSize;
    g.clearWhenFull = c.clearWhenFull;
    const auto noise = Noise(120 * 70, static_cast<std::uint32_t>(c.colours), 5);
    for (auto v : noise) g.indexes.push_back(static_cast<std::uint8_t>(c.run ? 3 : v));
    Bitmap expected;
    expected.width = 120;
    expected.height = 70;
    for (auto i : g.indexes) expected.rgba.insert(expected.rgba.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7 % 256), 255});
    std::string error;
    const auto b = Decode(g.File(), &error);
    ASSERT_TRUE(b) << c.name << ": " << error;
    EXPECT_EQ(Hex(*b), Hex(expected)) << c.name;
  }
}

// Data that stops before the last pixel (no end code) gives the pixels it
// has, the rest transparent.
TEST(Gif, DataCutShortLeavesTheRestTransparent) {
  Gif g;
  g.screenWidth = g.width = 16;
  g.screenHeight = g.height = 16;
  g.globalPalette = kFourColours;
  for (auto v : Noise(256, 4, 9)) g.indexes.push_back(static_cast<std::uint8_t>(v));
  const auto whole = Decode(g.File());
  ASSERT_TRUE(whole);
  g.rawData = LzwEncode(g.indexes, 2).substr(0, 30);
  std::string error;
  const auto cut = Decode(g.File(), &error);
  ASSERT_TRUE(cut) << error;
  std::size_t decoded = 0;
  while (decoded < 256 && cut->rgba[decoded * 4 + 3] == 255) ++decoded;
  EXPECT_GT(decoded, 30u);
  EXPECT_LT(decoded, 256u);
  EXPECT_TRUE(std::equal(cut->rgba.begin(), cut->rgba.begin() + decoded * 4, whole->rgba.begin()));
  EXPECT_TRUE(std::all_of(cut->rgba.begin() + decoded * 4, cut->rgba.end(), [](std::uint8_t v) { return v == 0; }));
  EXPECT_TRUE(cut->translucent);
}

TEST(Gif, DamagedOrUnsupportedFilesAreRefusedWithAReason) {
  Gif good;
  good.screenWidth = good.width = 2;
  good.screenHeight = good.height = 1;
  good.globalPalette = kFourColours;
  good.indexes = {1, 2};
  std::vector<Refusal> cases;
  auto add = [&](const char* name, const char* error, auto change) {
    Gif g = good;
    change(g);
    cases.push_back({name, g.File(), error});
  };
  // Codes of 3 bits: clear (4), then 1, then 7 while the next entry is 6.
  add("code past the table", "arquivo GIF danificado", [](Gif& g) { g.rawData = Bytes({0xCC, 0x01}); });
  // Clear, then 6: the first code after a clear must be an index.
  add("entry before any", "arquivo GIF danificado", [](Gif& g) { g.rawData = Bytes({0x34}); });
  add("code size 9", "arquivo GIF danificado", [](Gif& g) { g.minCodeSize = 9; });
  add("code size 0", "arquivo GIF danificado", [](Gif& g) { g.minCodeSize = 0; });
  add("no palette", "arquivo GIF sem paleta de cores", [](Gif& g) { g.globalPalette = ""; });
  add("no screen", "imagem sem largura ou altura", [](Gif& g) { g.screenHeight = 0; });
  add("frame too wide", "imagem grande demais (20000 x 1 pixels)", [](Gif& g) { g.width = 20000; });
  const std::string file = good.File();
  cases.push_back({"trailer only", file.substr(0, 13 + 12) + "\x3B", "arquivo GIF sem imagem"});
  cases.push_back({"unknown block", file.substr(0, 13 + 12) + "\x99", "arquivo GIF danificado"});
  cases.push_back({"data blocks not ended", file.substr(0, file.size() - 2), "arquivo GIF danificado"});
  cases.push_back({"palette cut", file.substr(0, 20), "arquivo GIF danificado"});
  ExpectRefused(cases);
}

}  // namespace
}  // namespace velmora::image
