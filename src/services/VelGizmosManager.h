#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "services/Stopwatch.h"

namespace services {

// Debug polylines from a pool of line objects, and a stopwatch for timing code sections in the
// log. A component singleton on the object "VelGizmosManager", kept across scene loads.
class VelGizmosManager : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "VelGizmosManager";
  static constexpr float kLineWidth = 0.1f;

  static VelGizmosManager& GetInstance(engine::Engine& engine);

  // The first hidden line of the pool, shown again, or a new line from "Prefabs/line".
  engine::LineRenderer& GetLine();
  // One polyline through `points`, in order.
  void DrawLine(const std::vector<engine::Vector3>& points);
  // Hides every line; they stay in the pool.
  void CleanLines();

  // Starts the stopwatch from zero.
  void StopwatchStart();
  // Logs "运行时长 <key>=<elapsed>" when the stopwatch was started; otherwise does nothing.
  void StopwatchStop(std::string_view key);

  // The pool, in creation order.
  const std::vector<engine::Ref<engine::LineRenderer>>& lines() const { return lines_; }
  // Test seam: the clock of the stopwatch made by the next StopwatchStart.
  void SetStopwatchClockForTesting(Stopwatch::Clock clock) { clock_ = std::move(clock); }

 private:
  engine::LineRenderer& CreateLine();

  std::vector<engine::Ref<engine::LineRenderer>> lines_;
  std::unique_ptr<Stopwatch> stopwatch_;
  Stopwatch::Clock clock_;
};

}  // namespace services
