#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/AssetLookup.h"
#include "engine/resources/AtlasAsset.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonValues.h"

namespace engine {

// Template and scene fields that hold assets, named as AssetLookup names them (`null` empties
// the field): a texture, a list of textures, a sprite, an atlas, a material (named or described
// in place). A copy of the component shares the same assets.
class AssetFields {
 public:
  template <class T, class B>
  static ComponentRegistry::FieldSpec<T> Texture(std::shared_ptr<Texture2D> B::*member) {
    return Member<T>(member, By(&AssetLookup::FindTexture));
  }
  template <class T, class B>
  static ComponentRegistry::FieldSpec<T> Sprite(std::shared_ptr<engine::Sprite> B::*member) {
    return Member<T>(member, By(&AssetLookup::FindSprite));
  }
  template <class T, class B>
  static ComponentRegistry::FieldSpec<T> Atlas(std::shared_ptr<AtlasAsset> B::*member) {
    return Member<T>(member, By(&AssetLookup::FindAtlas));
  }
  template <class T, class B>
  static ComponentRegistry::FieldSpec<T> SharedMaterial(std::shared_ptr<Material> B::*member) {
    return Member<T>(member, &FindMaterial);
  }
  // A material set and read through the component's own accessors.
  template <class T, class B>
  static ComponentRegistry::FieldSpec<T> SharedMaterial(
      const std::shared_ptr<Material>& (B::*get)() const,
      void (B::*set)(std::shared_ptr<Material>)) {
    return {Setter<T, Material>(
                [set](T& c, std::shared_ptr<Material> m) { (static_cast<B&>(c).*set)(std::move(m)); },
                &FindMaterial),
            [get, set](const T& from, T& to, const CopyMap&) {
              (static_cast<B&>(to).*set)((static_cast<const B&>(from).*get)());
            }};
  }
  // A list is all or nothing: one image not found leaves the field as it was.
  template <class T, class B>
  static ComponentRegistry::FieldSpec<T> Textures(
      std::vector<std::shared_ptr<Texture2D>> B::*member) {
    return {[member](T& c, const nlohmann::json& v) -> std::string {
              if (!v.is_array()) return "expected an array of images, got " + json_values::Shown(v);
              std::vector<std::shared_ptr<Texture2D>> textures;
              for (const nlohmann::json& ref : v) {
                std::string error;
                auto texture = Lookup(c).FindTexture(ref, error);
                if (!texture) return "item " + std::to_string(textures.size()) + ": " + error;
                textures.push_back(std::move(texture));
              }
              static_cast<B&>(c).*member = std::move(textures);
              return {};
            },
            ComponentRegistry::MemberCopier<T>(member)};
  }

 private:
  template <class F>
  using Find = std::function<std::shared_ptr<F>(const Component&, const nlohmann::json&,
                                                std::string&)>;

  static const AssetLookup& Lookup(const Component& c) {
    return c.engine().Service<AssetLookup>();
  }
  template <class F>
  static Find<F> By(std::shared_ptr<F> (AssetLookup::*find)(const nlohmann::json&, std::string&)
                        const) {
    return [find](const Component& c, const nlohmann::json& v, std::string& error) {
      return (Lookup(c).*find)(v, error);
    };
  }
  // A material described in place without a name is named after its object, so that objects
  // built from one template (alike) batch together and others do not.
  static std::shared_ptr<Material> FindMaterial(const Component& c, const nlohmann::json& v,
                                                std::string& error) {
    return Lookup(c).FindMaterial(v, error, c.gameObject().name());
  }

  // Sets through `assign`: null clears, anything else must be found.
  template <class T, class F, class Assign, class FindFn>
  static std::function<std::string(T&, const nlohmann::json&)> Setter(Assign assign,
                                                                      FindFn find) {
    return [assign, find](T& c, const nlohmann::json& v) -> std::string {
      if (v.is_null()) {
        assign(c, nullptr);
        return {};
      }
      std::string error;
      std::shared_ptr<F> found = find(c, v, error);
      if (!found) return error;
      assign(c, std::move(found));
      return {};
    };
  }
  template <class T, class F, class B, class FindFn>
  static ComponentRegistry::FieldSpec<T> Member(std::shared_ptr<F> B::*member, FindFn find) {
    return {Setter<T, F>([member](T& c, std::shared_ptr<F> found) {
                           static_cast<B&>(c).*member = std::move(found);
                         }, std::move(find)),
            ComponentRegistry::MemberCopier<T>(member)};
  }
};

}  // namespace engine
