#include "util/VelUtil.h"

#include <iconv.h>
#include <locale.h>
#include <time.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "util/VelExceptions.h"

namespace velmora {

namespace {

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// End of the run of ASCII bytes (below 0x80) of S that starts at i, looked at
// eight bytes at a time: documents are mostly ASCII.
std::size_t FimAscii(std::string_view S, std::size_t i) {
  const char* const p = S.data();
  const std::size_t n = S.size();
#if defined(__SSE2__)
  // A long run thirty-two bytes at a time; the block that ends it is then
  // looked at eight bytes at a time.
  for (; i + 32 <= n; i += 32) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
    if (_mm_movemask_epi8(_mm_or_si128(a, b)) != 0) break;
  }
#endif
  for (std::uint64_t bloco; i + 8 <= n; i += 8) {
    std::memcpy(&bloco, p + i, 8);
    if (bloco & 0x8080808080808080ULL) break;
  }
  while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}

// Byte offset of the code point that starts `count` code points after `from`
// (or S.size() when the text ends first).
std::size_t SkipCodePoints(std::string_view S, std::size_t from, std::size_t count) {
  std::size_t i = from;
  while (count > 0 && i < S.size()) {
    ++i;
    while (i < S.size() && IsContinuationByte(static_cast<unsigned char>(S[i]))) ++i;
    --count;
  }
  return i;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one well-formed UTF-8 sequence at S[i]; returns its length, or 0
// when the bytes there are not valid UTF-8.
std::size_t DecodeUtf8(std::string_view S, std::size_t i, char32_t& cp) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(S[i + k]); };
  const unsigned char c = b(0);
  std::size_t len;
  char32_t min;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > S.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if (!IsContinuationByte(b(k))) return 0;
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

std::string FirstCodePoint(std::string_view S) {
  return std::string(S.substr(0, SkipCodePoints(S, 0, 1)));
}

std::string Pad(std::string_view AString, int nLen, std::string_view fill, bool left) {
  if (nLen <= 0) return {};
  const std::size_t want = static_cast<std::size_t>(nLen);
  const std::size_t have = Utf8Length(AString);
  if (have >= want) return std::string(AString.substr(0, SkipCodePoints(AString, 0, want)));
  std::string padding;
  padding.reserve((want - have) * fill.size());
  for (std::size_t i = have; i < want; ++i) padding += fill;
  return left ? padding + std::string(AString) : std::string(AString) + padding;
}

std::string CodePointText(char32_t c) {
  std::string s;
  AppendUtf8(s, c);
  return s;
}

// In-place replacement of every occurrence; leaves the text untouched (and
// uncopied) when the pattern does not occur.
void ReplaceEvery(std::string& S, std::string_view from, std::string_view to) {
  std::size_t pos = S.find(from);
  if (pos == std::string::npos) return;
  std::string out;
  out.reserve(S.size());
  std::size_t last = 0;
  while (pos != std::string::npos) {
    out.append(S, last, pos - last);
    out += to;
    last = pos + from.size();
    pos = S.find(from, last);
  }
  out.append(S, last, std::string::npos);
  S.swap(out);
}

// ------------------------------------------------------------ Windows-1252

// Code points of the bytes 0x80..0x9F; the five bytes that Windows-1252
// leaves undefined map to the C1 control of the same value, so every byte
// survives a round trip through text.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of a code point, or -1 when the code page lacks it.
int Cp1252Byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kCp1252High.size(); ++i)
    if (kCp1252High[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

// Closest Windows-1252 equivalent of characters the code page lacks, through
// iconv's transliteration. Transliteration tables come from LC_CTYPE, and
// the C locale has hardly any, so a UTF-8 locale is used for the call.
class Transliterator {
 public:
  Transliterator() {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      locale_ = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
      if (locale_ != static_cast<locale_t>(nullptr)) break;
    }
    cd_ = iconv_open("WINDOWS-1252//TRANSLIT", "UTF-8");
  }
  ~Transliterator() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    if (locale_ != static_cast<locale_t>(nullptr)) freelocale(locale_);
  }
  Transliterator(const Transliterator&) = delete;
  Transliterator& operator=(const Transliterator&) = delete;

  // Appends the replacement of one character (UTF-8 in `ch`) to `out`.
  void Append(std::string_view ch, std::string& out) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      out += '?';
      return;
    }
    locale_t previous = static_cast<locale_t>(nullptr);
    if (locale_ != static_cast<locale_t>(nullptr)) previous = uselocale(locale_);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
    std::string in(ch);
    char buffer[64];
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
    if (previous != static_cast<locale_t>(nullptr)) uselocale(previous);
    if (rc == static_cast<std::size_t>(-1) || inLeft != 0)
      out += '?';
    else
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
  }

 private:
  locale_t locale_ = static_cast<locale_t>(nullptr);
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

// ------------------------------------------------------------ numbers

