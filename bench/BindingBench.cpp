// The script border's bound calls against hand-written lua_CFunctions doing the same work in the
// same run: resolve the object through the object registry, read the arguments, call the host
// method, push the result. Each iteration runs a script loop of kCalls calls.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "BenchRatio.h"
#include "NoScripts.h"
#include "engine/core/Object.h"
#include "luabind/Class.h"
#include "luabind/LuaState.h"
#include "luabind/Objects.h"

namespace {

using engine::Vector3;

// Spreads the cost of entering Lua over many calls. The reported times are therefore per run of
// 100 calls, not per call.
constexpr int kCalls = 100;

// The host object both paths work on. With width 2, Scaled(1, 2, 3) gives (2, 4, 6), and 100 reads
// add up to 200.
class Body : public engine::Object {
 public:
  float width = 2;
  Vector3 Scaled(float x, float y, float z) const { return {x * width, y * width, z * width}; }
};

using bench::NoScripts;

// The same vector constructor as the scripts' Types.Vector.
constexpr const char* kScript = R"(
local V3 = {} V3.__index = V3
function _Vector3Ctor_(x, y, z) return setmetatable({x = x, y = y, z = z}, V3) end
function Calls(o, n) local v for i = 1, n do v = o:Scaled(1, 2, 3) end return v end
function Reads(o, n) local w = 0 for i = 1, n do w = w + o.width end return w end
)";

// Looks up the userdata at argument 1 in the state's object registry; null when it has no entry.
// The cast does not check the type and relies on the benchmark pushing nothing but a Body.
Body* Resolve(lua_State* L) {
  const auto* entry = luabind::LuaState::From(L)->objects().Find(lua_touserdata(L, 1));
  return entry != nullptr ? static_cast<Body*>(entry->object) : nullptr;
}

// The script calls with a colon, so the object is argument 1 and the numbers start at 2.
int HandScaled(lua_State* L) {
  Body* body = Resolve(L);
  if (body == nullptr) return luaL_error(L, "no body");
  const Vector3 v =
      body->Scaled(static_cast<float>(lua_tonumber(L, 2)), static_cast<float>(lua_tonumber(L, 3)),
                   static_cast<float>(lua_tonumber(L, 4)));
  luabind::PushVector3(L, v);
  return 1;
}

// Lua passes the object and the key on each property read, so the string comparison is part of the
// baseline's cost. Another key returns no result, which the script sees as nil.
int HandIndex(lua_State* L) {
  const char* key = lua_tostring(L, 2);
  if (key != nullptr && std::strcmp(key, "width") == 0) {
    Body* body = Resolve(L);
    if (body == nullptr) return luaL_error(L, "no body");
    lua_pushnumber(L, body->width);
    return 1;
  }
  return 0;
}

struct Fixture {
  Fixture() : lua(std::make_unique<NoScripts>(), [] { return false; }) {
    lua_State* L = lua.Raw();
    luaL_dostring(L, kScript);
    luabind::Class<Body>(L, "Body")
        .Method("Scaled", luabind::Fn<&Body::Scaled>)
        .Field<&Body::width>("width");
    // Hand-written: a method table as __index, and an __index function for the property.
    lua_newtable(L);
    // This inner table holds Scaled and becomes the outer one's __index, so finding the method
    // needs no C call; HandProperties below uses a function instead.
    lua_newtable(L);
    lua_pushcfunction(L, &HandScaled);
    lua_setfield(L, -2, "Scaled");
    lua_setfield(L, -2, "__index");
    lua_setglobal(L, "HandMethods");
    lua_newtable(L);
    lua_pushcfunction(L, &HandIndex);
    lua_setfield(L, -2, "__index");
    lua_setglobal(L, "HandProperties");

    luabind::PushObject(L, body.get());
    lua_setglobal(L, "bound");
    // The class name is switched before each push so that the same body is pushed under the
    // hand-written tables, and put back afterwards because ClassOf gives access to shared class
    // data.
    luabind::ClassOf<Body>().name = "HandMethods";
    luabind::PushObject(L, body.get());
    lua_setglobal(L, "handMethods");
    luabind::ClassOf<Body>().name = "HandProperties";
    luabind::PushObject(L, body.get());
    lua_setglobal(L, "handProperties");
    luabind::ClassOf<Body>().name = "Body";
  }

  // Calls function(object, kCalls) and takes one result. A script error aborts, so a failing call
  // can't be timed as a fast one, and the pop keeps the stack level from one iteration to the
  // next.
  void Run(const char* function, const char* object) {
    lua_State* L = lua.Raw();
    lua_getglobal(L, function);
    lua_getglobal(L, object);
    lua_pushinteger(L, kCalls);
    if (lua_pcall(L, 2, 1, 0) != 0) std::abort();
    benchmark::DoNotOptimize(lua_topointer(L, -1));
    lua_pop(L, 1);
  }

  // Declared before lua, so the state is destroyed first, while the body still exists.
  std::shared_ptr<Body> body = std::make_shared<Body>();
  luabind::LuaState lua;
};

// Both sides run the same script loop on the same body, so the ratio compares the binding with
// HandScaled.
void BM_BoundMethodThreeNumbersVectorResult(benchmark::State& state) {
  Fixture f;
  bench::CompareWithBaseline(
      state, [&] { f.Run("Calls", "bound"); }, [&] { f.Run("Calls", "handMethods"); });
}
BENCHMARK(BM_BoundMethodThreeNumbersVectorResult);

void BM_BoundPropertyRead(benchmark::State& state) {
  Fixture f;
  bench::CompareWithBaseline(
      state, [&] { f.Run("Reads", "bound"); }, [&] { f.Run("Reads", "handProperties"); });
}
BENCHMARK(BM_BoundPropertyRead);

}  // namespace
