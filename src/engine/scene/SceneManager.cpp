/*
 * Owns two lists of root objects, one for the current scene and one for roots that outlive scene
 * changes, and swaps, searches and tears them down. A load destroys the current roots, puts an
 * empty scene in their place, fills it from a builder or a JSON document, then calls the loaded
 * handlers. The surviving list is left alone by loads and emptied by DestroyAll. Loops that run
 * outside code work on copies of the lists, since that code may change the originals.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

const char* const kSurvivingSceneName = "DontDestroyOnLoad";

// Searches depth first, so `first` may match at any depth, not just a root. An inactive object
// hides its whole subtree. When the name matches but `rest` leads nowhere, the search goes on
// below.
GameObject* FindIn(GameObject& object, std::string_view first, std::string_view rest) {
  if (!object.activeInHierarchy()) return nullptr;
  if (object.name() == first) {
    if (rest.empty()) return &object;
    Transform* t = object.transform().Find(rest);
    // Transform::Find also returns inactive objects, hence the check.
    if (t != nullptr && t->gameObject().activeInHierarchy()) return &t->gameObject();
  }
  for (const auto& child : object.children())
    if (GameObject* found = FindIn(*child, first, rest)) return found;
  return nullptr;
}

GameObject* FindTagIn(GameObject& object, std::string_view tag) {
  if (!object.activeInHierarchy()) return nullptr;
  if (object.CompareTag(tag)) return &object;
  for (const auto& child : object.children())
    if (GameObject* found = FindTagIn(*child, tag)) return found;
  return nullptr;
}

}  // namespace

SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      active_(std::make_unique<Scene>("")),
      surviving_(std::make_unique<Scene>(kSurvivingSceneName)) {}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
  builders_[name] = std::move(builder);
}

void SceneManager::AddRoot(Scene& scene, std::shared_ptr<GameObject> object) {
  object->scene_ = &scene;
  scene.roots_.push_back(std::move(object));
}

std::shared_ptr<GameObject> SceneManager::RemoveRoot(GameObject& object) {
  Scene* scene = object.scene_;
  object.scene_ = nullptr;
  if (scene == nullptr) return nullptr;
  // From the back: whole-scene teardown removes the last root first.
  auto& roots = scene->roots_;
  // The reverse iterator's base() lies one past its element, so erasing needs std::next: in [A, B,
  // C], `it` at B has its base at C, and next(it) has its base at B.
  const auto it = std::find_if(roots.rbegin(), roots.rend(),
                               [&](const auto& r) { return r.get() == &object; });
  if (it == roots.rend()) return nullptr;
  auto held = std::move(*it);
  roots.erase(std::next(it).base());
  return held;
}

// Moves the whole tree, since only roots sit in a scene's list. Does nothing for a destroyed root
// or one already there.
void SceneManager::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform().root().gameObject();
  if (root.destroyed() || root.scene_ == surviving_.get()) return;
  if (auto held = RemoveRoot(root)) AddRoot(*surviving_, std::move(held));
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  const bool hasBuilder = builders_.contains(name);
  const std::string docPath = "Scenes/" + name + ".scene.json";
  // Checked before anything is destroyed, so an unknown name leaves the current scene as it was.
  if (!hasBuilder && !engine_.builtin().Has(docPath)) {
    Log::Error("Scene '" + name + "' couldn't be loaded: it is not a known scene");
    return false;
  }
  const auto roots = active_->roots_;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) (*it)->Destroy();
  // Must precede building, so that new roots land in the new scene.
  active_ = std::make_unique<Scene>(name);
  if (hasBuilder) {
    builders_[name](engine_);
  } else if (const nlohmann::json* doc = engine_.builtin().LoadJson(docPath)) {
    if (auto objects = doc->find("objects"); objects != doc->end() && objects->is_array()) {
      for (const auto& node : *objects) Templates::Build(engine_, node);
    } else {
      Log::Error("scene document " + docPath + " has no \"objects\" array");
    }
  }
  // Copied so that handlers may add or remove handlers; one removed during this round is still
  // called.
  const auto handlers = loadedHandlers_;
  for (const auto& [id, handler] : handlers) handler(name);
  return true;
}

void SceneManager::ApplyPendingLoad() {
  if (!pending_) return;
  const std::string name = std::move(*pending_);
  // Cleared before loading, so a LoadScene call from a builder or handler stays pending for the
  // next ApplyPendingLoad.
  pending_.reset();
  LoadSceneNow(name);
}

int SceneManager::AddLoadedHandler(LoadedHandler handler) {
  const int id = nextHandlerId_++;
  loadedHandlers_.emplace_back(id, std::move(handler));
  return id;
}

void SceneManager::RemoveLoadedHandler(int id) {
  std::erase_if(loadedHandlers_, [id](const auto& h) { return h.first == id; });
}

// Roots added to a list during its pass are not visited, but one moved from the active to the
// surviving scene meanwhile is visited twice.
void SceneManager::ForEachRoot(const std::function<void(GameObject&)>& fn) const {
  for (Scene* scene : {active_.get(), surviving_.get()}) {
    const auto roots = scene->roots_;
    for (const auto& root : roots) fn(*root);
  }
}

// "/a/b/c" splits into first "a" and rest "b/c".
GameObject* SceneManager::Find(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
  if (first.empty()) return nullptr;
  for (Scene* scene : {active_.get(), surviving_.get()})
    for (const auto& root : scene->roots_)
      if (GameObject* found = FindIn(*root, first, rest)) return found;
  return nullptr;
}

GameObject* SceneManager::FindWithTag(std::string_view tag) const {
  for (Scene* scene : {active_.get(), surviving_.get()})
    for (const auto& root : scene->roots_)
      if (GameObject* found = FindTagIn(*root, tag)) return found;
  return nullptr;
}

void SceneManager::DestroyAll() {
  for (Scene* scene : {active_.get(), surviving_.get()}) {
    const auto roots = scene->roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) (*it)->Destroy();
  }
}

}  // namespace engine
