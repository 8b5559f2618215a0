#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/resources/Asset.h"

namespace engine {

// A material description (.mat.json): a JSON object naming its shader ("shader") and its
// properties; the renderer reads it.
class MaterialAsset : public Asset {
 public:
  explicit MaterialAsset(nlohmann::json document) : document_(std::move(document)) {}

  const nlohmann::json& document() const { return document_; }
  // The "shader" member, "" when there is none.
  std::string shader() const;

 private:
  nlohmann::json document_;
};

}  // namespace engine
