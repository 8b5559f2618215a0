#pragma once

#include <memory>

#include "engine/task/Task.h"

namespace resources {

// A pending piece of the pack manager's work. The manager calls Update once per frame while the
// operation is in progress; tasks wait for IsDone.
class AssetBundleLoadOperation {
 public:
  virtual ~AssetBundleLoadOperation() = default;

  // False takes the operation out of the manager's progress list.
  virtual bool Update() = 0;
  virtual bool IsDone() = 0;

  // `co_await AssetBundleLoadOperation::Wait(op)` resumes a task once `op` is done.
  static engine::WaitUntil Wait(std::shared_ptr<AssetBundleLoadOperation> operation) {
    return engine::WaitUntil{[operation] { return operation->IsDone(); }};
  }
};

}  // namespace resources
