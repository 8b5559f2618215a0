/*
 * Gives scripts helpers for finding children, formatting colors, relaying log messages, grouping
 * meshes for static batching and building textures with alpha. Most are stateless; the log
 * functions share one process-wide chain of handlers behind a single engine handler. The FindChild
 * functions report a miss as null, and the RequireChild ones wrap them and throw instead.
 */
#include "script/VelEngineHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Transform.h"

namespace script {
namespace {

struct LogChain {
  std::vector<std::pair<int, engine::Log::Handler>> handlers;
  int nextId = 1;
  int installed = 0;  // the engine handler id, 0 while the chain is empty
};

LogChain& Chain() {
  static LogChain chain;
  return chain;
}

constexpr std::string_view kTerrainShaderError =
    "Unable to find shaders used for the terrain engine.";

}  // namespace

engine::GameObject* VelEngineHelper::FindChild(engine::GameObject* object, std::string_view name) {
  if (!engine::IsAlive(object)) return nullptr;
  engine::Transform* found = object->transform().Find(name);
  return found != nullptr ? &found->gameObject() : nullptr;
}

engine::GameObject* VelEngineHelper::FindChild(engine::GameObject* object,
                                               std::span<const std::string> names) {
  // Each name is looked up below the object found for the previous one, and the first miss ends
  // the walk.
  for (const std::string& name : names) {
    object = FindChild(object, name);
    if (object == nullptr) return nullptr;
  }
  // With no names the starting object itself is the result, provided it is alive.
  return engine::IsAlive(object) ? object : nullptr;
}

// Searches depth first with its own stack, parents before children, and tests the starting object
// too, so it may return that object.
engine::GameObject* VelEngineHelper::FindChildRecursively(engine::GameObject* object,
                                                          std::string_view name) {
  if (!engine::IsAlive(object)) return nullptr;
  std::vector<engine::GameObject*> pending{object};
  while (!pending.empty()) {
    engine::GameObject* current = pending.back();
    pending.pop_back();
    if (current->name() == name) return current;
    const auto& children = current->children();
    // Pushed in reverse, so that the first child is popped first and the earliest match in
    // hierarchy order wins.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      pending.push_back(child->get());
    }
  }
  return nullptr;
}

engine::GameObject& VelEngineHelper::RequireChild(engine::GameObject& object,
                                                  std::string_view name) {
  if (engine::GameObject* found = FindChild(&object, name)) return *found;
  throw std::runtime_error("Child with name " + std::string(name) + " not found in " +
                           object.name());
}

engine::GameObject& VelEngineHelper::RequireChild(engine::GameObject& object,
                                                  std::span<const std::string> names) {
  if (engine::GameObject* found = FindChild(&object, names)) return *found;
  throw std::runtime_error("Child not found in " + object.name());
}

std::string VelEngineHelper::RGBHexString(engine::Color32 color) {
  // Six digits and the terminator; alpha is left out. Red 255, green 128, blue 0 gives "ff8000".
  char text[7];
  std::snprintf(text, sizeof text, "%02x%02x%02x", color.r, color.g, color.b);
  return text;
}

// Length in the horizontal plane, ignoring y: (3, 9, 4) gives 5.
float VelEngineHelper::GetMagnitudeH(engine::Vector3 v) {
  return std::sqrt(v.x * v.x + v.z * v.z);
}

int VelEngineHelper::RegisterLogCallback(engine::Log::Handler handler) {
  LogChain& chain = Chain();
  const int id = chain.nextId++;
  chain.handlers.emplace_back(id, std::move(handler));
  // The engine handler is installed only with the first entry; later ones join the chain, so a
  // message reaches each handler once.
  if (chain.installed == 0) {
    chain.installed = engine::Log::AddHandler(
        [](std::string_view message, std::string_view trace, engine::LogType type) {
          // As the loop runs over the copy, a handler removed during a message is still called for
          // that message.
          const auto handlers = Chain().handlers;  // a handler may change the chain
          for (const auto& [id, h] : handlers) h(message, trace, type);
        });
  }
  return id;
}

void VelEngineHelper::UnregisterLogCallback(int id) {
  LogChain& chain = Chain();
  // An unknown id removes nothing.
  std::erase_if(chain.handlers, [id](const auto& entry) { return entry.first == id; });
  if (chain.handlers.empty() && chain.installed != 0) {
    engine::Log::RemoveHandler(chain.installed);
    // Back to 0, so that the next registration installs the engine handler again.
    chain.installed = 0;
  }
}