// Decimal digits of |value| to 18 significant digits: value = 0.D * 10^pointPos.
// D has no leading zero; it is empty for zero. Rounding may add a digit.
struct DecimalDigits {
  char digits[24];
  long count = 0;
  long pointPos = 0;
};

DecimalDigits ToDecimal18(long double absValue) {
  DecimalDigits d;
  if (absValue == 0) return d;
  char buf[64];
  // "d.ddddddddddddddddde+XX", as printf's "%.17Le" gives it. A value that
  // is a double (most are: they were read as doubles) is written through the
  // double conversion, which gives the same digits without printf's
  // arbitrary-precision path.
  const double asDouble = static_cast<double>(absValue);
  const auto written =
      static_cast<long double>(asDouble) == absValue
          ? std::to_chars(buf, buf + sizeof buf, asDouble, std::chars_format::scientific, 17)
          : std::to_chars(buf, buf + sizeof buf, absValue, std::chars_format::scientific, 17);
  const std::string_view s(buf, static_cast<std::size_t>(written.ptr - buf));
  const std::size_t e = s.find('e');
  d.digits[d.count++] = s[0];
  for (std::size_t i = 2; i < e; ++i) d.digits[d.count++] = s[i];
  long exp10 = 0;
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp10);
  d.pointPos = exp10 + 1;
  return d;
}

// Rounds to `decimals` places, halves away from zero, on the decimal digits.
void RoundDecimal(DecimalDigits& d, long decimals) {
  const long keep = d.pointPos + decimals;
  if (keep >= d.count) return;
  if (keep < 0) {  // the first dropped digit is an implicit zero
    d.count = 0;
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.count = keep;
  if (!up) {
    while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
    if (d.count == 0) d.pointPos = 0;
    return;
  }
  long i = d.count;
  while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
  if (i == 0) {
    std::memmove(d.digits + 1, d.digits, static_cast<std::size_t>(d.count));
    d.digits[0] = '1';
    ++d.count;
    ++d.pointPos;
  } else {
    ++d.digits[i - 1];
  }
}

// A number mask; prefix and suffix are parts of the mask text, which must
// outlive it.
struct NumberMask {
  std::string_view prefix, suffix;
  int intZeros = 0;
  int decZeros = 0;
  int decPlaces = 0;  // "0" and "#" after the decimal mark
  bool grouping = false;
};

NumberMask ParseMask(std::string_view mask) {
  NumberMask m;
  auto place = [](char c) { return c == '0' || c == '#' || c == '.' || c == ','; };
  std::size_t first = 0;
  while (first < mask.size() && !place(mask[first])) ++first;
  if (first == mask.size()) {
    m.prefix = mask;
    return m;
  }
  std::size_t last = mask.size() - 1;
  while (!place(mask[last])) --last;
  m.prefix = mask.substr(0, first);
  m.suffix = mask.substr(last + 1);
  bool afterMark = false;
  for (std::size_t i = first; i <= last; ++i) {
    const char c = mask[i];
    if (c == '.' && !afterMark) {
      afterMark = true;
    } else if (c == ',' && !afterMark) {
      m.grouping = true;
    } else if (c == '0' || c == '#') {
      if (afterMark) {
        ++m.decPlaces;
        if (c == '0') ++m.decZeros;
      } else if (c == '0') {
        ++m.intZeros;
      }
    }
    // anything else inside the mask is ignored
  }
  return m;
}

[[noreturn]] void RaiseFloatError(const std::string& text) {
  throw EConvertError("'" + text + "' is not a valid floating point value");
}

// ------------------------------------------------------------ dates

constexpr long long kMSecsPerDay = 86400000;
// Day number (days since 30/12/1899) of 01/01/0001 and of 31/12/9999.
constexpr long long kMinDay = -693593;
constexpr long long kMaxDay = 2958465;

// Days since 30/12/1899 of a proleptic Gregorian date.
constexpr long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468 + 25569;
}
static_assert(DaysFromCivil(1899, 12, 30) == 0);
static_assert(DaysFromCivil(1, 1, 1) == kMinDay);
static_assert(DaysFromCivil(9999, 12, 31) == kMaxDay);

