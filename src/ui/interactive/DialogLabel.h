#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "uikit/UIEventReceiver.h"

namespace uikit {
class UILabel;
}

namespace ui {

// A typewriter for the label of its child "Label": shows its text a character at a time,
// `charsPerSecond` (a pause four times as long before a space, ",", "." or "?"), a markup tag
// "[...]" in one step, and stops after `maxLines` line feeds until `waitingNext` is cleared.
// A click on it (or Continue) goes on with the next page: the text after what was shown.
class DialogLabel : public engine::Component, public uikit::UIEventReceiver {
 public:
  static constexpr std::string_view kTypeName = "DialogLabel";

  int currentLines = 0;
  float charsPerSecond = 40;
  int maxLines = 2;
  bool isWriting = false;
  bool waitingNext = false;

  void SetText(std::string s);
  // While waiting after `maxLines` lines: clears the label and writes on from there.
  void Continue();
  void OnClick() override { Continue(); }
  const std::string& text() const { return mText; }
  // Characters shown so far.
  std::size_t offset() const { return mOffset; }

 protected:
  void Start() override;
  void Update() override;

 private:
  // The text of the first `chars` characters.
  std::string_view Shown(std::size_t chars) const;

  engine::Ref<uikit::UILabel> mLabel;
  std::string mText;
  std::vector<std::size_t> mStarts;  // byte offset of every character of mText, then its size
  std::size_t mOffset = 0;
  std::size_t mIniOffset = 0;
  double mNextChar = 0;
};

}  // namespace ui
