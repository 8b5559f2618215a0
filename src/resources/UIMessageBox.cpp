/*
 * Fills a message box and passes the user's choice to the callback given to Show. Labels are
 * looked up on demand, so Show doesn't depend on Start, which attaches the click handlers. Both
 * handlers lead to Close, which runs the callback and then destroys the box.
 */
#include "resources/UIMessageBox.h"

#include "engine/scene/GameObject.h"
#include "uikit/ChildPath.h"

namespace resources {

uikit::UILabel* UIMessageBox::mlabelMessage() {
  return uikit::ResolveChildPath(*this, message_, mlabelMessagePath);
}
uikit::UILabel* UIMessageBox::mlabelBtnYes() {
  return uikit::ResolveChildPath(*this, yes_, mlabelBtnYesPath);
}
uikit::UILabel* UIMessageBox::mlabelBtnNo() {
  return uikit::ResolveChildPath(*this, no_, mlabelBtnNoPath);
}

void UIMessageBox::Show(const std::string& message, const std::string& yes, const std::string& no,
                        std::function<void(bool)> callback) {
  if (auto* label = mlabelMessage()) label->text = message;
  if (auto* label = mlabelBtnYes()) label->text = yes;
  if (auto* label = mlabelBtnNo()) label->text = no;
  // Replaces a callback from an earlier Show, which is then not called.
  m_callback = std::move(callback);
}

void UIMessageBox::Start() {
  if (auto* button = uikit::ResolveChildPath(*this, btnYes_, btnYesPath)) {
    uikit::EventDelegate::Add(button->onClick,
                              uikit::EventDelegate(*this, "OnClickYes", [this] { OnClickYes(); }));
  }
  if (auto* button = uikit::ResolveChildPath(*this, btnNo_, btnNoPath)) {
    uikit::EventDelegate::Add(button->onClick,
                              uikit::EventDelegate(*this, "OnClickNo", [this] { OnClickNo(); }));
  }
}

void UIMessageBox::Close(bool yes) {
  if (gameObject().destroyed()) return;  // a second click in the frame of the first
  // Taken first: the callback may show the next box or restart the phase.
  const std::function<void(bool)> callback = std::move(m_callback);
  // A moved-from std::function has an unspecified value, so it is cleared explicitly; a Close from
  // within the callback then finds nothing to call.
  m_callback = nullptr;
  if (callback) callback(yes);
  gameObject().Destroy();
}

}  // namespace resources
