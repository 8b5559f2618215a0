/*
 * Builds field descriptions for the component registry. Enum() makes one whose setter takes a JSON
 * value and returns an error text, empty on success; TweenFields() uses it while adding the fields
 * that tween types share.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonValues.h"
#include "uikit/UITweener.h"

namespace uikit {

// Registry field helpers shared by the component layers.

// An enumeration field given by one of its numbers.
template <class T, class E, class B>
engine::ComponentRegistry::FieldSpec<T> Enum(E B::*member, std::initializer_list<int> values) {
  // The list's numbers need not outlive the call, so the setter keeps its own copy.
  std::vector<int> allowed(values);
  return {[member, allowed](T& c, const nlohmann::json& v) -> std::string {
            if (!v.is_number_integer())
              return "expected an integer, got " + engine::json_values::Shown(v);
            const int n = v.get<int>();
            if (std::find(allowed.begin(), allowed.end(), n) == allowed.end())
              return "no such value: " + std::to_string(n);
            // Reached only after both checks, so a refused value leaves the member as it was.
            static_cast<B&>(c).*member = static_cast<E>(n);
            return {};
          },
          engine::ComponentRegistry::MemberCopier<T>(member)};
}

// T must derive from UITweener; the builder is returned so that a type can go on adding its own
// fields.
template <class T>
engine::ComponentRegistry::Builder<T> TweenFields(engine::ComponentRegistry::Builder<T> b) {
  return b.Field("method", Enum<T>(&UITweener::method, {0, 1, 2, 3, 4, 5}))
      .Field("style", Enum<T>(&UITweener::style, {0, 1, 2}))
      .Field("ignoreTimeScale", &UITweener::ignoreTimeScale)
      .Field("delay", &UITweener::delay)
      .Field("duration", &UITweener::duration)
      .Field("steeperCurves", &UITweener::steeperCurves)
      .Field("tweenGroup", &UITweener::tweenGroup);
}

}  // namespace uikit
