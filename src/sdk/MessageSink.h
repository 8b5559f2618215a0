#pragma once

#include <string>

namespace sdk {

// How the phone's Java side talks back: a text message to a named scene object's method.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void Send(const std::string& object, const std::string& method,
                    const std::string& text) = 0;
};

}  // namespace sdk
