#include "data/tools/CSVLanguageToolPanel.h"

#include "engine/core/Engine.h"

namespace data {

void CSVLanguageToolPanel::Awake() {
  tool_.emplace(engine().application().dataPath());
}

std::vector<ToolPanel::Button> CSVLanguageToolPanel::Buttons() {
  return {{"Export",
           "导出",
           {0.5f, 0.5f},
           {0, 0},
           [this] {
             tool_->IsCheckMode = false;
             // No spreadsheets, and no word of success, after an export that failed.
             if (tool_->Export()) tool_->CreateExcel();
           }},
          {"CheckMode", "检查模式", {1, 1}, {-kButtonWidth, -kButtonHeight}, [this] {
             tool_->IsCheckMode = true;
             tool_->Export();
           }}};
}

}  // namespace data
