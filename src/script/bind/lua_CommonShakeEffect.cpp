/*
 * Lets scripts set the direction and time fields of a shake effect and call Play and Stop, which
 * bind straight to the component's own methods.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/CommonShakeEffect.h"

namespace script {

void BindCommonShakeEffect(lua_State* L, ScriptContext& context) {
  using ui::CommonShakeEffect;
  luabind::Class<CommonShakeEffect>(L, "CommonShakeEffect", "Component", context.upvalue())
      .Field<&CommonShakeEffect::shakeDir>("shakeDir")
      .Field<&CommonShakeEffect::shakeTime>("shakeTime")
      .Method("Play", luabind::Fn<&CommonShakeEffect::Play>)
      .Method("Stop", luabind::Fn<&CommonShakeEffect::Stop>);
}

}  // namespace script
