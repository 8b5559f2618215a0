/*
 * Registers the five detectors and recognisers with the component registry, binding text names to
 * the members that hold their settings.
 */
#include "gesture/GestureComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "gesture/DragRecognizer.h"
#include "gesture/FingerDownDetector.h"
#include "gesture/FingerUpDetector.h"
#include "gesture/LongPressRecognizer.h"
#include "gesture/TapRecognizer.h"

namespace gesture {

void RegisterComponents(engine::ComponentRegistry& registry) {
  // The message name is a base class member, so each type binds it through GestureRecognizer. The
  // constructors give it a default such as "OnFingerDown". The screen ray tester is not among the
  // fields and has to be set from code.
  registry.Register<FingerDownDetector>().Field("eventMessageName",
                                                &GestureRecognizer::eventMessageName);
  registry.Register<FingerUpDetector>().Field("eventMessageName",
                                              &GestureRecognizer::eventMessageName);
  // DragRecognizer and LongPressRecognizer have a moveTolerance of their own, so each binding must
  // name its own class.
  registry.Register<TapRecognizer>()
      .Field("eventMessageName", &GestureRecognizer::eventMessageName)
      .Field("requiredTaps", &TapRecognizer::requiredTaps)
      .Field("moveTolerance", &TapRecognizer::moveTolerance)
      .Field("maxDuration", &TapRecognizer::maxDuration)
      .Field("maxDelayBetweenTaps", &TapRecognizer::maxDelayBetweenTaps);
  registry.Register<LongPressRecognizer>()
      .Field("eventMessageName", &GestureRecognizer::eventMessageName)
      .Field("duration", &LongPressRecognizer::duration)
      .Field("moveTolerance", &LongPressRecognizer::moveTolerance);
  registry.Register<DragRecognizer>()
      .Field("eventMessageName", &GestureRecognizer::eventMessageName)
      .Field("moveTolerance", &DragRecognizer::moveTolerance);
}

}  // namespace gesture