void CivilFromDays(long long dayNumber, int& y, int& m, int& d) {
  const long long z = dayNumber - 25569 + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

bool IsLeapYear(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

// Splits a date-time into a day number and the milliseconds of the day.
// Date part truncated toward zero, time from the absolute fraction; a time
// that rounds up to 24:00 moves to the next calendar day.
bool SplitDateTime(TDateTime value, long long& day, long long& msOfDay) {
  if (!std::isfinite(value) || value < kMinDay - 1 || value > kMaxDay + 1) return false;
  const double whole = std::trunc(value);
  day = static_cast<long long>(whole);
  msOfDay = std::llround(std::fabs(value - whole) * kMSecsPerDay);
  if (msOfDay >= kMSecsPerDay) {
    msOfDay -= kMSecsPerDay;
    ++day;
  }
  return day >= kMinDay && day <= kMaxDay;
}

void AppendNumber(std::string& out, long long value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) out.append(static_cast<std::size_t>(width) - s.size(), '0');
  out += s;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// ------------------------------------------------------------ XML text

const std::string kUTF8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

struct Entity {
  std::string_view name;
  std::string_view text;
};

// Applied one after another; "&amp;" first, so "&amp;lt;" ends up as "<".
constexpr std::array<Entity, 32> kEntities = {{
    {"&amp;", "&"},       {"&lt;", "<"},        {"&gt;", ">"},        {"&quot;", "\""},
    {"&#39;", "'"},       {"&aacute;", "á"},    {"&Aacute;", "Á"},    {"&acirc;", "â"},
    {"&Acirc;", "Â"},     {"&atilde;", "ã"},    {"&Atilde;", "Ã"},    {"&agrave;", "à"},
    {"&Agrave;", "À"},    {"&eacute;", "é"},    {"&Eacute;", "É"},    {"&ecirc;", "ê"},
    {"&Ecirc;", "Ê"},     {"&iacute;", "í"},    {"&Iacute;", "Í"},    {"&oacute;", "ó"},
    {"&Oacute;", "Ó"},    {"&otilde;", "õ"},    {"&Otilde;", "Õ"},    {"&ocirc;", "ô"},
    {"&Ocirc;", "Ô"},     {"&uacute;", "ú"},    {"&Uacute;", "Ú"},    {"&uuml;", "ü"},
    {"&Uuml;", "Ü"},      {"&ccedil;", "ç"},    {"&Ccedil;", "Ç"},    {"&apos;", "'"},
}};

int HexValue(std::string_view ch) {
  if (ch.size() != 1) return -1;
  const char c = ch[0];
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// ============================================================ texts

std::string VelStr(std::string_view AString) { return std::string(AString); }

std::string OnlyNumber(std::string_view AValue) {
  std::string out;
  for (const char c : AValue)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

std::string OnlyDigitsAndUpper(std::string_view AValue) {
  std::string out;
  for (const char c : AValue)
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) out += c;
  return out;
}

bool EstaVazio(std::string_view AValue) { return AValue.empty(); }
bool NaoEstaVazio(std::string_view AValue) { return !AValue.empty(); }
bool EstaZerado(long double AValue) { return AValue == 0; }
bool NaoEstaZerado(long double AValue) { return AValue != 0; }

std::string PadLeft(std::string_view AString, int nLen, char32_t Caracter) {
  return Pad(AString, nLen, CodePointText(Caracter), true);
}
std::string PadRight(std::string_view AString, int nLen, char32_t Caracter) {
  return Pad(AString, nLen, CodePointText(Caracter), false);
}
std::string PadLeft(std::string_view AString, int nLen, std::string_view Caracter) {
  return Pad(AString, nLen, Caracter.empty() ? " " : FirstCodePoint(Caracter), true);
}
std::string PadRight(std::string_view AString, int nLen, std::string_view Caracter) {
  return Pad(AString, nLen, Caracter.empty() ? " " : FirstCodePoint(Caracter), false);
}

std::string Poem_Zeros(std::string_view Texto, int Tamanho) {
  return PadLeft(Trim(Texto), Tamanho, U'0');
}
std::string Poem_Zeros(std::int64_t NumInteiro, int Tamanho) {
  return Poem_Zeros(std::to_string(NumInteiro), Tamanho);
}
std::string IntToStrZero(std::int64_t NumInteiro, int Tamanho) {
  return Poem_Zeros(NumInteiro, Tamanho);
}

std::string RemoveZerosEsquerda(std::string_view ANumStr) {
  std::size_t i = 0;
  while (i + 1 < ANumStr.size() && ANumStr[i] == '0') ++i;
  return std::string(ANumStr.substr(i));
}

std::string FastStringReplace(std::string_view S, std::string_view OldPattern,
                              std::string_view NewPattern, bool ReplaceAll, bool IgnoreCase) {
  if (OldPattern.empty()) return std::string(S);
  // ASCII folding keeps byte offsets, so positions found in the folded copy
  // are valid in the original.
  std::string foldedS, foldedPattern;
  std::string_view hay = S, needle = OldPattern;
  if (IgnoreCase) {
    foldedS = UpperCaseAscii(S);
    foldedPattern = UpperCaseAscii(OldPattern);
    hay = foldedS;
    needle = foldedPattern;
  }
  std::string out;
  out.reserve(S.size());
  std::size_t last = 0;
  std::size_t pos = FindText(hay, needle);
  while (pos != std::string_view::npos) {
    out.append(S.substr(last, pos - last));
    out.append(NewPattern);
    last = pos + needle.size();
    if (!ReplaceAll) break;
    pos = FindText(hay, needle, last);
  }
  out.append(S.substr(last));
  return out;
}

std::string TrimLeft(std::string_view S) {
  std::size_t i = 0;
  while (i < S.size() && static_cast<unsigned char>(S[i]) <= 32) ++i;
  return std::string(S.substr(i));
}

std::string TrimRight(std::string_view S) {
  std::size_t n = S.size();
  while (n > 0 && static_cast<unsigned char>(S[n - 1]) <= 32) --n;
  return std::string(S.substr(0, n));
}

std::string_view TrimViewBordas(std::string_view S) {
  std::size_t i = 0, n = S.size();
  while (i < n && static_cast<unsigned char>(S[i]) <= 32) ++i;
  while (n > i && static_cast<unsigned char>(S[n - 1]) <= 32) --n;
  return S.substr(i, n - i);
}

std::string Trim(std::string_view S) { return std::string(TrimView(S)); }

std::string UpperCaseAscii(std::string_view S) {
  std::string out(S);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

std::string LowerCaseAscii(std::string_view S) {
  std::string out(S);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

#if defined(__SSE2__)
namespace {

// The first place from `de` that `achou` accepts among those `candidatos`
// marks (candidatos(p) marks the places of the sixteen from p worth a look),
// taken sixteen places at a time while a block of sixteen from `de` ends by
// `limite`, and thirty-two at a time while they fit, both halves tested
// together (a long text mostly has none). npos when none is accepted; `de`
// is then the first place not looked at.
template <class Candidatos, class Achou>
std::size_t PrimeiroEmBlocos(std::size_t& de, std::size_t limite, Candidatos candidatos, Achou achou) {
  for (; de + 32 <= limite; de += 32) {
    const __m128i c0 = candidatos(de), c1 = candidatos(de + 16);
    if (_mm_movemask_epi8(_mm_or_si128(c0, c1)) == 0) continue;
    for (auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(c0)) |
                     (static_cast<std::uint32_t>(_mm_movemask_epi8(c1)) << 16);
         bits != 0; bits &= bits - 1)
      if (const std::size_t p = de + static_cast<std::size_t>(std::countr_zero(bits)); achou(p)) return p;
  }
  for (; de + 16 <= limite; de += 16)
    for (auto bits = static_cast<unsigned>(_mm_movemask_epi8(candidatos(de))); bits != 0; bits &= bits - 1)
      if (const std::size_t p = de + static_cast<std::size_t>(std::countr_zero(bits)); achou(p)) return p;
  return std::string_view::npos;
}

}  // namespace
#endif

std::size_t FindText(std::string_view S, std::string_view Agulha, std::size_t De) {
  if (De > S.size()) return std::string_view::npos;
  if (Agulha.empty()) return De;
  const std::size_t resto = S.size() - De;
  const std::size_t m = Agulha.size();
  if (m > resto) return std::string_view::npos;
  const char* const s = S.data();
#if defined(__SSE2__)
  // Sixteen places at a time: those holding the needle's first byte with
  // another of its bytes in place are compared whole. That byte is its last
  // letter or digit (markup, as "<" and ">", is everywhere in a note). The
  // last places go to memmem.
  if (m >= 2) {
    std::size_t outro = m - 1;
    auto letraOuDigito = [](char c) {
      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    while (outro > 1 && !letraOuDigito(Agulha[outro])) --outro;
    const __m128i primeiro = _mm_set1_epi8(Agulha[0]);
    const __m128i ultimo = _mm_set1_epi8(Agulha[outro]);
    auto compara = [&](std::size_t p) {
      std::size_t k = 1;
      while (k < m && s[p + k] == Agulha[k]) ++k;
      return k == m;
    };
    // The places of the sixteen from p that hold both bytes.
    auto candidatos = [&](std::size_t p) {
      return _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p)), primeiro),
                           _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p + outro)), ultimo));
    };
    // A place p is looked at while the needle fits from it: p + m <= S.size().
    if (const std::size_t p = PrimeiroEmBlocos(De, S.size() + 1 - m, candidatos, compara); p != std::string_view::npos)
      return p;
    if (m > S.size() - De) return std::string_view::npos;
  }
