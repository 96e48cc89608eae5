#include "platform/core/CharConv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Length of the case-insensitive `word` at `p`, or 0.
size_t Word(const char* p, const char* last, const char* word) {
  size_t n = std::strlen(word);
  if (static_cast<size_t>(last - p) < n) return 0;
  for (size_t i = 0; i < n; ++i)
    if (Lower(p[i]) != word[i]) return 0;
  return n;
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
  const char* p = first;
  bool negative = false;
  if (p != last && *p == '-') {
    negative = true;
    ++p;
  }
  if (size_t n = Word(p, last, "inf")) {
    p += n;
    if (size_t m = Word(p, last, "inity")) p += m;
    value = negative ? -HUGE_VAL : HUGE_VAL;
    return {p, std::errc()};
  }
  if (size_t n = Word(p, last, "nan")) {
    p += n;
    // "nan(chars)": letters, digits and '_' inside the brackets.
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (IsDigit(*q) || (Lower(*q) >= 'a' && Lower(*q) <= 'z') || *q == '_')) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    value = negative ? -std::nan("") : std::nan("");
    return {p, std::errc()};
  }
  const char* digits = p;
  size_t mantissa_digits = 0;
  while (p != last && IsDigit(*p)) ++p, ++mantissa_digits;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && IsDigit(*p)) ++p, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    // The exponent belongs to the number only when digits follow it.
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    }
  }
  // strtod would read further (hex, blanks): it sees exactly the matched text, in the C locale
  // the browser build always has.
  std::string text(digits, p);
  errno = 0;
  char* end = nullptr;
  T parsed;
  if constexpr (std::is_same_v<T, float>) {
    parsed = std::strtof(text.c_str(), &end);
  } else {
    parsed = std::strtod(text.c_str(), &end);
  }
  if (end != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {p, std::errc::result_out_of_range};
  value = negative ? -parsed : parsed;
  return {p, std::errc()};
}

template <class T>
std::to_chars_result Shortest(char* first, char* last, T value) {
  std::string out;
  if (std::signbit(value) && !std::isnan(value)) out += '-';
  if (std::isnan(value)) {
    out = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    out += "inf";
  } else if (value == 0) {
    out += '0';
  } else {
    const T magnitude = std::fabs(value);
    constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
    char buf[64];
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
      std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(magnitude));
      T back;
      if constexpr (std::is_same_v<T, float>) {
        back = std::strtof(buf, nullptr);
      } else {
        back = std::strtod(buf, nullptr);
      }
      if (back == magnitude) break;
    }
    // buf is "d.ddde[+-]XX": the significant digits and the decimal exponent.
    std::string d;
    const char* e = std::strchr(buf, 'e');
    for (const char* c = buf; c != e; ++c)
      if (IsDigit(*c)) d += *c;
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    const int exponent = std::atoi(e + 1);

    std::string sci = d.substr(0, 1);
    if (d.size() > 1) sci += "." + d.substr(1);
    char exp_text[16];
    std::snprintf(exp_text, sizeof exp_text, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    sci += exp_text;

    std::string fixed;
    const int n = static_cast<int>(d.size());
    if (exponent >= 0) {
      if (n <= exponent + 1) {
        // A whole number is written with all its digits, exact (as printf's %.0f would).
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
        fixed = whole;
      } else {
        fixed = d.substr(0, static_cast<size_t>(exponent + 1)) + "." + d.substr(static_cast<size_t>(exponent + 1));
      }
    } else {
      fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + d;
    }
    out += fixed.size() <= sci.size() ? fixed : sci;
  }
  if (static_cast<size_t>(last - first) < out.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, out.data(), out.size());
  return {first + out.size(), std::errc()};
}

}  // namespace

std::from_chars_result FromCharsPortable(const char* first, const char* last, double& value) {
  return Parse(first, last, value);
}
std::from_chars_result FromCharsPortable(const char* first, const char* last, float& value) {
  return Parse(first, last, value);
}
std::to_chars_result ToCharsPortable(char* first, char* last, double value) { return Shortest(first, last, value); }
std::to_chars_result ToCharsPortable(char* first, char* last, float value) { return Shortest(first, last, value); }

}  // namespace platform
