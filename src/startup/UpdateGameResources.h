#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/task/Task.h"
#include "host/ResourceMode.h"

namespace startup {

// The update scene: copies its configured values into the settings (the login address and the
// SDK switch only where the project's settings or the command line left them alone), prepares
// localization and shows the login screen ("Prefabs/ui_login_sdkab") under the UI root.
class UpdateGameResources : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UpdateGameResources";

  host::ResourceMode m_ResourcesMode = host::ResourceMode::Local;
  bool RealtimeResources = false;
  bool RealtimeConfig = false;
  bool UseSDK = false;
  std::string LoginIP;
  int LoginPort = 0;

 protected:
  void Start() override;

 private:
  engine::Task Prepare();
};

}  // namespace startup
