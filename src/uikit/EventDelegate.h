#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace uikit {

class EventDelegate;
using EventDelegateList = std::vector<EventDelegate>;

// One entry of a notification list: a callback, optionally owned by a target component and named
// after the method it stands for, so that a list can be asked whether it already calls a given
// method of a given component. An entry whose target is gone is invalid and never runs.
class EventDelegate {
 public:
  using Callback = std::function<void()>;

  explicit EventDelegate(Callback callback, bool oneShot = false);
  EventDelegate(engine::Component& target, std::string methodName, Callback callback,
                bool oneShot = false);

  engine::Component* target() const { return target_.get(); }
  const std::string& methodName() const { return methodName_; }
  bool oneShot() const { return oneShot_; }
  const Callback& callback() const { return callback_; }
  bool isValid() const;
  // Whether this entry stands for `methodName` of `target`.
  bool Is(const engine::Component& target, std::string_view methodName) const;

  // Runs the valid entries in order, on a copy, so callbacks may change the list; afterwards
  // one-shot entries that ran and entries whose target is gone are removed.
  static void Execute(EventDelegateList& list);
  // Whether the list has an entry that would run.
  static bool IsValid(const EventDelegateList& list);
  // Appends, unless an entry for the same target and method is already there.
  static void Add(EventDelegateList& list, EventDelegate entry);
  static bool Remove(EventDelegateList& list, const engine::Component& target,
                     std::string_view methodName);
  static bool Contains(const EventDelegateList& list, const engine::Component& target,
                       std::string_view methodName);

 private:
  engine::Ref<engine::Component> target_;
  bool hasTarget_ = false;
  std::string methodName_;
  Callback callback_;
  bool oneShot_ = false;
  std::uint64_t serial_;
};

}  // namespace uikit
