#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "uikit/UIRoot.h"
#include "uikit/UIWidget.h"

namespace ui {

// Places its object so that a point of its own widgets' bounds (`boundsPivot`) sits on a point
// (`side`) of a container: the container's widget, its panel's view, the widgets below it, or
// else the screen rectangle of `uiCamera`; offset by `pixelOffset` and by `relativeOffset` times
// the container's size. Runs when it starts and every frame while enabled; with `runOnlyOnce` it
// disables itself after each run and runs again when the screen changes size. While its object's
// animation plays, it leaves the placement to the animation.
class UIBoundsAnchor : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UIBoundsAnchor";

  enum class Side { BottomLeft, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, Center };

  engine::Ref<engine::Camera> uiCamera;
  engine::Ref<engine::GameObject> container;
  Side side = Side::Center;
  uikit::UIWidget::Pivot boundsPivot = uikit::UIWidget::Pivot::Center;
  bool runOnlyOnce = true;
  engine::Vector2 relativeOffset;
  engine::Vector2 pixelOffset;
  // Only fills `container` at the start when that is not set.
  engine::Ref<uikit::UIWidget> widgetContainer;

  void Run();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

 private:
  engine::Ref<uikit::UIRoot> mRoot;
  engine::Ref<engine::Animation> mAnim;
  bool mStarted = false;
};

}  // namespace ui
