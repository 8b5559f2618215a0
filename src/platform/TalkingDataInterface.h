/*
 * Declares static reporting calls that need no object and share one process-wide session flag.
 * OnStart and OnEnd bracket a session, and the remaining calls each forward a single report.
 */
#pragma once

#include <string>
#include <vector>

namespace platform {

// The analytics facade. Reports go to the analytics SDK while the analytics service is enabled
// (the settings' IsEnabledTalkingdata); otherwise they stop here.
class TalkingDataInterface {
 public:
  // The numbers are explicit because SetAccountType takes a plain int and the number itself is
  // what gets reported: WEIXIN goes out as 6, TYPE1 as 11. Renumbering an entry would change the
  // reported data.
  enum class AccountType {
    ANONYMOUS = 0,
    REGISTERED = 1,
    SINA_WEIBO = 2,
    QQ = 3,
    QQ_WEIBO = 4,
    ND91 = 5,
    WEIXIN = 6,
    TYPE1 = 11,
    TYPE2 = 12,
    TYPE3 = 13,
    TYPE4 = 14,
    TYPE5 = 15,
    TYPE6 = 16,
    TYPE7 = 17,
    TYPE8 = 18,
    TYPE9 = 19,
    TYPE10 = 20,
  };

  // Stays true from the first OnStart until an OnEnd that runs with the service enabled. It is
  // public and writable, so outside code can change it too.
  static inline bool Initialized = false;

  static void OnStart(const std::string& appID, const std::string& channelId);
  static void OnEnd();
  static void OnEvent(const std::string& actionId, const std::vector<std::string>& keyValueList);
  static void SetAccount(const std::string& accountId);
  static void SetAccountName(const std::string& accountName);
  static void SetAccountType(int type);
  static void SetLevel(int level);
  static void SetGameServer(const std::string& gameServer);
  static void OnChargeRequest(const std::string& orderId, const std::string& iapId,
                              double currencyAmount, const std::string& currencyType,
                              double virtualCurrencyAmount, const std::string& paymentType);
  static void OnChargeSuccess(const std::string& orderId);
  static void OnReward(double virtualCurrencyAmount, const std::string& reason);
  static void OnPurchase(const std::string& item, int itemNumber, double priceInVirtualCurrency);
  static void OnUse(const std::string& item, int itemNumber);
  static void OnBegin(const std::string& missionId);
  static void OnCompleted(const std::string& missionId);
  static void OnFailed(const std::string& missionId, const std::string& failedCause);
};

}  // namespace platform
