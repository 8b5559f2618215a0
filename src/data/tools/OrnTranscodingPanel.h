#pragma once

#include <optional>
#include <string_view>

#include "data/tools/OrnTranscoding.h"
#include "data/tools/ToolPanel.h"

namespace data {

// The panel of the transcoding tool on the project's asset folder: "导出" (centred at the
// bottom) converts the tables and, when every one was converted, quits the application.
class OrnTranscodingPanel : public ToolPanel {
 public:
  static constexpr std::string_view kTypeName = "OrnTranscodingPanel";

  // Made when the component is added.
  OrnTranscoding& tool() { return *tool_; }

 protected:
  void Awake() override;
  std::vector<Button> Buttons() override;
  const std::string& LogText() const override { return tool_->logMsg; }

 private:
  std::optional<OrnTranscoding> tool_;
};

}  // namespace data