#endif
  const void* p = memmem(s + De, S.size() - De, Agulha.data(), m);
  return p ? static_cast<std::size_t>(static_cast<const char*>(p) - s) : std::string_view::npos;
}

std::size_t Utf8Length(std::string_view S) {
  std::size_t n = 0, i = 0;
  // Eight bytes at a time: a continuation byte has its top bit set and the
  // next one clear.
  for (; i + 8 <= S.size(); i += 8) {
    std::uint64_t x;
    std::memcpy(&x, S.data() + i, 8);
    const std::uint64_t continuacao = (x & ~(x << 1) & 0x8080808080808080ULL) >> 7;  // 1 per such byte
    n += 8 - static_cast<std::size_t>((continuacao * 0x0101010101010101ULL) >> 56);
  }
  for (; i < S.size(); ++i)
    if (!IsContinuationByte(static_cast<unsigned char>(S[i]))) ++n;
  return n;
}

std::string Copy(std::string_view S, std::ptrdiff_t index1, std::ptrdiff_t count) {
  if (count <= 0) return {};
  if (index1 < 1) index1 = 1;
  const std::size_t begin = SkipCodePoints(S, 0, static_cast<std::size_t>(index1 - 1));
  const std::size_t end = SkipCodePoints(S, begin, static_cast<std::size_t>(count));
  return std::string(S.substr(begin, end - begin));
}

