// JPEG files are kept as they are: their size and colour channels read from
// the frame header, the Adobe segment that marks inverted CMYK values, and
// the frames a PDF viewer cannot show refused with a reason.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "report/image/Bitmap.h"
#include "report/image/Jpeg.h"

namespace velmora::image {
namespace {

using namespace test;

// The stored length counts its own two bytes but not the marker, hence body + 2: the 14-byte JFIF
// body gets length 16. The field has 16 bits, so a body may hold at most 65533 bytes.
std::string Segment(int marker, const std::string& body) {
  std::string s = Bytes({0xFF, marker});
  PutBe16(s, static_cast<std::uint32_t>(body.size() + 2));
  return s + body;
}

// Height goes before width. Each channel adds three bytes after six fixed ones, so three channels
// give a 15-byte body and a stored length of 17. Values are not checked, which lets the refusal
// cases ask for height 0 or two channels.
std::string Frame(int marker, int precision, int height, int width, int components) {
  std::string body = Bytes({precision});
  PutBe16(body, static_cast<std::uint32_t>(height));
  PutBe16(body, static_cast<std::uint32_t>(width));
  body += static_cast<char>(components);
  for (int i = 1; i <= components; ++i) body += Bytes({i, 0x11, 0});
  return Segment(marker, body);
}

// The explicit lengths keep the zero bytes inside the literals; without them each string would end
// at its first zero.
const std::string kJfif = Segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
const std::string kAdobe = Segment(0xEE, std::string("Adobe\0\x64\0\0\0\0\2", 12));
// FF 00 inside the scan data is an escaped data byte, not a marker; FF D9 ends the image.
const std::string kScan = Segment(0xDA, Bytes({1, 1, 0, 0, 63, 0})) + Bytes({0x12, 0x34, 0xFF, 0x00, 0xFF, 0xD9});

std::string Jpeg(const std::string& segments) { return Bytes({0xFF, 0xD8}) + segments + kScan; }

TEST(Jpeg, FrameHeaderAndAdobeSegmentAreRead) {
  struct Case {
    const char* name;
    std::string bytes;
    int width, height, components;
    bool inverted;
  };
  // Frame takes height first while these columns list width first, so 32, 48 is expected as 48 x
  // 32. Inversion needs four channels and the Adobe name together, and the segment may follow the
  // frame, so reading must go on until the scan. The Adobf body is also 12 bytes long, so only the
  // name tells it apart.
  const Case cases[] = {
      {"baseline RGB", Jpeg(kJfif + Frame(0xC0, 8, 32, 48, 3)), 48, 32, 3, false},
      {"extended grey", Jpeg(Frame(0xC1, 8, 1, 16384, 1)), 16384, 1, 1, false},
      {"progressive RGB", Jpeg(kJfif + Frame(0xC2, 8, 600, 800, 3)), 800, 600, 3, false},
      {"CMYK, Adobe", Jpeg(kAdobe + Frame(0xC0, 8, 10, 20, 4)), 20, 10, 4, true},
      {"CMYK, Adobe after the frame", Jpeg(Frame(0xC2, 8, 10, 20, 4) + kAdobe), 20, 10, 4, true},
      {"CMYK without Adobe", Jpeg(kJfif + Frame(0xC0, 8, 10, 20, 4)), 20, 10, 4, false},
      {"RGB with Adobe", Jpeg(kAdobe + Frame(0xC0, 8, 10, 20, 3)), 20, 10, 3, false},
      {"CMYK, another APP14", Jpeg(Segment(0xEE, "Adobf\1\2\3\4\5\6\7") + Frame(0xC0, 8, 10, 20, 4)), 20, 10, 4,
       false},
      {"fill bytes before markers", Jpeg(Bytes({0xFF, 0xFF}) + kJfif + Bytes({0xFF}) + Frame(0xC0, 8, 2, 3, 1)), 3,
       2, 1, false},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto b = Decode(c.bytes, &error);
    ASSERT_TRUE(b) << c.name << ": " << error;
    EXPECT_TRUE(b->IsJpeg()) << c.name;
    EXPECT_EQ(b->jpeg, c.bytes) << c.name;
    EXPECT_TRUE(b->rgba.empty()) << c.name;
    EXPECT_EQ(b->width, c.width) << c.name;
    EXPECT_EQ(b->height, c.height) << c.name;
    EXPECT_EQ(b->jpegComponents, c.components) << c.name;
    EXPECT_EQ(b->adobeInverted, c.inverted) << c.name;
  }
  // Case has no column for the progressive flag, so it is checked on the header itself.
  const auto progressive = ReadJpegHeader(Jpeg(Frame(0xC2, 8, 1, 1, 1)));
  ASSERT_TRUE(progressive);
  EXPECT_TRUE(progressive->progressive);
}

TEST(Jpeg, FramesViewersCannotShowAndDamagedMarkersAreRefused) {
  // The full stored length is 17; 11 covers only the length field, the six fixed bytes and one
  // three-byte channel entry, while the channel count still says 3.
  std::string shortFrame = Frame(0xC0, 8, 10, 20, 3);
  shortFrame[3] = 11;  // the length leaves out the last component
  // Offset 5 is the low byte of APP0's length, after two markers of two bytes and the high byte.
  // It turns 16 into 127, more than the 55 bytes of the whole file.
  std::string longSegment = Jpeg(kJfif + Frame(0xC0, 8, 10, 20, 3));
  longSegment[5] = 0x7F;  // APP0 now runs past the end
  const Refusal cases[] = {
      {"12 bits", Jpeg(Frame(0xC1, 12, 10, 20, 3)), "arquivo JPEG de 12 bits por amostra não suportado"},
      {"lossless", Jpeg(Frame(0xC3, 8, 10, 20, 3)),
       "arquivo JPEG sem perdas, hierárquico ou de codificação aritmética não suportado"},
      {"arithmetic", Jpeg(Frame(0xC9, 8, 10, 20, 3)),
       "arquivo JPEG sem perdas, hierárquico ou de codificação aritmética não suportado"},
      {"2 channels", Jpeg(Frame(0xC0, 8, 10, 20, 2)), "arquivo JPEG com 2 componentes de cor não suportado"},
      {"no height", Jpeg(Frame(0xC0, 8, 0, 20, 3)), "imagem sem largura ou altura"},
      {"too wide", Jpeg(Frame(0xC0, 8, 10, 16385, 3)), "imagem grande demais (16385 x 10 pixels)"},
      {"scan before the frame", Jpeg(kJfif), "arquivo JPEG danificado"},
      {"two frames", Jpeg(Frame(0xC0, 8, 10, 20, 3) + Frame(0xC0, 8, 10, 20, 3)), "arquivo JPEG danificado"},
      {"frame shorter than its channels", Jpeg(shortFrame), "arquivo JPEG danificado"},
      {"segment past the end", longSegment, "arquivo JPEG danificado"},
      {"end before any scan", Bytes({0xFF, 0xD8}) + Frame(0xC0, 8, 10, 20, 3) + Bytes({0xFF, 0xD9}),
       "arquivo JPEG danificado"},
      {"no marker", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 2, 0x12}), "arquivo JPEG danificado"},
  };
  ExpectRefused(cases);
}

}  // namespace
}  // namespace velmora::image
