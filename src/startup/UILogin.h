#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "uikit/UILabel.h"

namespace startup {

// The login screen. With the SDK it signs in silently through the account service and hands the
// token to the user centre; without it a tester types an account name (kept in the preference
// "STORE_ACCOUNT_KEY") and presses "btn_login" or "btn_clear". The user centre's answer sets the
// token and the user group, then the update phase runs and "MainGame" follows.
class UILogin : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UILogin";
  static constexpr std::string_view kAccountKey = "STORE_ACCOUNT_KEY";

  std::string UI_Root_ObjPath;  // configured: the screen's visible root, below this object
  std::string m_InputPath;      // configured: the account input's text label

  void onBtnClicked(engine::GameObject& btn);
  void AutoLogin();
  void SendTokenToUC(const std::string& sdk_token);
  void StarResourceLoad();

  engine::GameObject* UI_Root_Obj();
  uikit::UILabel* m_Input();
  // The account typed: the value of the input the label shows (else the label's text).
  std::string InputText();
  void SetInputText(const std::string& text);

 protected:
  void Start() override;

 private:
  void Retry(const std::string& message, void (UILogin::*again)(), std::string token = {});

  engine::Ref<engine::GameObject> root_;
  engine::Ref<uikit::UILabel> input_;
};

}  // namespace startup
