#pragma once

#include <string>

namespace CLI {
class App;
}

namespace velhost {

// `velhost new NAME`: a project folder to start a game from, made from the built-in skeleton
// (Lua/Types with the script vectors, a preload, a game module, velhost.json, packs.json and a
// scripted input), named after the folder's last part.
class NewCommand {
 public:
  explicit NewCommand(CLI::App& app);

  bool parsed() const;
  // Exit code: 0, or 2 when NAME is taken (a file, or a folder that is not empty) or the
  // skeleton can't be copied (the reason printed).
  int Run() const;

 private:
  CLI::App* new_ = nullptr;
  std::string folder_;
};

}  // namespace velhost
