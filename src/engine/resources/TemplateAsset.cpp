#include "engine/resources/TemplateAsset.h"

#include "engine/scene/Templates.h"

namespace engine {

std::shared_ptr<GameObject> TemplateAsset::Instantiate(Engine& engine, GameObject* parent) const {
  return Templates::Build(engine, *document_, parent);
}

}  // namespace engine
