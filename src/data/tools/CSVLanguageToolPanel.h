#pragma once

#include <optional>
#include <string_view>

#include "data/tools/CSVLanguageTool.h"
#include "data/tools/ToolPanel.h"

namespace data {

// The panel of the translation-list tool on the project's asset folder: "导出" (the corner at
// the screen's centre) writes the update files and then the spreadsheets, "检查模式" (bottom
// right) writes the update files naming each text's table.
class CSVLanguageToolPanel : public ToolPanel {
 public:
  static constexpr std::string_view kTypeName = "CSVLanguageToolPanel";

  // Made when the component is added.
  CSVLanguageTool& tool() { return *tool_; }

 protected:
  void Awake() override;
  std::vector<Button> Buttons() override;
  const std::string& LogText() const override { return tool_->logMsg; }

 private:
  std::optional<CSVLanguageTool> tool_;
};

}  // namespace data
