#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/FileWriteWorker.h"
#include "engine/scene/Component.h"

namespace engine {
class Engine;
}

namespace script {

// Whole-file writes that do not block the frame: queued here, written one at a time in arrival
// order by the engine's background writer, each result logged on the main thread. A newer
// write to a path that is still queued replaces the queued contents; one to a path being written
// is queued after it, so the latest contents always reach the file.
class VelThreadManager : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "VelThreadManager";

  struct AsyncState {
    std::vector<std::uint8_t> buffer;  // the complete new contents
    std::string filePath;
  };

  static VelThreadManager& GetInstance(engine::Engine& engine);

  // Queues a write and returns at once; empty contents or an empty path are ignored.
  void WriteAsync(std::span<const std::uint8_t> bytes, std::string_view filePath);
  // Starts the next queued write unless one is running.
  void Write();

  // Queued writes; the first is the one being written while `writing()`.
  const std::deque<AsyncState>& pendings() const { return pendings_; }
  bool writing() const { return writing_; }

 protected:
  void OnDestroy() override;

 private:
  void Completed(const engine::FileWriteWorker::Result& result);

  std::deque<AsyncState> pendings_;
  bool writing_ = false;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace script
