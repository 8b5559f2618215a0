/*
 * Builds a simulated phone from one config object, handing each configurable SDK its own section
 * and all of them one shared context with the journal and the frame queue. The sections report
 * into a single error string, which decides whether Create returns a phone or null.
 */
#include "sdk/PhoneSimulator.h"

namespace sdk {
namespace {

SimulatorConfig Section(const nlohmann::json* config, const char* name, std::string& error) {
  SimulatorConfig root(config, "platform", error);
  return root.Child(name);
}

}  // namespace

PhoneSimulator::PhoneSimulator(const nlohmann::json* config, std::string& error)
    : context_(std::make_unique<SimulatorContext>()),
      ads_(*context_, Section(config, "ads", error)),
      store_(*context_, Section(config, "store", error)),
      facebook_(*context_, Section(config, "facebook", error)),
      google_(*context_, Section(config, "google", error)),
      analytics_(*context_),
      crash_(*context_),
      notifications_(*context_, Section(config, "notifications", error)),
      activity_(*context_, Section(config, "native", error)) {
  SimulatorConfig(config, "platform", error)
      .Only({"ads", "store", "facebook", "google", "notifications", "native"});
}

std::unique_ptr<PhoneSimulator> PhoneSimulator::Create(const nlohmann::json* config,
                                                       std::string& error) {
  error.clear();
  std::unique_ptr<PhoneSimulator> phone(new PhoneSimulator(config, error));
  if (!error.empty()) return nullptr;
  return phone;
}

void PhoneSimulator::Step() {
  // Set before the queue runs, so that what the due callbacks record carries the new frame's
  // number and not the previous one.
  context_->journal.SetFrame(context_->queue.frame() + 1);
  context_->queue.Step();
}

}  // namespace sdk
