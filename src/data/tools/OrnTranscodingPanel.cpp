/*
 * Creates the transcoding tool in Awake, before the log or the button uses it, and quits only
 * after a successful export.
 */
#include "data/tools/OrnTranscodingPanel.h"

#include "engine/core/Engine.h"

namespace data {

void OrnTranscodingPanel::Awake() {
  tool_.emplace(engine().application().dataPath());
}

std::vector<ToolPanel::Button> OrnTranscodingPanel::Buttons() {
  return {{"Export", "导出", {0.5f, 1}, {-kButtonWidth / 2.0f, -kButtonHeight}, [this] {
             if (tool_->Export()) engine().application().RequestQuit();
           }}};
}

}  // namespace data