bool IsValidUtf8(std::string_view S) {
  char32_t cp;
  for (std::size_t i = FimAscii(S, 0); i < S.size(); i = FimAscii(S, i)) {
    const std::size_t len = DecodeUtf8(S, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

// ============================================================ numbers

std::string FloatMask(int DecimalDigits, bool UseThousandSeparator) {
  if (DecimalDigits <= 0) return "0";
  std::string mask = UseThousandSeparator ? ",0." : "0.";
  mask.append(static_cast<std::size_t>(DecimalDigits), '0');
  return mask;
}

namespace {

// The decimal digits of a value laid out on a mask: rounded to its places,
// grouped, padded and trimmed as it asks.
std::string FormatDigits(DecimalDigits d, bool valueNegative, const NumberMask& mask) {
  RoundDecimal(d, mask.decPlaces);
  const bool negative = valueNegative && d.count > 0;  // no "-0,00"

  // The integer part: its digits (zeros past the significant ones), after
  // the zeros that pad it to the mask's.
  const std::size_t intDigits = d.pointPos > 0 ? static_cast<std::size_t>(d.pointPos) : 0;
  const std::size_t intLen = std::max(intDigits, static_cast<std::size_t>(std::max(mask.intZeros, 0)));
  const std::size_t pad = intLen - intDigits;
  auto digitAt = [&](long index) { return index >= 0 && index < d.count ? d.digits[index] : '0'; };
  // The fraction's places, trailing zeros trimmed down to the mask's.
  int fracLen = mask.decPlaces;
  while (fracLen > mask.decZeros && digitAt(d.pointPos + fracLen - 1) == '0') --fracLen;

  std::string out;
  out.reserve(mask.prefix.size() + 2 + intLen + intLen / 3 + static_cast<std::size_t>(fracLen) +
              mask.suffix.size());
  out.append(mask.prefix);
  if (negative) out += '-';
  for (std::size_t i = 0; i < intLen; ++i) {
    if (mask.grouping && i > 0 && (intLen - i) % 3 == 0) out += '.';
    out += i < pad ? '0' : digitAt(static_cast<long>(i - pad));
  }
  if (fracLen > 0) {
    out += ',';
    for (int i = 0; i < fracLen; ++i) out += digitAt(d.pointPos + i);
  }
  out.append(mask.suffix);
  return out;
}

// The mask of most calls is read once.
NumberMask MaskOf(std::string_view format) {
  static const NumberMask usual = ParseMask(",0.00");
  return format.empty() || format == ",0.00" ? usual : ParseMask(format);
}

}  // namespace

std::string FormatFloatBr(long double AValue, std::string_view AFormat) {
  const NumberMask mask = MaskOf(AFormat);
  if (std::isnan(AValue)) return "NAN";
  if (std::isinf(AValue)) return AValue < 0 ? "-INF" : "INF";
  return FormatDigits(ToDecimal18(std::fabs(AValue)), AValue < 0, mask);
}

std::string FormatFloatBr(Currency AValue, std::string_view AFormat) {
  // Below 10^17 ten-thousandths the value's 18 significant digits are those
  // of the count itself: the digits are read from it, with no conversion.
  constexpr std::int64_t kExact = 100'000'000'000'000'000;
  const std::int64_t raw = AValue.Raw();
  if (raw <= -kExact || raw >= kExact) return FormatFloatBr(AValue.ToExtended(), AFormat);
  const NumberMask mask = MaskOf(AFormat);
  DecimalDigits d;
  if (raw != 0) {
    d.count = std::to_chars(d.digits, d.digits + sizeof d.digits, raw < 0 ? -raw : raw).ptr - d.digits;
    d.pointPos = d.count - 4;
  }
  return FormatDigits(d, raw < 0, mask);
}

double StringToFloat(std::string_view NumString) {
  const std::string_view text = TrimView(NumString);
  // The message shows the text trimmed, with "." written as ",".
  auto raise = [text]() {
    std::string shown(text);
    for (char& c : shown)
      if (c == '.') c = ',';
    RaiseFloatError(shown);
  };

  // Optional sign, digits, at most one decimal mark ("." or ","), at least
  // one digit. The number is rewritten as from_chars reads it; a short one
  // (every number a note holds) on the stack.
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  char local[64];
  std::string longo;
  char* plain = local;
  if (text.size() > sizeof local) {
    longo.resize(text.size());
    plain = longo.data();
  }
  std::size_t n = 0;
  bool seenMark = false, seenDigit = false, nonZeroBeforeMark = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      seenDigit = true;
      if (!seenMark && c != '0') nonZeroBeforeMark = true;
      plain[n++] = c;
    } else if ((c == ',' || c == '.') && !seenMark) {
      seenMark = true;
      plain[n++] = '.';
    } else {
      raise();
    }
  }
  if (!seenDigit) raise();

  double value = 0;
  const auto [ptr, ec] = std::from_chars(plain, plain + n, value, std::chars_format::fixed);
  if (ec == std::errc::result_out_of_range) {
    if (nonZeroBeforeMark) raise();  // too large for a double
    value = 0;                       // too small: underflows to zero
  } else if (ec != std::errc() || ptr != plain + n) {
    raise();
  }
  return negative ? -value : value;
}

double StringToFloatDef(std::string_view NumString, double DefaultValue) {
  if (NumString.empty()) return DefaultValue;
  try {
    return StringToFloat(NumString);
  } catch (const EConvertError&) {
    return DefaultValue;
  }
}

bool TryStrToInt(std::string_view S, int& Value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < S.size() && (S[i] == '+' || S[i] == '-')) negative = S[i++] == '-';
  if (i == S.size()) return false;
  long long v = 0;
  for (; i < S.size(); ++i) {
    if (S[i] < '0' || S[i] > '9') return false;
    v = v * 10 + (S[i] - '0');
    if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return false;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int>::max()) return false;
  Value = static_cast<int>(v);
  return true;
}

