/*
 * Builds and runs a tool's log window and buttons from UI widgets. Start asks the derived class
 * for its buttons, Build creates the objects once, and Layout sizes them for the current screen.
 * ShowLog refills the label after each layout and each click, then calls PlaceThumb. Update
 * watches for a new screen size, feeds wheel and arrow keys to Scroll and moves the thumb when the
 * clip offset has changed. Widgets are held by Ref and tested before use.
 */
#include "data/tools/ToolPanel.h"

#include <algorithm>
#include <cmath>

#include "data/tools/ToolButton.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/scene/GameObject.h"
#include "uikit/UIButton.h"
#include "uikit/UICamera.h"
#include "uikit/UIDragScrollView.h"
#include "uikit/UILabel.h"
#include "uikit/UIPanel.h"
#include "uikit/UIRoot.h"
#include "uikit/UIScrollView.h"
#include "uikit/UISprite.h"

namespace data {
namespace {

constexpr int kToolPanelLayer = 5;
constexpr float kToolAreaLeft = 30;  // the area is centred across the screen
constexpr float kToolAreaTop = 20;
constexpr float kToolPadding = 12;  // between the area's edge and the text
constexpr float kToolThumbWidth = 6;
constexpr float kToolWheelStep = 60;  // pixels a wheel notch or an arrow key scrolls
constexpr int kToolLogFontSize = 18;
constexpr int kToolCaptionSize = 30;

// The child gets the panel's layer because the camera built below draws no other.
engine::GameObject& PanelChild(engine::GameObject& parent, const char* name) {
  auto go = engine::GameObject::Create(parent.engine(), name, &parent);
  go->setLayer(kToolPanelLayer);
  return *go;
}

// Puts a widget's object so that the widget (centre pivot) covers `r` of a w x h screen.
void PlaceOnScreen(uikit::UIWidget& widget, const ToolPanel::Rect& r, int w, int h) {
  // Turns top-left coordinates with y down into centre coordinates with y up. On an 800 x 600
  // screen the area {30, 20, 740, 500} gets its centre at x = 30 + 370 - 400 = 0 and y = 300 - (20
  // + 250) = 30.
  widget.transform().setLocalPosition({r.x + r.w / 2 - w / 2.0f, h / 2.0f - (r.y + r.h / 2), 0});
  widget.SetDimensions(static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h)));
}

}  // namespace

std::string ToolPanel::ShownLog(std::string_view log) {
  std::size_t lines = 0;
  for (char c : log) lines += c == '\n';
  // A last line without a line break counts too.
  if (!log.empty() && log.back() != '\n') ++lines;
  if (lines <= kShownLogLines) return std::string(log);
  std::size_t start = 0;
  // Each step moves past one line break. With 302 lines two are skipped, and `start` is the first
  // character of the third. There are always enough breaks, since at most one counted line lacks
  // its own.
  for (std::size_t skip = lines - kShownLogLines; skip > 0; --skip) start = log.find('\n', start) + 1;
  return "(" + std::to_string(lines - kShownLogLines) +
         " earlier lines: see the log on the terminal)\n" + std::string(log.substr(start));
}

ToolPanel::Rect ToolPanel::AreaRect(int screenWidth, int screenHeight) {
  // The 60 is the left margin on both sides; the 100 is 20 above the area and 80 below. The
  // minimum of 1 keeps the sizes positive on a tiny screen.
  return {kToolAreaLeft, kToolAreaTop, std::max(screenWidth - 60.0f, 1.0f),
          std::max(screenHeight - 100.0f, 1.0f)};
}

ToolPanel::Rect ToolPanel::ButtonRect(const Button& button, int screenWidth, int screenHeight) {
  // An anchor of {0.5, 1} with offset {-120, -120} on an 800 x 600 screen gives the corner (280,
  // 480): centred, and touching the bottom edge.
  return {button.anchor.x * screenWidth + button.offset.x,
          button.anchor.y * screenHeight + button.offset.y, kButtonWidth, kButtonHeight};
}

void ToolPanel::Start() {
  // Must come before Build, which makes one sprite for each entry, and Layout, which pairs the two
  // lists by index.
  buttons_ = Buttons();
  Build();
  Layout();
  ShowLog();
}

