/*
 * Draws debug polylines with reusable line objects and logs how long a code section took. A line's
 * active flag is its pool state: showing it claims it, and CleanLines hides all of them to free
 * them for the next DrawLine.
 */
#include "services/VelGizmosManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"

namespace services {

VelGizmosManager& VelGizmosManager::GetInstance(engine::Engine& engine) {
  return engine::ComponentSingleton<VelGizmosManager>::Get(engine);
}

engine::LineRenderer& VelGizmosManager::GetLine() {
  // Lines destroyed by someone else leave the pool.
  std::erase_if(lines_, [](const engine::Ref<engine::LineRenderer>& line) { return !line; });
  for (const auto& line : lines_) {
    engine::GameObject& object = line->gameObject();
    if (!object.activeSelf()) {
      // Activating the line claims it, so the next GetLine passes over it. It keeps the settings
      // and points of its last use.
      object.SetActive(true);
      return *line.get();
    }
  }
  return CreateLine();
}

engine::LineRenderer& VelGizmosManager::CreateLine() {
  std::shared_ptr<engine::GameObject> object =
      engine::Templates::Instantiate(engine(), "Prefabs/line", &gameObject());
  // Without the template a bare object is used, and the renderer is added below if it lacks one.
  if (!object) object = engine::GameObject::Create(engine(), "line", &gameObject());
  object->setName("line");
  engine::Transform& t = object->transform();
  t.setLocalPosition({});
  t.setLocalRotation(engine::Quaternion::Identity);
  t.setLocalScale({1, 1, 1});
  auto* line = object->GetComponent<engine::LineRenderer>();
  if (line == nullptr) line = &object->AddComponent<engine::LineRenderer>();
  line->startWidth = kLineWidth;
  line->endWidth = kLineWidth;
  line->startColor = engine::Color::Green;
  line->endColor = engine::Color::Green;
  // Points are world coordinates, so moving the manager does not shift the lines.
  line->useWorldSpace = true;
  lines_.emplace_back(line);
  return *line;
}

void VelGizmosManager::DrawLine(const std::vector<engine::Vector3>& points) {
  engine::LineRenderer& line = GetLine();
  // Set first so that the indices exist, and so that a reused line drops surplus points: 2 points
  // after 5 leave 2.
  line.setPositionCount(static_cast<int>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) line.SetPosition(static_cast<int>(i), points[i]);
}

void VelGizmosManager::CleanLines() {
  for (const auto& line : lines_)
    if (line) line->gameObject().SetActive(false);
}

void VelGizmosManager::StopwatchStart() {
  // The clock is taken only when the stopwatch is made; later starts reuse both.
  if (!stopwatch_) stopwatch_ = std::make_unique<Stopwatch>(clock_);
  stopwatch_->Restart();
}

void VelGizmosManager::StopwatchStop(std::string_view key) {
  if (!stopwatch_) return;
  // Stopping twice without a new start logs the same time again, since the second Stop changes
  // nothing.
  stopwatch_->Stop();
  engine::Log::Info("运行时长 " + std::string(key) + "=" +
                    Stopwatch::FormatTimeSpan(stopwatch_->Elapsed()));
}

}  // namespace services
