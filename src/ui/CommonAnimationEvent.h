#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace ui {

// Passes the animation event "OnDayChange" (a message by method name with one text) on to a
// script callback, as (event name, text).
class CommonAnimationEvent : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonAnimationEvent";

  using Callback = std::function<void(const std::string& event, const std::string& value)>;

  void RegCallBackFunc(Callback callback) { luaCallback = std::move(callback); }
  void OnDayChange(const std::string& value);

 protected:
  void Awake() override;

 private:
  Callback luaCallback;
};

}  // namespace ui