void ToolPanel::Build() {
  engine::GameObject& root = gameObject();
  root.setLayer(kToolPanelLayer);
  if (root.GetComponent<uikit::UIRoot>() == nullptr) root.AddComponent<uikit::UIRoot>();

  engine::GameObject& cameraObject = PanelChild(root, "Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 1;
  camera.nearClipPlane = -10;
  camera.farClipPlane = 10;
  camera.cullingMask = 1u << kToolPanelLayer;
  camera.clearFlags = engine::Camera::ClearFlags::SolidColor;
  camera.backgroundColor = {0.10f, 0.11f, 0.13f, 1};
  cameraObject.AddComponent<uikit::UICamera>();

  // The area's background takes drags anywhere in the area, also below a short log.
  engine::GameObject& back = PanelChild(root, "LogArea");
  // The panels' depths stack the parts: background 0, log 1, thumb 2, buttons 3.
  back.AddComponent<uikit::UIPanel>().depth = 0;
  auto& area = back.AddComponent<uikit::UISprite>();
  area.color = {0.16f, 0.17f, 0.20f, 1};
  area.autoResizeBoxCollider = true;
  area.ResizeCollider();
  area_ = &area;

  engine::GameObject& view = PanelChild(root, "LogView");
  auto& clip = view.AddComponent<uikit::UIPanel>();
  clip.depth = 1;
  clip.clipping = uikit::UIPanel::Clipping::SoftClip;
  clip.clipSoftness = {0, 0};
  clip_ = &clip;
  auto& scroll = view.AddComponent<uikit::UIScrollView>();
  scroll.movement = uikit::UIScrollView::Movement::Vertical;
  scroll.contentPivot = uikit::UIWidget::Pivot::TopLeft;
  scroll_ = &scroll;
  // Assigned by hand, because the background is a sibling of the scroll view and not one of its
  // children.
  back.AddComponent<uikit::UIDragScrollView>().scrollView = &scroll;

  engine::GameObject& text = PanelChild(view, "Log");
  auto& log = text.AddComponent<uikit::UILabel>();
  log.pivot = uikit::UIWidget::Pivot::TopLeft;
  log.alignment = uikit::UILabel::Alignment::Left;
  log.fontSize = kToolLogFontSize;
  log.spacingY = 4;
  log.supportEncoding = false;  // file names and table texts are shown as they are
  log.color = {0.90f, 0.91f, 0.93f, 1};
  log.autoResizeBoxCollider = true;
  text.AddComponent<uikit::UIDragScrollView>();
  log_ = &log;

  engine::GameObject& bar = PanelChild(root, "LogThumb");
  bar.AddComponent<uikit::UIPanel>().depth = 2;
  auto& thumb = bar.AddComponent<uikit::UISprite>();
  thumb.color = {0.55f, 0.57f, 0.62f, 1};
  thumb_ = &thumb;

  engine::GameObject& buttons = PanelChild(root, "Buttons");
  buttons.AddComponent<uikit::UIPanel>().depth = 3;
  for (const Button& b : buttons_) {
    engine::GameObject& go = PanelChild(buttons, b.name.c_str());
    auto& sprite = go.AddComponent<uikit::UISprite>();
    sprite.autoResizeBoxCollider = true;
    auto& tint = go.AddComponent<ToolButton>();
    sprite.color = tint.normal;
    auto& button = go.AddComponent<uikit::UIButton>();
    // The click handler holds a Ref and its own copy of the callback. The callback may destroy the
    // panel, so the Ref is tested again before the log is refreshed.
    const engine::Ref<ToolPanel> self(this);
    const std::function<void()> onClick = b.onClick;
    uikit::EventDelegate::Add(button.onClick, uikit::EventDelegate([self, onClick] {
                                if (!self) return;
                                onClick();
                                if (self) self->ShowLog();
                              }));
    auto& caption = PanelChild(go, "Label").AddComponent<uikit::UILabel>();
    caption.text = b.caption;
    caption.fontSize = kToolCaptionSize;
    caption.alignment = uikit::UILabel::Alignment::Center;
    caption.width = kButtonWidth;
    caption.height = kButtonHeight;
    caption.depth = 1;
    // One entry per button in the order of buttons_; Layout relies on equal indices.
    buttonSprites_.emplace_back(&sprite);
  }
}

void ToolPanel::Layout() {
  const int w = engine().screen().width();
  const int h = engine().screen().height();
  // Stored before anything is placed: PlaceThumb, reached through ShowLog, computes from these,
  // and Update compares them with the screen.
  laidOutWidth_ = w;
  laidOutHeight_ = h;
  // One UI unit a screen pixel.
  gameObject().GetComponent<uikit::UIRoot>()->setActiveHeight(h);

  const Rect area = AreaRect(w, h);
  if (uikit::UISprite* back = area_.get()) {
    PlaceOnScreen(*back, area, w, h);
    back->ResizeCollider();
  }
  uikit::UIPanel* clip = clip_.get();
  uikit::UILabel* log = log_.get();
  if (clip != nullptr && log != nullptr) {
    // The text keeps clear of the padding on both sides and of the thumb. An area of 740 x 500
    // leaves 740 - 24 - 6 = 710 by 500 - 24 = 476.
    const float cw = std::max(area.w - 2 * kToolPadding - kToolThumbWidth, 1.0f);
    const float ch = std::max(area.h - 2 * kToolPadding, 1.0f);
    clip->transform().setLocalPosition({area.x + kToolPadding + cw / 2 - w / 2.0f,
                                        h / 2.0f - (area.y + kToolPadding + ch / 2), 0});
    // Scrolling shifts the view's position and its clip offset together, so both are reset
    // together here.
    clip->clipOffset = {};
    clip->baseClipRegion = {0, 0, cw, ch};
    log->width = static_cast<int>(cw);
    // The label's pivot is its top-left corner, so this puts the first line at the top left of the
    // clip region, whose origin is its centre.
    log->transform().setLocalPosition({-cw / 2, ch / 2, 0});
  }
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (uikit::UISprite* sprite = buttonSprites_[i].get()) {
      PlaceOnScreen(*sprite, ButtonRect(buttons_[i], w, h), w, h);
      sprite->ResizeCollider();
    }
  }
  ShowLog();
}

