/*
 * Plays scripted ad events for three kinds of ad. Load and show calls journal themselves and pass
 * a list of steps to Play, which posts them to the frame queue. Deliver runs when a step falls
 * due: it updates the ready state, journals the event and calls that kind's listeners. Ordinary
 * ads keep readiness per kind, demand-only ads per kind and instance id, and neither affects the
 * other. An interstitial or a demand-only ad has to become ready in an earlier step before a show
 * succeeds.
 */
#include "sdk/SimulatedAds.h"

#include <array>

namespace sdk {
namespace {

// Indexed by the value of AdEventType, in both directions: EventName turns a type into an index,
// and ReadSteps turns the index of a matching name back into a type. The order here must therefore
// follow the enum.
constexpr std::array<const char*, 13> kAdEventNames = {
    "opened", "closed",     "availabilityChanged", "started",       "ended",
    "rewarded", "showFailed", "clicked",          "ready",         "loadFailed",
    "showSucceeded", "credits", "creditsFailed"};
// Indexed by the value of AdKind. The names are also the config's section names, so changing one
// changes what the simulator file must say.
constexpr std::array<const char*, 3> kAdKindNames = {"rewardedVideo", "interstitial",
                                                     "offerwall"};

const char* KindName(AdKind kind) { return kAdKindNames[static_cast<int>(kind)]; }
const char* EventName(AdEventType type) { return kAdEventNames[static_cast<int>(type)]; }

AdEvent Event(AdKind kind, AdEventType type) {
  AdEvent event;
  event.kind = kind;
  event.type = type;
  return event;
}

// What a show produces when the file says nothing.
std::vector<SimulatedAds::Step> DefaultShow(AdKind kind) {
  using T = AdEventType;
  std::vector<SimulatedAds::Step> steps;
  auto add = [&](T type) { steps.push_back({1, Event(kind, type)}); };
  switch (kind) {
    case AdKind::RewardedVideo:
      add(T::Opened);
      add(T::Started);
      add(T::Ended);
      add(T::Rewarded);
      // steps.back() is the step that add has just appended, so these details must be set before
      // the next add.
      steps.back().event.rewardAmount = 1;
      steps.back().event.rewardName = "reward";
      steps.back().event.placement = "DefaultRewardedVideo";
      add(T::Closed);
      break;
    case AdKind::Interstitial:
      add(T::Opened);
      add(T::ShowSucceeded);
      add(T::Closed);
      break;
    case AdKind::Offerwall:
      add(T::Opened);
      add(T::CreditsReceived);
      steps.back().event.credits = 1;
      steps.back().event.totalCredits = 1;
      add(T::Closed);
      break;
  }
  return steps;
}

// Turns the array `name` into steps. A missing list gives the fallback, but an empty array gives
// no steps at all, so a show scripted as [] starts and produces no events.
std::vector<SimulatedAds::Step> ReadSteps(SimulatorConfig& config, const char* name, AdKind kind,
                                          std::vector<SimulatedAds::Step> fallback) {
  const nlohmann::json* list = config.Array(name);
  if (list == nullptr) return fallback;
  std::vector<SimulatedAds::Step> steps;
  for (std::size_t i = 0; i < list->size(); ++i) {
    SimulatorConfig item = config.Item(name, (*list)[i], i);
    item.Only({"event", "after", "code", "message", "placement", "amount", "name", "credits",
               "totalCredits", "available"});
    const std::string type = item.Text("event", "");
    SimulatedAds::Step step;
    step.event.kind = kind;
    std::size_t t = 0;
    while (t < kAdEventNames.size() && type != kAdEventNames[t]) ++t;
    // The search ran off the end, so the name is unknown. The steps read so far are dropped with
    // the rest of the list, and the reported error tells the caller that the config is bad.
    if (t == kAdEventNames.size()) {
      item.Fail("event", "unknown ad event \"" + type + "\"");
      return fallback;
    }
    step.event.type = static_cast<AdEventType>(t);
    step.after = item.Frames("after", 1);
    step.event.errorCode = item.Int("code", 0);
    step.event.errorDescription = item.Text("message", "");
    step.event.placement = item.Text("placement", "");
    step.event.rewardAmount = item.Int("amount", 0);
    step.event.rewardName = item.Text("name", "");
    step.event.credits = item.Int("credits", 0);
    step.event.totalCredits = item.Int("totalCredits", 0);
    step.event.available = item.Bool("available", false);
    steps.push_back(std::move(step));
  }
  return steps;
}

// The journal form of an event, with just the fields that mean something for its type: an error
// code for failures, credits for the offerwall, and for Opened or Closed nothing beyond kind and
// event.
nlohmann::json Describe(const AdEvent& e) {
  nlohmann::json out = {{"kind", KindName(e.kind)}, {"event", EventName(e.type)}};
  if (e.demandOnly) out["instanceId"] = e.instanceId;
  switch (e.type) {
    case AdEventType::ShowFailed:
    case AdEventType::LoadFailed:
    case AdEventType::CreditsFailed:
      out["code"] = e.errorCode;
      out["message"] = e.errorDescription;
      break;
    case AdEventType::Rewarded:
      out["amount"] = e.rewardAmount;
      out["name"] = e.rewardName;
      break;
    case AdEventType::CreditsReceived:
      out["credits"] = e.credits;
      out["totalCredits"] = e.totalCredits;
      break;
    case AdEventType::AvailabilityChanged:
      out["available"] = e.available;
      break;
    default:
      break;
  }
  return out;
}

}  // namespace

SimulatedAds::SimulatedAds(SimulatorContext& context, SimulatorConfig config) : context_(context) {
  config.Only({"rewardedVideo", "interstitial", "offerwall"});
  for (AdKind kind : {AdKind::RewardedVideo, AdKind::Interstitial, AdKind::Offerwall})
    ReadKind(config.Child(KindName(kind)), kind);
}

void SimulatedAds::ReadKind(SimulatorConfig config, AdKind kind) {
  KindState& state = kinds_[static_cast<int>(kind)];
  // An interstitial has no "available" setting: it starts out not ready and becomes so through the
  // events of its load. Without a "load" list the single step is LoadFailed with code 509, so by
  // default each load fails one frame later.
  if (kind == AdKind::Interstitial) {
    config.Only({"load", "show", "demandOnly"});
    AdEvent noFill = Event(kind, AdEventType::LoadFailed);
    noFill.errorCode = 509;
    noFill.errorDescription = "No ads to show";
    state.load = ReadSteps(config, "load", kind, {{1, noFill}});
  } else {
    config.Only({"available", "show", "demandOnly"});
    state.available = config.Bool("available", false);
  }
  state.demandOnly = config.Bool("demandOnly", false);
  state.show = ReadSteps(config, "show", kind, DefaultShow(kind));
}

// Returns the id to pass to Unsubscribe. Ids count up from 1 and aren't reused, which lets Deliver
// tell by id alone whether a subscription still exists.
int SimulatedAds::Subscribe(AdKind kind, Listener listener) {
  listeners_.emplace(nextSubscription_, std::make_pair(kind, std::move(listener)));
  return nextSubscription_++;
}

void SimulatedAds::Unsubscribe(int subscription) { listeners_.erase(subscription); }

void SimulatedAds::SetClientSideCallbacks(bool on) {
  context_.journal.Record("ads", "SetClientSideCallbacks", {{"on", on}});
}
std::string SimulatedAds::AdvertiserId() {
  context_.journal.Record("ads", "GetAdvertiserId");
  return "00000000-0000-0000-0000-000000000000";
}
void SimulatedAds::ValidateIntegration() { context_.journal.Record("ads", "ValidateIntegration"); }
std::string SimulatedAds::PluginVersion() {
  context_.journal.Record("ads", "PluginVersion");
  return "simulator";
}
void SimulatedAds::ShouldTrackNetworkState(bool on) {
  context_.journal.Record("ads", "ShouldTrackNetworkState", {{"on", on}});
}
void SimulatedAds::SetAdaptersDebug(bool on) {
  context_.journal.Record("ads", "SetAdaptersDebug", {{"on", on}});
}
void SimulatedAds::SetMetaData(const std::string& key, const std::string& value) {
  context_.journal.Record("ads", "SetMetaData", {{"name", key}, {"value", value}});
}
void SimulatedAds::Init(const std::string& appKey) {
  context_.journal.Record("ads", "Init", {{"appKey", appKey}});
}
void SimulatedAds::OnPause(bool paused) {
  context_.journal.Record("ads", "OnPause", {{"paused", paused}});
}

bool SimulatedAds::IsRewardedVideoAvailable() {
  return kinds_[static_cast<int>(AdKind::RewardedVideo)].available;
}
bool SimulatedAds::IsInterstitialReady() {
  return kinds_[static_cast<int>(AdKind::Interstitial)].available;
}
bool SimulatedAds::IsOfferwallAvailable() {
  return kinds_[static_cast<int>(AdKind::Offerwall)].available;
}

// Unlike an interstitial, showing a rewarded video leaves it available, so it can be shown again
// until a scripted availabilityChanged event turns it off.
void SimulatedAds::ShowRewardedVideo() {
  context_.journal.Record("ads", "ShowRewardedVideo");
  if (!IsRewardedVideoAvailable()) return ShowFailed(AdKind::RewardedVideo, "No ads to show");
  Play(kinds_[static_cast<int>(AdKind::RewardedVideo)].show, AdKind::RewardedVideo);
}

void SimulatedAds::LoadInterstitial() {
  context_.journal.Record("ads", "LoadInterstitial");
  Play(kinds_[static_cast<int>(AdKind::Interstitial)].load, AdKind::Interstitial);
}

void SimulatedAds::ShowInterstitial() {
  context_.journal.Record("ads", "ShowInterstitial");
  KindState& state = kinds_[static_cast<int>(AdKind::Interstitial)];
  // The flag is cleared during the call, not when the events arrive, so a second show in the same
  // frame already fails.
  if (!state.available) return ShowFailed(AdKind::Interstitial, "No ads to show");
  state.available = false;  // a loaded interstitial is shown once
  Play(state.show, AdKind::Interstitial);
}

void SimulatedAds::ShowOfferwall() {
  context_.journal.Record("ads", "ShowOfferwall");
  if (!IsOfferwallAvailable()) return ShowFailed(AdKind::Offerwall, "Offerwall not available");
  Play(kinds_[static_cast<int>(AdKind::Offerwall)].show, AdKind::Offerwall);
}

void SimulatedAds::LoadDemandOnly(AdKind kind, const std::string& instanceId) {
  context_.journal.Record("ads", "LoadDemandOnly",
                          {{"kind", KindName(kind)}, {"instanceId", instanceId}});
  // The kind's demandOnly flag decides the outcome for all instance ids alike. Even a successful
  // load isn't ready at once: IsDemandOnlyReady turns true when Deliver handles the Ready event.
  AdEvent event = Event(kind, kinds_[static_cast<int>(kind)].demandOnly ? AdEventType::Ready
                                                                         : AdEventType::LoadFailed);
  if (event.type == AdEventType::LoadFailed) {
    event.errorCode = 509;
    event.errorDescription = "No ads to show";
  }
  Play({{1, event}}, kind, true, instanceId);
}

bool SimulatedAds::IsDemandOnlyReady(AdKind kind, const std::string& instanceId) {
  return demandReady_.contains({static_cast<int>(kind), instanceId});
}

void SimulatedAds::ShowDemandOnly(AdKind kind, const std::string& instanceId) {
  context_.journal.Record("ads", "ShowDemandOnly",
                          {{"kind", KindName(kind)}, {"instanceId", instanceId}});
  // erase returns how many entries it removed, so this one step both checks that the instance was
  // loaded and uses the load up. After one load, a first show plays and a second gets ShowFailed.
  if (demandReady_.erase({static_cast<int>(kind), instanceId}) == 0) {
    AdEvent failed = Event(kind, AdEventType::ShowFailed);
    failed.errorDescription = "No ads to show";
    return Play({{1, failed}}, kind, true, instanceId);
  }
  // Demand-only shows have a fixed sequence, not the scripted "show" list: for a rewarded video
  // Opened, Rewarded and Closed 1, 2 and 3 frames ahead, for other kinds Opened and Closed 1 and 2
  // ahead.
  std::vector<Step> steps = {{1, Event(kind, AdEventType::Opened)}};
  if (kind == AdKind::RewardedVideo) steps.push_back({1, Event(kind, AdEventType::Rewarded)});
  steps.push_back({1, Event(kind, AdEventType::Closed)});
  Play(steps, kind, true, instanceId);
}

void SimulatedAds::ShowFailed(AdKind kind, const std::string& why) {
  AdEvent failed = Event(kind, AdEventType::ShowFailed);
  failed.errorCode = 509;
  failed.errorDescription = why;
  Play({{1, failed}}, kind);
}

// Posts each step at the sum of the delays so far, since "after" counts from the step before. The
// default rewarded video, five steps of 1, arrives 1, 2, 3, 4 and 5 frames ahead. The kind,
// demandOnly and instanceId given here replace whatever the step's event held.
void SimulatedAds::Play(const std::vector<Step>& steps, AdKind kind, bool demandOnly,
                        const std::string& instanceId) {
  int frames = 0;
  for (const Step& step : steps) {
    frames += step.after;
    AdEvent event = step.event;
    event.kind = kind;
    event.demandOnly = demandOnly;
    event.instanceId = instanceId;
    // The callback owns a copy of the event, because the list of steps is often a temporary that
    // is gone when the frame comes.
    context_.queue.Post(frames, [this, event] { Deliver(event); });
  }
}

// State changes come before the listeners run, so a listener that hears Ready can ask
// IsInterstitialReady, or show the ad, and get the new answer.
void SimulatedAds::Deliver(const AdEvent& event) {
  KindState& state = kinds_[static_cast<int>(event.kind)];
  if (event.demandOnly) {
    if (event.type == AdEventType::Ready)
      demandReady_.insert({static_cast<int>(event.kind), event.instanceId});
  } else if (event.type == AdEventType::Ready) {
    state.available = true;
  } else if (event.type == AdEventType::AvailabilityChanged) {
    state.available = event.available;
  }
  context_.journal.Record("ads", "event", Describe(event));
  // A copy: a listener may subscribe or unsubscribe while it runs.
  const auto listeners = listeners_;
  // The contains check skips a listener that an earlier one removed during this same event. One
  // added meanwhile isn't in the copy and first hears the next event. The map is ordered by id, so
  // listeners run in the order they subscribed.
  for (const auto& [id, entry] : listeners)
    if (entry.first == event.kind && listeners_.contains(id)) entry.second(event);
}

}  // namespace sdk
