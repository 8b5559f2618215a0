/*
 * Types text into a child's label page by page. SetText cuts the string into character start
 * offsets, Update moves mOffset along them on a timer, and Shown turns the range from mIniOffset
 * to mOffset back into bytes for the label. A full page sets waitingNext, which holds Update until
 * Continue moves the page start up to mOffset.
 */
#include "ui/interactive/DialogLabel.h"

#include "engine/core/Engine.h"
#include "engine/core/Utf8.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "uikit/UILabel.h"

namespace ui {

void DialogLabel::Start() {
  engine::GameObject* child = nullptr;
  for (const auto& c : gameObject().children())
    if (c->name() == "Label") {
      child = c.get();
      break;
    }
  auto* label = child != nullptr ? child->GetComponent<uikit::UILabel>() : nullptr;
  if (label == nullptr) {
    engine::Log::Error(" Need SubChild Have Label");
    return;
  }
  mLabel = engine::Ref<uikit::UILabel>(label);
  SetText(label->text);
}

void DialogLabel::SetText(std::string s) {
  mOffset = 0;
  mIniOffset = 0;
  currentLines = 0;
  waitingNext = false;
  if (uikit::UILabel* label = mLabel.get()) label->text = s;
  mText = std::move(s);
  mStarts.clear();
  for (std::size_t pos = 0; pos < mText.size();) {
    mStarts.push_back(pos);
    engine::Utf8::Decode(mText, pos);
  }
  // The extra end entry lets Shown measure up to the last character as well: "aé" gives 0, 1, 3.
  mStarts.push_back(mText.size());
  isWriting = true;
}

void DialogLabel::Continue() {
  if (!waitingNext) return;
  waitingNext = false;
  currentLines = 0;
  mIniOffset = mOffset;
  if (uikit::UILabel* label = mLabel.get()) label->text.clear();
}

std::string_view DialogLabel::Shown(std::size_t chars) const {
  return std::string_view(mText).substr(mStarts[mIniOffset], mStarts[chars] - mStarts[mIniOffset]);
}

void DialogLabel::Update() {
  if (!isWriting || waitingNext) return;
  const std::size_t length = mStarts.empty() ? 0 : mStarts.size() - 1;
  if (mOffset >= length) {
    charsPerSecond = 40;
    isWriting = false;
    return;
  }
  const double now = engine().time().time();
  if (now < mNextChar) return;
  // Rates below 2, zero and negative ones included, become 1, which also keeps the division below
  // away from zero.
  if (charsPerSecond < 2) charsPerSecond = 1;
  const auto at = [this](std::size_t i) { return mText[mStarts[i]]; };  // first byte
  const char next = at(mOffset);
  double delay = 1.0 / charsPerSecond;
  if (next == ' ' || next == ',' || next == '.' || next == '?') delay *= 4;
  const std::size_t first = mOffset;
  ++mOffset;
  if (next == '\\' && mOffset < length) {
    ++mOffset;
  } else if (next == '[') {
    // Takes the tag up to its "]", at most 20 characters past the bracket: "[ff0000]" moves
    // mOffset by 8 in one update.
    for (int more = 0; more < 20 && mOffset < length && at(mOffset - 1) != ']'; ++more) ++mOffset;
  }
  // Checks every character of the step, since a line feed may also sit inside a tag or after a
  // backslash.
  for (std::size_t i = first; i < mOffset; ++i) {
    if (at(i) != '\n') continue;
    if (++currentLines >= maxLines) {
      charsPerSecond = 40;
      waitingNext = true;
    }
  }
  if (uikit::UILabel* label = mLabel.get()) label->text = Shown(mOffset);
  mNextChar = now + delay;
}

}  // namespace ui