void ToolPanel::ShowLog() {
  uikit::UILabel* log = log_.get();
  uikit::UIScrollView* scroll = scroll_.get();
  uikit::UIPanel* clip = clip_.get();
  if (log == nullptr || scroll == nullptr || clip == nullptr) return;
  log->text = ShownLog(LogText());
  // Tall enough for every line, so the scroll view's bounds are the text's.
  log->height = 1;
  const auto& layout = log->textLayout(engine().Service<engine::text::FontLibrary>());
  // Rounded up so that the last line is not cut, and at least 1 for an empty log.
  log->height = std::max(static_cast<int>(std::ceil(layout.height)), 1);
  log->ResizeCollider();
  // The view back to the clip region, then to the end of a long log.
  scroll->MoveRelative({clip->clipOffset.x, clip->clipOffset.y, 0});
  // The fourth component of the clip region is its height. A log that fits stays at its start.
  if (static_cast<float>(log->height) > clip->baseClipRegion.w) {
    scroll->SetDragAmount(0, 1);
  }
  PlaceThumb();
}

// Positive `pixels` move the text up, towards later lines. A log that fits does not move, and a
// step past either end is pulled back at once.
void ToolPanel::Scroll(float pixels) {
  uikit::UIScrollView* scroll = scroll_.get();
  if (scroll == nullptr || !scroll->shouldMoveVertically()) return;
  scroll->MoveRelative({0, pixels, 0});
  scroll->RestrictWithinBounds(true);
}

void ToolPanel::PlaceThumb() {
  uikit::UISprite* thumb = thumb_.get();
  uikit::UIPanel* clip = clip_.get();
  uikit::UILabel* log = log_.get();
  if (thumb == nullptr || clip == nullptr || log == nullptr) return;
  // Recorded before the early return, so Update does not call again for the same offset while the
  // thumb is hidden.
  thumbOffset_ = clip->clipOffset.y;
  const float view = clip->baseClipRegion.w;
  const float content = static_cast<float>(log->height);
  thumb->gameObject().SetActive(content > view);
  // Also keeps the division by `content - view` below from meeting zero.
  if (content <= view) return;
  const Rect area = AreaRect(laidOutWidth_, laidOutHeight_);
  const float track = area.h - 2 * kToolPadding;
  // The thumb takes the share of the track that the view takes of the text, at least 20 pixels.
  // With a track and view of 476 and a text of 952 it is 238 long. At a clip offset of -238 `down`
  // is 0.5, which puts its top 119 pixels down the track.
  const float length = std::round(std::max(track * view / content, 20.0f));
  // How far the view is down the text: the clip offset runs from 0 (top) to -(content - view).
  const float down = std::clamp(-clip->clipOffset.y / (content - view), 0.0f, 1.0f);
  const Rect r{area.x + area.w - kToolPadding / 2 - kToolThumbWidth,
               std::round(area.y + kToolPadding + (track - length) * down), kToolThumbWidth,
               length};
  PlaceOnScreen(*thumb, r, laidOutWidth_, laidOutHeight_);
}

void ToolPanel::Update() {
  const engine::Screen& screen = engine().screen();
  if (screen.width() != laidOutWidth_ || screen.height() != laidOutHeight_) Layout();
  uikit::UIScrollView* scroll = scroll_.get();
  if (scroll == nullptr) return;
  const engine::Input& input = engine().input();
  const float wheel = input.mouseScrollDelta();
  if (wheel != 0) {
    const Rect area = AreaRect(laidOutWidth_, laidOutHeight_);
    const engine::Vector2 p = input.mousePosition();
    // The mouse position counts from the bottom of the screen, the area from the top.
    const float fromTop = static_cast<float>(laidOutHeight_) - p.y;
    if (p.x >= area.x && p.x <= area.x + area.w && fromTop >= area.y &&
        fromTop <= area.y + area.h) {
      // Turning the wheel up gives a positive delta and must lead to earlier lines, hence the
      // minus sign.
      Scroll(-wheel * kToolWheelStep);
    }
  }
  if (input.GetKeyDown(engine::KeyCode::UpArrow)) Scroll(-kToolWheelStep);
  if (input.GetKeyDown(engine::KeyCode::DownArrow)) Scroll(kToolWheelStep);
  // Drags, springs and the wheel move the view.
  if (const uikit::UIPanel* clip = clip_.get(); clip && clip->clipOffset.y != thumbOffset_) {
    PlaceThumb();
  }
}

}  // namespace data