int StrToInt(std::string_view S) {
  int value = 0;
  if (!TryStrToInt(S, value)) throw EConvertError("'" + std::string(S) + "' is not a valid integer value");
  return value;
}

// ============================================================ dates

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date) {
  static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1) return false;
  const int last = kDaysInMonth[Month - 1] + (Month == 2 && IsLeapYear(Year) ? 1 : 0);
  if (Day > last) return false;
  Date = static_cast<TDateTime>(
      DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day)));
  return true;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time) {
  if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999)
    return false;
  const long long ms = ((Hour * 60LL + Min) * 60 + Sec) * 1000 + MSec;
  Time = static_cast<double>(ms) / static_cast<double>(kMSecsPerDay);
  return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
  TDateTime d = 0;
  if (!TryEncodeDate(Year, Month, Day, d)) throw EConvertError("Invalid argument to date encode");
  return d;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
  TDateTime t = 0;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, t)) throw EConvertError("Invalid argument to time encode");
  return t;
}

TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Min, int Sec, int MSec) {
  const TDateTime date = EncodeDate(Year, Month, Day);
  const TDateTime time = EncodeTime(Hour, Min, Sec, MSec);
  return date < 0 ? date - time : date + time;
}

void DecodeDate(TDateTime ADate, int& Year, int& Month, int& Day) {
  long long day = 0, ms = 0;
  if (!SplitDateTime(ADate, day, ms)) {
    Year = Month = Day = 0;
    return;
  }
  CivilFromDays(day, Year, Month, Day);
}

void DecodeTime(TDateTime ATime, int& Hour, int& Min, int& Sec, int& MSec) {
  long long day = 0, ms = 0;
  if (!SplitDateTime(ATime, day, ms)) {
    Hour = Min = Sec = MSec = 0;
    return;
  }
  Hour = static_cast<int>(ms / 3600000);
  Min = static_cast<int>(ms / 60000 % 60);
  Sec = static_cast<int>(ms / 1000 % 60);
  MSec = static_cast<int>(ms % 1000);
}

TDateTime Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(ms < 0 ? 0 : ms));
}

std::string FormatDateBr(TDateTime ADateTime, std::string_view AFormat) {
  return FormatDateTimeBr(std::trunc(ADateTime), AFormat.empty() ? std::string_view("DD/MM/YYYY") : AFormat);
}