engine::LogType VelEngineHelper::PreprocessLog(std::string_view condition,
                                               std::string_view /*stackTrace*/,
                                               engine::LogType type) {
  if (type == engine::LogType::Error && condition.starts_with(kTerrainShaderError)) {
    return engine::LogType::Warning;
  }
  return type;
}

// Works in two passes: it first collects the objects by material, then moves them. Moving them
// during the walk would change the child lists being read.
void VelEngineHelper::StaticBatching(engine::GameObject& root) {
  // Groups by material name in order of first appearance, depth first below the root.
  std::vector<std::pair<std::string, std::vector<std::shared_ptr<engine::GameObject>>>> groups;
  std::vector<engine::GameObject*> pending;
  for (auto child = root.children().rbegin(); child != root.children().rend(); ++child) {
    pending.push_back(child->get());
  }
  while (!pending.empty()) {
    engine::GameObject* object = pending.back();
    pending.pop_back();
    // An inactive object is skipped with everything below it, as its children are never pushed.
    if (!object->activeInHierarchy()) continue;
    const auto* renderer = object->GetComponent<engine::MeshRenderer>();
    if (renderer != nullptr && renderer->sharedMaterial()) {
      // Compared by name, so separate material objects of the same name fall into one group.
      const std::string& material = renderer->sharedMaterial()->name();
      auto group = std::find_if(groups.begin(), groups.end(),
                                [&](const auto& g) { return g.first == material; });
      if (group == groups.end()) group = groups.insert(groups.end(), {material, {}});
      group->second.push_back(std::static_pointer_cast<engine::GameObject>(object->self()));
    }
    const auto& children = object->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      pending.push_back(child->get());
    }
  }

  int batches = 0;
  for (const auto& [material, objects] : groups) {
    // A lone object gains nothing from a batch and stays where it is; the number advances only for
    // batches made, so names run Batch0, Batch1 without gaps.
    if (objects.size() < 2) continue;
    auto batch = engine::GameObject::Create(root.engine(), "Batch" + std::to_string(batches++));
    // The first object's material replaces those of the whole group, so that its members share one
    // material object before they are combined.
    const std::shared_ptr<engine::Material> shared =
        objects.front()->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    for (const auto& object : objects) {
      // Nested objects leave their former parents and become direct children of the batch.
      object->transform().SetParent(&batch->transform(), true);
      object->GetComponent<engine::MeshRenderer>()->setSharedMaterial(shared);
    }
    // Runs once all members are attached and share the material; the batch goes under the root
    // afterwards.
    engine::MeshRenderer::CombineStatic(*batch);
    batch->transform().SetParent(&root.transform(), true);
  }
}

std::shared_ptr<engine::Texture2D> VelEngineHelper::GenAlphaTexFromJPG(
    std::span<const std::uint8_t> jpeg, std::span<const std::uint8_t> alpha) {
  if (jpeg.empty() || alpha.empty()) return nullptr;
  const auto rgb = engine::Texture2D::Decode(jpeg, engine::Texture2D::Format::RGB24);
  if (!rgb) return nullptr;
  const std::size_t count =
      static_cast<std::size_t>(rgb->width()) * static_cast<std::size_t>(rgb->height());
  // Exactly one alpha byte per decoded pixel is required, which keeps the loop below within both
  // buffers.
  if (count != alpha.size()) return nullptr;
  std::vector<std::uint8_t> pixels(count * 4);
  const std::vector<std::uint8_t>& source = rgb->pixels();
  // Widens three bytes to four: pixel 2 reads source bytes 6 to 8 and fills 8 to 11, the last from
  // alpha[2].
  for (std::size_t i = 0; i < count; ++i) {
    pixels[i * 4] = source[i * 3];
    pixels[i * 4 + 1] = source[i * 3 + 1];
    pixels[i * 4 + 2] = source[i * 3 + 2];
    pixels[i * 4 + 3] = alpha[i];
  }
  return std::make_shared<engine::Texture2D>(rgb->width(), rgb->height(),
                                             engine::Texture2D::Format::RGBA32, std::move(pixels));
}

}  // namespace script
