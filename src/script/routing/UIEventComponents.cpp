/*
 * Registers the touch-routing and UI components with the component registry and names the members
 * that templates can set. Types whose members are only run-time state or wiring are registered
 * without fields.
 */
#include "script/routing/UIEventComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "script/routing/GUIEventListener.h"
#include "script/routing/GUIEventRaycaster.h"
#include "script/routing/GUIMsgHandler.h"
#include "script/routing/GestureHandler.h"
#include "script/routing/GestureListener.h"
#include "script/OrnUILanguage.h"
#include "gesture/ScreenRaycaster.h"
#include "gesture/ScreenRaycasterCamera.h"

namespace script {

void RegisterUIEventComponents(engine::ComponentRegistry& registry) {
  registry.Register<GUIMsgHandler>();
  registry.Register<GestureListener>();
  // GestureHandler::Start copies this value into the long-press recogniser, so a template's
  // setting has to be in place before Start runs.
  registry.Register<GestureHandler>().Field("LongPressDuration",
                                            &GestureHandler::LongPressDuration);
  registry.Register<gesture::ScreenRaycaster>()
      .Field("UsePhysics2D", &gesture::ScreenRaycaster::UsePhysics2D)
      .Field("RayThickness", &gesture::ScreenRaycaster::RayThickness)
      .Field("IgnoreLayerMask", &gesture::ScreenRaycaster::IgnoreLayerMask);
  registry.Register<gesture::ScreenRaycasterCamera>();
  registry.Register<GUIEventListener>().Field("longPressInterval",
                                              &GUIEventListener::longPressInterval);
  registry.Register<GUIEventRaycaster>();
  // The field texts are separate from the C++ member names; after renaming a member, keep its text
  // so that templates using it still match.
  registry.Register<OrnUILanguage>()
      .Field("isNeed", &OrnUILanguage::isNeed)
      .Field("zh_cnKey", &OrnUILanguage::zh_cnKey)
      .Field("strInputDefault", &OrnUILanguage::strInputDefault);
}

}  // namespace script