std::string FormatDateTimeBr(TDateTime ADate, std::string_view AFormat) {
  if (AFormat.empty()) AFormat = "DD/MM/YYYY hh:nn:ss";
  long long day = 0, ms = 0;
  if (!SplitDateTime(ADate, day, ms)) return {};
  int y = 0, m = 0, d = 0;
  CivilFromDays(day, y, m, d);
  const long long fields[] = {ms / 3600000, ms / 60000 % 60, ms / 1000 % 60};

  std::string out;
  std::size_t i = 0;
  while (i < AFormat.size()) {
    const char c = AFormat[i];
    if (c == '"' || c == '\'') {  // quoted literal text
      const std::size_t close = AFormat.find(c, i + 1);
      const std::size_t end = close == std::string_view::npos ? AFormat.size() : close;
      out.append(AFormat.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    const char u = AsciiUpper(c);
    std::size_t run = 1;
    while (i + run < AFormat.size() && AsciiUpper(AFormat[i + run]) == u) ++run;
    // One or two letters per field (three for milliseconds, four for the year).
    switch (u) {
      case 'Y':
        if (run >= 3) AppendNumber(out, y, 4); else AppendNumber(out, y % 100, 2);
        break;
      case 'D': case 'M': case 'H': case 'N': case 'S': {
        run = std::min<std::size_t>(run, 2);
        const long long v = u == 'D' ? d : u == 'M' ? m : u == 'H' ? fields[0] : u == 'N' ? fields[1] : fields[2];
        AppendNumber(out, v, static_cast<int>(run));
        break;
      }
      case 'Z':
        run = std::min<std::size_t>(run, 3);
        AppendNumber(out, ms % 1000, run == 3 ? 3 : 1);
        break;
      default:
        out += c;
        run = 1;
    }
    i += run;
  }
  return out;
}

// ============================================================ paths

std::string PathWithDelim(std::string_view APath) {
  std::string path = Trim(APath);
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string ApplicationPath() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return PathWithDelim(exe.parent_path().string());
}

// ============================================================ XML text

bool XmlEhUTF8(std::string_view AXML) {
  const std::string head = LowerCaseAscii(AXML.substr(0, SkipCodePoints(AXML, 0, 50)));
  const std::size_t enc = head.find("encoding");
  if (enc == std::string::npos) return false;
  const std::size_t utf = head.find("utf-8");
  return utf != std::string::npos && utf > enc;
}

bool XmlEstaAssinado(std::string_view AXML) {
  // "<signature" in the text with its ASCII letters in lower case.
  constexpr std::string_view tag = "signature";
  auto assinatura = [&](std::size_t p) {  // AXML[p] is "<"
    if (AXML.size() - p - 1 < tag.size()) return false;
    for (std::size_t i = 0; i < tag.size(); ++i) {
      const char c = AXML[p + 1 + i];
      if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != tag[i]) return false;
    }
    return true;
  };
  std::size_t de = 0;
#if defined(__SSE2__)
  // Blocks of places: only a "<" followed by "s" or "S" is looked at.
  const char* const s = AXML.data();
  auto candidatos = [s](std::size_t p) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p + 1));
    return _mm_and_si128(_mm_cmpeq_epi8(a, _mm_set1_epi8('<')),
                         _mm_cmpeq_epi8(_mm_or_si128(b, _mm_set1_epi8(0x20)), _mm_set1_epi8('s')));
  };
  // A block from p also reads the byte after it.
  if (!AXML.empty() && PrimeiroEmBlocos(de, AXML.size() - 1, candidatos, assinatura) != std::string_view::npos)
    return true;
#endif
  for (std::size_t p = AXML.find('<', de); p != std::string_view::npos; p = AXML.find('<', p + 1))
    if (assinatura(p)) return true;
  return false;
}

std::string ObtemDeclaracaoXML(std::string_view AXML) {
  const std::size_t start = AXML.find("<?");
  if (start == std::string_view::npos) return {};
  const std::size_t end = AXML.find("?>", start + 2);
  if (end == std::string_view::npos) return {};
  return std::string(AXML.substr(start, end + 2 - start));
}

std::string RemoverDeclaracaoXML(std::string_view AXML) {
  // The declaration found is the one at the first "<?", which is also its
  // first occurrence.
  const std::string decl = ObtemDeclaracaoXML(AXML);
  if (decl.empty()) return std::string(AXML);
  const std::size_t at = AXML.find(decl);
  std::string out(AXML.substr(0, at));
  out.append(AXML.substr(at + decl.size()));
  return out;
}

RawByteString NativeStringToUTF8(std::string_view AText) { return RawByteString(AText); }

std::string UTF8ToNativeString(std::string_view AUTF8) {
  // Invalid UTF-8 decodes to nothing, hence the fallback.
  if (IsValidUtf8(AUTF8)) return std::string(AUTF8);
  return AnsiToNativeString(AUTF8);
}

std::string AnsiToNativeString(std::string_view AAnsi) {
  std::string out;
  out.reserve(AAnsi.size() + AAnsi.size() / 8);
  for (std::size_t i = 0; i < AAnsi.size(); ++i) {
    const std::size_t ascii = FimAscii(AAnsi, i);  // ASCII stays as it is
    out.append(AAnsi.data() + i, ascii - i);
    i = ascii;
    if (i == AAnsi.size()) break;
    const unsigned char b = static_cast<unsigned char>(AAnsi[i]);
    if (b < 0xA0)
      AppendUtf8(out, kCp1252High[b - 0x80]);
    else
      AppendUtf8(out, b);
  }
  return out;
}

