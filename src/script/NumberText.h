#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace script {

// Number texts of the script helpers, in one fixed culture: '.' as the decimal point, ',' as the
// thousands separator, so that what is written reads back the same everywhere.

// `value` with two decimals, rounded half away from zero from its exact value; with `grouping`,
// thousands separated by ','. Not-a-number and infinities give "NaN", "Infinity", "-Infinity".
std::string FormatFixed2(float value, bool grouping);

// A finite number: optional surrounding white space, an optional sign, digits with optional ','
// separators after the first digit, an optional '.' and decimals, an optional exponent. Texts
// that are not such a number, or whose value is beyond a float's range (or too small for a
// double), give nothing.
std::optional<float> ParseNumber(std::string_view text);

}  // namespace script
