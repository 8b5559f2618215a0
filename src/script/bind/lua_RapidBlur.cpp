/*
 * Exposes the RapidBlur component to Lua with two sets of values. ChangeValue, ChangeValue2 and
 * ChangeValue3 are static properties stored in one block per engine, fetched through
 * RapidBlur::shared. DownSampleNum, BlurSpreadSize, BlurIterations and CurShader are fields of the
 * single component.
 */
#include "luabind/Class.h"
#include "script/ScriptContext.h"
#include "script/bind/ClassBindings.h"
#include "ui/render/RapidBlur.h"

namespace script {
namespace {

using ui::RapidBlur;

// These accessors work on the object that shared() returns by reference, so a write is seen by the
// next read from a script. The first and third values are integers; the second, the spread, is a
// float.
int DownSampleShared(ScriptContext& c) { return RapidBlur::shared(c.engine()).ChangeValue; }
void SetDownSampleShared(ScriptContext& c, int v) { RapidBlur::shared(c.engine()).ChangeValue = v; }
float SpreadShared(ScriptContext& c) { return RapidBlur::shared(c.engine()).ChangeValue2; }
void SetSpreadShared(ScriptContext& c, float v) { RapidBlur::shared(c.engine()).ChangeValue2 = v; }
int IterationsShared(ScriptContext& c) { return RapidBlur::shared(c.engine()).ChangeValue3; }
void SetIterationsShared(ScriptContext& c, int v) {
  RapidBlur::shared(c.engine()).ChangeValue3 = v;
}

}  // namespace

void BindRapidBlur(lua_State* L, ScriptContext& context) {
  // Writing a static property here touches the shared block and does not itself assign the
  // component fields.
  luabind::Class<RapidBlur>(L, "RapidBlur", "Component", context.upvalue())
      .Field<&RapidBlur::CurShader>("CurShader")
      .StaticProperty("ChangeValue", luabind::Fn<&DownSampleShared>,
                      luabind::Fn<&SetDownSampleShared>)
      .StaticProperty("ChangeValue2", luabind::Fn<&SpreadShared>, luabind::Fn<&SetSpreadShared>)
      .StaticProperty("ChangeValue3", luabind::Fn<&IterationsShared>,
                      luabind::Fn<&SetIterationsShared>)
      .Field<&RapidBlur::DownSampleNum>("DownSampleNum")
      .Field<&RapidBlur::BlurSpreadSize>("BlurSpreadSize")
      .Field<&RapidBlur::BlurIterations>("BlurIterations");
}

}  // namespace script
