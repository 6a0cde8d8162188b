// Encoding detection, Windows-1252 conversions, declarations and entities.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <string>

#include "util/VelExceptions.h"
#include "util/VelUtil.h"

namespace velmora {
namespace {

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

TEST(XmlTextTest, XmlEhUTF8LooksAtTheFirst50Characters) {
  struct Case { std::string xml; bool utf8; };
  const Case cases[] = {
      {kDecl + "<NFe/>", true},
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>", true},
      {"<?xml version=\"1.0\" ENCODING='Utf-8'?>", true},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NFe/>", false},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>utf-8", true},  // "utf-8" within 50 characters
      {std::string(45, ' ') + kDecl, false},                           // "encoding" past the 50th
      {"<?xml utf-8 encoding=\"x\"?>", false},                         // "utf-8" before "encoding"
      {"<NFe>utf-8</NFe>", false},
      // 20 two-byte letters: 41 characters but 61 bytes to the end of "utf-8"
      {[] { std::string s; for (int i = 0; i < 20; ++i) s += "é"; return s + "<?xml encoding=\"utf-8\"?>"; }(), true},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlEhUTF8(c.xml), c.utf8) << c.xml;
}

TEST(XmlTextTest, SignatureAndDeclaration) {
  EXPECT_TRUE(XmlEstaAssinado("<NFe><Signature xmlns=\"x\"/></NFe>"));
  EXPECT_TRUE(XmlEstaAssinado("<SIGNATURE>"));
  EXPECT_FALSE(XmlEstaAssinado("<NFe>Signature</NFe>"));

  struct Case { const char* xml; const char* decl; const char* removed; };
  const Case cases[] = {
      {"<?xml version=\"1.0\"?><a/>", "<?xml version=\"1.0\"?>", "<a/>"},
      {"  <?xml a?><a/><?pi?>", "<?xml a?>", "  <a/><?pi?>"},
      {"<?" "?><a/>", "<?" "?>", "<a/>"},  // "?>" two characters after "<?"
      {"<?><a/>", "", "<?><a/>"},    // the "?>" overlapping "<?" does not count
      {"<a/>", "", "<a/>"},
      {"<?xml <a/>", "", "<?xml <a/>"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ObtemDeclaracaoXML(c.xml), c.decl) << c.xml;
    EXPECT_EQ(RemoverDeclaracaoXML(c.xml), c.removed) << c.xml;
  }
}

// Windows-1252 decoding of one byte according to the system's iconv.
std::string IconvCp1252(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
  char in = static_cast<char>(byte);
  char out[8];
  char* inPtr = &in;
  char* outPtr = out;
  std::size_t inLeft = 1, outLeft = sizeof out;
  const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) return {};
  return std::string(out, static_cast<std::size_t>(outPtr - out));
}

TEST(XmlTextTest, Windows1252DecodingMatchesIconvAndEveryByteRoundTrips) {
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  const std::string text = AnsiToNativeString(allBytes);
  ASSERT_TRUE(IsValidUtf8(text));
  EXPECT_EQ(Utf8Length(text), 256u);
  EXPECT_EQ(NativeToAnsiString(text), allBytes);

  for (int b = 0; b < 256; ++b) {
    const std::string one = AnsiToNativeString(std::string(1, static_cast<char>(b)));
    const std::string expected = IconvCp1252(static_cast<unsigned char>(b));
    if (expected.empty())  // undefined in Windows-1252: the C1 control of the same value
      EXPECT_EQ(one, std::string({static_cast<char>(0xC2), static_cast<char>(b)})) << b;
    else
      EXPECT_EQ(one, expected) << b;
  }
}

TEST(XmlTextTest, NativeToAnsiTransliteratesWhatTheCodePageLacks) {
  struct Case { std::string text; std::string bytes; };
  const Case cases[] = {
      {"ação €", "a\xe7\xe3o \x80"},
      {"Łódź", "L\xf3" "dz"},  // closest equivalents
      {"→", "->"},
      {"中文", "??"},          // no equivalent
      {"a\xff" "b", "a?b"},    // a stray byte is no character
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NativeToAnsiString(c.text), c.bytes) << c.text;
}

TEST(XmlTextTest, Utf8DecodingFallsBackToAnsi) {
  EXPECT_EQ(UTF8ToNativeString("ação"), "ação");
  EXPECT_EQ(UTF8ToNativeString("a\xe7\xe3o"), "ação");  // invalid UTF-8: read as Windows-1252
  EXPECT_EQ(UTF8ToNativeString(""), "");
  EXPECT_EQ(DecodeToString("\xc3\xa7", true), "ç");
  EXPECT_EQ(DecodeToString("\xc3\xa7", false), "Ã§");
  EXPECT_EQ(NativeStringToUTF8("ç"), "\xc3\xa7");
}

