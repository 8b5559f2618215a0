#include "startup/UILogin.h"

#include <optional>

#include "data/VelLocalization.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "host/VelGlobal.h"
#include "resources/ResourcesManager.h"
#include "services/HttpManager.h"
#include "services/LoginAnswer.h"
#include "services/VelSceneManager.h"
#include "uikit/ChildPath.h"
#include "uikit/UIButton.h"
#include "uikit/UIInput.h"

namespace startup {
namespace {

using engine::Log;
using host::VelGlobal;

// The input that shows its value on the label, if the label belongs to one.
uikit::UIInput* InputOf(uikit::UILabel* label) {
  if (label == nullptr) return nullptr;
  // Climbs from the label's own object through its ancestors, so the nearest input wins.
  for (engine::GameObject* go = &label->gameObject(); go != nullptr; go = go->parent()) {
    if (auto* input = go->GetComponent<uikit::UIInput>()) return input;
  }
  return nullptr;
}

}  // namespace

engine::GameObject* UILogin::UI_Root_Obj() {
  // Looked up on first use and kept in root_. A failed search is not remembered, so the next call
  // tries again; an empty path gives null.
  if (!root_ && !UI_Root_ObjPath.empty()) {
    if (engine::Transform* t = transform().Find(UI_Root_ObjPath)) {
      root_ = engine::Ref<engine::GameObject>(&t->gameObject());
    }
  }
  return root_.get();
}

uikit::UILabel* UILogin::m_Input() {
  return uikit::ResolveChildPath(*this, input_, m_InputPath);
}

std::string UILogin::InputText() {
  uikit::UILabel* label = m_Input();
  if (uikit::UIInput* input = InputOf(label)) return input->value();
  return label != nullptr ? label->text : std::string();
}

void UILogin::SetInputText(const std::string& text) {
  uikit::UILabel* label = m_Input();
  if (uikit::UIInput* input = InputOf(label)) {
    input->Set(text, false);
  } else if (label != nullptr) {
    label->text = text;
  }
}

void UILogin::Start() {
  resources::ResourcesManager::GetInstance(engine()).GetUIRoot();
  // UpdateGameResources::Prepare settles this switch before it instantiates the login screen.
  if (VelGlobal::IsUseSDK) {
    if (engine::GameObject* root = UI_Root_Obj()) root->SetActive(false);
    AutoLogin();
    // Leaves before the buttons are wired: on this way no click handler is added here.
    return;
  }
  SetInputText(engine().preferences().GetString(kAccountKey));
  // The screen's buttons report to onBtnClicked.
  if (engine::GameObject* root = UI_Root_Obj()) {
    // A missing object or button is skipped, so a layout with only one of the two still gets its
    // handler.
    for (const char* name : {"btn_login", "btn_clear"}) {
      engine::Transform* t = root->transform().Find(name);
      auto* button = t != nullptr ? t->gameObject().GetComponent<uikit::UIButton>() : nullptr;
      if (button == nullptr) continue;
      // Held as a Ref because the button's object may have gone by the time the delegate runs.
      engine::Ref<engine::GameObject> pressed(&t->gameObject());
      uikit::EventDelegate::Add(button->onClick, uikit::EventDelegate([this, pressed] {
                                  if (pressed) onBtnClicked(*pressed.get());
                                }));
    }
  }
}

// Chooses by the object's name, so renaming a button in the layout cuts it off. A name that
// matches neither is only logged.
void UILogin::onBtnClicked(engine::GameObject& btn) {
  Log::Info(btn.name() + " " + InputText());
  if (btn.name() == "btn_login") {
    AutoLogin();
  } else if (btn.name() == "btn_clear") {
    // Set before AutoLogin so that the flag already holds when the login request goes out.
    VelGlobal::IsResetAccount = true;
    AutoLogin();
  }
}

void UILogin::AutoLogin() {
  if (VelGlobal::IsUseSDK) {
    const engine::Ref<UILogin> self(this);
    services::HttpManager::GetInstance(engine()).HttpSDKLogin(
        [self](int code, int bindState, const std::string& token) {
          if (!self) return;
          // Code 0 is the only success. Otherwise the box shows bindState, not code (bindState 3
          // gives "error:3"), and a retry asks the SDK again.
          if (code == 0) {
            self->SendTokenToUC(token);
          } else {
            self->Retry("error:" + std::to_string(bindState), &UILogin::AutoLogin);
          }
        });
    return;
  }
  const std::string account = InputText();
  // Stored before the request, so the name is remembered even when the login fails.
  engine().preferences().SetString(kAccountKey, account);
  SendTokenToUC(account);
}

void UILogin::SendTokenToUC(const std::string& sdk_token) {
  services::HttpManager::Params param = {{"uid", sdk_token}, {"idLogin", "0"}};
  const engine::Ref<UILogin> self(this);
  services::HttpManager::GetInstance(engine()).SendToUC(
      VelGlobal::IsUseSDK ? "/loginen2" : "/login", std::move(param),
      [self, sdk_token](int state, const std::string& result, int) {
        Log::Info(" OnUCLogin===");
        if (!self) return;
        if (state != 200) {
          self->Retry("login error:" + std::to_string(state), nullptr, sdk_token);
          return;
        }
        // An answer that can't be read is none to accept: the attempt ends as a refusal does.
        const std::optional<services::LoginAnswer> reply = services::LoginAnswer::Parse(result);
        if (!reply) {
          Log::Error("The user centre's login answer is not a JSON object");
          return;
        }
        const std::optional<int> resultCode = reply->Number("info", "result");
        if (!resultCode) {
          Log::Error("The user centre's login answer has no readable info.result");
          return;
        }
        Log::Info(std::to_string(*resultCode) + " <<< resultCode");
        if (*resultCode != 0) return;
        const std::optional<std::string> token = reply->Text("data", "token");
        const std::optional<std::string> group = reply->Text("data", "userGroup");
        if (!token || !group) {
          Log::Error("The user centre's login answer has no readable data.token or data.userGroup");
          return;
        }
        VelGlobal::UCToken = *token;
        VelGlobal::UserGroup = *group;
        if (engine::GameObject* root = self->UI_Root_Obj()) root->SetActive(false);
        self->StarResourceLoad();
      });
}

// The scene change hangs on Initialize's callback and is dropped if this component has gone by
// then.
void UILogin::StarResourceLoad() {
  resources::ResourcesManager& facade = resources::ResourcesManager::GetInstance(engine());
  const engine::Ref<UILogin> self(this);
  StartTask(facade.Initialize([self] {
    if (self) services::VelSceneManager::GetInstance(self->engine()).LoadScene("MainGame", nullptr);
  }));
}

// A box with "重试" (the retry) and "关闭" (quits the app). The retry runs `again`, or sends the
// token to the user centre again when `again` is null.
void UILogin::Retry(const std::string& message, void (UILogin::*again)(), std::string token) {
  const data::VelLocalization& texts = data::VelLocalization::GetInstance(engine());
  const engine::Ref<UILogin> self(this);
  resources::ResourcesManager::GetInstance(engine()).ShowMessageBox(
      texts.Format(message), texts.Format("重试"), [self, again, token](bool retry) {
        // Once the component has gone neither button has an effect, the quit included.
        if (!self) return;
        if (!retry) {
          self->engine().application().RequestQuit();
        } else if (again != nullptr) {
          (self.get()->*again)();
        } else {
          self->SendTokenToUC(token);
        }
      });
}

}  // namespace startup
