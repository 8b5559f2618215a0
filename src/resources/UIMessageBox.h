#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"

namespace resources {

// The update phase's message box: a message and two buttons. Its labels and buttons are linked
// by child paths in the template; each may be absent.
class UIMessageBox : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UIMessageBox";

  std::string mlabelMessagePath;
  std::string mlabelBtnYesPath;
  std::string mlabelBtnNoPath;
  std::string btnYesPath;
  std::string btnNoPath;

  void Show(const std::string& message, const std::string& yes, const std::string& no,
            std::function<void(bool)> callback);
  // Call the callback with true (false) when set, then destroy the box's object.
  void OnClickYes() { Close(true); }
  void OnClickNo() { Close(false); }

  uikit::UILabel* mlabelMessage();
  uikit::UILabel* mlabelBtnYes();
  uikit::UILabel* mlabelBtnNo();

 protected:
  void Start() override;

 private:
  void Close(bool yes);

  engine::Ref<uikit::UILabel> message_;
  engine::Ref<uikit::UILabel> yes_;
  engine::Ref<uikit::UILabel> no_;
  engine::Ref<uikit::UIButton> btnYes_;
  engine::Ref<uikit::UIButton> btnNo_;
  std::function<void(bool)> m_callback;
};

}  // namespace resources
