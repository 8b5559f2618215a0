#pragma once

#include <memory>
#include <string>

namespace mapeditor {

// Keeps the first error logged on the main thread while it lives, so that the panel can show
// why a command failed and not only the log.
class FirstLoggedError {
 public:
  FirstLoggedError();
  ~FirstLoggedError();
  FirstLoggedError(const FirstLoggedError&) = delete;
  FirstLoggedError& operator=(const FirstLoggedError&) = delete;

  // Empty while no error was logged.
  const std::string& text() const { return *first_; }

 private:
  std::shared_ptr<std::string> first_ = std::make_shared<std::string>();
  int handler_;
};

}  // namespace mapeditor
