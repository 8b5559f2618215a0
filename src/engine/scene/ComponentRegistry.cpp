#include "engine/scene/ComponentRegistry.h"

#include "engine/log/Log.h"
#include "engine/scene/Component.h"

namespace engine {

void ComponentRegistry::Configure(Component& component, const nlohmann::json& fields) const {
  if (!fields.is_object()) return;
  const Type* type = Find(component.typeName());
  if (type == nullptr) {
    Log::Error("component " + std::string(component.typeName()) + " has no configurable fields");
    return;
  }
  for (const auto& [key, value] : fields.items()) {
    const auto it = type->fields.find(key);
    if (it == type->fields.end()) {
      Log::Error("unknown field " + key + " of component " + std::string(component.typeName()));
      continue;
    }
    if (std::string error = it->second(component, value); !error.empty())
      Log::Error("bad value for field " + key + " of component " +
                 std::string(component.typeName()) + ": " + error);
  }
}

}  // namespace engine
