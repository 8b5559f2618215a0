#pragma once

#include <string>

namespace sdk {

// The app's current Android activity, which takes native command texts. Its replies come back
// as messages (MessageSink) to the object "SystemAndHost", method "SystemCallHost".
class AndroidActivity {
 public:
  virtual ~AndroidActivity() = default;
  // Throws SdkError when the call fails.
  virtual void HostCallSystem(const std::string& message) = 0;
};

}  // namespace sdk
