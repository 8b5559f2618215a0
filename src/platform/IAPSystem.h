#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/Store.h"
#include "services/Singleton.h"

namespace platform {

// Drives the store: registers consumable products, starts one purchase at a time and passes
// every outcome on to PlatformBridge. Main thread only.
class IAPSystem : public services::Singleton<IAPSystem>, public sdk::StoreListener {
 public:
  // Results of Pay.
  static constexpr int kStarted = 0;
  static constexpr int kWaiting = 1;
  static constexpr int kNoProduct = 2;
  static constexpr int kNotInitialized = 3;
  static constexpr int kUnavailable = 4;

  void Initialize(const std::vector<std::string>& products);
  int Pay(const std::string& productId, const std::string& orderId);
  bool IsInitialized() const { return m_StoreController; }
  void RestoreTrans();
  void PayBack(int code, const std::string& productId, const std::string& orderId,
               const std::string& receipt);

  void OnInitialized() override;
  void OnInitializeFailed(sdk::InitFailureReason error,
                          const std::optional<std::string>& message) override;
  void OnPurchaseFailed(const sdk::StoreProduct& product,
                        sdk::PurchaseFailureReason failureReason) override;
  bool ProcessPurchase(const sdk::StoreProduct& e) override;

  bool m_IsPurchaseWaiting = false;
  std::string m_OrderId;

 private:
  // Set once the store has initialised; the current phone's store then stands for the
  // controller and its extensions.
  bool m_StoreController = false;
};

}  // namespace platform
