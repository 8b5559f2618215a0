#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// How deep a JSON document from outside may nest. Copying a value or writing it out recurses
// once per level, so a document of a few hundred kilobytes of brackets would overflow the stack;
// real documents nest a few levels.
inline constexpr int kMaxJsonDepth = 256;

// Empty, or why `text` is not to be parsed: its brackets nest deeper than kMaxJsonDepth
// (counted outside strings; for any text, JSON or not).
std::string JsonNestingRefusal(std::string_view text);

// About what the parsed form of `text` takes in memory: its values, strings, arrays and
// objects' members as the JSON library and the allocator lay them out (a document of many
// small values takes ten times its text). Read from the text, before anything is parsed.
std::uint64_t ParsedJsonBytes(std::string_view text);

// The JSON document `text`, or a discarded value (is_discarded()) with the reason in `error`:
// not JSON, or nested deeper than kMaxJsonDepth.
nlohmann::json ParseJsonDocument(std::string_view text, std::string& error);

}  // namespace engine
