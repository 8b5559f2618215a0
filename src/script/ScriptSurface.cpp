#include "script/ScriptSurface.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/RenderComponents.h"
#include "host/EntryPoint.h"
#include "platform/PlatformServices.h"
#include "resources/ResourcesComponents.h"
#include "resources/ResourcesManager.h"
#include "script/bind/ClassBindings.h"
#include "script/gameutil/GameLuaInterface.h"
#include "script/routing/UIEventComponents.h"
#include "script/ScriptComponents.h"
#include "script/ScriptContext.h"
#include "services/ServiceComponents.h"
#include "ui/UIComponents.h"

namespace script {
namespace {

// The context of the host's states: it lives as long as the process, states come and go.
std::unique_ptr<ScriptContext>& HostContext() {
  static std::unique_ptr<ScriptContext> context;
  return context;
}

}  // namespace

void RegisterScriptSurface(lua_State* L, ScriptContext& context) {
  GameLuaInterface::Register(L, context);
  RegisterClassBindings(L, context);
}

void InstallScriptSurface(engine::Engine& engine) {
  engine::RegisterRenderComponents(engine.registry());
  services::RegisterServiceComponents(engine.registry());
  ui::RegisterComponents(engine.registry());
  RegisterUIEventComponents(engine.registry());
  RegisterScriptComponents(engine.registry());
  resources::RegisterResourcesComponents(engine.registry());
  resources::ResourcesManager::ServeNamedAssets(engine);
  platform::InstallPlatformServices(engine);
  std::unique_ptr<ScriptContext>& context = HostContext();
  if (context) {
    context->SetEngine(engine);
  } else {
    context = std::make_unique<ScriptContext>(engine);
  }
  // Under its name, so installing again (or after the registrars were cleared) keeps one.
  ScriptContext* shared = context.get();
  host::EntryPoint::AddRegistrar([shared](lua_State* L) { RegisterScriptSurface(L, *shared); },
                                 "script surface");
}

}  // namespace script
