#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace uikit {
class UILabel;
class UIPanel;
class UIScrollView;
class UISprite;
}  // namespace uikit

namespace data {

// The on-screen panel of a data tool, built on its object as a UI root of its own: a scroll
// area of the screen's width - 60 by its height - 100 showing the tool's log, and the tool's
// buttons above it. Everything is placed in screen pixels (top-left origin, one UI unit a
// pixel) and placed again when the screen changes size. The log scrolls with a drag, the wheel
// or the up and down arrow keys; a thumb on its right shows where the view is.
class ToolPanel : public engine::Component {
 public:
  static constexpr int kButtonWidth = 240;
  static constexpr int kButtonHeight = 120;

  struct Button {
    std::string name;  // of the button's object
    std::string caption;
    // The top-left corner: `anchor` times the screen size, plus `offset` pixels.
    engine::Vector2 anchor;
    engine::Vector2 offset;
    std::function<void()> onClick;
  };

  // The area's rectangle in screen pixels from the top-left: x, y, width, height.
  struct Rect {
    float x, y, w, h;
  };
  static Rect AreaRect(int screenWidth, int screenHeight);

  // Lines of the log the area shows at most: the text is drawn again every frame, so a long
  // log shows its last lines after a line counting the others (every line is on the terminal).
  static constexpr std::size_t kShownLogLines = 300;
  static std::string ShownLog(std::string_view log);
  static Rect ButtonRect(const Button& button, int screenWidth, int screenHeight);

 protected:
  // The tool's buttons, asked once when the panel is built.
  virtual std::vector<Button> Buttons() = 0;
  // The text the log area shows.
  virtual const std::string& LogText() const = 0;

  void Start() override;
  void Update() override;

 private:
  void Build();
  void Layout();
  // Shows LogText() and moves the view to its end (to its start when it all fits).
  void ShowLog();
  void Scroll(float pixels);
  void PlaceThumb();

  std::vector<Button> buttons_;
  std::vector<engine::Ref<uikit::UISprite>> buttonSprites_;
  engine::Ref<uikit::UISprite> area_;
  engine::Ref<uikit::UIPanel> clip_;
  engine::Ref<uikit::UIScrollView> scroll_;
  engine::Ref<uikit::UILabel> log_;
  engine::Ref<uikit::UISprite> thumb_;
  int laidOutWidth_ = 0;
  int laidOutHeight_ = 0;
  float thumbOffset_ = 0;  // the view's clip offset the thumb was placed for
};

}  // namespace data
