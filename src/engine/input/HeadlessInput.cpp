/*
 * Plays injected input events into an Input, frame by frame, without any device. Inject checks an
 * event and files it under its frame; Fill then clears the last frame's edges, applies what is due
 * and writes the resulting state. An Apply method returns false when its button, key, finger or
 * pause state cannot take another change this frame. Fill carries such an event over and holds
 * back later ones for the same target, so quick sequences spread over frames in their original
 * order.
 */
#include "engine/input/HeadlessInput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace engine {
namespace {

bool IsFinite(Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

std::string Describe(const InputEvent& event) {
  return std::string(InputEventTypeName(event.type)) + " for frame " + std::to_string(event.frame);
}

bool IsMouse(const InputEvent& e) {
  return e.type == InputEventType::MouseDown || e.type == InputEventType::MouseUp ||
         e.type == InputEventType::MouseMove;
}

// Why an event cannot be applied at all, or empty.
std::string Problem(const InputEvent& e) {
  if (e.frame < 0) return "a negative frame";
  if (e.position && !IsFinite(*e.position)) return "a position that is not a finite number";
  // ApplyButton uses the number as an array index, so it must be in range. A move is exempt
  // because its button is not used that way.
  if (IsMouse(e) && e.type != InputEventType::MouseMove &&
      (e.button < 0 || e.button >= Input::kMouseButtons)) {
    return "mouse button " + std::to_string(e.button) + " (buttons are 0 to 2)";
  }
  // Apply and ApplyTouch read the position of these types without testing it. Button events and
  // touch ends may leave it out and keep the last position.
  if ((e.type == InputEventType::MouseMove || e.type == InputEventType::TouchBegin ||
       e.type == InputEventType::TouchMove) &&
      !e.position) {
    return "no position";
  }
  if ((e.type == InputEventType::KeyDown || e.type == InputEventType::KeyUp) &&
      e.key == KeyCode::None) {
    return "no key";
  }
  if (e.type == InputEventType::Wheel && !std::isfinite(e.delta)) {
    return "a wheel delta that is not a finite number";
  }
  if (e.type == InputEventType::Text) return TypedTextProblem(e.text);
  return {};
}

}  // namespace

void HeadlessInput::Inject(const InputEvent& event) {
  if (const std::string problem = Problem(event); !problem.empty()) {
    Log::Warning("HeadlessInput: dropped " + Describe(event) + " with " + problem);
    return;
  }
  InputEvent scheduled = event;
  // Frame 0 asks for the next frame and gives no warning. After frame 7, an event for frame 0 or
  // for frame 5 is filed under 8, the latter with a warning.
  if (scheduled.frame == 0) {
    scheduled.frame = lastFrame_ + 1;
  } else if (scheduled.frame <= lastFrame_) {
    Log::Warning("HeadlessInput: " + Describe(event) + " arrived after frame " +
                 std::to_string(lastFrame_) + "; it applies in the next frame");
    scheduled.frame = lastFrame_ + 1;
  }
  scheduled_.emplace(scheduled.frame, scheduled);
}

// Returning early leaves `input` untouched, so it must still hold what the previous call wrote.
void HeadlessInput::Fill(Input& input, std::int64_t frame) {
  lastFrame_ = std::max(lastFrame_, frame);
  // A settled state with nothing due this frame reads the same as last frame: skip the rebuild.
  const bool nothingDue =
      carried_.empty() && (scheduled_.empty() || scheduled_.begin()->first > frame);
  if (settled_ && nothingDue) return;
  StartFrame();

  // Carried events go first, ahead of those newly due, as they were meant for an earlier frame.
  std::vector<InputEvent> events = std::move(carried_);
  carried_.clear();
  // Takes everything up to and including this frame, so events of skipped frames are not lost.
  const auto end = scheduled_.upper_bound(frame);
  for (auto it = scheduled_.begin(); it != end; ++it) events.push_back(it->second);
  scheduled_.erase(scheduled_.begin(), end);

  for (const InputEvent& event : events) {
    // With down, up and down of one button all due in frame 5, the first applies in 5. The up
    // waits and marks the button as deferred, which makes the second down wait too; they apply in
    // 6 and 7.
    if (!Apply(event)) {
      deferred_.insert(TargetOf(event));
      carried_.push_back(event);
    }
  }
  Write(input);
  // Edges, wheel, text and touch phases last one frame, so a frame that has any of them needs one
  // more rebuild to clear them. A key pressed in frame 5 is rebuilt in 6 without its edge, and 7
  // can be skipped.
  settled_ = carried_.empty() && wheel_ == 0 && !pauseChange_ && keyEdges_.empty() &&
             text_.empty() && buttonEdges_ == std::array<PressState, Input::kMouseButtons>{} &&
             std::all_of(touches_.begin(), touches_.end(),
                         [](const Touch& t) { return t.phase == TouchPhase::Stationary; });
}

// Clears what lasts a single frame and keeps what is held. Finished touches are removed only now,
// so their Ended or Canceled phase was visible for one frame.
void HeadlessInput::StartFrame() {
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  buttonEdges_ = {};
  keyEdges_.clear();
  wheel_ = 0;
  pauseChange_.reset();
  text_.clear();
  changed_.clear();
  deferred_.clear();
}

HeadlessInput::Target HeadlessInput::TargetOf(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
    case InputEventType::MouseMove:
      return {Subject::Button, e.button};
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      return {Subject::Key, static_cast<int>(e.key)};
    case InputEventType::TouchBegin:
    case InputEventType::TouchMove:
    case InputEventType::TouchEnd:
    case InputEventType::TouchCancel:
      return {Subject::Finger, e.fingerId};
    case InputEventType::Wheel:
    case InputEventType::Pause:
    case InputEventType::Resume:
    case InputEventType::Text:
      break;
  }
  // Pause and resume share one target, so they wait for each other. Wheel and text also end up
  // here, but Apply takes them at once and never defers them.
  return {Subject::Pause, 0};
}

