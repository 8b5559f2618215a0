/*
 * Registers the script layer's GUI event, gesture, raycaster and language components with an
 * engine registry, together with the fields some of them expose by name. InstallScriptSurface
 * calls it among the other component registrations.
 */
#include "script/UIEventComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "script/GUIEventListener.h"
#include "script/GUIEventRaycaster.h"
#include "script/GUIMsgHandler.h"
#include "script/GestureHandler.h"
#include "script/GestureListener.h"
#include "script/OrnUILanguage.h"
#include "script/ScreenRaycaster.h"
#include "script/ScreenRaycasterCamera.h"

namespace script {

// Each field's text name is given apart from its member pointer, so renaming a member in C++
// leaves the registered name as it was. Their spelling is not uniform: "LongPressDuration" and
// "longPressInterval" differ in the first letter's case.
void RegisterUIEventComponents(engine::ComponentRegistry& registry) {
  registry.Register<GUIMsgHandler>();
  registry.Register<GestureListener>();
  registry.Register<GestureHandler>().Field("LongPressDuration",
                                            &GestureHandler::LongPressDuration);
  registry.Register<ScreenRaycaster>()
      .Field("UsePhysics2D", &ScreenRaycaster::UsePhysics2D)
      .Field("RayThickness", &ScreenRaycaster::RayThickness)
      .Field("IgnoreLayerMask", &ScreenRaycaster::IgnoreLayerMask);
  registry.Register<ScreenRaycasterCamera>();
  registry.Register<GUIEventListener>().Field("longPressInterval",
                                              &GUIEventListener::longPressInterval);
  registry.Register<GUIEventRaycaster>();
  registry.Register<OrnUILanguage>()
      .Field("isNeed", &OrnUILanguage::isNeed)
      .Field("zh_cnKey", &OrnUILanguage::zh_cnKey)
      .Field("strInputDefault", &OrnUILanguage::strInputDefault);
}

}  // namespace script
