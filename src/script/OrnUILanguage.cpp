/*
 * Replaces the texts of an input and a label with localized ones. Start handles the input first,
 * then the label, and each step stands aside when FindHandler finds a message handler on the
 * object or above it.
 */
#include "script/OrnUILanguage.h"

#include "data/VelLocalization.h"
#include "engine/scene/GameObject.h"
#include "script/routing/GUIMsgHandler.h"
#include "uikit/UIInput.h"

namespace script {

void OrnUILanguage::Start() {
  if (!isNeed) return;
  InitUIInput();
  OnLocalization();
}

void OrnUILanguage::InitUIInput() {
  // Without a default text the handler is not called for the input either.
  if (strInputDefault.empty()) return;
  auto* input = gameObject().GetComponent<uikit::UIInput>();
  if (input == nullptr) return;
  if (GUIMsgHandler* handler = FindHandler()) {
    handler->OnLocalizationHandle(gameObject());
    return;
  }
  input->defaultText = data::VelLocalization::GetInstance(engine()).Format(strInputDefault);
  input->UpdateLabel();  // the input may have shown the old placeholder already
}

void OrnUILanguage::OnLocalization() {
  if (!lbl) {
    if (auto* label = gameObject().GetComponent<uikit::UILabel>()) {
      lbl = engine::Ref<uikit::UILabel>(label);
      // The key is taken once, when the label is first bound, because the text is overwritten
      // below; later calls format from the key and not from the localized result.
      zh_cnKey = label->text;
    }
  }
  uikit::UILabel* label = lbl.get();
  if (label == nullptr || zh_cnKey.empty()) return;
  if (GUIMsgHandler* handler = FindHandler()) {
    handler->OnLocalizationHandle(gameObject());
    return;
  }
  label->text = data::VelLocalization::GetInstance(engine()).Format(zh_cnKey);
}

GUIMsgHandler* OrnUILanguage::FindHandler() const {
  for (engine::GameObject* at = &gameObject(); at != nullptr; at = at->parent()) {
    if (auto* handler = at->GetComponent<GUIMsgHandler>()) return handler;
  }
  return nullptr;
}

}  // namespace script
