#pragma once

#include <string>

namespace CLI {
class App;
}

namespace velhost {

// `velhost tools language-export PROJECT [--check]`, `velhost tools transcode PROJECT` and
// `velhost tools translate PROJECT [--check]`: the data export tools on a project's folders.
// With `--window` the first two open their tool panel (`velhost run PROJECT --scene
// CSVLanguageTool` or `OrnTranscoding` in a window).
class ToolsCommand {
 public:
  explicit ToolsCommand(CLI::App& app);

  bool parsed() const;
  // Exit code: 0, or 1 when the tool ended on an error (logged); with a window, that of the run.
  int Run() const;

 private:
  CLI::App* tools_ = nullptr;
  CLI::App* languageExport_ = nullptr;
  CLI::App* transcode_ = nullptr;
  CLI::App* translate_ = nullptr;
  std::string project_;
  bool check_ = false;
  bool window_ = false;
};

}  // namespace velhost
