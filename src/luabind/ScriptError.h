#pragma once

#include <stdexcept>
#include <string>

namespace luabind {

// Thrown by host code inside a guarded function to fail the calling script with `message`. With
// `traceback`, the error value is debug.traceback(message, 1).
class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const std::string& message, bool traceback = false)
      : std::runtime_error(message), traceback_(traceback) {}
  bool traceback() const { return traceback_; }

 private:
  bool traceback_;
};

}  // namespace luabind
