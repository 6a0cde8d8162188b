// BMP decoding: every pixel depth and header kind to exact pixels (rows
// stored bottom-up unless said otherwise), RLE compression, alpha only where
// a mask gives it, and damaged or unsupported files refused with a reason.
#include <gtest/gtest.h>

#include <climits>

#include "Fixtures.h"
#include "report/image/Bitmap.h"

namespace velmora::image {
namespace {

using namespace test;

std::string Le16s(std::initializer_list<std::uint32_t> values) {
  std::string s;
  for (auto v : values) PutLe16(s, v);
  return s;
}
std::string Le32s(std::initializer_list<std::uint32_t> values) {
  std::string s;
  for (auto v : values) PutLe32(s, v);
  return s;
}

Bmp Picture(std::uint16_t bpp, std::string palette, std::string pixels) {
  Bmp b;
  b.width = 3;
  b.height = 2;
  b.bpp = bpp;
  b.palette = std::move(palette);
  b.pixels = std::move(pixels);
  return b;
}

TEST(Bmp, EveryDepthAndHeaderGivesExactPixels) {
  struct Case {
    const char* name;
    Bmp bmp;
    const char* pixels;  // top row first
    bool translucent;
  };
  const std::string rgb24 = Bytes({0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0, 3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0});
  const std::string argb32 =  // bottom row, then top; A, R, G, B from the high byte down
      Le32s({0xFFFF0000, 0x0000FF00, 0x800000FF, 0x00010203, 0x80040506, 0xFF070809});

  const Case cases[] = {
      {"1 bit", Picture(1, Bytes({0, 0, 0, 0, 0x30, 0x20, 0x10, 0}), Bytes({0x60, 0, 0, 0, 0xA0, 0, 0, 0})),
       "102030ff 000000ff 102030ff / 000000ff 102030ff 102030ff", false},
      // Three colours used; index 15 lies past them and shows black.
      {"4 bits", Picture(4, Bytes({3, 2, 1, 0, 6, 5, 4, 0, 9, 8, 7, 0}), Bytes({0x02, 0x10, 0, 0, 0x21, 0xF0, 0, 0})),
       "070809ff 040506ff 000000ff / 010203ff 070809ff 040506ff", false},
      // No count of colours: as many entries as lie before the pixels.
      {"8 bits", Picture(8, Bytes({0xCC, 0xBB, 0xAA, 0, 0x33, 0x22, 0x11, 0}), Bytes({0, 0, 1, 0, 1, 0, 1, 0})),
       "112233ff aabbccff 112233ff / aabbccff aabbccff 112233ff", false},
      // 5 bits a channel; the top bit is not alpha.
      {"16 bits 555", Picture(16, "", Le16s({0xC210, 0x0421, 0x7FFF, 0, 0x7C00, 0x03E0, 0x001F, 0})),
       "ff0000ff 00ff00ff 0000ffff / 848484ff 080808ff ffffffff", false},
      {"24 bits", Picture(24, "", rgb24), "010203ff 040506ff 070809ff / ff0000ff 00ff00ff 0000ffff", false},
      // The fourth byte is no alpha without a mask for it.
      {"32 bits", Picture(32, "", argb32), "010203ff 040506ff 070809ff / ff0000ff 00ff00ff 0000ffff", false},
  };
  std::vector<Case> more(std::begin(cases), std::end(cases));
  {  // Masks after a 40-byte header.
    Case c{"16 bits 565 by masks", Picture(16, "", Le16s({0x0020, 0xFFFF, 0x8410, 0, 0xF800, 0x07E0, 0x001F, 0})),
           "ff0000ff 00ff00ff 0000ffff / 000400ff ffffffff 848284ff", false};
    c.bmp.compression = 3;
    c.bmp.masks = {0xF800, 0x07E0, 0x001F};
    more.push_back(c);
  }
  {  // A V5 header with an alpha mask.
    Case c{"32 bits with alpha", Picture(32, "", argb32), "01020300 04050680 070809ff / ff0000ff 00ff0000 0000ff80",
           true};
    c.bmp.headerSize = 124;
    c.bmp.compression = 3;
    c.bmp.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    more.push_back(c);
    c.name = "32 bits, no compression, V5 alpha mask";
    c.bmp.compression = 0;
    c.bmp.masks = {0, 0, 0, 0xFF000000};
    more.push_back(c);
    // Masks in another order: bytes R, G, B, A from the low one up.
    c.name = "32 bits, masks in RGBA order";
    c.bmp.headerSize = 56;
    c.bmp.compression = 3;
    c.bmp.masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    c.pixels = "03020100 06050480 090807ff / 0000ffff 00ff0000 ff000080";
    more.push_back(c);
    c.name = "32 bits, alpha mask but every alpha zero";
    c.bmp.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    c.bmp.pixels = Le32s({0x00FF0000, 0x0000FF00, 0x000000FF, 0x00010203, 0x00040506, 0x00070809});
    c.pixels = "010203ff 040506ff 070809ff / ff0000ff 00ff00ff 0000ffff";
    c.translucent = false;
    more.push_back(c);
  }
  {
    Case c{"24 bits top-down", Picture(24, "", rgb24), "ff0000ff 00ff00ff 0000ffff / 010203ff 040506ff 070809ff",
           false};
    c.bmp.height = -2;
    more.push_back(c);
    // The last row's padding may be missing.
    c.name = "24 bits, last padding cut";
    c.bmp.pixels.resize(c.bmp.pixels.size() - 3);
    more.push_back(c);
  }
  {  // The OS/2 core header: 3-byte palette entries.
    Case c{"core header, 8 bits", Picture(8, Bytes({0xCC, 0xBB, 0xAA, 0x33, 0x22, 0x11}), Bytes({0, 0, 1, 0, 1, 0, 1, 0})),
           "112233ff aabbccff 112233ff / aabbccff aabbccff 112233ff", false};
    c.bmp.headerSize = 12;
    more.push_back(c);
    c.name = "core header, 24 bits";
    c.bmp.bpp = 24;
    c.bmp.palette = "";
    c.bmp.pixels = rgb24;
    c.pixels = "010203ff 040506ff 070809ff / ff0000ff 00ff00ff 0000ffff";
    more.push_back(c);
  }
  {
    Bmp b;
    b.width = 4;
    b.height = 3;
    b.bpp = 8;
    b.compression = 1;
    b.palette = Bytes({10, 10, 10, 0, 20, 20, 20, 0, 30, 30, 30, 0});
    b.pixels = Bytes({0, 3, 2, 0, 1, 0, 1, 1, 0, 0,  // bottom row: 3 indexes as they are (padded), a run of 1
                      3, 1, 0, 2, 0, 1,              // a run of 3, then one right and one up
                      5, 0, 0, 1});                  // a run cut at the right edge, the end
    more.push_back({"RLE8", b,
                    "00000000 00000000 00000000 0a0a0aff / 141414ff 141414ff 141414ff 00000000 / "
                    "1e1e1eff 0a0a0aff 141414ff 141414ff",
                    true});
    b.width = 5;
    b.height = 2;
    b.bpp = 4;
    b.compression = 2;
    b.pixels = Bytes({0, 5, 0x01, 0x20, 0x10, 0, 0, 0,  // 5 indexes as they are (3 bytes, padded), end of row
                      4, 0x12, 0, 1});                   // a run of two alternating indexes, the end
    more.push_back({"RLE4", b, "141414ff 1e1e1eff 141414ff 1e1e1eff 00000000 / 0a0a0aff 141414ff 1e1e1eff 0a0a0aff 141414ff",
                    true});
  }

  for (const Case& c : more) ExpectPixels(c.name, c.bmp.File(), c.pixels, c.translucent);
}

TEST(Bmp, DamagedOrUnsupportedFilesAreRefusedWithAReason) {
  struct Case {
    const char* name;
    Bmp bmp;
    const char* error;
  };
  std::vector<Case> cases;
  auto add = [&](const char* name, const char* error, auto change) {
    Bmp b = Picture(24, "", std::string(24, '\x7F'));
    change(b);
    cases.push_back({name, b, error});
  };
  add("JPEG inside", "arquivo BMP com JPEG ou PNG embutido não suportado", [](Bmp& b) { b.compression = 4; });
  add("PNG inside", "arquivo BMP com JPEG ou PNG embutido não suportado", [](Bmp& b) { b.compression = 5; });
  add("unknown compression", "arquivo BMP com compressão não suportada", [](Bmp& b) { b.compression = 11; });
  add("64 bits", "arquivo BMP de 64 bits por pixel não suportado", [](Bmp& b) { b.bpp = 64; });
  add("masks on 24 bits", "arquivo BMP danificado", [](Bmp& b) { b.compression = 3, b.masks = {1, 2, 4}; });
  add("RLE of 24 bits", "arquivo BMP danificado", [](Bmp& b) { b.compression = 1; });
  add("RLE top-down", "arquivo BMP danificado", [](Bmp& b) {
    b.bpp = 8, b.compression = 1, b.height = -2, b.pixels = Bytes({3, 0, 0, 1});
  });
  add("RLE without its end", "arquivo BMP danificado", [](Bmp& b) {
    b.bpp = 8, b.compression = 1, b.pixels = Bytes({3, 0, 0, 0, 3, 0});
  });
  add("RLE run of indexes past the end", "arquivo BMP danificado", [](Bmp& b) {
    b.bpp = 8, b.compression = 1, b.pixels = Bytes({0, 9, 1, 2});
  });
  add("pixels a byte short", "arquivo BMP danificado", [](Bmp& b) { b.pixels.resize(20); });
  add("palette past the end", "arquivo BMP danificado", [](Bmp& b) {
    b.bpp = 8, b.coloursUsed = 200, b.pixels = "";
  });
  add("unknown header", "arquivo BMP com cabeçalho de tipo desconhecido", [](Bmp& b) { b.headerSize = 20; });
  add("no width", "imagem sem largura ou altura", [](Bmp& b) { b.width = 0; });
  add("negative width", "imagem sem largura ou altura", [](Bmp& b) { b.width = -3; });
  add("lowest height", "imagem grande demais (3 x 2147483648 pixels)", [](Bmp& b) { b.height = INT_MIN; });
  add("too wide", "imagem grande demais (16385 x 2 pixels)", [](Bmp& b) { b.width = 16385; });
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Decode(c.bmp.File(), &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  std::string error;
  EXPECT_FALSE(Decode(std::string("BM\0\0", 4), &error));
  EXPECT_EQ(error, "arquivo BMP danificado");
}

}  // namespace
}  // namespace velmora::image
