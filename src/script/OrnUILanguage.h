#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "uikit/UILabel.h"

namespace script {

class GUIMsgHandler;

// Localizes the text label or text input on its object when it starts: the input's placeholder
// from `strInputDefault`, then the label from its own text (kept in `zh_cnKey`). Under a
// GUIMsgHandler the handler's script does the localizing instead.
class OrnUILanguage : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "OrnUILanguage";

  bool isNeed = true;
  std::string zh_cnKey;
  std::string strInputDefault;
  engine::Ref<uikit::UILabel> lbl;

  void InitUIInput();
  void OnLocalization();

 protected:
  void Start() override;

 private:
  // The handler on this object or the nearest parent carrying one.
  GUIMsgHandler* FindHandler() const;
};

}  // namespace script
