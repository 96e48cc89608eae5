#pragma once
// Locale-free number text for floating-point values: std::from_chars / std::to_chars where the
// standard library has them for floats (libstdc++), and an equivalent over the C library where
// it has not (the libc++ of Debian's Emscripten has them for integers only). Integers always go
// to the standard functions.
#include <charconv>
#include <system_error>
#include <type_traits>

namespace platform {

// Same grammar and results as std::from_chars with chars_format::general: an optional '-', no
// '+', no blanks, decimal digits with an optional point and exponent, or inf / infinity / nan;
// out of range leaves `value` as it was.
std::from_chars_result FromCharsPortable(const char* first, const char* last, double& value);
std::from_chars_result FromCharsPortable(const char* first, const char* last, float& value);
// Same text as std::to_chars(first, last, value): the shortest that reads back the same, fixed
// or scientific, whichever is shorter (fixed on a tie).
std::to_chars_result ToCharsPortable(char* first, char* last, double value);
std::to_chars_result ToCharsPortable(char* first, char* last, float value);

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if !defined(__cpp_lib_to_chars)
  if constexpr (std::is_floating_point_v<T>) {
    return FromCharsPortable(first, last, value);
  } else
#endif
  {
    return std::from_chars(first, last, value);
  }
}

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
#if !defined(__cpp_lib_to_chars)
  if constexpr (std::is_floating_point_v<T>) {
    return ToCharsPortable(first, last, value);
  } else
#endif
  {
    return std::to_chars(first, last, value);
  }
}

}  // namespace platform
