#pragma once

#include <lua.hpp>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace luabind {

// Script vectors and rectangles are the scripts' own values, built by the globals
// `_Vector2Ctor_`, `_Vector3Ctor_`, `_Vector4Ctor_` and `_RectCtor_` (called in protected mode
// with one result and no error handler; the result, or the error, is the pushed value).
void PushVector2(lua_State* L, engine::Vector2 v);
void PushVector3(lua_State* L, engine::Vector3 v);
void PushVector4(lua_State* L, engine::Vector4 v);
void PushRect(lua_State* L, const engine::Rect& r);

// Reads the table fields x, y (, z, w) as numbers, without metamethods; a missing or non-numeric
// field, or a value that is not a table, reads as 0.
engine::Vector2 ReadVector2(lua_State* L, int index);
engine::Vector3 ReadVector3(lua_State* L, int index);
engine::Vector4 ReadVector4(lua_State* L, int index);

// Colours are plain tables {r =, g =, b =, a =} (channels 0..1). Reading takes those fields like
// a vector's; a missing `a` reads as 1 (opaque). A table with `x` and no `r` is read as a 4-vector
// (x, y, z, w = r, g, b, a), the form older scripts used.
void PushColor(lua_State* L, const engine::Color& c);
engine::Color ReadColor(lua_State* L, int index);

}  // namespace luabind
