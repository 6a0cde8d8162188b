// Value types shared by every layer: text, fixed-point money and date-times.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <string>

namespace velmora {

// Texts are UTF-8 encoded std::string; functions that speak of "characters"
// count Unicode code points, not bytes. A byte string (raw file content,
// no code page of its own) is also held in a std::string; the alias marks it.
using RawByteString = std::string;

// Days since 30 December 1899, the time of day as the fraction; 0 means absent.
using TDateTime = double;

// Signed fixed-point number with four decimals: a 64-bit count of
// ten-thousandths. Money, rates and most quantities of the model.
class Currency {
 public:
  constexpr Currency() = default;

  // From a floating value: the value times 10,000 in extended precision,
  // rounded to the nearest count with halves to even (so "1.005" read as a
  // double, 1.00499999999999989..., becomes exactly 1.0050).
  static Currency FromDouble(long double value) {
    return FromRaw(static_cast<std::int64_t>(std::llrintl(value * 10000.0L)));
  }
  // The same, or false (leaving `out` as it was) when the value is not a
  // number or does not fit: beyond about 922 trillion either way.
  static bool TryFromDouble(long double value, Currency& out) {
    const long double contagem = value * 10000.0L;
    if (!(contagem > -9.2233720368547758e18L && contagem < 9.2233720368547758e18L)) return false;
    out = FromDouble(value);
    return true;
  }
  static constexpr Currency FromRaw(std::int64_t tenThousandths) {
    Currency c;
    c.raw_ = tenThousandths;
    return c;
  }

  constexpr std::int64_t Raw() const { return raw_; }
  long double ToExtended() const { return static_cast<long double>(raw_) / 10000.0L; }
  double ToDouble() const { return static_cast<double>(ToExtended()); }

  constexpr Currency operator-() const { return FromRaw(-raw_); }
  constexpr Currency& operator+=(Currency o) { raw_ += o.raw_; return *this; }
  constexpr Currency& operator-=(Currency o) { raw_ -= o.raw_; return *this; }
  friend constexpr Currency operator+(Currency a, Currency b) { return a += b; }
  friend constexpr Currency operator-(Currency a, Currency b) { return a -= b; }
  friend constexpr bool operator==(Currency, Currency) = default;
  friend constexpr auto operator<=>(Currency, Currency) = default;

 private:
  std::int64_t raw_ = 0;
};

}  // namespace velmora
