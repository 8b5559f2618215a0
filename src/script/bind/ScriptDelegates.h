#pragma once

#include <lua.hpp>
#include <string_view>

#include "uikit/EventDelegate.h"

namespace script {

// A notification list as a read-write script property: reading gives an array of the functions
// scripts put there, in order (entries the host or a template added are left out); writing a
// function adds it, nil empties the list, an array of functions makes the list those functions.
class ScriptDelegates {
 public:
  // Pushes the array; one result.
  static int Push(lua_State* L, const uikit::EventDelegateList& list);
  // Applies the value at `index`; anything else throws a ScriptError naming `property`.
  static void Set(lua_State* L, int index, uikit::EventDelegateList& list,
                  std::string_view property);
};

}  // namespace script
