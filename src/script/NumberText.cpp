/*
 * Converts between floats and text without using the process locale. FormatFixed2 rounds to whole
 * hundredths and places the separators by hand. ParseNumber checks the syntax itself while copying
 * the number into a plain form, then leaves the conversion to std::from_chars.
 */
#include "script/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace script {
namespace {

bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string FormatFixed2(float value, bool grouping) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Exact: a float times 100 fits a double's significand, so only std::round rounds.
  const double hundredths = std::round(static_cast<double>(value) * 100.0);
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(hundredths),
                                 std::chars_format::fixed, 0)
                       .ptr;
  std::string digits(buffer, end);
  // Guarantees one digit before the point: 0.05 gives "5", padded to "005", and so "0.05".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  const std::string whole = digits.substr(0, digits.size() - 2);
  // A negative value that rounds to zero gets no minus sign, because -0.0 is not below 0: -0.001
  // gives "0.00".
  std::string text = hundredths < 0 ? "-" : "";
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A comma goes wherever a multiple of three digits remains: 1234567 gets one before the 2 and
    // one before the 5.
    if (grouping && i > 0 && (whole.size() - i) % 3 == 0) text += ',';
    text += whole[i];
  }
  text += '.';
  text += digits.substr(digits.size() - 2);
  return text;
}

std::optional<float> ParseNumber(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  std::string plain;  // the number without separators, for from_chars
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    // A plus sign is dropped, since std::from_chars accepts only a leading minus.
    if (text[i] == '-') plain += '-';
    ++i;
  }
  bool digits = false;
  for (; i < text.size() && (IsDigit(text[i]) || (text[i] == ',' && digits)); ++i) {
    if (text[i] != ',') plain += text[i];
    digits = digits || IsDigit(text[i]);
  }
  if (i < text.size() && text[i] == '.') {
    plain += text[i++];
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      plain += text[i];
      digits = true;
    }
  }
  // Refuses a lone sign or point, while "5." and ".5" both pass.
  if (!digits) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += text[i++];
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    const std::size_t exponentStart = i;
    for (; i < text.size() && IsDigit(text[i]); ++i) plain += text[i];
    if (i == exponentStart) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;

  double value = 0;
  const auto [end, error] =
      std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::general);
  if (end != plain.data() + plain.size()) return std::nullopt;
  if (error != std::errc()) return std::nullopt;
  // Goes through double so that a value too large for a float is refused before the cast; 1e-50
  // fits a double and becomes 0.
  if (std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(value);
}

}  // namespace script
