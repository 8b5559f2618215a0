#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/resources/Asset.h"

namespace engine {

class AssetLookup;
class Material;

// A material description (.mat.json, the form MaterialDescription reads): its shader, colour and
// named properties.
class MaterialAsset : public Asset {
 public:
  explicit MaterialAsset(nlohmann::json document);
  ~MaterialAsset() override;

  const nlohmann::json& document() const { return document_; }
  // The "shader" member, "" when there is none.
  std::string shader() const;
  // The material it describes, named after the asset: made on first use (its textures found
  // through `lookup`) and then the same one for every user, so that changing it changes what
  // they all draw. Null with the reason in `error` when the document does not describe one.
  std::shared_ptr<Material> material(const AssetLookup& lookup, std::string& error);

 private:
  nlohmann::json document_;
  std::shared_ptr<Material> material_;
};

}  // namespace engine
