/*
 * Offers a set of helper functions to scripts as statics of one class, covering component lookup,
 * text and vector conversion and dates. Calls with plain argument and result types go through Fn.
 * Those that must inspect Lua types or build a table work on the stack and go through Guarded. The
 * work itself is done by ExpandUtils.
 */
#include <string>

#include "engine/scene/GameObject.h"
#include "luabind/Args.h"
#include "luabind/Class.h"
#include "luabind/Guarded.h"
#include "luabind/Objects.h"
#include "luabind/ScriptVectors.h"
#include "script/bind/ClassBindings.h"
#include "script/ExpandUtils.h"

namespace script {
namespace {

// ToGetComponent(object, typeName) for a scene object, a transform or any other component.
int ToGetComponent(lua_State* L) {
  const luabind::ObjectRegistry::Entry* entry = luabind::ReadObject(L, 1);
  const char* name = lua_tostring(L, 2);
  engine::Component* found = nullptr;
  // The order matters, as each test makes the next one valid. A missing entry, a null or destroyed
  // object, or an absent name leaves found null, so the lookup misses instead of raising an error.
  if (entry != nullptr && entry->object != nullptr && !entry->object->destroyed() &&
      name != nullptr) {
    // The casts choose between the two overloads; an object of neither type leaves found null.
    if (auto* object = dynamic_cast<engine::GameObject*>(entry->object)) {
      found = ExpandUtils::ToGetComponent(object, name);
    } else if (auto* component = dynamic_cast<engine::Component*>(entry->object)) {
      found = ExpandUtils::ToGetComponent(component, name);
    }
  }
  luabind::PushObject(L, found);
  return 1;
}

engine::Vector3 ToVector3(std::string_view text) {
  return ExpandUtils::ToVector3(text);
}

// An array of vectors, or nil when no piece is valid.
int ToVector3List(lua_State* L) {
  const char* text = lua_tostring(L, 1);
  // An argument that is neither text nor a number is read as empty text.
  const auto list = ExpandUtils::ToVector3List(text != nullptr ? text : "");
  if (!list) {
    lua_pushnil(L);
    return 1;
  }
  lua_createtable(L, static_cast<int>(list->size()), 0);
  for (std::size_t i = 0; i < list->size(); ++i) {
    luabind::PushVector3(L, (*list)[i]);
    // Lua arrays start at 1, so element 0 goes to key 1. The store pops the vector, which leaves
    // the table on top for the next round.
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  return 1;
}

// A value with a numeric z field is a 3-vector, anything else a 2-vector.
int ToStringN2(lua_State* L) {
  bool three = false;
  if (lua_istable(L, 1)) {
    lua_pushliteral(L, "z");
    // A raw read, so a z supplied by a metatable does not count. {x=1, y=2, z=3} takes the
    // 3-vector path, {x=1, y=2} the 2-vector one, and so does a table whose z is the text "3".
    lua_rawget(L, 1);
    three = lua_type(L, -1) == LUA_TNUMBER;
    lua_pop(L, 1);
  }
  const std::string text = three ? ExpandUtils::ToStringN2(luabind::ReadVector3(L, 1))
                                 : ExpandUtils::ToStringN2(luabind::ReadVector2(L, 1));
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int GetDayCountInMonth(int month, int year) {
  return ExpandUtils::GetDayCountInMonth(month, year);
}
std::string GetTimestampByDate(int year, int month, int day, int hour, int min, int sec, int kind) {
  return ExpandUtils::GetTimestampByDate(year, month, day, hour, min, sec, kind);
}
void InitFPSStype(ScriptContext& c) {
  ExpandUtils::InitFPSStype(c.engine());
}

}  // namespace

void BindExpandUtils(lua_State* L, ScriptContext& context) {
  luabind::Class<ExpandUtils>(L, "ExpandUtils", {}, context.upvalue())
      .Static("ToGetComponent", &luabind::Guarded<&ToGetComponent>)
      .Static("ToVector3", luabind::Fn<&ToVector3>)
      .Static("ToVector3List", &luabind::Guarded<&ToVector3List>)
      .Static("ToStringN2", &luabind::Guarded<&ToStringN2>)
      .Static("GetDayCountInMonth", luabind::Fn<&GetDayCountInMonth>)
      .Static("GetTimestampByDate", luabind::Fn<&GetTimestampByDate>)
      .Static("InitFPSStype", luabind::Fn<&InitFPSStype>);
}

}  // namespace script
