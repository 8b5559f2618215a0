#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/task/Task.h"

namespace uikit {
class UILabel;
}

namespace ui {

// Shows a message on its object's label one more character every `speed` seconds.
class CommonWordsAnim : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonWordsAnim";

  float speed = 0.1f;
  engine::Ref<uikit::UILabel> label;

  // Starts showing `msg` (an empty one is ignored); the second argument has no effect.
  void Play(std::string msg, engine::Object* animator = nullptr);
  // One more character; the last one ends the stepping.
  void Step();
  // Ends the stepping and shows the whole message.
  void Stop();
  const std::string& msgString() const { return mMsg; }
  std::size_t currentLength() const { return mCurrentLength; }
  bool stepping() const { return !mSteps.IsDone(); }

 private:
  engine::Task Steps();
  void Show(std::size_t chars);

  std::string mMsg;
  std::vector<std::size_t> mStarts;  // byte offset of every character of mMsg, then its size
  std::size_t mCurrentLength = 0;
  engine::TaskHandle mSteps;
};

}  // namespace ui
