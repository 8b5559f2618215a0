/*
 * Slides one point of a line between two positions. Begin stores the ends and shows the first;
 * each update then writes a blend of the two.
 */
#include "ui/TweenLineRenderer.h"

namespace ui {

engine::Vector3 TweenLineRenderer::value() const {
  auto* line = m_lineRenderer.get();
  return line != nullptr ? line->GetPosition(posIndex) : engine::Vector3{};
}

void TweenLineRenderer::setValue(const engine::Vector3& v) {
  if (auto* line = m_lineRenderer.get()) line->SetPosition(posIndex, v);
}

void TweenLineRenderer::OnUpdate(float factor, bool /*isFinished*/) {
  // The factor is not clamped, so one outside 0 to 1 puts the point beyond the ends.
  setValue(from * (1.0f - factor) + to * factor);
}

TweenLineRenderer& TweenLineRenderer::Begin(engine::GameObject& object, float duration,
                                            int posIndex, const engine::Vector3& from,
                                            const engine::Vector3& to) {
  auto& t = UITweener::Begin<TweenLineRenderer>(object, duration);
  t.posIndex = posIndex;
  t.from = from;
  t.to = to;
  t.setValue(from);
  // Comes after the ends are set, so that a tween finished at once has them.
  t.FinishIfInstant();
  return t;
}

}  // namespace ui
