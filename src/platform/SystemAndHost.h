#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace platform {

// The text channel between the scripts and the app's Android side: commands go to the current
// activity, replies come back as the message "SystemCallHost" to this component's object
// ("SystemAndHost", kept across scene loads) and go to one registered receiver.
// HandleCmdProcess answers commands itself, as a native layer would.
class SystemAndHost : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "SystemAndHost";
  static constexpr const char* kDeviceIdKey = "Device_Unique_Identifier";
  using Receiver = std::function<void(const std::string& message)>;

  static SystemAndHost& GetInstance(engine::Engine& engine);

  void RegCallBackFunc(Receiver receiveMsgFromSys);
  void HostCallSystem(const std::string& message);
  void SystemCallHost(const std::string& message);
  void HandleCmdProcess(const std::string& msg);
  std::string RequestUUID();

 protected:
  void Awake() override;

 private:
  Receiver receiveMsgFromSysCallBack;
};

}  // namespace platform
