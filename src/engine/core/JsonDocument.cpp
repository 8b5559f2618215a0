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
