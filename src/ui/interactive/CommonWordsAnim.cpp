/*
 * Reveals a message in a label one character at a time. Play records the byte offset at which each
 * UTF-8 character starts, plus the end of the text, and Steps shows a longer prefix after each
 * wait of speed seconds. Stop cancels the steps and shows the whole message.
 */
#include "ui/interactive/CommonWordsAnim.h"

#include "engine/core/Utf8.h"
#include "engine/scene/GameObject.h"
#include "uikit/UILabel.h"

namespace ui {

void CommonWordsAnim::Play(std::string msg, engine::Object* /*animator*/) {
  if (msg.empty()) return;
  mMsg = std::move(msg);
  mStarts.clear();
  for (std::size_t pos = 0; pos < mMsg.size();) {
    // For "aé" the offsets become 0, 1 and 3, so a prefix cut at one of them does not split a
    // character.
    mStarts.push_back(pos);
    engine::Utf8::Decode(mMsg, pos);
  }
  mStarts.push_back(mMsg.size());
  mCurrentLength = 0;
  mSteps.Cancel();
  mSteps = StartTask(Steps());
}

engine::Task CommonWordsAnim::Steps() {
  Step();
  while (mCurrentLength + 1 < mStarts.size() && label) {
    co_await engine::WaitSeconds(speed);
    Step();
  }
}

void CommonWordsAnim::Step() {
  if (!label) label = engine::Ref<uikit::UILabel>(gameObject().GetComponent<uikit::UILabel>());
  const std::size_t length = mStarts.empty() ? 0 : mStarts.size() - 1;
  if (mCurrentLength < length) ++mCurrentLength;
  Show(mCurrentLength);
  if (mCurrentLength >= length || !label) mSteps.Cancel();
}

void CommonWordsAnim::Stop() {
  mSteps.Cancel();
  Show(mStarts.empty() ? 0 : mStarts.size() - 1);
}

void CommonWordsAnim::Show(std::size_t chars) {
  if (uikit::UILabel* l = label.get()) l->text = mStarts.empty() ? "" : mMsg.substr(0, mStarts[chars]);
}

}  // namespace ui
