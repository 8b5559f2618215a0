/*
 * Registers the script classes by walking a fixed table of binder functions and calling each with
 * the same Lua state and context. The table alone decides which classes are registered and in what
 * order.
 */
#include "script/bind/ClassBindings.h"

namespace script {

void RegisterClassBindings(lua_State* L, ScriptContext& context) {
  using Binder = void (*)(lua_State*, ScriptContext&);
  // To register another class, declare its binder in ClassBindings.h and add it here; the
  // signature must match Binder exactly.
  static constexpr Binder kBinders[] = {
      // engine
      &BindObject,
      &BindComponent,
      &BindGameObject,
      &BindTransform,
      &BindTime,
      &BindScreen,
      &BindApplication,
      &BindPlayerPrefs,
      // own classes
      &BindObjectDontDestroy,
      &BindCommonUserData,
      &BindVelSceneManager,
      &BindVelGizmosManager,
      &BindGUIMsgHandler,
      &BindUIWidget,
      &BindUILabel,
      &BindUIInput,
      &BindUIToggle,
      &BindUIProgressBar,
      &BindUISlider,
      &BindTweenMeshColor,
      &BindTweenSpriteRenderAlpha,
      &BindTweenUVAnim,
      &BindTweenRotation360,
      &BindTweenLineRenderer,
      &BindTweenNumberLabel,
      &BindTweenPositionAnchor,
      &BindUIBoundsAnchor,
      &BindUIResizedSnap,
      &BindUIScaledSnap,
      &BindDataConfig,
      &BindOrnUILanguage,
      &BindExpandUtils,
      &BindByteArray,
      &BindNetworkEventMgr,
      &BindTextAsset,
      &BindCamera,
      &BindCollider,
      // platform services
      &BindSystemAndHost,
      &BindTalkingDataInterface,
      &BindLocalPush,
  };
  // A Lua error raised by a binder leaves this loop, so the classes after it stay unregistered.
  for (Binder bind : kBinders) bind(L, context);
}

}  // namespace script