bool HeadlessInput::Apply(const InputEvent& event) {
  switch (event.type) {
    case InputEventType::MouseMove: {
      // Waits behind a postponed click so that pointer positions stay in order.
      const bool behindClick = std::any_of(deferred_.begin(), deferred_.end(), [](const Target& t) {
        return t.first == Subject::Button;
      });
      // For down, up and move in one frame, the up waits, so the move must wait too or the release
      // would happen at the new position.
      if (behindClick) return false;
      mousePosition_ = *event.position;
      return true;
    }
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
      return ApplyButton(event);
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      return ApplyKey(event);
    case InputEventType::Wheel:
      wheel_ += event.delta;
      return true;
    case InputEventType::Pause:
      return ApplyPause(true);
    case InputEventType::Resume:
      return ApplyPause(false);
    case InputEventType::Text:
      text_ += event.text;  // the texts of one frame join, in order
      return true;
    default:
      return ApplyTouch(event);
  }
}

// Allows one change per button and frame. True means the event is dealt with, even if ignored;
// false means try again next frame.
bool HeadlessInput::ApplyButton(const InputEvent& event) {
  const Target target = TargetOf(event);
  if (changed_.contains(target) || deferred_.contains(target)) return false;
  const bool press = event.type == InputEventType::MouseDown;
  bool& held = buttonsHeld_[static_cast<std::size_t>(event.button)];
  // Set only after the check above, so a postponed click does not move the pointer early. A
  // redundant press or release still moves it.
  if (event.position) mousePosition_ = *event.position;
  // Returns without marking the button as changed, so a real change can still follow in this
  // frame.
  if (held == press) {
    Log::Warning("HeadlessInput: " + Describe(event) + ": mouse button " +
                 std::to_string(event.button) + " is already " + (press ? "down" : "up") +
                 "; ignored");
    return true;
  }
  held = press;
  PressState& edges = buttonEdges_[static_cast<std::size_t>(event.button)];
  (press ? edges.down : edges.up) = true;
  changed_.insert(target);
  return true;
}

