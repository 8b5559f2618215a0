/*
 * Carries out small rendering changes, each given as a type number and a text. SetCommand runs a
 * job at once or queues it, Start and Update each empty their own queue, and all three end in Run,
 * which picks the change by type. Material swaps take their material from a cache shared by the
 * engine's objects.
 */
#include "ui/render/ObjectModifyer.h"

#include <charconv>
#include <map>

#include "engine/core/Engine.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"

namespace ui {
namespace {

// Materials made for swaps, shared by every object of the engine, by key.
struct SwapMaterials {
  std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> byKey;
};

// A whole decimal integer (an optional sign, digits, nothing else).
bool ParseOrder(const std::string& text, int& out) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars accepts a leading minus but no plus, so the plus is skipped first: "+5" gives 5 and
  // "-3" gives -3, while "5a", an empty text or a number too large for int is refused.
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && end == last && first != last;
}

}  // namespace

void ObjectModifyer::SetCommand(int ctrl, int type, const std::string& msg) {
  const MsgHandle job{type, msg};
  if (ctrl < 0) {
    Run(job);
  } else if (ctrl < DEF_TRIGGER_COUNT) {
    m_Queue[ctrl].push_back(job);
  }
}

void ObjectModifyer::Start() {
  std::deque<MsgHandle> jobs;
  jobs.swap(m_Queue[DEF_TRIGGER_START]);
  for (const MsgHandle& job : jobs) Run(job);
}

void ObjectModifyer::Update() {
  // Jobs queued while these run wait for the next frame.
  std::deque<MsgHandle> jobs;
  jobs.swap(m_Queue[DEF_TRIGGER_UPDATE]);
  for (const MsgHandle& job : jobs) Run(job);
}

void ObjectModifyer::Run(const MsgHandle& job) {
  if (job._Type == 0) {
    SetSkeletonMaterial(gameObject(), job._Msg);
    return;
  }
  int order = 0;
  // An unknown type or an unreadable number changes nothing.
  if (job._Type != 1 || !ParseOrder(job._Msg, order)) return;
  // Only the first renderer found gets the order, tried as mesh, sprite, particles.
  if (auto* mesh = gameObject().GetComponent<engine::MeshRenderer>()) {
    mesh->sortingOrder = order;
  } else if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>()) {
    sprite->sortingOrder = order;
  } else if (auto* particles = gameObject().GetComponent<engine::ParticleRenderer>()) {
    particles->sortingOrder = order;
  }
}

std::shared_ptr<engine::Material> ObjectModifyer::GetMaterial(engine::Engine& engine,
                                                              const std::string& shaderName,
                                                              const std::string& txtName) {
  auto& cache = engine.Service<SwapMaterials>().byKey;
  const std::string key = shaderName + txtName;
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  // An unknown shader leaves no entry in the cache, so a later call checks again.
  if (!engine::shaders::Exists(shaderName)) return nullptr;
  auto material = std::make_shared<engine::Material>(shaderName);
  material->shader = shaderName;
  cache.emplace(key, material);
  return material;
}

void ObjectModifyer::SetSkeletonMaterial(engine::GameObject& object, const std::string& shaderName) {
  auto* skeleton = object.GetComponent<engine::SkeletonRenderer>();
  auto* renderer = object.GetComponent<engine::MeshRenderer>();
  if (skeleton == nullptr || renderer == nullptr) return;
  for (const auto& [original, replacement] : skeleton->customMaterialOverride)
    if (original && original->name() == shaderName) return;
  const std::shared_ptr<engine::Material>& shared = renderer->sharedMaterial();
  std::shared_ptr<engine::Texture2D> texture = shared ? shared->GetTexture("_MainTex") : nullptr;
  if (!texture) return;
  // The texture's instance id is part of the key, so objects with the same shader and texture
  // share one material, and a change made to it shows on all of them.
  auto material =
      GetMaterial(object.engine(), shaderName, std::to_string(texture->instanceId()));
  if (!material) return;
  material->SetTexture("_MainTex", texture);
  // One override is kept, from the renderer's shared material to the swapped one; earlier entries
  // are dropped.
  skeleton->customMaterialOverride.clear();
  skeleton->customMaterialOverride.emplace(shared, material);
}

}  // namespace ui
