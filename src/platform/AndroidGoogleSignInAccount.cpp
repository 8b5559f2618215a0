#include "platform/AndroidGoogleSignInAccount.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonDocument.h"

namespace platform {

std::optional<AndroidGoogleSignInAccount> AndroidGoogleSignInAccount::FromJson(
    const std::string& json) {
  std::string notJson;
  const nlohmann::json doc = engine::ParseJsonDocument(json, notJson);
  if (!doc.is_object()) return std::nullopt;
  auto text = [&](const char* name) {
    const auto it = doc.find(name);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  return AndroidGoogleSignInAccount{text("Id"),          text("Token"),      text("Email"),
                                    text("DisplayName"), text("FamilyName"), text("PhotoUrl")};
}

std::string AndroidGoogleSignInAccount::ToString() const {
  return "Id: " + Id + ", Email: " + Email + ", DisplayName: " + DisplayName +
         ", FamilyName: " + FamilyName + ", PhotoUrl: " + PhotoUrl;
}

}  // namespace platform
