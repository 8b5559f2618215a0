/*
 * Exposes one setting of the component, its order in layer, to scripts as an integer that is
 * checked on the way in.
 */
#include <string>

#include "luabind/Class.h"
#include "luabind/ScriptError.h"
#include "script/bind/ClassBindings.h"
#include "ui/render/CommonRenererLayerSet.h"

namespace script {
namespace {

using ui::CommonRenererLayerSet;

int OrderInLayer(const CommonRenererLayerSet& s) { return static_cast<int>(s.orderInLayer); }
void SetOrderInLayer(CommonRenererLayerSet& s, int order) {
  // The lowest order is -1, not 0: -1 and 6 pass, while -2 and 7 throw before the cast and leave
  // the stored order unchanged.
  if (order < -1 || order > 6)
    throw luabind::ScriptError("CommonRenererLayerSet: no such order in layer: " +
                               std::to_string(order));
  s.orderInLayer = static_cast<ui::ElementOrderInLayer>(order);
}

}  // namespace

void BindCommonRenererLayerSet(lua_State* L, ScriptContext& context) {
  luabind::Class<CommonRenererLayerSet>(L, "CommonRenererLayerSet", "Component",
                                        context.upvalue())
      .Property("orderInLayer", luabind::Fn<&OrderInLayer>, luabind::Fn<&SetOrderInLayer>);
}

}  // namespace script
