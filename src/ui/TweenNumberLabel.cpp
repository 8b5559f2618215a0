/*
 * Runs a number up or down in a text label. Begin writes the first number, and each update blends
 * the ends in floating point and writes the result as text.
 */
#include "ui/TweenNumberLabel.h"

#include <charconv>
#include <limits>
#include <string>

namespace ui {

int TweenNumberLabel::value() const {
  const auto* label = m_uiLabel.get();
  if (label == nullptr) return 0;
  const std::string& text = label->text;
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be the number: "12a" stops early and gives 0, as does a number too large
  // for int.
  return (ec == std::errc() && end == text.data() + text.size()) ? n : 0;
}

void TweenNumberLabel::setValue(int v) {
  if (auto* label = m_uiLabel.get()) label->text = std::to_string(v);
}

void TweenNumberLabel::OnUpdate(float factor, bool /*isFinished*/) {
  if (!m_uiLabel) return;
  // A float holds whole numbers exactly only up to 16777216, so larger counts may show slightly
  // rounded.
  const float shown = (1.0f - factor) * static_cast<float>(from) + factor * static_cast<float>(to);
  // Near the ends of int the float lies beyond them (and casting it would be undefined).
  constexpr float kBeyond = 2147483648.0f;
  // The cast drops the fraction: from 0 to 10 at factor 0.57 shows 5. The lowest int is itself a
  // float, hence the strict comparison below.
  setValue(shown >= kBeyond     ? std::numeric_limits<int>::max()
           : shown < -kBeyond   ? std::numeric_limits<int>::min()
                                : static_cast<int>(shown));
}

TweenNumberLabel& TweenNumberLabel::Begin(engine::GameObject& object, float duration, int from,
                                          int to) {
  auto& t = UITweener::Begin<TweenNumberLabel>(object, duration);
  t.from = from;
  t.to = to;
  t.setValue(from);
  t.FinishIfInstant();
  return t;
}

}  // namespace ui