bool HeadlessInput::ApplyKey(const InputEvent& event) {
  const Target target = TargetOf(event);
  if (changed_.contains(target) || deferred_.contains(target)) return false;
  const bool press = event.type == InputEventType::KeyDown;
  // Covers both redundant cases: a press of a held key and a release of one that is up.
  if (keysHeld_.contains(event.key) == press) {
    Log::Warning("HeadlessInput: " + Describe(event) + ": key " +
                 std::string(KeyCodeName(event.key)) + " is already " + (press ? "down" : "up") +
                 "; ignored");
    return true;
  }
  if (press) {
    keysHeld_.insert(event.key);
  } else {
    keysHeld_.erase(event.key);
  }
  PressState& edges = keyEdges_[event.key];
  (press ? edges.down : edges.up) = true;
  changed_.insert(target);
  return true;
}

// Touches need no entry in changed_, because the phase itself shows what has happened to a finger
// this frame.
bool HeadlessInput::ApplyTouch(const InputEvent& event) {
  if (deferred_.contains(TargetOf(event))) return false;
  const auto touch = std::find_if(touches_.begin(), touches_.end(),
                                  [&](const Touch& t) { return t.fingerId == event.fingerId; });
  const bool found = touch != touches_.end();
  // Began, Ended and Canceled are this frame's one change of that finger.
  const bool changedThisFrame =
      found && touch->phase != TouchPhase::Stationary && touch->phase != TouchPhase::Moved;

  if (event.type == InputEventType::TouchBegin) {
    // A finger that ended this frame is still listed, so its new touch waits until StartFrame has
    // removed the old one.
    if (changedThisFrame) return false;
    if (found) {
      Log::Warning("HeadlessInput: " + Describe(event) + ": finger " +
                   std::to_string(event.fingerId) + " is already down; ignored");
      return true;
    }
    touches_.push_back({event.fingerId, *event.position, {}, TouchPhase::Began});
    return true;
  }

  if (!found) {
    Log::Warning("HeadlessInput: " + Describe(event) + ": finger " +
                 std::to_string(event.fingerId) + " is not down; ignored");
    return true;
  }
  // A move after a move merges; an end after a move waits, so the Moved phase is seen.
  if (changedThisFrame ||
      (touch->phase == TouchPhase::Moved && event.type != InputEventType::TouchMove)) {
    return false;
  }
  if (event.position) {
    // Adds up over merged moves: from (0, 0) to (3, 0) and then (5, 0) gives a delta of (5, 0). It
    // must be worked out before the position is overwritten.
    touch->deltaPosition += *event.position - touch->position;
    touch->position = *event.position;
  }
  // Begin, move and end due in frame 3 show as Began in 3, Moved in 4 and Ended in 5.
  switch (event.type) {
    case InputEventType::TouchEnd:
      touch->phase = TouchPhase::Ended;
      break;
    case InputEventType::TouchCancel:
      touch->phase = TouchPhase::Canceled;
      break;
    default:
      touch->phase = TouchPhase::Moved;
      break;
  }
  return true;
}

bool HeadlessInput::ApplyPause(bool pause) {
  const Target target{Subject::Pause, 0};
  if (changed_.contains(target) || deferred_.contains(target)) return false;
  if (paused_ == pause) {
    Log::Warning(std::string("HeadlessInput: the application is already ") +
                 (pause ? "paused" : "running") + "; ignored");
    return true;
  }
  paused_ = pause;
  // Records the change for this frame only, while paused_ keeps the lasting state for the
  // redundancy check.
  pauseChange_ = pause;
  changed_.insert(target);
  return true;
}

void HeadlessInput::Write(Input& input) const {
  input.Clear();
  input.SetMousePosition(mousePosition_);
  for (int b = 0; b < Input::kMouseButtons; ++b) {
    PressState state = buttonEdges_[static_cast<std::size_t>(b)];
    state.held = buttonsHeld_[static_cast<std::size_t>(b)];
    input.SetMouseButton(b, state);
  }
  // A key released this frame is no longer in keysHeld_, so its up edge is passed on only here.
  // Keys still held follow in the second loop, with their edge, if any, and the held flag.
  for (const auto& [key, edges] : keyEdges_) input.SetKey(key, edges);
  for (KeyCode key : keysHeld_) {
    PressState state = keyEdges_.contains(key) ? keyEdges_.at(key) : PressState{};
    state.held = true;
    input.SetKey(key, state);
  }
  input.SetMouseScrollDelta(wheel_);
  input.SetTouches(touches_);
  input.SetPauseChange(pauseChange_);
  input.SetInputString(text_);
}

}  // namespace engine