TEST(XmlTextTest, ConverteXMLtoNativeStringDecodesDeclaredUtf8) {
  // A UTF-8 file read one byte per character, as the note collection loads it.
  const std::string utf8File = kDecl + "<a>ação €</a>";
  EXPECT_EQ(ConverteXMLtoNativeString(AnsiToNativeString(utf8File)), "<a>ação €</a>");
  // Declared UTF-8 but written in Windows-1252: the ANSI fallback.
  EXPECT_EQ(ConverteXMLtoNativeString(AnsiToNativeString(kDecl + "<a>a\xe7\xe3o</a>")), "<a>ação</a>");
  // Not declared UTF-8: unchanged, declaration included.
  const std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>ação</a>";
  EXPECT_EQ(ConverteXMLtoNativeString(latin), latin);
}

TEST(XmlTextTest, ConverteXMLtoUTF8AddsTheDeclaration) {
  EXPECT_EQ(kDecl.size(), 38u);
  const std::string converted = ConverteXMLtoUTF8("<a>ção</a>");
  EXPECT_EQ(converted, kDecl + "<a>ção</a>");  // a UTF-8 document, not double-encoded
  EXPECT_EQ(ConverteXMLtoUTF8(converted), converted);
  const std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>";
  EXPECT_EQ(ConverteXMLtoUTF8(latin), kDecl + latin);  // the old declaration stays behind
}

TEST(XmlTextTest, ParseTextReplacesEntitiesInOrder) {
  struct Case { std::string in; bool utf8; std::string out; };
  const Case cases[] = {
      {"&amp;lt;", true, "<"},  // "&amp;" first
      {"&lt;b&gt; &quot;x&quot; &#39;y&apos;", true, "<b> \"x\" 'y'"},
      {"&aacute;&Aacute;&acirc;&Acirc;&atilde;&Atilde;&agrave;&Agrave;", true, "áÁâÂãÃàÀ"},
      {"&eacute;&Eacute;&ecirc;&Ecirc;&iacute;&Iacute;&oacute;&Oacute;", true, "éÉêÊíÍóÓ"},
      {"&otilde;&Otilde;&ocirc;&Ocirc;&uacute;&Uacute;&uuml;&Uuml;&ccedil;&Ccedil;", true, "õÕôÔúÚüÜçÇ"},
      {"&#233; &AMP; &nbsp; &amp", true, "&#233; &AMP; &nbsp; &amp"},  // left as they stand
      {"a\xe7\xe3o &amp; b", false, "ação & b"},
      {"ação &amp;amp;", true, "ação &amp;"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseText(c.in, true, c.utf8), c.out) << c.in;
  EXPECT_EQ(ParseText("a<b & \"c\" 'd'>", false), "a&lt;b &amp; &quot;c&quot; &#39;d&#39;&gt;");
}

TEST(XmlTextTest, HexToAscii) {
  struct Case { const char* in; std::string out; };
  const Case cases[] = {{"414243", "ABC"}, {" 4142 \r\n", "AB"}, {"414", "A"}, {"", ""},
                        {"00fFa0", std::string("\x00\xff\xa0", 3)}, {"41é", "A"}};
  for (const Case& c : cases) EXPECT_EQ(HexToAscii(c.in), c.out) << c.in;

  for (const char* bad : {"4G", "x1", "41 42", "4é"}) {
    EXPECT_THROW(HexToAscii(bad), EConvertError) << bad;
    RawByteString value = "old";
    EXPECT_FALSE(TryHexToAscii(bad, value)) << bad;
    EXPECT_EQ(value, "");
  }
  RawByteString value;
  EXPECT_TRUE(TryHexToAscii("4a", value));
  EXPECT_EQ(value, "J");
}

// Texts made of characters with and without a Windows-1252 byte (and a
// stray byte): the checks answer what converting the text answers.
TEST(XmlTextTest, Cp1252ChecksAgreeWithTheConversions) {
  const char* pecas[] = {"a", "<", "\xC3\xA9" /* é */, "\xC3\x83" /* Ã */, "\xC2\xA9" /* © */,
                         "\xE2\x82\xAC" /* € */, "\xC2\x81", "\xC5\x81" /* Ł */, "\xC6\x92" /* ƒ */,
                         "\xC2\xA0", "\xC3\xB0" /* ð */, "\xC2\x9F", "\xC3\xA3", "\xE9"};
  std::uint64_t x = 0x2545F4914F6CDD1DULL;
  for (int vez = 0; vez < 20000; ++vez) {
    std::string texto;
    for (x ^= x << 13, x ^= x >> 7, x ^= x << 17; texto.size() < (x % 12); x = x * 6364136223846793005ULL + 1)
      texto += pecas[(x >> 40) % (sizeof pecas / sizeof *pecas - (vez % 4 == 0 ? 0 : 1))];
    // A run of ASCII somewhere (maybe inside a character), so that the
    // other bytes fall anywhere in the blocks a long text is read in.
    if (vez % 2 == 1) texto.insert((x >> 20) % (texto.size() + 1), std::string((x >> 30) % 80, 'a'));
    const bool cabe = AnsiToNativeString(NativeToAnsiString(texto)) == texto && IsValidUtf8(texto);
    ASSERT_EQ(CabeEmCp1252(texto), cabe) << texto;
    if (!cabe) continue;
    const std::string ansi = NativeToAnsiString(texto);
    ASSERT_EQ(Cp1252EhOutroUtf8(texto), IsValidUtf8(ansi) && ansi != texto) << texto;
  }
}

}  // namespace
}  // namespace velmora
