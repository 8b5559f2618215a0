#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Texture2D;
}

namespace script {

// Scene-object lookups, colour packing and engine utilities. Main thread only.
class VelEngineHelper {
 public:
  // The descendant at `name` (a name, or names joined by '/') under `object`; null if none.
  static engine::GameObject* FindChild(engine::GameObject* object, std::string_view name);
  // FindChild step by step along `names`; null as soon as one step fails.
  static engine::GameObject* FindChild(engine::GameObject* object,
                                       std::span<const std::string> names);
  // Depth first in child order, the object itself first: the first with exactly that name.
  static engine::GameObject* FindChildRecursively(engine::GameObject* object,
                                                  std::string_view name);

  template <class T>
  static T* FindChild(engine::GameObject* object, std::string_view name) {
    return ComponentOf<T>(FindChild(object, name));
  }
  template <class T>
  static T* FindChildComponent(engine::GameObject* object, std::span<const std::string> names) {
    return ComponentOf<T>(FindChild(object, names));
  }
  template <class T>
  static T* FindChildComponentRecursively(engine::GameObject* object, std::string_view name) {
    return ComponentOf<T>(FindChildRecursively(object, name));
  }

  // As FindChild, throwing std::runtime_error when nothing is found.
  static engine::GameObject& RequireChild(engine::GameObject& object, std::string_view name);
  static engine::GameObject& RequireChild(engine::GameObject& object,
                                          std::span<const std::string> names);
  template <class T>
  static T& RequireChild(engine::GameObject& object, std::span<const std::string> names) {
    if (T* found = FindChildComponent<T>(&object, names)) return *found;
    throw std::runtime_error("Component with type " + std::string(T::kTypeName) +
                             " (last child name: " + (names.empty() ? "" : names.back()) +
                             ") not found in " + object.name());
  }
  template <class T>
  static T& RequireChild(engine::GameObject& object, std::string_view name) {
    if (T* found = FindChild<T>(&object, name)) return *found;
    throw std::runtime_error("Component with child name " + std::string(name) + " and type " +
                             std::string(T::kTypeName) + " not found in " + object.name());
  }

  // Channels of a colour packed as 0xAARRGGBB.
  static std::uint8_t GetAlpha(std::uint32_t color) { return color >> 24 & 0xFF; }
  static std::uint8_t GetRed(std::uint32_t color) { return color >> 16 & 0xFF; }
  static std::uint8_t GetGreen(std::uint32_t color) { return color >> 8 & 0xFF; }
  static std::uint8_t GetBlue(std::uint32_t color) { return color & 0xFF; }
  static engine::Color32 UInt32ToColor32(std::uint32_t color) {
    return {GetRed(color), GetGreen(color), GetBlue(color), GetAlpha(color)};
  }
  static bool Color32Equal(engine::Color32 color, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                           std::uint8_t a) {
    return color == engine::Color32(r, g, b, a);
  }
  // Red, green and blue as six lower-case hexadecimal digits.
  static std::string RGBHexString(engine::Color32 color);
  // Length in the horizontal plane: sqrt(x² + z²).
  static float GetMagnitudeH(engine::Vector3 v);

  // A chain of log handlers, run in the order registered, installed as one engine log handler
  // while it is not empty. Returns the id to unregister with.
  static int RegisterLogCallback(engine::Log::Handler handler);
  static void UnregisterLogCallback(int id);
  // The type a line is reported as: the terrain engine's missing-shader error is a warning.
  static engine::LogType PreprocessLog(std::string_view condition, std::string_view stackTrace,
                                       engine::LogType type);

  // Groups the active mesh renderers with a material below `root` by material name; each group
  // of two or more goes under a new object "Batch<n>" (n from 0, in order of first appearance),
  // shares the first one's material, is combined statically there, and the batch object goes
  // under `root`.
  static void StaticBatching(engine::GameObject& root);

  // The JPEG decoded, with pixel i taking alpha byte i (both in the texture's pixel order);
  // null when an input is missing, the image does not decode or the counts differ.
  static std::shared_ptr<engine::Texture2D> GenAlphaTexFromJPG(std::span<const std::uint8_t> jpeg,
                                                               std::span<const std::uint8_t> alpha);

 private:
  template <class T>
  static T* ComponentOf(engine::GameObject* object) {
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }
};

}  // namespace script
