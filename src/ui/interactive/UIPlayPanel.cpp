/*
 * Finds an object's opening and closing animation players and passes the end of each on to one
 * callback. Play runs Init first, which searches only once; the handlers it adds to the players
 * lead to OnOpenFinished or OnCloseFinished.
 */
#include "ui/interactive/UIPlayPanel.h"

#include "uikit/AnimationPlayer.h"
#include "uikit/EventDelegate.h"

namespace ui {

UIPlayPanel& UIPlayPanel::Get(engine::GameObject& object) {
  if (auto* panel = object.GetComponent<UIPlayPanel>()) return *panel;
  return object.AddComponent<UIPlayPanel>();
}

void UIPlayPanel::Init() {
  if (m_bInited) return;
  m_bInited = true;
  for (const auto& c : gameObject().components()) {
    auto* player = dynamic_cast<uikit::AnimationPlayer*>(c.get());
    if (player == nullptr || c->destroyed()) continue;
    // A name holding both marks counts as opening. When several players match the same mark, the
    // last one is kept.
    const bool opens = player->clipName.find("-Forward") != std::string::npos;
    const bool closes = !opens && player->clipName.find("-Back") != std::string::npos;
    if (!opens && !closes) continue;
    (opens ? animForward : animBack) = engine::Ref<uikit::AnimationPlayer>(player);
    // A player that already has finish handlers keeps just those.
    if (!player->onFinished.empty()) continue;
    // The handler holds references and checks them, as either component may be gone when the
    // animation ends.
    engine::Ref<uikit::AnimationPlayer> heard(player);
    engine::Ref<UIPlayPanel> self(this);
    uikit::EventDelegate::Add(
        player->onFinished,
        uikit::EventDelegate(*this, opens ? "OnOpenFinished" : "OnCloseFinished", [self, heard, opens] {
          UIPlayPanel* panel = self.get();
          uikit::AnimationPlayer* p = heard.get();
          if (panel == nullptr || p == nullptr) return;
          if (opens)
            panel->OnOpenFinished(*p);
          else
            panel->OnCloseFinished(*p);
        }));
  }
}

void UIPlayPanel::Play(bool forward) {
  Init();
  if (uikit::AnimationPlayer* player = (forward ? animForward : animBack).get()) player->Play(true);
}

void UIPlayPanel::OnOpenFinished(uikit::AnimationPlayer& player) {
  // Calls a copy, so a callback may replace or clear onAnimationFinished without destroying the
  // function that is running.
  if (auto done = onAnimationFinished) done(player.gameObject(), true);
}

void UIPlayPanel::OnCloseFinished(uikit::AnimationPlayer& player) {
  if (auto done = onAnimationFinished) done(player.gameObject(), false);
}

}  // namespace ui