RawByteString NativeToAnsiString(std::string_view AText) {
  RawByteString out;
  out.reserve(AText.size());
  std::optional<Transliterator> translit;  // iconv opened only when needed
  for (std::size_t i = 0; i < AText.size();) {
    const std::size_t ascii = FimAscii(AText, i);  // ASCII stays as it is
    if (ascii > i) {
      out.append(AText.data() + i, ascii - i);
      i = ascii;
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(AText, i, cp);
    if (len == 0) {  // a stray byte: not a character at all
      out += '?';
      ++i;
      continue;
    }
    const int b = Cp1252Byte(cp);
    if (b >= 0) {
      out += static_cast<char>(b);
    } else {
      if (!translit) translit.emplace();
      translit->Append(AText.substr(i, len), out);
    }
    i += len;
  }
  return out;
}

bool CabeEmCp1252(std::string_view AText) {
  char32_t cp;
  for (std::size_t i = FimAscii(AText, 0); i < AText.size(); i = FimAscii(AText, i)) {
    const std::size_t len = DecodeUtf8(AText, i, cp);
    if (len == 0 || Cp1252Byte(cp) < 0) return false;
    i += len;
  }
  return true;
}

bool Cp1252EhOutroUtf8(std::string_view AText) {
  // The 1252 bytes, one per character, go through the same checks as
  // DecodeUtf8 makes: a lead byte, its continuation bytes, then the code
  // point's range. ASCII stays ASCII.
  std::size_t faltam = 0;  // continuation bytes still expected
  char32_t cp = 0, minimo = 0;
  bool alemDoAscii = false;
  char32_t c;
  for (std::size_t i = 0; i < AText.size();) {
    if (faltam == 0) {
      const std::size_t ascii = FimAscii(AText, i);
      if (ascii == AText.size()) break;
      i = ascii;
    }
    const std::size_t len = DecodeUtf8(AText, i, c);
    if (len == 0) return false;  // not a text that CabeEmCp1252
    i += len;
    const int b = c < 0x80 ? static_cast<int>(c) : Cp1252Byte(c);
    if (b < 0) return false;
    alemDoAscii = alemDoAscii || b >= 0x80;
    if (faltam > 0) {
      if (!IsContinuationByte(static_cast<unsigned char>(b))) return false;
      cp = (cp << 6) | static_cast<char32_t>(b & 0x3F);
      if (--faltam == 0 && (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
    } else if (b >= 0xC2 && b <= 0xDF) {
      faltam = 1, cp = static_cast<char32_t>(b & 0x1F), minimo = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      faltam = 2, cp = static_cast<char32_t>(b & 0x0F), minimo = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      faltam = 3, cp = static_cast<char32_t>(b & 0x07), minimo = 0x10000;
    } else if (b >= 0x80) {
      return false;
    }
  }
  return faltam == 0 && alemDoAscii;
}

std::string DecodeToString(std::string_view ABinaryString, bool StrIsUTF8) {
  return StrIsUTF8 ? UTF8ToNativeString(ABinaryString) : AnsiToNativeString(ABinaryString);
}

std::string ConverteXMLtoNativeString(std::string_view AXML) {
  if (!XmlEhUTF8(AXML)) return std::string(AXML);
  return RemoverDeclaracaoXML(UTF8ToNativeString(NativeToAnsiString(AXML)));
}

std::string ConverteXMLtoUTF8(std::string_view AXML) {
  if (XmlEhUTF8(AXML)) return std::string(AXML);
  // Built at its final size: a note is often a megabyte, and kept.
  std::string convertido;
  convertido.reserve(kUTF8Declaration.size() + AXML.size());
  convertido += kUTF8Declaration;
  convertido += AXML;  // the text is UTF-8 already (NativeStringToUTF8 keeps it)
  return convertido;
}

std::string ParseText(std::string_view Texto, bool Decode, bool IsUTF8) {
  if (!Decode) {
    std::string out(Texto);
    ReplaceEvery(out, "&", "&amp;");
    ReplaceEvery(out, "<", "&lt;");
    ReplaceEvery(out, ">", "&gt;");
    ReplaceEvery(out, "\"", "&quot;");
    ReplaceEvery(out, "'", "&#39;");
    return out;
  }
  return DecodificarEntidades(DecodeToString(Texto, IsUTF8));
}

std::string DecodificarEntidades(std::string_view Texto) {
  std::string out(Texto);
  if (out.find('&') == std::string::npos) return out;
  for (const Entity& e : kEntities) ReplaceEvery(out, e.name, e.text);
  return out;
}

RawByteString HexToAscii(std::string_view HexStr) {
  const std::string text = Trim(HexStr);
  RawByteString out;
  out.reserve(text.size() / 2);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t mid = SkipCodePoints(text, i, 1);
    if (mid >= text.size()) break;  // a lone last character is ignored
    const std::size_t end = SkipCodePoints(text, mid, 1);
    const int hi = HexValue(std::string_view(text).substr(i, mid - i));
    const int lo = HexValue(std::string_view(text).substr(mid, end - mid));
    if (hi < 0 || lo < 0)
      throw EConvertError("Valor hexadecimal inválido: '" + text.substr(i, end - i) + "'");
    out += static_cast<char>(hi * 16 + lo);
    i = end;
  }
  return out;
}

bool TryHexToAscii(std::string_view HexStr, RawByteString& Value) {
  try {
    Value = HexToAscii(HexStr);
    return true;
  } catch (const EConvertError&) {
    Value.clear();
    return false;
  }
}

}  // namespace velmora
