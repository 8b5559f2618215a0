#pragma once

#include <string>

namespace sdk {

// The Android Google sign-in plugin. It answers with one message to its receiving object:
// kSuccessMethod with the account JSON, or kErrorMethod with an error text.
class GoogleSignInPlugin {
 public:
  static constexpr const char* kSuccessMethod = "OnSignInSuccess";
  static constexpr const char* kErrorMethod = "OnSignInError";

  virtual ~GoogleSignInPlugin() = default;
  virtual void SetReceiverObject(const std::string& objectName) = 0;
  // Throws SdkError when the plugin cannot be reached.
  virtual void SignIn(const std::string& webClientId) = 0;
};

}  // namespace sdk
