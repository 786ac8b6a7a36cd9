#include "textconv.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "fpfault.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A double needs at most 767 significant decimal digits to decide its
// rounding; keeping 780 and a sticky digit for the rest rounds exactly as
// the whole digit string would, in time linear in the text.
constexpr std::size_t KeptDigits = 780;

// Correctly rounded value of (digits) * 10^exp10, negated when negative.
// digits holds decimal digits only and may be of any length.
class DecimalNumber {
public:
  void AddDigit(char d) {
    if (Digits.empty() && d == '0') {  // leading zeros carry no value
      return;
    }
    if (Digits.size() < KeptDigits) {
      Digits.push_back(d);
    } else {
      ++Dropped;
      if (d != '0') Sticky = true;
    }
  }
  // Called for each fraction digit after AddDigit.
  void CountFractionDigit() { --Exp10; }
  void AddExponent(std::int64_t e) { Exp10 += e; }

  double Value(bool negative) const {
    const double zero = negative ? -0.0 : 0.0;
    if (Digits.empty()) return zero;
    // Position of the leading digit: value is about 10^lead.
    const std::int64_t lead =
        Exp10 + Dropped + static_cast<std::int64_t>(Digits.size()) - 1;
    if (lead > 310) RaiseFault(FloatFaultKind::Overflow);
    if (lead < -330) return zero;
    std::string text = Digits;
    std::int64_t exp = Exp10 + Dropped;
    if (Sticky) {
      text.push_back('1');
      --exp;
    }
    text.push_back('e');
    text += std::to_string(exp);
    // strtod rounds correctly and, with no decimal point in the text, reads
    // it the same in every locale; from_chars for double is missing from
    // some standard libraries the engine is built with.
    const double v = std::strtod(text.c_str(), nullptr);
    if (std::isinf(v)) RaiseFault(FloatFaultKind::Overflow);
    return negative ? -v : v;
  }

private:
  std::string Digits;  // significant digits kept, no leading zeros
  std::int64_t Dropped = 0;
  bool Sticky = false;
  std::int64_t Exp10 = 0;
};

// One pass over a text from its first character: the number it spells
// when it is well formed, and the digits met before it went wrong.
struct TScan {
  bool WellFormed = false;
  bool Negative = false;
  bool MantissaDigits = false;  // a digit before the exponent
  DecimalNumber Number;    // the whole text, if it turns out well formed
  DecimalNumber ReadSoFar;  // integer and fraction digits as one whole number
};

TScan Scan(std::string_view text) {
  TScan s;
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    s.Negative = text[i] == '-';
    ++i;
    if (i == n) return s;
  }
  while (i < n && IsDigit(text[i])) {
    s.Number.AddDigit(text[i]);
    s.ReadSoFar.AddDigit(text[i]);
    s.MantissaDigits = true;
    ++i;
  }
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) {
      s.Number.AddDigit(text[i]);
      s.Number.CountFractionDigit();
      s.ReadSoFar.AddDigit(text[i]);
      s.MantissaDigits = true;
      ++i;
    }
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      expNegative = text[i] == '-';
      ++i;
    }
    if (i == n || !IsDigit(text[i])) return s;
    // Saturate: beyond this every non-zero mantissa over- or underflows.
    constexpr std::int64_t Cap = 1'000'000'000'000;
    std::int64_t e = 0;
    while (i < n && IsDigit(text[i])) {
      e = std::min(Cap, e * 10 + (text[i] - '0'));
      ++i;
    }
    s.Number.AddExponent(expNegative ? -e : e);
  }
  s.WellFormed = i == n;
  return s;
}

}  // namespace

double TextToReal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return 0;
  const TScan s = Scan(text.substr(i));
  return s.WellFormed ? s.Number.Value(s.Negative) : s.ReadSoFar.Value(false);
}

std::optional<double> DecimalValue(std::string_view text) {
  const TScan s = Scan(text);
  if (!s.WellFormed || !s.MantissaDigits) return std::nullopt;
  return s.Number.Value(s.Negative);
}

std::int32_t SpinTextValue(std::string_view text, std::int32_t Fallback) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return Fallback;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return Fallback;
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > 2147483648LL) return Fallback;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return Fallback;
  return static_cast<std::int32_t>(value);
}

std::string FormatFixed2(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Exact decimal expansion: a double has at most 767 significant digits.
  char buf[1100];
  std::snprintf(buf, sizeof buf, "%.770e", std::fabs(value));
  // buf = "d.ddd...e+XX": keep 18 significant digits, cut, not rounded.
  std::string sig;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (IsDigit(*p) && sig.size() < 18) sig.push_back(*p);
  // p is at "e+XX" or "e-XX": value = s0.s1s2... * 10^exp
  int exp = 0;
  std::from_chars(p + 2, buf + sizeof buf, exp);
  if (p[1] == '-') exp = -exp;

  // Digits of the value times 100, then round at the first dropped digit.
  const int units = exp + 2;  // index in sig of the last integer digit of value*100
  std::string hundredths;
  int roundDigit = 0;
  if (units >= 0) {
    for (int k = 0; k <= units; ++k)
      hundredths.push_back(k < static_cast<int>(sig.size()) ? sig[k] : '0');
    if (units + 1 < static_cast<int>(sig.size())) roundDigit = sig[units + 1] - '0';
  } else {
    hundredths = "0";
    if (units == -1) roundDigit = sig[0] - '0';
  }
  if (roundDigit >= 5) {  // half away from zero
    int k = static_cast<int>(hundredths.size()) - 1;
    while (k >= 0 && hundredths[k] == '9') hundredths[k--] = '0';
    if (k >= 0)
      ++hundredths[k];
    else
      hundredths.insert(hundredths.begin(), '1');
  }
  // Strip leading zeros, keeping at least "d.dd".
  std::size_t first = hundredths.find_first_not_of('0');
  hundredths = first == std::string::npos ? "0" : hundredths.substr(first);
  while (hundredths.size() < 3) hundredths.insert(hundredths.begin(), '0');

  std::string out = value < 0 ? "-" : "";
  out += hundredths.substr(0, hundredths.size() - 2);
  out += '.';
  out += hundredths.substr(hundredths.size() - 2);
  return out;
}
