#pragma once

#include <optional>
#include <string>

namespace platform {

// The account the Google sign-in plugin returns.
struct AndroidGoogleSignInAccount {
  std::string Id;
  std::string Token;
  std::string Email;
  std::string DisplayName;
  std::string FamilyName;
  std::string PhotoUrl;

  // Read from the plugin's account JSON (members named as the fields; missing ones stay ""); none
  // when the text is not a JSON object.
  static std::optional<AndroidGoogleSignInAccount> FromJson(const std::string& json);
  // A text form for the log; the token is left out.
  std::string ToString() const;
};

}  // namespace platform
