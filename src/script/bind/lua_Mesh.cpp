/*
 * Binds Mesh and MeshFilter to Lua, with the mesh's lists exposed as whole arrays. ListProperty
 * supplies one getter and setter pair for each list, given its member, a push function and a read
 * function. Reading copies the list into a new table, so changing an element there leaves the mesh
 * as it was until the script assigns the table back.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "luabind/Args.h"
#include "luabind/Class.h"
#include "luabind/Guarded.h"
#include "luabind/ScriptError.h"
#include "luabind/ScriptVectors.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

using engine::Mesh;

// A list of the mesh as a script array, read and written whole.
template <class T, std::vector<T> Mesh::*List, void (*PushItem)(lua_State*, T),
          T (*ReadItem)(lua_State*, int)>
struct ListProperty {
  static int Get(lua_State* L) {
    const std::vector<T>& items = luabind::CheckObjectAs<Mesh>(L, 1).*List;
    lua_createtable(L, static_cast<int>(items.size()), 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
      PushItem(L, items[i]);
      // Lua arrays start at 1, so items[0] goes to slot 1.
      lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
  }
  static int Set(lua_State* L) {
    Mesh& mesh = luabind::CheckObjectAs<Mesh>(L, 1);
    if (!lua_istable(L, 2)) throw luabind::ScriptError("Mesh: expected an array");
    // Filled aside and moved in at the end, so an item that throws while being read leaves the
    // mesh's list unchanged.
    std::vector<T> items;
    const int count = static_cast<int>(lua_objlen(L, 2));
    for (int i = 1; i <= count; ++i) {
      lua_rawgeti(L, 2, i);
      // The item is on top of the stack; lua_gettop gives its absolute index, which stays right if
      // the reader pushes values.
      items.push_back(ReadItem(L, lua_gettop(L)));
      lua_pop(L, 1);
    }
    mesh.*List = std::move(items);
    return 0;
  }
};

// These wrappers give the exact signatures, with the item by value, that the template parameters
// of ListProperty require.
void PushVector2(lua_State* L, engine::Vector2 v) { luabind::PushVector2(L, v); }
void PushVector3(lua_State* L, engine::Vector3 v) { luabind::PushVector3(L, v); }
void PushColor(lua_State* L, engine::Color c) { luabind::PushColor(L, c); }
engine::Color ReadColor(lua_State* L, int index) { return luabind::ReadColor(L, index); }
// Only array positions shift by one; the values do not, so a stored 0 is 0 in the script too.
void PushIndex(lua_State* L, int i) { lua_pushinteger(L, i); }
int ReadIndex(lua_State* L, int index) { return static_cast<int>(lua_tointeger(L, index)); }

using Vertices = ListProperty<engine::Vector3, &Mesh::vertices, &PushVector3, &luabind::ReadVector3>;
using Uv = ListProperty<engine::Vector2, &Mesh::uv, &PushVector2, &luabind::ReadVector2>;
using Colors = ListProperty<engine::Color, &Mesh::colors, &PushColor, &ReadColor>;
using Triangles = ListProperty<int, &Mesh::triangles, &PushIndex, &ReadIndex>;

std::shared_ptr<Mesh> NewMesh() { return std::make_shared<Mesh>(); }
int VertexCount(const Mesh& mesh) { return static_cast<int>(mesh.vertices.size()); }
void ClearMesh(Mesh& mesh) { mesh.Clear(); }

std::shared_ptr<Mesh> FilterMesh(const engine::MeshFilter& f) { return f.mesh; }
// A mesh (shared: changing it changes every filter holding it); nil for none.
void SetFilterMesh(engine::MeshFilter& f, Mesh* mesh) {
  // The filter shares ownership through self(), so the mesh lives on after the script lets go of
  // it.
  f.mesh = mesh != nullptr ? std::static_pointer_cast<Mesh>(mesh->self()) : nullptr;
}

}  // namespace

void BindMesh(lua_State* L, ScriptContext& context) {
  luabind::Class<Mesh>(L, "Mesh", "Object", context.upvalue())
      .Static("New", luabind::Fn<&NewMesh>)
      .Property("vertices", &luabind::Guarded<&Vertices::Get>, &luabind::Guarded<&Vertices::Set>)
      .Property("uv", &luabind::Guarded<&Uv::Get>, &luabind::Guarded<&Uv::Set>)
      .Property("colors", &luabind::Guarded<&Colors::Get>, &luabind::Guarded<&Colors::Set>)
      .Property("triangles", &luabind::Guarded<&Triangles::Get>,
                &luabind::Guarded<&Triangles::Set>)
      .Property("vertexCount", luabind::Fn<&VertexCount>)
      .Method("Clear", luabind::Fn<&ClearMesh>);
}

void BindMeshFilter(lua_State* L, ScriptContext& context) {
  luabind::Class<engine::MeshFilter>(L, "MeshFilter", "Component", context.upvalue())
      .Property("mesh", luabind::Fn<&FilterMesh>, luabind::Fn<&SetFilterMesh>);
}

}  // namespace script
