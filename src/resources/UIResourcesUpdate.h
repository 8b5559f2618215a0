#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "uikit/UILabel.h"
#include "uikit/UIProgressBar.h"

namespace resources {

// The update phase's progress panel: a status text, a percentage and a progress bar, linked by
// child paths in the template; each may be absent.
class UIResourcesUpdate : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UIResourcesUpdate";

  std::string label_planPath;
  std::string label_progressPath;
  std::string m_progressPath;

  // `progress` from 0 to 1: the bar's value, and the label as a percentage with two decimals.
  void SetProgress(float progress);
  void SetText(const std::string& text);

  uikit::UILabel* label_plan();
  uikit::UILabel* label_progress();
  uikit::UIProgressBar* m_progress();

 private:
  engine::Ref<uikit::UILabel> plan_;
  engine::Ref<uikit::UILabel> percent_;
  engine::Ref<uikit::UIProgressBar> bar_;
};

}  // namespace resources
