// Date encoding, decoding and the fixed Brazilian date patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <ctime>
#include <limits>
#include <string>

#include "util/VelExceptions.h"
#include "util/VelUtil.h"

namespace velmora {
namespace {

// Checks the conversions between calendar dates and TDateTime, a count of days from 30/12/1899
// whose fraction is the time of day. The tests encode known dates, decode them back, format them
// with the Brazilian and other patterns, and try values outside years 1 to 9999. Encoding bad
// parts raises EConvertError, while decoding or formatting a value outside the calendar gives
// zeros or an empty text.
TEST(DateTest, EncodeDateUsesTheProlepticGregorianCalendar) {
  struct Case { int y, m, d; double value; };
  // Day 0 is 30/12/1899, so 31/12 is 1 and 01/01/1900 is 2; earlier dates count below zero.
  const Case cases[] = {{1899, 12, 30, 0}, {1899, 12, 29, -1}, {1900, 1, 1, 2}, {2020, 3, 5, 43895},
                        {2000, 2, 29, 36585}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465}};
  for (const Case& c : cases) EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.value) << c.y << "-" << c.m << "-" << c.d;
}

TEST(DateTest, InvalidDatesAndTimesRaise) {
  struct DateCase { int y, m, d; };
  // 1900 divides by 100 but not by 400, so it has no 29 February, unlike 2000 in the test above.
  const DateCase dates[] = {{1900, 2, 29}, {2023, 2, 29}, {2020, 13, 1}, {2020, 0, 1}, {2020, 4, 31},
                            {2020, 1, 0}, {0, 1, 1}, {10000, 1, 1}};
  for (const DateCase& c : dates) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
    // A value no date here would give: it must still be there after the refusal.
    TDateTime out = 123;
    EXPECT_FALSE(TryEncodeDate(c.y, c.m, c.d, out));
    EXPECT_EQ(out, 123);
    try {
      EncodeDate(c.y, c.m, c.d);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "Invalid argument to date encode");
    }
  }
  struct TimeCase { int h, n, s, ms; };
  // Each part is tried just past its range; hour 24 is refused too, not taken as the end of the
  // day.
  const TimeCase times[] = {{24, 0, 0, 0}, {25, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
  for (const TimeCase& c : times) {
    try {
      EncodeTime(c.h, c.n, c.s, c.ms);
      ADD_FAILURE() << "no error for hour " << c.h;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "Invalid argument to time encode");
    }
  }
  EXPECT_THROW(EncodeDateTime(2020, 2, 30, 0, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeDateTime(2020, 2, 3, 0, 61, 0, 0), EConvertError);
}

TEST(DateTest, DecodeInvertsEncodeOverTheWholeRange) {
  // Steps of 97 days give some 37,650 samples that drift over the days of the month and year.
  for (long long day = -693593; day <= 2958465; day += 97) {
    int y, m, d;
    // the time of day goes away from zero, so the date part stays whole
    DecodeDate(static_cast<double>(day) + (day < 0 ? -0.75 : 0.75), y, m, d);
    ASSERT_EQ(EncodeDate(y, m, d), static_cast<double>(day)) << day;
  }
  int h, n, s, ms;
  // Near day 43895 a double still resolves less than a microsecond, so the 123 ms must come back
  // exactly.
  DecodeTime(EncodeDateTime(2020, 3, 5, 14, 7, 9, 123), h, n, s, ms);
  EXPECT_EQ((std::array<int, 4>{h, n, s, ms}), (std::array<int, 4>{14, 7, 9, 123}));
}

TEST(DateTest, FormatsWithTheFixedPatterns) {
  const TDateTime t = EncodeDateTime(2020, 3, 5, 14, 7, 9, 0);
  struct Case { TDateTime value; const char* dateTime; const char* date; };
  // The last row lies about 9 microseconds before day 1: rounding the time carries the full text
  // into 31/12/1899, while the date alone is truncated to day 0.
  const Case cases[] = {
      {t, "05/03/2020 14:07:09", "05/03/2020"},
      {0, "30/12/1899 00:00:00", "30/12/1899"},
      // before day 0: date truncated toward zero, time from the absolute fraction
      {-1.25, "29/12/1899 06:00:00", "29/12/1899"},
      {-0.5, "30/12/1899 12:00:00", "30/12/1899"},
      {EncodeDateTime(1800, 1, 2, 18, 30, 0, 0), "02/01/1800 18:30:00", "02/01/1800"},
      {EncodeDate(1, 1, 1), "01/01/0001 00:00:00", "01/01/0001"},
      {EncodeDate(9999, 12, 31) + 0.5, "31/12/9999 12:00:00", "31/12/9999"},
      {1.0 - 1e-10, "31/12/1899 00:00:00", "30/12/1899"},  // time rounds up into the next day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dateTime);
    EXPECT_EQ(FormatDateTimeBr(c.value), c.dateTime);
    EXPECT_EQ(FormatDateBr(c.value), c.date);
  }
}

TEST(DateTest, PatternLettersAreCaseInsensitive) {
  const TDateTime t = EncodeDateTime(2020, 3, 5, 4, 7, 9, 45);
  EXPECT_EQ(FormatDateTimeBr(t, "dd/mm/yyyy HH:NN:SS"), "05/03/2020 04:07:09");
  EXPECT_EQ(FormatDateTimeBr(t, "YYYY-MM-DD"), "2020-03-05");
  // Single letters drop the leading zero, YY keeps the last two digits of the year, and zzz pads
  // 45 ms to 045.
  EXPECT_EQ(FormatDateTimeBr(t, "D/M/YY h:n:s.zzz"), "5/3/20 4:7:9.045");
  // Quoted text is copied as it is; unquoted, the d of "de" would be a pattern letter.
  EXPECT_EQ(FormatDateTimeBr(t, "DD 'de' MM"), "05 de 03");
  EXPECT_EQ(FormatDateBr(t, "hh:nn"), "00:00");  // the date alone
}

TEST(DateTest, ValuesOutsideTheCalendarGiveEmptyTexts) {
  // The calendar ends at 2958465 and begins at -693593, so 3e6 and -7e5 fall just outside it.
  for (double v : {3e6, -7e5, 1e300, std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(FormatDateTimeBr(v), "") << v;
    EXPECT_EQ(FormatDateBr(v), "") << v;
    // Starting from 1 shows that DecodeDate writes the zeros itself.
    int y = 1, m = 1, d = 1;
    DecodeDate(v, y, m, d);
    EXPECT_EQ(y + m + d, 0) << v;
  }
}

TEST(DateTest, NowIsTheLocalClock) {
  const std::time_t secs = std::time(nullptr);
  std::tm local{};
  localtime_r(&secs, &local);
  const TDateTime expected = EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                            local.tm_hour, local.tm_min, local.tm_sec, 0);
  // The clock was read before Now(), so five seconds are allowed, as a fraction of the 86400 in a
  // day.
  EXPECT_NEAR(Now(), expected, 5.0 / 86400);
}

}  // namespace
}  // namespace velmora
