#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "uikit/UILabel.h"

namespace luabind {
class ScriptCallbackRef;
}

namespace platform {

// A stub ad-SDK component: it keeps a script callback and writes log lines, also to a debug
// label when it has one.
class TGSDKInterface : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "TGSDKInterface";
  static constexpr std::size_t kMaxFieldCharacters = 300;

  void PreloadAd() {}
  void ShowAd() {}
  void RegCallBackFunc(std::shared_ptr<luabind::ScriptCallbackRef> callback) {
    luaCallback = std::move(callback);
  }
  void Log(const std::string& message);

  engine::Ref<uikit::UILabel> logField;
  std::string sceneid;
  std::shared_ptr<luabind::ScriptCallbackRef> luaCallback;
};

}  // namespace platform
