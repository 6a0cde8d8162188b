// Text primitives: padding, zero handling, replacement, trimming, UTF-8.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>

#include "util/VelUtil.h"

namespace velmora {
namespace {

TEST(TextHelpers, OnlyNumberKeepsAsciiDigitsOnly) {
  EXPECT_EQ(OnlyNumber("12.345.678/0001-90"), "12345678000190");
  EXPECT_EQ(OnlyNumber("a1 ٣ ２3"), "13");  // other scripts' digits are dropped
  EXPECT_EQ(OnlyNumber(""), "");
}

// The zero tests compare without a tolerance: 1e-30 is not zero, while negative zero is, because
// it compares equal to 0.
TEST(TextHelpers, EmptyAndZeroTestsAreExact) {
  EXPECT_TRUE(EstaVazio(""));
  EXPECT_TRUE(NaoEstaVazio(" "));  // blanks are content
  EXPECT_TRUE(EstaZerado(0.0L));
  EXPECT_TRUE(EstaZerado(-0.0L));
  EXPECT_TRUE(NaoEstaZerado(1e-30L));
}

// Lengths are in characters, not bytes: "ação" takes 6 bytes but has 4 characters, so a length of
// 6 still adds two zeros. A length of zero or less gives an empty text.
TEST(TextHelpers, PadCountsCodePointsAndCutsOnTheRight) {
  struct Case { std::string in; int len; std::string left, right; };
  const Case cases[] = {
      {"1234", 3, "123", "123"},  // a longer text keeps its first characters in both
      {"12", 5, "00012", "12000"},
      {"ação", 6, "00ação", "ação00"},
      {"ação", 2, "aç", "aç"},
      {"", 2, "00", "00"},
      {"abc", 0, "", ""},
      {"abc", -4, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in + " / " + std::to_string(c.len));
    EXPECT_EQ(PadLeft(c.in, c.len, U'0'), c.left);
    EXPECT_EQ(PadRight(c.in, c.len, "0"), c.right);
  }
  EXPECT_EQ(PadLeft("x", 3, U'é'), "ééx");
  EXPECT_EQ(PadRight("x", 3, "çz"), "xçç");  // only the first character of the fill text
  EXPECT_EQ(PadLeft("x", 3), "  x");
}

// Poem_Zeros trims a text before padding it, so " 12 " becomes "00012". A number too long for its
// width loses its last digits, not its first: 12345 in 3 places gives "123".
TEST(TextHelpers, ZeroPaddingAndRemoval) {
  EXPECT_EQ(Poem_Zeros(" 12 ", 5), "00012");
  EXPECT_EQ(Poem_Zeros(7, 3), "007");
  EXPECT_EQ(IntToStrZero(12345, 3), "123");
  EXPECT_EQ(IntToStrZero(0, 2), "00");

  struct Case { const char* in; const char* out; };
  // A text made only of zeros keeps one of them, but a zero before a letter goes: "0a" gives "a".
  const Case cases[] = {{"000", "0"}, {"0012", "12"}, {"", ""}, {"0", "0"}, {"0a", "a"}, {"100", "100"}};
  for (const Case& c : cases) EXPECT_EQ(RemoveZerosEsquerda(c.in), c.out) << c.in;
}

TEST(TextHelpers, FastStringReplace) {
  struct Case { const char* s; const char* from; const char* to; bool all, ignoreCase; const char* out; };
  const Case cases[] = {
      {"a-b-c", "-", "+", false, false, "a+b-c"},
      {"a-b-c", "-", "+", true, false, "a+b+c"},
      {"aaa", "aa", "b", true, false, "ba"},        // no overlapping matches
      {"aa", "a", "aa", true, false, "aaaa"},       // replaced text is not searched again
      {"Ação NFE nfe", "nFe", "X", true, true, "Ação X X"},
      {"Ação NFE nfe", "nFe", "X", true, false, "Ação NFE nfe"},
      {"", "a", "b", true, false, ""},
      {"abc", "", "x", true, false, "abc"},
      {"abc", "b", "", true, false, "ac"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " [" + c.from + "]");
    EXPECT_EQ(FastStringReplace(c.s, c.from, c.to, c.all, c.ignoreCase), c.out);
  }
}

TEST(TextHelpers, TrimRemovesBlanksAndControlsOnly) {
  const std::string s = "\t\r\n ação \x01\x1f";
  EXPECT_EQ(Trim(s), "ação");
  EXPECT_EQ(TrimLeft(s), "ação \x01\x1f");
  EXPECT_EQ(TrimRight(s), "\t\r\n ação");
  EXPECT_EQ(Trim(" \t "), "");
  EXPECT_EQ(Trim("\xc2\xa0x"), "\xc2\xa0x");  // a no-break space is above 32
}

// Only a to z and A to Z change, so the bytes of an accented letter are never altered and the text
// stays valid UTF-8.
TEST(TextHelpers, AsciiCaseMappingLeavesOtherLettersAlone) {
  EXPECT_EQ(UpperCaseAscii("nfe ação"), "NFE AçãO");
  EXPECT_EQ(LowerCaseAscii("NFE AÇÃO"), "nfe aÇÃo");
}

// The index starts at 1, and a lower one is taken as 1 without shortening the count: index -5 with
// count 2 still gives "aç". A count running past the end stops there, and an index past the end
// gives an empty text.
TEST(TextHelpers, CopyCountsCodePoints) {
  struct Case { std::ptrdiff_t index, count; const char* out; };
  const Case cases[] = {{1, 2, "aç"}, {2, 2, "çã"}, {0, 1, "a"}, {-5, 2, "aç"}, {4, 10, "o"},
                        {5, 1, ""}, {99, 1, ""}, {2, 0, ""}, {2, -1, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(Copy("ação", c.index, c.count), c.out) << c.index << "," << c.count;
  EXPECT_EQ(Utf8Length("ação€😀"), 6u);
  // Every start and length of a text longer than a word, stray bytes included.
  const std::string misto = "<det nItem=\"1\">ação€😀 x\x80\xBF\xC3y😀😀z";
  for (std::size_t de = 0; de < misto.size(); ++de)
    for (std::size_t n = 0; de + n <= misto.size(); ++n) {
      std::size_t esperado = 0;
      // Bytes of the form 10xxxxxx continue a character, so counting all others counts the
      // characters. A piece cut inside a character does not count the leftover bytes at its start,
      // while a lone lead byte counts as one.
      for (std::size_t i = de; i < de + n; ++i) esperado += (static_cast<unsigned char>(misto[i]) & 0xC0) != 0x80;
      ASSERT_EQ(Utf8Length(std::string_view(misto).substr(de, n)), esperado) << de << ' ' << n;
    }
}

// Apart from stray and cut sequences, the rejected texts include overlong forms (C0 80, E0 80 80),
// a surrogate (ED A0 80) and a value above U+10FFFF (F4 90 80 80).
TEST(TextHelpers, IsValidUtf8RejectsMalformedSequences) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("ação € 😀"));
  // The explicit length keeps the zero byte inside the text; built from the literal alone, the
  // string would end after "a".
  EXPECT_TRUE(IsValidUtf8(std::string("a\0b", 3)));
  for (const char* bad : {"\xe7", "a\xc3", "\xc0\x80", "\xe0\x80\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                          "\x80", "\xc3\x28", "\xff"})
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;
}

// Texts of a few bytes that tags are made of, so that needles are found
// (and nearly found) at every offset, the last few bytes of a text included.
TEST(TextHelpers, FindTextAndSignatureSearchFindWhatAPlainSearchFinds) {
  // The fixed seed makes a failure repeat on the next run. It must not be zero, since shifts and
  // XORs would then yield zero forever.
  std::uint64_t x = 88172645463325252ULL;
  // Returns a value from 0 to n - 1, so n must not be zero; that is why the caller tests
  // texto.empty() before drawing a position in it.
  auto aleatorio = [&x](std::size_t n) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    return static_cast<std::size_t>(x % n);
  };
  const char bytes[] = {'<', '/', 'a', 'b', '>', 's', 'S'};
  for (int vez = 0; vez < 20000; ++vez) {
    std::string texto(aleatorio(90), ' ');
    for (char& c : texto) c = bytes[aleatorio(sizeof bytes)];
    // The start can lie up to two bytes past the end, which must give npos even for an empty
    // needle. Exactly at the end, an empty needle is still found.
    const std::size_t de = aleatorio(texto.size() + 3);
    std::string agulha;
    if (aleatorio(2) == 0 && !texto.empty()) {
      const std::size_t i = aleatorio(texto.size());
      // Half of the draws take the needle from the text itself, so that real matches are common;
      // substr shortens it at the end of the text. The match may still lie before the start of the
      // search.
      agulha = texto.substr(i, aleatorio(24));
    } else {
      agulha.resize(aleatorio(5));
      for (char& c : agulha) c = bytes[aleatorio(sizeof bytes)];
    }
    const std::size_t esperado = de > texto.size() ? std::string_view::npos : std::string_view(texto).find(agulha, de);
    ASSERT_EQ(FindText(texto, agulha, de), esperado) << texto << " | " << agulha << " | " << de;

    // "<signature" in any case, anywhere, or cut short by the end.
    if (aleatorio(3) == 0) texto.insert(aleatorio(texto.size() + 1), aleatorio(2) ? "<SigNature" : "<signatur");
    std::string minusculo = texto;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : minusculo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(XmlEstaAssinado(texto), minusculo.find("<signature") != std::string::npos) << texto;
  }
}

// Blanks around the path are trimmed before the slash is added. An empty path stays empty, as a
// lone "/" would mean the root folder.
TEST(Paths, PathWithDelimAddsOneSlash) {
  EXPECT_EQ(PathWithDelim("  /tmp/a \t"), "/tmp/a/");
  EXPECT_EQ(PathWithDelim("/tmp/a/"), "/tmp/a/");
  EXPECT_EQ(PathWithDelim("   "), "");
  EXPECT_EQ(PathWithDelim(""), "");
}

TEST(Paths, ApplicationPathIsTheFolderOfThisProgram) {
  const std::string path = ApplicationPath();
  // Stops the test here on an empty path, because back and front are undefined on an empty string.
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), '/');
  EXPECT_EQ(path.front(), '/');
  EXPECT_TRUE(std::filesystem::exists(path + "velmora_util_tests")) << path;
}

}  // namespace
}  // namespace velmora
