// TextToReal on arbitrary bytes. It must never crash; it yields a finite
// double or raises the overflow fault, and nothing else. The value is held
// against the C library's strtod: on a well-formed text, strtod of the same
// number; on any other text, strtod of the digits read before the text went
// wrong, taken as one whole number.
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fpfault.h"
#include "textconv.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct TExpected {
  bool Overflow = false;
  double Value = 0;
};

// strtod on a plain decimal text it fully accepts.
TExpected Strtod(const std::string& number) {
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(number.c_str(), &end);
  if (*end != '\0') {
    std::fprintf(stderr, "oracle text not fully read: %s\n", number.c_str());
    std::abort();
  }
  if (std::isinf(v)) return {true, 0};
  return {false, v};  // underflow: strtod gives the correctly rounded 0 or subnormal
}

TExpected Expected(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  std::string sign, whole, fraction, exponent;
  auto malformed = [&] { return Strtod("0" + whole + fraction); };

  if (i < n && (text[i] == '+' || text[i] == '-')) {
    sign = text[i++];
    if (i == n) return malformed();
  }
  while (i < n && IsDigit(text[i])) whole += text[i++];
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) fraction += text[i++];
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
    if (i == n || !IsDigit(text[i])) return malformed();
    while (i < n && IsDigit(text[i])) exponent += text[i++];
  }
  if (i != n) return malformed();
  std::string number = sign + "0" + whole + "." + fraction + "0";
  if (!exponent.empty()) number += "e" + exponent;
  return Strtod(number);
}

[[noreturn]] void Fail(std::string_view text, const char* why, double got, double want) {
  std::fprintf(stderr, "%s: got %a, want %a for the %zu-byte text \"%.*s\"\n", why, got, want,
               text.size(), static_cast<int>(text.size() > 200 ? 200 : text.size()), text.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TExpected want = Expected(text);
  double got = 0;
  bool overflow = false;
  try {
    got = TextToReal(text);
  } catch (const FloatFault& fault) {
    if (fault.Kind != FloatFaultKind::Overflow ||
        std::strcmp(fault.what(), "Floating point overflow") != 0)
      Fail(text, fault.what(), 0, want.Value);
    overflow = true;
  }
  if (overflow != want.Overflow)
    Fail(text, overflow ? "unexpected overflow" : "missing overflow", got, want.Value);
  if (!overflow && std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(want.Value))
    Fail(text, "wrong value", got, want.Value);
  return 0;
}
