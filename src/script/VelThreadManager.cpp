/*
 * Queues whole-file writes and feeds them to the engine's file writer one at a time. WriteAsync
 * adds or updates an entry, Write submits the front one, and Completed logs the result, removes
 * the entry and calls Write again, so the chain runs until the queue is empty. The front entry
 * stays queued while it is written, and writing_ tells whether it has started. OnDestroy hands
 * over whatever has not been submitted.
 */
#include "script/VelThreadManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentSingleton.h"

namespace script {

VelThreadManager& VelThreadManager::GetInstance(engine::Engine& engine) {
  return engine::ComponentSingleton<VelThreadManager>::Get(engine);
}

// The bytes are copied into the queue, so the caller may reuse its memory on return. With A being
// written and B waiting, a new write to B replaces its contents in place, while one to A finds no
// match and is appended, giving A, B, A.
void VelThreadManager::WriteAsync(std::span<const std::uint8_t> bytes, std::string_view filePath) {
  if (bytes.empty() || filePath.empty()) return;
  // Entries not started yet; the one being written keeps the contents it started with.
  const auto waiting = pendings_.begin() + (writing_ ? 1 : 0);
  const auto same = std::find_if(waiting, pendings_.end(),
                                 [&](const AsyncState& s) { return s.filePath == filePath; });
  if (same != pendings_.end()) {
    same->buffer.assign(bytes.begin(), bytes.end());
    return;
  }
  pendings_.push_back({{bytes.begin(), bytes.end()}, std::string(filePath)});
  Write();
}

void VelThreadManager::Write() {
  if (pendings_.empty() || writing_) return;
  started_ = std::chrono::steady_clock::now();
  writing_ = true;
  AsyncState& first = pendings_.front();
  // The completion holds a Ref instead of a bare this, and its null test skips the call once the
  // Ref no longer yields the manager.
  engine::Ref<VelThreadManager> self(this);
  // The buffer is moved out, so the front entry keeps just its path, which Completed needs for the
  // log.
  engine().fileWriter().Submit(first.filePath, std::move(first.buffer),
                               [self](const engine::FileWriteWorker::Result& result) {
                                 if (VelThreadManager* manager = self.get()) {
                                   manager->Completed(result);
                                 }
                               });
}

void VelThreadManager::Completed(const engine::FileWriteWorker::Result& result) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started_);
  // This refers into the front entry, so the logging must come before pop_front.
  const std::string& path = pendings_.front().filePath;
  if (result.ok) {
    engine::Log::Info("写入文件成功=" + path + "  " + std::to_string(elapsed.count()));
  } else {
    engine::Log::Error("写入文件失败=" + path + "  " + result.error);
  }
  // Must be cleared before Write, which otherwise returns at its guard and stalls the queue. A
  // failed write is removed too and is not retried.
  writing_ = false;
  pendings_.pop_front();
  Write();
}

void VelThreadManager::OnDestroy() {
  // The writer finishes what it was given; hand it the rest, in order, so nothing queued is
  // lost.
  for (std::size_t i = writing_ ? 1 : 0; i < pendings_.size(); ++i) {
    // The loop skips the entry being written because its buffer has already been moved away. The
    // empty callback means these results are not logged.
    engine().fileWriter().Submit(pendings_[i].filePath, std::move(pendings_[i].buffer), {});
  }
  pendings_.clear();
  writing_ = false;
}

}  // namespace script
