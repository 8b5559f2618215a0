// Copying a 50-object template from a script (Object.Instantiate under a parent, 1,000 copies,
// then Object.Destroy of each and a collection of the script heap) against building and
// destroying the same objects directly in C++ in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "BenchRatio.h"
#include "NoScripts.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/time/ManualClock.h"
#include "luabind/LuaState.h"
#include "luabind/Objects.h"
#include "script/ScriptContext.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UIKitComponents.h"
#include "uikit/UISprite.h"

namespace {

// Keeps one engine, one Lua state and one template alive for the whole run and creates the same
// 50,000 objects per round in two ways. The scripted side calls a Lua function defined during
// construction, which copies the template under a shared parent; the direct side builds each board
// object by object under that same parent. Both create all copies first and destroy them
// afterwards, so the two must be changed together to stay comparable.
constexpr int kBoardCopies = 1000;
constexpr int kBoardRows = 7;  // a root, 7 rows of a row object and 6 cells: 50 objects

// A board: each object a sprite widget with a collider, on the UI layer.
nlohmann::json BoardTemplate() {
  auto cell = [](const char* name, int x, int y) {
    return nlohmann::json{{"name", name},
                          {"layer", 5},
                          {"position", {x * 100, y * 100, 0}},
                          {"components",
                           {{{"type", "UISprite"}, {"fields", {{"width", 90}, {"height", 90}}}},
                            {{"type", "BoxCollider"}, {"fields", {{"size", {90, 90, 1}}}}}}}};
  };
  nlohmann::json root = cell("Board", 0, 0);
  for (int r = 0; r < kBoardRows; ++r) {
    nlohmann::json row = cell("Row", 0, r);
    // Column 0 is the row object itself, so 6 cells follow at x = 100 to 600. Their y is 0 because
    // positions are relative to the row, which already sits at r * 100. The first push_back turns
    // the missing "children" entry into an array.
    for (int c = 1; c < kBoardRows; ++c) row["children"].push_back(cell("Cell", c, 0));
    root["children"].push_back(std::move(row));
  }
  return root;
}

// Repeats in C++ what the template's cell describes: layer, position, sprite size and collider
// size have to match it. The local handle ends on return, so the reference relies on the scene
// keeping the object alive.
engine::GameObject& BoardCell(engine::Engine& engine, const char* name, int x, int y,
                         engine::GameObject* parent) {
  auto go = engine::GameObject::Create(engine, name, parent);
  go->setLayer(5);
  go->transform().setLocalPosition({x * 100.0f, y * 100.0f, 0});
  auto& sprite = go->AddComponent<uikit::UISprite>();
  sprite.width = 90;
  sprite.height = 90;
  go->AddComponent<engine::BoxCollider>().setSize({90, 90, 1});
  return *go;
}

struct Boards {
  Boards()
      : engine(std::make_unique<engine::ManualClock>(), std::make_unique<engine::HeadlessInput>()),
        context(engine),
        lua(std::make_unique<bench::NoScripts>(), [] { return false; }),
        board(std::make_shared<engine::TemplateAsset>(BoardTemplate())) {
    uikit::RegisterComponents(engine.registry());
    lua_State* L = lua.Raw();
    script::RegisterClassBindings(L, context);
    // The table of copies is dropped before collectgarbage; while it was still reachable, the
    // collection could not reclaim the copies' script values.
    luaL_dostring(L, R"(
      function _Vector3Ctor_(x, y, z) return {x = x, y = y, z = z} end
      function CopyAndDestroy(board, parent, n)
        local copies = {}
        for i = 1, n do copies[i] = Object.Instantiate(board, parent) end
        for i = 1, n do Object.Destroy(copies[i]) end
        copies = nil
        collectgarbage()
      end)");
    parent = engine::GameObject::Create(engine, "UI");
  }

  void Scripted() {
    lua_State* L = lua.Raw();
    lua_getglobal(L, "CopyAndDestroy");
    luabind::PushObject(L, board.get());
    luabind::PushObject(L, &parent->transform());
    lua_pushinteger(L, kBoardCopies);
    // Three arguments and no results. A failed call leaves its message on the stack, and popping
    // it keeps the stack level from round to round.
    if (lua_pcall(L, 3, 0, 0) != 0) {
      benchmark::DoNotOptimize(lua_tostring(L, -1));
      lua_pop(L, 1);
    }
  }

  void Direct() {
    std::vector<std::shared_ptr<engine::Object>> copies;
    // Room for all 1,000 handles is set aside at once, so the vector never regrows while boards
    // are being built.
    copies.reserve(kBoardCopies);
    for (int i = 0; i < kBoardCopies; ++i) {
      engine::GameObject& root = BoardCell(engine, "Board", 0, 0, parent.get());
      for (int r = 0; r < kBoardRows; ++r) {
        engine::GameObject& row = BoardCell(engine, "Row", 0, r, &root);
        for (int c = 1; c < kBoardRows; ++c) BoardCell(engine, "Cell", c, 0, &row);
      }
      copies.push_back(root.self());
    }
    for (auto& copy : copies) static_cast<engine::GameObject&>(*copy).Destroy();
  }

  // Members are built in this order and destroyed in reverse: the context needs the engine, and
  // the Lua state goes before both.
  engine::Engine engine;
  script::ScriptContext context;
  luabind::LuaState lua;
  std::shared_ptr<engine::TemplateAsset> board;
  std::shared_ptr<engine::GameObject> parent;
};

void BM_TemplateInstantiate(benchmark::State& state) {
  Boards world;
  bench::CompareWithBaseline(
      state, [&] { world.Scripted(); }, [&] { world.Direct(); });
}
BENCHMARK(BM_TemplateInstantiate)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
