// Brazilian number formatting and the strict text-to-number conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>
#include <string>

#include "util/VelExceptions.h"
#include "util/VelTypes.h"
#include "util/VelUtil.h"

namespace velmora {
namespace {

// Checks how numbers become Brazilian text, with dots between groups and a comma before the
// decimals, and how typed text becomes numbers. FloatMask builds a mask that FormatFloatBr follows
// for either a long double or a Currency; one test holds both to the same text. The conversions
// from text refuse anything doubtful by raising EConvertError, by returning a default, or by
// returning false with the output untouched.
TEST(FloatMaskTest, BuildsTheMask) {
  EXPECT_EQ(FloatMask(), ",0.00");
  EXPECT_EQ(FloatMask(4, true), ",0.0000");
  EXPECT_EQ(FloatMask(2, false), "0.00");
  // Without decimals the grouping goes too, even when asked for; a negative count reads as zero.
  EXPECT_EQ(FloatMask(0, true), "0");
  EXPECT_EQ(FloatMask(-3, false), "0");
}

TEST(FormatFloatBrTest, FloatingValues) {
  struct Case { long double value; const char* mask; const char* out; };
  // Values are first rounded to 18 significant digits, then to the mask's places. The long double
  // just below 0.125 becomes 0.125 in the first step and so gives 0,13, whereas the double 1.005
  // is still 1.00499999999999989 at 18 digits and gives 1,00. In the same way
  // 18446744073709551616, with 20 digits, ends in 600.
  const Case cases[] = {
      {1234567.891, "", "1.234.567,89"},
      {0, "", "0,00"},
      {-1234.5, "", "-1.234,50"},
      {0.5, "", "0,50"},
      {12.3456, ",0.0000", "12,3456"},
      {1000, ",0.0000", "1.000,0000"},
      {999, "", "999,00"},
      {1234567.891, "0.00", "1234567,89"},                      // no grouping
      {1234567.891, "###,###,###,##0.00", "1.234.567,89"},
      {0.5, "###,###,###,##0.00", "0,50"},
      {-0.5, "0", "-1"},                                        // halves away from zero
      {2.5, "0", "3"},
      {0.125, "", "0,13"},
      {0.004, "", "0,00"},
      {-0.004, "", "0,00"},                                     // rounds to zero: no sign
      {1.005, "", "1,00"},  // the double nearest 1.005 lies below the half
      {std::nextafter(0.125L, 0.0L), "", "0,13"},  // below the half only past the 18th digit
      {18446744073709551616.0L, "", "18.446.744.073.709.551.600,00"},  // 18 significant digits
      {1e-30L, ",0.00", "0,00"},
      {0.5, "#.##", ",5"},                                      // "#" places: no forced zeros
      {1.5, "0.0#", "1,5"},
      {1.256, "0.0#", "1,26"},
      {2, "0.##", "2"},                                         // no decimals left: no mark
      {0, "#", ""},
      {42, "000000", "000042"},
      {12, ",000000.00", "000.012,00"},
      {1234.5, "R$ ,0.00", "R$ 1.234,50"},                      // literal prefix
      {-9.999, ",0.00", "-10,00"},
      {999999.996, ",0.00", "1.000.000,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("mask [") + c.mask + "] expecting " + c.out);
    EXPECT_EQ(FormatFloatBr(c.value, c.mask), c.out);
  }
}

TEST(FormatFloatBrTest, FixedPointAmountsRoundOnTheirDecimalDigits) {
  struct Case { std::int64_t raw; const char* mask; const char* out; };
  // The raw count is in ten-thousandths, so 10050 is exactly 1.005 and its half cent rounds up to
  // 1,01, where the double 1.005 above gives 1,00. The smallest amount, 922337203685477.5808
  // without its sign, has 19 digits; cut to 18 it ends in .581, printed as ,5810.
  const Case cases[] = {
      {10050, "", "1,01"},          // 1.005
      {-10050, "", "-1,01"},
      {9999950, "", "1.000,00"},    // 999.995
      {1250, "", "0,13"},           // 0.125
      {1234567, ",0.000", "123,457"},
      {std::numeric_limits<std::int64_t>::max(), "", "922.337.203.685.477,58"},
      // 19 significant digits: the 18-digit step rounds away the last one
      {std::numeric_limits<std::int64_t>::min(), ",0.0000", "-922.337.203.685.477,5810"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatFloatBr(Currency::FromRaw(c.raw), c.mask), c.out) << c.raw;
}

// Amounts are formatted from their count of ten-thousandths; the text is the
// one the value's 18 significant digits give, on every mask the layouts use.
TEST(FormatFloatBrTest, AmountsGiveTheTextOfTheirValue) {
  // The fixed seed repeats the same amounts on every run, so a failure can be reproduced.
  std::mt19937_64 random(1234);
  std::vector<std::int64_t> raws = {0, 1, -1, 5, 49, 50, -50, 9999, 10000, 99'999'999'999'999'999,
                                    -99'999'999'999'999'999, 100'000'000'000'000'000};
  for (int i = 0; i < 20000; ++i) {
    // The length is drawn first, so small amounts come up as often as large ones; a plain draw
    // over the whole range would give almost only 17 and 18 digits. Staying within 18 digits also
    // means the first rounding changes nothing.
    const int digits = static_cast<int>(random() % 18) + 1;
    std::int64_t raw = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(std::pow(10.0L, digits)));
    // Replaces the last two digits by 50: 12345 becomes 12350, which is 1.2350, a tie when
    // rounding to two places.
    if (random() % 4 == 0) raw = raw / 100 * 100 + 50;  // halves of a cent
    raws.push_back(random() % 2 ? raw : -raw);
  }
  for (const char* mask : {"", ",0.00", ",0.000", ",0.0000", "0.00", ",0.##", "#,##0.00##", "0"})
    for (std::int64_t raw : raws) {
      const Currency value = Currency::FromRaw(raw);
      // The amount and its long double value take different overloads and must agree. ASSERT ends
      // the test at the first difference, out of some 160,000 comparisons.
      ASSERT_EQ(FormatFloatBr(value, mask), FormatFloatBr(value.ToExtended(), mask)) << raw << " " << mask;
    }
}

TEST(FormatFloatBrTest, NonFiniteValuesDoNotCrash) {
  EXPECT_EQ(FormatFloatBr(std::numeric_limits<long double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FormatFloatBr(-std::numeric_limits<long double>::infinity()), "-INF");
  const std::string huge = FormatFloatBr(std::numeric_limits<long double>::max());
  EXPECT_EQ(huge.substr(0, 26), "1.189.731.495.357.231.770.");  // 18 digits, then zeros
  // 4933 integer digits, 1644 dots between groups, and 3 characters for the comma and two
  // decimals: 6580 in all.
  EXPECT_EQ(huge.size(), 4933u + 4932u / 3 + 3);  // every integer digit, grouped
}

TEST(StringToFloatTest, AcceptsEitherMarkAsDecimalMark) {
  struct Case { const char* in; double out; };
  // Blanks around the number are dropped, and digits may be missing on one side of the mark but
  // not on both.
  const Case cases[] = {{"1.5", 1.5}, {"1,5", 1.5}, {" -2,25\t", -2.25}, {"+3", 3}, {",5", 0.5},
                        {"5.", 5}, {"007", 7}, {"0.1", 0.1}, {"-0", 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(StringToFloat(c.in), c.out) << c.in;
  // 1e-401 is below the smallest double and reads as zero, while a number too large raises, as the
  // next test shows.
  EXPECT_EQ(StringToFloat("0," + std::string(400, '0') + "1"), 0.0);  // underflow reads as zero
}

TEST(StringToFloatTest, RejectsWhatIsNotANumber) {
  struct Case { const char* in; const char* message; };
  // The messages quote the text as the conversion sees it, with outer blanks removed and dots
  // turned into commas: "1.234,56" shows as '1,234,56' and "." as ','. Grouped numbers and
  // exponents are refused, so what FormatFloatBr writes with dots cannot be read back here.
  const Case cases[] = {
      {"1.234,56", "'1,234,56' is not a valid floating point value"},  // two marks
      {"", "'' is not a valid floating point value"},
      {"  ", "'' is not a valid floating point value"},
      {"abc", "'abc' is not a valid floating point value"},
      {"1e5", "'1e5' is not a valid floating point value"},
      {"-", "'-' is not a valid floating point value"},
      {".", "',' is not a valid floating point value"},
      {"1 5", "'1 5' is not a valid floating point value"},
      {"--1", "'--1' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    try {
      StringToFloat(c.in);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_THROW(StringToFloat("1" + std::string(400, '0')), EConvertError);  // overflow
}

TEST(StringToFloatTest, DefVersionNeverRaises) {
  EXPECT_EQ(StringToFloatDef("", 7.5), 7.5);
  // A grouped number gives the default, not 1234.56.
  EXPECT_EQ(StringToFloatDef("1.234,56", -1), -1);
  EXPECT_EQ(StringToFloatDef("12,50", -1), 12.5);
}

TEST(StrToIntTest, StrictIntegers) {
  struct Case { const char* in; int out; };
  // The lowest int is written as a subtraction because C++ has no negative literals: 2147483648
  // alone does not fit an int.
  const Case good[] = {{"123", 123}, {"-5", -5}, {"+7", 7}, {"0009", 9},
                       {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}};
  for (const Case& c : good) EXPECT_EQ(StrToInt(c.in), c.out) << c.in;

  // Unlike StringToFloat, blanks around the number are refused; the limits are tried one past each
  // end, and then far beyond.
  for (const char* bad : {"", "-", " 1", "1 ", "2147483648", "-2147483649", "99999999999999999999", "1.0", "12a", "0x10"}) {
    // 42 must survive each refusal, so a caller can set its default beforehand.
    int v = 42;
    EXPECT_FALSE(TryStrToInt(bad, v)) << bad;
    EXPECT_EQ(v, 42) << bad;
  }
  try {
    StrToInt("2a");
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'2a' is not a valid integer value");
  }
}

}  // namespace
}  // namespace velmora
