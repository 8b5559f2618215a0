#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "sdk/MessageSink.h"
#include "sdk/Phone.h"

namespace platform {

// Drives the phone's SDKs from the frame: steps the current phone once per frame and delivers
// its Java-side messages to the named scene objects. One instance, kept across scene loads.
class PhoneDriver : public engine::Component, public sdk::MessageSink {
 public:
  static constexpr std::string_view kTypeName = "PhoneDriver";

  // The current phone, with its driver made in `engine` when there is none yet.
  static sdk::Phone& Phone(engine::Engine& engine);

  void Send(const std::string& object, const std::string& method,
            const std::string& text) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace platform
