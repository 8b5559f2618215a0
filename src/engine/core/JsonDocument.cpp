#include "engine/core/JsonDocument.h"

#include "engine/core/JsonErrorText.h"

namespace engine {

std::string JsonNestingRefusal(std::string_view text) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth)
        return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at byte " +
               std::to_string(i);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return {};
}

std::uint64_t ParsedJsonBytes(std::string_view text) {
  // Heap blocks with the allocator's 16 bytes each: an object's map, a member's tree node (key,
  // value, links), an array's vector, a string value's string, and a text past the 15 characters
  // a string keeps inline. Array elements are 16 bytes, half as many again spare on average.
  constexpr std::uint64_t kObject = 64, kMember = 96, kArray = 40, kElement = 24, kString = 48;
  std::uint64_t objects = 0, members = 0, arrays = 0, elements = 0, strings = 0, heap = 0;
  bool inArray[kMaxJsonDepth + 2] = {false};
  std::size_t depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      const std::size_t start = ++i;
      while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
      const std::uint64_t length = i - start;  // escapes count as written: an upper bound
      ++strings;
      if (length > 15) heap += ((length + 16) & ~std::uint64_t{15}) + 16;
    } else if (c == '{' || c == '[') {
      ++(c == '{' ? objects : arrays);
      if (c == '[') ++elements;  // the first, when there is one
      if (depth + 1 < std::size(inArray)) inArray[++depth] = c == '[';
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    } else if (c == ':') {
      ++members;
    } else if (c == ',' && inArray[depth]) {
      ++elements;
    }
  }
  const std::uint64_t valueStrings = strings > members ? strings - members : 0;
  return 16 + objects * kObject + members * kMember + arrays * kArray + elements * kElement +
         valueStrings * kString + heap;
}

nlohmann::json ParseJsonDocument(std::string_view text, std::string& error) {
  error = JsonNestingRefusal(text);
  if (!error.empty()) return nlohmann::json::value_t::discarded;
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    error = JsonErrorText(e);
    return nlohmann::json::value_t::discarded;
  }
}

}  // namespace engine
