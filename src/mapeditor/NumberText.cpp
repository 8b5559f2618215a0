/*
 * Writes numbers as short plain decimals and reads them back strictly. Format keeps at most seven
 * significant digits and never uses an exponent; the parsers accept surrounding blanks and one
 * leading plus, and return nothing unless the whole remaining text is a number in range.
 */
#include "mapeditor/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mapeditor {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  // The range from '\t' to '\r' also covers line feed, vertical tab and form feed.
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars takes a '-' but no '+': a lone leading '+' is dropped, "+-1" is left to fail.
std::string_view WithoutPlus(std::string_view text) {
  // A lone "+" is kept, so it fails in from_chars like other text that is no number.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

}  // namespace

std::string NumberText::Format(double value) {
  // Negative zero compares equal to 0 and so gives "0" too, never "-0"; infinities and NaN also
  // end up as "0".
  if (!std::isfinite(value) || value == 0) return "0";
  // "%.6e" rounds to seven significant digits: d.dddddde±x. Its digits and exponent are then
  // laid out in plain notation.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6e", std::fabs(value));
  std::string digits;
  digits.reserve(7);
  const char* p = buffer;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits.push_back(*p);
  // p stands on the 'e', and atoi reads the signed exponent after it.
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = value < 0 ? "-" : "";
  const int point = exponent + 1;  // digits before the decimal point
  // 0.00123 has the digits "123" and exponent -3, so point is -2 and two zeros follow "0.", giving
  // "0.00123".
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    // 1200 is cut to the digits "12" with point 4, so two zeros are put back.
    out += digits;
    out.append(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    // 12.5 has the digits "125" and point 2, which splits them into "12" and "5".
    out.append(digits, 0, static_cast<std::size_t>(point));
    out += '.';
    out.append(digits, static_cast<std::size_t>(point));
  }
  return out;
}

std::optional<double> NumberText::ParseNumber(std::string_view text) {
  text = WithoutPlus(TrimBlanks(text));
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use, so comparing `end` rejects "12abc". It
  // also accepts "inf" and "nan", which the isfinite test turns away.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<int> NumberText::ParseInt(std::string_view text) {
  text = WithoutPlus(TrimBlanks(text));
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "1.5" fails because reading stops at the point, and 2147483648 fails as out of range for a
  // 32-bit int.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace mapeditor
