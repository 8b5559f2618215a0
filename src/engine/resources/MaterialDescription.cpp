/*
 * Turns a JSON document into a material, all or nothing. Build checks the member names and text
 * members first, then fills a fresh material that is dropped if a later value is wrong. `error`
 * doubles as the failure flag between Build and its helper, so it has to start empty and is tested
 * once more at the end.
 */
#include "engine/resources/MaterialDescription.h"

#include <exception>

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/AssetLookup.h"
#include "engine/scene/JsonValues.h"

namespace engine {
namespace {

// Null means either absent, with `error` untouched, or not an object, with `error` set.
const nlohmann::json* ObjectMember(const nlohmann::json& doc, const char* member,
                                   std::string& error) {
  const auto it = doc.find(member);
  if (it == doc.end()) return nullptr;
  if (!it->is_object()) error = std::string(member) + ": expected an object of named values";
  return it->is_object() ? &*it : nullptr;
}

}  // namespace

std::shared_ptr<Material> MaterialDescription::Build(const nlohmann::json& doc,
                                                     const std::string& name,
                                                     const AssetLookup& lookup,
                                                     std::string& error) {
  error.clear();
  if (!doc.is_object()) {
    error = "a material is an object, got " + json_values::Shown(doc);
    return nullptr;
  }
  // A misspelt member such as "colour" is refused here instead of being silently ignored.
  for (const auto& [key, value] : doc.items()) {
    if (key != "name" && key != "shader" && key != "color" && key != "floats" &&
        key != "colors" && key != "textures") {
      error = "unknown member \"" + key + "\" of a material";
      return nullptr;
    }
  }
  // Settled before the doc.value() calls below, which throw on a member of another type and stand
  // outside the try block.
  for (const char* text : {"name", "shader"}) {
    if (doc.contains(text) && !doc[text].is_string()) {
      error = std::string(text) + ": expected a string, got " + json_values::Shown(doc[text]);
      return nullptr;
    }
  }
  auto material = std::make_shared<Material>(doc.value("name", name));
  material->shader = doc.value("shader", std::string());
  // A JSON conversion reports a bad value by throwing; the catch turns that into `error` and a
  // null result.
  try {
    if (doc.contains("color")) material->color = doc["color"].get<Color>();
    if (const nlohmann::json* floats = ObjectMember(doc, "floats", error)) {
      for (const auto& [key, value] : floats->items()) {
        if (!value.is_number()) {
          error = "floats." + key + ": expected a number, got " + json_values::Shown(value);
          return nullptr;
        }
        material->SetFloat(key, value.get<float>());
      }
    }
    if (const nlohmann::json* colors = ObjectMember(doc, "colors", error)) {
      for (const auto& [key, value] : colors->items()) material->SetColor(key, value.get<Color>());
    }
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  if (const nlohmann::json* textures = ObjectMember(doc, "textures", error)) {
    for (const auto& [key, value] : textures->items()) {
      std::shared_ptr<Texture2D> texture = lookup.FindTexture(value, error);
      if (!texture) {
        error = "textures." + key + ": " + error;
        return nullptr;
      }
      material->SetTexture(key, std::move(texture));
    }
  }
  // Catches a group of the wrong type, such as "floats": 3, which was skipped above without
  // returning.
  if (!error.empty()) return nullptr;
  return material;
}

}  // namespace engine
