#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace uikit {
class UIPanel;
class UIScrollView;
}  // namespace uikit

namespace ui {

// Lets a scroll view whose content is smaller than its view along a moving axis drift freely
// while dragged and spring back to its start when let go; a larger content stays restricted
// to the view as usual.
class AutoScroll : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "AutoScroll";

  engine::Ref<uikit::UIScrollView> scrollview;
  engine::Ref<uikit::UIPanel> mPanel;

  void OnDragFinished();
  // Springs the content back to where its pivot lines up with the view's.
  void SpringBack();

 protected:
  void Start() override;
};

}  // namespace ui
