/*
 * Checks how the localization object picks a language and how texts on labels and inputs are
 * replaced. Init reads the global switch, the saved preference and the device language, and Format
 * then looks keys up in the chosen table, giving back the key when there is no entry. The
 * localizing component uses the text of its label as the key when it starts, so the language has
 * to be initialised before the frame that starts it. Below a message handler the component leaves
 * the text alone and notifies the handler instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoutingFixture.h"
#include "ScriptFixture.h"
#include "data/VelLocalization.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "script/routing/GUIMsgHandler.h"
#include "script/OrnUILanguage.h"
#include "script/routing/UIEventComponents.h"
#include "uikit/UIInput.h"
#include "uikit/UILabel.h"

namespace {

using data::VelLocalization;
using engine::SystemLanguage;

// Localization with the built-in language tables of the host.
class LocalizationTest : public scripttest::ScriptFixture {
 protected:
  LocalizationTest() { script::RegisterUIEventComponents(engine().registry()); }
  // The language settings are static and outlive the engine of one test. InitChoosesTheLanguage
  // leaves them changed if it stops early, so they are put back after each test.
  ~LocalizationTest() override {
    host::VelGlobal::MultiLanguage = true;
    host::VelGlobal::DefaultLanguage = "English";
  }

  // The first call creates the object and later calls return the same one, so tests can call this
  // freely instead of keeping a reference.
  VelLocalization& Localization() { return VelLocalization::GetInstance(engine()); }

  // A label with `text` and the localizing component, started by one frame.
  uikit::UILabel& Label(const std::string& text, engine::GameObject* parent = nullptr,
                        bool isNeed = true) {
    // The text and isNeed are set before the component starts, which is when it reads them. This
    // helper runs no frame itself: the caller does so, after creating as many labels as it needs.
    auto go = engine::GameObject::Create(engine(), "label", parent);
    auto& label = go->AddComponent<uikit::UILabel>();
    label.text = text;
    go->AddComponent<script::OrnUILanguage>().isNeed = isNeed;
    return label;
  }
};

TEST_F(LocalizationTest, OneInstanceThatSurvivesSceneLoads) {
  VelLocalization& first = Localization();
  EXPECT_EQ(first.gameObject().name(), "VelLocalization");
  EXPECT_EQ(&Localization(), &first);
  // The reference is used again after the load, so the test relies on the object staying at the
  // same address, not merely on a new one being created under the same name.
  engine().scenes().LoadSceneNow("MainGame");
  Frame();
  EXPECT_EQ(&Localization(), &first);
  EXPECT_FALSE(first.destroyed());
}

TEST_F(LocalizationTest, InitChoosesTheLanguage) {
  // One combination of the inputs Init reads. A saved preference wins over the device language:
  // "ChineseSimplified" on an English device keeps the Chinese text. A preference without a table
  // leads to the default language and not to the device language, so "Klingon" on a Chinese device
  // gives "Retry".
  struct Case {
    bool multiLanguage;
    std::string preference;
    SystemLanguage system;
    std::string retry;  // the text shown for "重试"
  };
  const Case cases[] = {
      {false, "English", SystemLanguage::English, "重试"},  // off: every key shows itself
      {true, "English", SystemLanguage::ChineseSimplified, "Retry"},
      {true, "ChineseSimplified", SystemLanguage::English, "重试"},
      {true, "", SystemLanguage::English, "Retry"},  // no choice: the device language
      {true, "ChineseSimplified", SystemLanguage::English, "重试"},
      {true, "Klingon", SystemLanguage::ChineseSimplified, "Retry"},  // no table: the default
      {true, "", SystemLanguage::Unknown, "Retry"},
  };
  for (const Case& c : cases) {
    host::VelGlobal::MultiLanguage = c.multiLanguage;
    engine().preferences().SetString("KEY_LANGUAGE_TYPE", c.preference);
    engine().application().SetSystemLanguage(c.system);
    // Cleared for each case, because a message left from an earlier one would satisfy the Contains
    // checks below.
    capture.Clear();
    // Init may run repeatedly on the same instance; each run replaces the language chosen before.
    Localization().Init();
    EXPECT_EQ(Localization().Format("重试"), c.retry) << c.preference;
    // A key without an entry comes back unchanged whatever the language, so a missing translation
    // shows the source text and not a blank.
    EXPECT_EQ(Localization().Format("没有这一条"), "没有这一条");
    if (c.multiLanguage) {
      EXPECT_TRUE(capture.Contains("设置语言 " + c.preference));
      EXPECT_TRUE(
          capture.Contains("系统语言 " + std::string(engine::SystemLanguageName(c.system))));
    }
  }
}

TEST_F(LocalizationTest, FormatWorksBeforeInitAndFormatsArguments) {
  // Before Init there is no translation, yet placeholders are already filled: {0} takes the first
  // argument, so "3" gives "剩余3次".
  EXPECT_EQ(Localization().Format("关闭"), "关闭");
  const std::vector<std::string> args{"3"};
  EXPECT_EQ(Localization().Format("剩余{0}次", args), "剩余3次");
  engine().preferences().SetString("KEY_LANGUAGE_TYPE", "English");
  Localization().Init();
  for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{
           {"请检查网络", "Please check your network connection"},
           {"重试", "Retry"},
           {"关闭", "Close"},
           {"资源下载失败", "Resource download failed"},
           {"前往", "Go"},
           {"  关闭 ", "Close"},  // the key is trimmed
           {"", ""}}) {
    EXPECT_EQ(Localization().Format(key), text) << key;
  }
}

TEST_F(LocalizationTest, LabelsAndInputsAreLocalizedWhenTheyStart) {
  engine().preferences().SetString("KEY_LANGUAGE_TYPE", "English");
  Localization().Init();
  uikit::UILabel& label = Label("关闭");
  uikit::UILabel& untranslated = Label("未翻译");
  uikit::UILabel& skipped = Label("关闭", nullptr, false);
  auto inputObject = engine::GameObject::Create(engine(), "input");
  auto inputLabel = engine::GameObject::Create(engine(), "text", inputObject.get());
  auto& input = inputObject->AddComponent<uikit::UIInput>();
  input.label = &inputLabel->AddComponent<uikit::UILabel>();
  input.defaultText = "重试";
  // An input takes its key from strInputDefault, not from a label text. The translation goes to
  // the default text and also to the label that displays it.
  inputObject->AddComponent<script::OrnUILanguage>().strInputDefault = "重试";
  Frame();
  EXPECT_EQ(label.text, "Close");
  // The original text is kept as the key once the label shows "Close", so it can still be looked
  // up after the visible text has changed.
  EXPECT_EQ(label.gameObject().GetComponent<script::OrnUILanguage>()->zh_cnKey, "关闭");
  EXPECT_EQ(untranslated.text, "未翻译");
  EXPECT_EQ(skipped.text, "关闭");
  EXPECT_EQ(input.defaultText, "Retry");
  EXPECT_EQ(inputLabel->GetComponent<uikit::UILabel>()->text, "Retry");
}

TEST_F(LocalizationTest, UnderAMessageHandlerTheScriptLocalizes) {
  engine().preferences().SetString("KEY_LANGUAGE_TYPE", "English");
  Localization().Init();
  routingtest::Lines lines;
  auto screen = engine::GameObject::Create(engine(), "screen");
  screen->AddComponent<script::GUIMsgHandler>().SetSink(
      std::make_shared<routingtest::RecordingSink>(&lines));
  auto row = engine::GameObject::Create(engine(), "row", screen.get());
  // The handler sits two levels above the label, with the row between them, so the search for it
  // must go past the direct parent.
  uikit::UILabel& label = Label("关闭", row.get());
  Frame();
  EXPECT_EQ(label.text, "关闭");
  EXPECT_EQ(lines, routingtest::Lines{"OnLocalization label"});
}

TEST_F(LocalizationTest, ScriptsReadAndWriteTheFields) {
  // Eval joins the returned values with "|". The first value is a string built before the writes
  // and shows the defaults: isNeed true and two empty keys, hence "true//".
  EXPECT_EQ(
      Eval("local c = GameObject.New('l'):AddComponent('OrnUILanguage') "
           "local before = tostring(c.isNeed) .. '/' .. c.zh_cnKey .. '/' .. c.strInputDefault "
           "c.isNeed = false c.zh_cnKey = '关闭' c.strInputDefault = '重试' "
           "return before, c.isNeed, c.zh_cnKey, c.strInputDefault"),
      "true//|false|关闭|重试");
}

}  // namespace
