/*
 * Keeps the process's phone in one function-local slot, filled on first use; after Use is given
 * null, Current builds a default simulator again.
 */
#include "sdk/Phone.h"

#include "sdk/PhoneSimulator.h"

namespace sdk {
namespace {

std::unique_ptr<Phone>& CurrentSlot() {
  static std::unique_ptr<Phone> phone;
  return phone;
}

}  // namespace

Phone& Phone::Current() {
  std::unique_ptr<Phone>& phone = CurrentSlot();
  if (!phone) {
    std::string error;
    phone = PhoneSimulator::Create(nullptr, error);
  }
  return *phone;
}

void Phone::Use(std::unique_ptr<Phone> phone) { CurrentSlot() = std::move(phone); }

}  // namespace sdk
