// The panel's pure pieces: preview sizes, command keys, typed hit points.
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/input/Input.h"
#include "mapeditor/HitPointTyping.h"
#include "mapeditor/PanelKeys.h"
#include "mapeditor/PreviewSize.h"

namespace {

using engine::Input;
using engine::KeyCode;

// The second flag marks a key that is down, the third one let go in this frame.
constexpr engine::PressState kHeld{false, true, false};
constexpr engine::PressState kReleased{false, false, true};

// Builds the key state by hand, so the readers can be tested without an engine or frames.
Input Keys(std::initializer_list<KeyCode> held, std::initializer_list<KeyCode> released) {
  Input input;
  for (KeyCode k : held) input.SetKey(k, kHeld);
  for (KeyCode k : released) input.SetKey(k, kReleased);
  return input;
}

TEST(PreviewSizeTest, LargeTexturesShrinkByAWholeFactor) {
  struct Case {
    int w, h, fitW, fitH;
  };
  // The factors match the longer side divided by 368 and cut to a whole number: 500 gives 1 and
  // stays above 368, 800 gives 2, 1200 gives 3. A small picture such as 100 x 40 keeps its size
  // although that division gives 0. The results are cut as well: 737 / 2 becomes 368.
  for (const Case& c : {Case{500, 300, 500, 300}, Case{800, 400, 400, 200},
                        Case{368, 368, 368, 368}, Case{100, 40, 100, 40},
                        Case{300, 1200, 100, 400}, Case{737, 10, 368, 5}}) {
    EXPECT_EQ(mapeditor::PreviewSize::Fit(c.w, c.h), (mapeditor::PreviewSize{c.fitW, c.fitH}))
        << c.w << "x" << c.h;
  }
}

TEST(PanelKeysTest, CommandsNeedLeftControlAndCountOnRelease) {
  using mapeditor::PanelCommand;
  struct Case {
    Input input;
    PanelCommand command;
  };
  const KeyCode ctrl = KeyCode::LeftControl, alt = KeyCode::LeftAlt;
  // J, K and L mean something else once Left Alt is held, so Left Alt has to be told apart before
  // the plain Left Control commands: with it L is BatchSave, without it QuickSave. The modifiers
  // must still be down in the frame that releases the letter.
  const Case cases[] = {
      {Keys({ctrl, alt}, {KeyCode::I}), PanelCommand::Checkerboard},
      {Keys({ctrl, alt}, {KeyCode::J}), PanelCommand::HideDebug},
      {Keys({ctrl, alt}, {KeyCode::K}), PanelCommand::ShowDebug},
      {Keys({ctrl, alt}, {KeyCode::L}), PanelCommand::BatchSave},
      {Keys({ctrl}, {KeyCode::J}), PanelCommand::PreviousStage},
      {Keys({ctrl}, {KeyCode::K}), PanelCommand::NextStage},
      {Keys({ctrl}, {KeyCode::L}), PanelCommand::QuickSave},
      {Keys({ctrl}, {KeyCode::I}), PanelCommand::None},         // I needs Left Alt too
      {Keys({}, {KeyCode::L}), PanelCommand::None},             // no Left Control
      {Keys({KeyCode::RightControl}, {KeyCode::L}), PanelCommand::None},
      {Keys({ctrl, KeyCode::L}, {}), PanelCommand::None},       // held, not released
  };
  // The index goes into the failure message to tell which row of the table broke.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(mapeditor::ReadPanelCommand(cases[i].input), cases[i].command) << "case " << i;
}

TEST(HitPointTypingTest, DigitsAndBackspaceEditTheEntry) {
  using mapeditor::HitPointTyping;
  // The caller owns the text and Read edits it in place, so the steps below build on each other.
  std::string text;
  EXPECT_TRUE(HitPointTyping::Read(Keys({}, {KeyCode::Alpha1}), text).changed);
  EXPECT_TRUE(HitPointTyping::Read(Keys({}, {KeyCode::Keypad2}), text).changed);
  EXPECT_EQ(text, "12");
  EXPECT_TRUE(HitPointTyping::Read(Keys({}, {KeyCode::Backspace}), text).changed);
  EXPECT_EQ(text, "1");
  // The lowest digit released counts, and a held key is no key.
  HitPointTyping::Read(Keys({KeyCode::Alpha9}, {KeyCode::Alpha7, KeyCode::Keypad3}), text);
  // 7 and 3 are released together, but one digit is added per read: "1" becomes "13", not "137" or
  // "1379".
  EXPECT_EQ(text, "13");
  const HitPointTyping::Result none = HitPointTyping::Read(Keys({KeyCode::Alpha5}, {}), text);
  EXPECT_FALSE(none.changed);
  EXPECT_FALSE(none.ended);
  // Return and keypad Enter end the entry and leave the text for the next block.
  EXPECT_TRUE(HitPointTyping::Read(Keys({}, {KeyCode::Return}), text).ended);
  // The entry ends a second time here, and the text is still "13" afterwards.
  EXPECT_TRUE(HitPointTyping::Read(Keys({}, {KeyCode::KeypadEnter}), text).ended);
  EXPECT_EQ(text, "13");
  std::string empty;
  // With nothing left to delete, Backspace reports no change.
  EXPECT_FALSE(HitPointTyping::Read(Keys({}, {KeyCode::Backspace}), empty).changed);
}

}  // namespace
