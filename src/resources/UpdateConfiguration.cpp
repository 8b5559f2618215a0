/*
 * Reads the update configuration leniently: Parse looks up five nested values with Member, turns
 * them into flags or texts, and decision ranks the two flags. Only text that is not JSON fails;
 * absent members leave false or empty fields.
 */
#include "resources/UpdateConfiguration.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDocument.h"

namespace resources {
namespace {

// The result points into document, so it must be used while that document lives.
const nlohmann::json* Member(const nlohmann::json& document, const char* group, const char* name) {
  if (!document.is_object()) return nullptr;
  const auto outer = document.find(group);
  if (outer == document.end() || !outer->is_object()) return nullptr;
  const auto inner = outer->find(name);
  return inner == outer->end() ? nullptr : &*inner;
}

// A string as it stands; a number or literal in its JSON form; missing and null as "".
std::string Text(const nlohmann::json* value) {
  if (value == nullptr || value->is_null()) return {};
  if (value->is_string()) return value->get<std::string>();
  // The replace handler substitutes invalid UTF-8 where the default one would throw. A message of
  // 5 reads as "5", and true as "true".
  return value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool IsBlank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Only text is lower-cased, so word must be given in lower case; the four-iterator form also
// rejects differing lengths.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

}  // namespace

bool UpdateConfiguration::LenientBool(const nlohmann::json* value) {
  if (value == nullptr || value->is_null()) return false;
  if (value->is_boolean()) return value->get<bool>();
  // Numbers, arrays and objects all count as true here.
  if (!value->is_string()) return true;
  const std::string& text = value->get_ref<const std::string&>();
  if (text.empty()) return false;
  std::string_view word = text;
  while (!word.empty() && IsBlank(word.front())) word.remove_prefix(1);
  while (!word.empty() && IsBlank(word.back())) word.remove_suffix(1);
  // A string of blanks alone is trimmed to nothing, matches neither word and gives true, unlike ""
  // above; "0" gives true too.
  if (EqualsIgnoringCase(word, "true")) return true;
  if (EqualsIgnoringCase(word, "false")) return false;
  return true;
}

std::optional<UpdateConfiguration> UpdateConfiguration::Parse(std::string_view text) {
  std::string notJson;
  const nlohmann::json document = engine::ParseJsonDocument(text, notJson);
  if (document.is_discarded()) return std::nullopt;
  UpdateConfiguration config;
  config.maintenanceStatus = LenientBool(Member(document, "maintenance", "status"));
  config.maintenanceMessage = Text(Member(document, "maintenance", "message"));
  config.updateStatus = LenientBool(Member(document, "update", "status"));
  config.updateMessage = Text(Member(document, "update", "message"));
  config.updateUrl = Text(Member(document, "update", "url"));
  return config;
}

UpdateConfiguration::Decision UpdateConfiguration::decision() const {
  if (maintenanceStatus) return Decision::Maintenance;
  if (updateStatus) return Decision::ForcedUpdate;
  return Decision::Proceed;
}

}  // namespace resources
