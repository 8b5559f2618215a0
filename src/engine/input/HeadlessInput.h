#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/input/InputEvent.h"

namespace engine {

// The default input backend: no device, only injected events (tests, input scripts). Events
// apply at the start of the frame they name, in injection order, and the backend keeps buttons,
// keys, touches and the pause state from frame to frame.
//
// No press, release or touch phase is ever lost: each button, key, finger and the pause state
// changes at most once per frame. An event that would change one again in the same frame (a touch
// that begins and ends in one frame, a click whose down and up share a frame) moves to the next
// frame, together with the later events for the same thing. So a touch that begins and ends in
// frame N reads Began in N, Ended in N + 1 and is gone in N + 2; a mouse down and up in frame N
// read down in N and up in N + 1; a touch that moves and ends in frame N reads Moved in N and
// Ended in N + 1. Several moves of one finger in one frame merge into one Moved with the summed
// delta; wheel deltas of one frame add up.
class HeadlessInput : public InputBackend {
 public:
  // Invalid events (button out of 0..2, no key, a touch begin or move without a position,
  // non-finite numbers, text that is empty, not UTF-8 or holds control characters) are logged
  // and dropped. An event for a frame already filled applies in
  // the next frame, with a warning.
  void Inject(const InputEvent& event);
  void Fill(Input& input, std::int64_t frame) override;

 private:
  enum class Subject { Button, Key, Finger, Pause };
  using Target = std::pair<Subject, int>;

  // false: the event must wait for the next frame.
  bool Apply(const InputEvent& event);
  bool ApplyButton(const InputEvent& event);
  bool ApplyKey(const InputEvent& event);
  bool ApplyTouch(const InputEvent& event);
  bool ApplyPause(bool pause);
  static Target TargetOf(const InputEvent& event);
  void StartFrame();
  void Write(Input& input) const;

  std::multimap<std::int64_t, InputEvent> scheduled_;  // by frame, injection order kept
  std::vector<InputEvent> carried_;                    // moved on from the previous frame
  std::int64_t lastFrame_ = 0;
  bool settled_ = false;  // the last frame written has no edges, deltas or phases to age

  Vector2 mousePosition_;
  std::array<bool, Input::kMouseButtons> buttonsHeld_{};
  std::set<KeyCode> keysHeld_;
  std::vector<Touch> touches_;
  bool paused_ = false;

  // This frame only.
  std::array<PressState, Input::kMouseButtons> buttonEdges_{};
  std::map<KeyCode, PressState> keyEdges_;
  float wheel_ = 0;
  std::optional<bool> pauseChange_;
  std::string text_;
  std::set<Target> changed_;
  std::set<Target> deferred_;
};

}  // namespace engine
