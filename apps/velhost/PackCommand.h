#pragma once

#include <optional>
#include <string>

#include "resources/VersionListSigner.h"

namespace CLI {
class App;
}

namespace velhost {

// `velhost pack build SRC OUT [--platform NAME] [--map FILE] [--sign-key FILE]
// [--keep-versions N] [--max-patch-percent P]`, `velhost pack inspect FILE` and
// `velhost pack diff OLD_TREE NEW_TREE`.
class PackCommand {
 public:
  explicit PackCommand(CLI::App& app);

  bool parsed() const;
  // Exit code: 0, or 2 for bad input (the reason on stderr).
  int Run() const;

 private:
  int Build() const;
  // Signs the built version list and patch list with `signer`, or removes old signatures
  // without one.
  int Sign(const std::optional<resources::VersionListSigner>& signer) const;
  int Inspect() const;
  int Diff() const;

  CLI::App* pack_ = nullptr;
  CLI::App* build_ = nullptr;
  CLI::App* inspect_ = nullptr;
  CLI::App* diff_ = nullptr;
  std::string source_;
  std::string output_;
  std::string platform_;
  std::string map_;
  std::string signKey_;
  int keepVersions_ = 5;
  int maxPatchPercent_ = 50;
  std::string file_;
  std::string oldTree_;
  std::string newTree_;
};

}  // namespace velhost
