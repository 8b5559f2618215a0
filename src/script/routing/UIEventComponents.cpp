#include "script/routing/UIEventComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "script/routing/GUIEventListener.h"
#include "script/routing/GUIEventRaycaster.h"
#include "script/routing/GUIMsgHandler.h"
#include "script/routing/GestureHandler.h"
#include "script/routing/GestureListener.h"
#include "script/OrnUILanguage.h"
#include "script/routing/ScreenRaycaster.h"
#include "script/routing/ScreenRaycasterCamera.h"

namespace script {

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
