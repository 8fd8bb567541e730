#pragma once
// Decimal text of floating-point numbers: the fewest digits that read back to the same value, fixed
// or with an exponent, whichever is shorter (what std::to_chars writes), and the strict reading of
// such text. The same on every standard library the game is built with, including those whose
// <charconv> has no floating-point forms.

#include <optional>
#include <string>
#include <string_view>

namespace tr {

std::string shortestText(float value);
std::string shortestText(double value);

// The whole of `text` as a number: an optional '-', digits with an optional point and exponent, or
// "inf" / "nan". Spaces, a leading '+', hexadecimal and trailing characters are refused, as is a
// value beyond the type's range.
std::optional<float> parseFloat(std::string_view text);
std::optional<double> parseDouble(std::string_view text);

}  // namespace tr
