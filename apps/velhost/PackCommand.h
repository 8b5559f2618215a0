#pragma once

#include <string>

namespace CLI {
class App;
}

namespace velhost {

// `velhost pack build SRC OUT [--platform NAME] [--map FILE]` and `velhost pack inspect FILE`.
class PackCommand {
 public:
  explicit PackCommand(CLI::App& app);

  bool parsed() const;
  // Exit code: 0, or 2 for bad input (the reason on stderr).
  int Run() const;

 private:
  int Build() const;
  int Inspect() const;

  CLI::App* pack_ = nullptr;
  CLI::App* build_ = nullptr;
  CLI::App* inspect_ = nullptr;
  std::string source_;
  std::string output_;
  std::string platform_;
  std::string map_;
  std::string file_;
};

}  // namespace velhost
