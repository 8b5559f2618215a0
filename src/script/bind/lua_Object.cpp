#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/TextureAsset.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/scene/DelayedDestroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectCopy.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

std::string Name(const engine::Object& o) { return o.name(); }
void SetName(engine::Object& o, std::string name) { o.setName(std::move(name)); }
double InstanceId(const engine::Object& o) { return static_cast<double>(o.instanceId()); }

// Scene objects and components, after `delay` seconds of game time (at once without one);
// anything else (nil, a destroyed object) is left alone.
void Destroy(engine::Object* object, double delay) {
  if (object != nullptr) engine::DestroyAfter(*object, delay);
}

// A copy of a template asset or of a scene object with its components, named "<name>(Clone)",
// under `parent` (local placement as in the template; with worldPositionStays the template's
// placement is taken as world placement). A copied scene object keeps its own placement, active
// state, layer and tag. A texture (an image from a pack or one of the scene) gives a texture of
// its own with a copy of the pixels. Anything else is logged and gives nil.
std::shared_ptr<engine::Object> Instantiate(ScriptContext& context, engine::Object* original,
                                            engine::Transform* parent, bool worldPositionStays) {
  if (auto* image = dynamic_cast<engine::TextureAsset*>(original)) {
    auto copy = image->CopyTexture();
    copy->setName(copy->name() + "(Clone)");
    return copy;
  }
  if (auto* texture = dynamic_cast<engine::Texture2D*>(original)) {
    auto copy = std::make_shared<engine::Texture2D>(texture->width(), texture->height(),
                                                    texture->format(), texture->pixels());
    copy->setName(texture->name() + "(Clone)");
    return copy;
  }
  engine::Engine& engine = context.engine();
  engine::GameObject* under = parent != nullptr ? &parent->gameObject() : nullptr;
  std::shared_ptr<engine::GameObject> copy;
  if (auto* asset = dynamic_cast<engine::TemplateAsset*>(original)) {
    copy = asset->Instantiate(engine, worldPositionStays ? nullptr : under);
    if (copy && worldPositionStays && under != nullptr) copy->transform().SetParent(parent, true);
  } else if (auto* source = dynamic_cast<engine::GameObject*>(original)) {
    copy = engine::ObjectCopy::Copy(*source, under, worldPositionStays);
  } else {
    engine::Log::Error(
        "Object.Instantiate: the original must be a TemplateAsset, a GameObject or a Texture2D");
    return nullptr;
  }
  if (!copy) return nullptr;
  copy->setName(copy->name() + "(Clone)");
  return copy;
}

void DontDestroyOnLoad(engine::Object* object) {
  engine::GameObject* go = dynamic_cast<engine::GameObject*>(object);
  if (auto* component = dynamic_cast<engine::Component*>(object)) go = &component->gameObject();
  if (go != nullptr) go->engine().scenes().DontDestroyOnLoad(*go);
}

}  // namespace

void BindObject(lua_State* L, ScriptContext& context) {
  luabind::Class<engine::Object>(L, "Object", {}, context.upvalue())
      .Property("name", luabind::Fn<&Name>, luabind::Fn<&SetName>)
      .Method("GetInstanceID", luabind::Fn<&InstanceId>)
      .Static("Destroy", luabind::Fn<&Destroy>)
      .Static("Instantiate", luabind::Fn<&Instantiate>)
      .Static("DontDestroyOnLoad", luabind::Fn<&DontDestroyOnLoad>);
}

}  // namespace script
