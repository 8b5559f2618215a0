/*
 * Matches list entries by two kinds of identity: target plus method name for Add, Remove and
 * Contains, and a serial number for the clean-up in Execute. The serial is drawn once in each
 * constructor and travels with copies, which lets Execute run a copy of the list and still find
 * the originals.
 */
#include "uikit/EventDelegate.h"

#include <algorithm>

namespace uikit {
namespace {

// Counts from 1 without locking, so entries must not be constructed on several threads at once.
std::uint64_t NextSerial() {
  static std::uint64_t next = 0;
  return ++next;
}

}  // namespace

EventDelegate::EventDelegate(Callback callback, bool oneShot)
    : callback_(std::move(callback)), oneShot_(oneShot), serial_(NextSerial()) {}

EventDelegate::EventDelegate(engine::Component& target, std::string methodName, Callback callback,
                             bool oneShot)
    : target_(&target),
      hasTarget_(true),
      methodName_(std::move(methodName)),
      callback_(std::move(callback)),
      oneShot_(oneShot),
      serial_(NextSerial()) {}

bool EventDelegate::isValid() const {
  // hasTarget_ tells an entry built without a target, which stays valid, from one whose target has
  // since gone.
  return callback_ && (!hasTarget_ || target_.get() != nullptr);
}

bool EventDelegate::Is(const engine::Component& target, std::string_view methodName) const {
  return hasTarget_ && target_.get() == &target && methodName_ == methodName;
}

void EventDelegate::Execute(EventDelegateList& list) {
  const EventDelegateList snapshot = list;
  std::vector<std::uint64_t> spent;
  for (const EventDelegate& d : snapshot) {
    if (!d.isValid()) continue;
    d.callback_();
    if (d.oneShot_) spent.push_back(d.serial_);
  }
  // Matched by serial because callbacks may have reordered or shrunk the list, which would make
  // indices from the snapshot useless.
  std::erase_if(list, [&](const EventDelegate& d) {
    return (d.hasTarget_ && d.target_.get() == nullptr) ||
           std::find(spent.begin(), spent.end(), d.serial_) != spent.end();
  });
}

bool EventDelegate::IsValid(const EventDelegateList& list) {
  return std::any_of(list.begin(), list.end(), [](const EventDelegate& d) { return d.isValid(); });
}

void EventDelegate::Add(EventDelegateList& list, EventDelegate entry) {
  // Entries without a target have no identity to compare, so they are appended even when repeated.
  if (entry.hasTarget_ && entry.target_.get() != nullptr &&
      Contains(list, *entry.target_.get(), entry.methodName_))
    return;
  list.push_back(std::move(entry));
}

bool EventDelegate::Remove(EventDelegateList& list, const engine::Component& target,
                           std::string_view methodName) {
  return std::erase_if(list, [&](const EventDelegate& d) { return d.Is(target, methodName); }) > 0;
}

bool EventDelegate::Contains(const EventDelegateList& list, const engine::Component& target,
                             std::string_view methodName) {
  return std::any_of(list.begin(), list.end(),
                     [&](const EventDelegate& d) { return d.Is(target, methodName); });
}

}  // namespace uikit
