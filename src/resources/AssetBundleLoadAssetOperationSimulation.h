#pragma once

#include <memory>

#include "resources/AssetBundleLoadAssetOperation.h"

namespace resources {

// An asset that came from outside the packs, handed out as a finished operation.
class AssetBundleLoadAssetOperationSimulation : public AssetBundleLoadAssetOperation {
 public:
  explicit AssetBundleLoadAssetOperationSimulation(std::shared_ptr<engine::Asset> simulatedObject)
      : m_SimulatedObject(std::move(simulatedObject)) {}

  bool Update() override { return false; }
  bool IsDone() override { return true; }
  std::shared_ptr<engine::Asset> GetAssetObject() const override { return m_SimulatedObject; }

 private:
  std::shared_ptr<engine::Asset> m_SimulatedObject;
};

}  // namespace resources
