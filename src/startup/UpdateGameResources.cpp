/*
 * Settles the start-up configuration and then puts the login screen up. Start hands Prepare to
 * StartTask, and Prepare works in a fixed order: settings, log lines, localization, resource
 * modes, login prefab. The prefab comes last so that its components find everything before it in
 * place.
 */
#include "startup/UpdateGameResources.h"

#include "data/VelLocalization.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/Templates.h"
#include "host/AnalyticsEvents.h"
#include "host/VelGlobal.h"
#include "resources/ResourcesManager.h"

namespace startup {

using engine::Log;
using host::VelGlobal;

void UpdateGameResources::Start() {
  StartTask(Prepare());
}

engine::Task UpdateGameResources::Prepare() {
  // The scene's values, unless the project's settings or the command line chose.
  if (!VelGlobal::IsOverridden("mLoginIP")) VelGlobal::mLoginIP = LoginIP;
  if (!VelGlobal::IsOverridden("mLoginPort")) VelGlobal::mLoginPort = LoginPort;
  if (!VelGlobal::IsOverridden("IsUseSDK")) VelGlobal::IsUseSDK = UseSDK;
  Log::Info("streamingAssetsPath：" + engine().application().streamingAssetsPath());
  Log::Info("沙盒路径：" + engine().application().persistentDataPath());
  if (VelGlobal::IsDebug) Log::Info("当前处于 Debug 模式，可能打印测试日志，发布时请关闭");
  Log::Info(std::string("第三方SDK状态: bugly=") + Log::Flag(VelGlobal::IsEnabledBugly) +
            "  talkingdata=" + Log::Flag(VelGlobal::IsEnabledTalkingdata));
  host::AnalyticsEvents::ReportInstallStep("进入启动场景");
  data::VelLocalization::GetInstance(engine()).Init();
  // These are static members, filled before the manager is first fetched in this function.
  resources::ResourcesManager::m_LoadResourcesMode = m_ResourcesMode;
  resources::ResourcesManager::m_RealtimeResources = RealtimeResources;
  resources::ResourcesManager::m_ReaktimeConfig = RealtimeConfig;
  resources::ResourcesManager& facade = resources::ResourcesManager::GetInstance(engine());
  // UILogin::Start branches on IsUseSDK, so this must stay below the settings.
  engine::Templates::Instantiate(engine(), "Prefabs/ui_login_sdkab", facade.GetUIRoot());
  // The only coroutine keyword here: without it Prepare would be a plain function that returns no
  // Task.
  co_await engine::NextFrame();
}

}  // namespace startup
