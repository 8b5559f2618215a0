/*
 * Turns each analytics call into an operation name plus a JSON object of named arguments and hands
 * it to the current phone's analytics service. The reporting methods go through ToAnalytics, which
 * drops the report while the service is disabled; session start and end check the same switch
 * themselves. One static flag holds the session state, and reports do not consult it, so one sent
 * before OnStart is still forwarded.
 */
#include "platform/TalkingDataInterface.h"

#include <nlohmann/json.hpp>

#include "host/VelGlobal.h"
#include "sdk/Phone.h"

namespace platform {
namespace {

// The switch is read on each call, so a change applies from the next report. Callers build the
// JSON before the check, so that cost is paid even when the report is dropped.
void ToAnalytics(std::string_view operation, const nlohmann::json& args) {
  if (host::VelGlobal::IsEnabledTalkingdata)
    sdk::Phone::Current().analytics().Report(operation, args);
}

}  // namespace

void TalkingDataInterface::OnStart(const std::string& appID, const std::string& channelId) {
  if (Initialized) return;
  // Set before the switch is checked: a start while the service is disabled sends nothing but
  // still counts, and a second OnStart returns early.
  Initialized = true;
  if (host::VelGlobal::IsEnabledTalkingdata)
    sdk::Phone::Current().analytics().SessionStarted(appID, channelId);
}

void TalkingDataInterface::OnEnd() {
  // While the service is disabled the flag stays set, so a later OnEnd can still close the
  // session.
  if (!Initialized || !host::VelGlobal::IsEnabledTalkingdata) return;
  Initialized = false;
  sdk::Phone::Current().analytics().SessionEnded();
}

void TalkingDataInterface::OnEvent(const std::string& actionId,
                                   const std::vector<std::string>& keyValueList) {
  // The list is sent as one flat JSON array in the given order; {"stage", "3"} arrives as
  // ["stage","3"], and an odd length is not checked.
  ToAnalytics("OnEvent", {{"actionId", actionId}, {"keyValueList", keyValueList}});
}
void TalkingDataInterface::SetAccount(const std::string& accountId) {
  ToAnalytics("SetAccount", {{"accountId", accountId}});
}
void TalkingDataInterface::SetAccountName(const std::string& accountName) {
  ToAnalytics("SetAccountName", {{"accountName", accountName}});
}
void TalkingDataInterface::SetAccountType(int type) {
  // Sent as the plain number, with no check that it matches an AccountType value.
  ToAnalytics("SetAccountType", {{"type", type}});
}
void TalkingDataInterface::SetLevel(int level) { ToAnalytics("SetLevel", {{"level", level}}); }
void TalkingDataInterface::SetGameServer(const std::string& gameServer) {
  ToAnalytics("SetGameServer", {{"gameServer", gameServer}});
}
void TalkingDataInterface::OnChargeRequest(const std::string& orderId, const std::string& iapId,
                                           double currencyAmount, const std::string& currencyType,
                                           double virtualCurrencyAmount,
                                           const std::string& paymentType) {
  ToAnalytics("OnChargeRequest", {{"orderId", orderId},
                                  {"iapId", iapId},
                                  {"currencyAmount", currencyAmount},
                                  {"currencyType", currencyType},
                                  {"virtualCurrencyAmount", virtualCurrencyAmount},
                                  {"paymentType", paymentType}});
}
void TalkingDataInterface::OnChargeSuccess(const std::string& orderId) {
  ToAnalytics("OnChargeSuccess", {{"orderId", orderId}});
}
void TalkingDataInterface::OnReward(double virtualCurrencyAmount, const std::string& reason) {
  ToAnalytics("OnReward", {{"virtualCurrencyAmount", virtualCurrencyAmount}, {"reason", reason}});
}
void TalkingDataInterface::OnPurchase(const std::string& item, int itemNumber,
                                      double priceInVirtualCurrency) {
  ToAnalytics("OnPurchase", {{"item", item},
                             {"itemNumber", itemNumber},
                             {"priceInVirtualCurrency", priceInVirtualCurrency}});
}
void TalkingDataInterface::OnUse(const std::string& item, int itemNumber) {
  ToAnalytics("OnUse", {{"item", item}, {"itemNumber", itemNumber}});
}
void TalkingDataInterface::OnBegin(const std::string& missionId) {
  ToAnalytics("OnBegin", {{"missionId", missionId}});
}
void TalkingDataInterface::OnCompleted(const std::string& missionId) {
  ToAnalytics("OnCompleted", {{"missionId", missionId}});
}
void TalkingDataInterface::OnFailed(const std::string& missionId, const std::string& failedCause) {
  ToAnalytics("OnFailed", {{"missionId", missionId}, {"failedCause", failedCause}});
}

}  // namespace platform
