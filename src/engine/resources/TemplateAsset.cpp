/*
 * Builds object trees from a template document, keeping the plan read from it for later builds.
 */
#include "engine/resources/TemplateAsset.h"

#include "engine/core/Engine.h"
#include "engine/scene/TemplatePlan.h"

namespace engine {

TemplateAsset::TemplateAsset(nlohmann::json document)
    : document_(std::make_shared<const nlohmann::json>(std::move(document))) {}

// Defined here because destroying the unique_ptr needs the complete TemplatePlan type.
TemplateAsset::~TemplateAsset() = default;

std::shared_ptr<GameObject> TemplateAsset::Instantiate(Engine& engine, GameObject* parent) const {
  // A plan fits one registry only, so an engine with another registry replaces it.
  if (!plan_ || !plan_->MadeFor(engine.registry()))
    plan_ = std::make_unique<const TemplatePlan>(engine.registry(), *document_);
  return plan_->Build(engine, parent);
}

}  // namespace engine
