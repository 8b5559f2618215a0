#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "sdk/Phone.h"
#include "sdk/SimulatedActivity.h"
#include "sdk/SimulatedAds.h"
#include "sdk/SimulatedAnalytics.h"
#include "sdk/SimulatedCrashReporter.h"
#include "sdk/SimulatedFacebook.h"
#include "sdk/SimulatedGoogleSignIn.h"
#include "sdk/SimulatedNotifications.h"
#include "sdk/SimulatedStore.h"
#include "sdk/SimulatorContext.h"

namespace sdk {

// A phone whose SDKs answer as the simulator file says (docs/platform-simulator.md), in later
// frames, and write every call to the journal.
class PhoneSimulator : public Phone {
 public:
  // The simulator of `config` (the file's object; null for every default), or null with the
  // reason in `error`.
  static std::unique_ptr<PhoneSimulator> Create(const nlohmann::json* config, std::string& error);

  AdMediation& ads() override { return ads_; }
  Store& store() override { return store_; }
  FacebookSdk& facebook() override { return facebook_; }
  GoogleSignInPlugin& googleSignIn() override { return google_; }
  AnalyticsSdk& analytics() override { return analytics_; }
  CrashReporter& crashReporter() override { return crash_; }
  LocalNotifications& notifications() override { return notifications_; }
  AndroidActivity& activity() override { return activity_; }
  void SetMessageSink(MessageSink* sink) override { context_->sink = sink; }
  void Step() override;

  Journal& journal() { return context_->journal; }
  // Nothing waits for a later frame.
  bool idle() const { return context_->queue.empty(); }

 private:
  PhoneSimulator(const nlohmann::json* config, std::string& error);

  std::unique_ptr<SimulatorContext> context_;  // first: every SDK refers to it
  SimulatedAds ads_;
  SimulatedStore store_;
  SimulatedFacebook facebook_;
  SimulatedGoogleSignIn google_;
  SimulatedAnalytics analytics_;
  SimulatedCrashReporter crash_;
  SimulatedNotifications notifications_;
  SimulatedActivity activity_;
};

}  // namespace sdk
