/*
 * Registers the start-up components with the keys that set their fields. Most keys write straight
 * to a member; the resource mode goes through a function that checks the value first.
 */
#include "startup/StartupComponents.h"

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "startup/Default.h"
#include "startup/UILogin.h"
#include "startup/UpdateGameResources.h"

namespace startup {

void RegisterStartupComponents(engine::ComponentRegistry& registry) {
  registry.Register<Default>();
  registry.Register<UpdateGameResources>()
      .Field("m_ResourcesMode",
             std::function<std::string(UpdateGameResources&, const nlohmann::json&)>(
                 [](UpdateGameResources& c, const nlohmann::json& v) -> std::string {
                   // The type test comes first because reading a string as an int would throw. 2
                   // is stored as the mode, while 3, -1 or 1.0 return the message and leave the
                   // field unchanged.
                   if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 2)
                     return "m_ResourcesMode: expected 0 (Local), 1 (Internet) or 2 "
                            "(LocalSimulate)";
                   c.m_ResourcesMode = static_cast<host::ResourceMode>(v.get<int>());
                   return {};
                 }))
      .Field("RealtimeResources", &UpdateGameResources::RealtimeResources)
      .Field("RealtimeConfig", &UpdateGameResources::RealtimeConfig)
      .Field("UseSDK", &UpdateGameResources::UseSDK)
      .Field("LoginIP", &UpdateGameResources::LoginIP)
      .Field("LoginPort", &UpdateGameResources::LoginPort);
  // These keys differ from their members' names: the data says "m_Input", the member is
  // m_InputPath.
  registry.Register<UILogin>()
      .Field("UI_Root_Obj", &UILogin::UI_Root_ObjPath)
      .Field("m_Input", &UILogin::m_InputPath);
}

}  // namespace startup
