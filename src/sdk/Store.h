#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

enum class InitFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};

std::string_view Name(InitFailureReason reason);
std::string_view Name(PurchaseFailureReason reason);
// The reason of that name, or none.
std::optional<InitFailureReason> InitFailureReasonNamed(std::string_view name);
std::optional<PurchaseFailureReason> PurchaseFailureReasonNamed(std::string_view name);

struct StoreProduct {
  std::string id;
  std::string storeSpecificId;
  bool availableToPurchase = true;
  std::string receipt;  // of the purchase being delivered
};

// What the store tells its listener, on the main thread.
class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized() = 0;
  virtual void OnInitializeFailed(InitFailureReason reason,
                                  const std::optional<std::string>& message) = 0;
  virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
  // A purchase to deliver; true when the listener is done with it (the store completes it).
  virtual bool ProcessPurchase(const StoreProduct& product) = 0;
};

// The store purchasing layer, with consumable products only.
class Store {
 public:
  virtual ~Store() = default;
  // Registers the products and starts initialisation; `listener` must outlive the store's use.
  virtual void Initialize(const std::vector<std::string>& consumableIds,
                          StoreListener& listener) = 0;
  // The initialised controller's product of that id, or null.
  virtual const StoreProduct* FindProduct(const std::string& id) const = 0;
  virtual void InitiatePurchase(const std::string& id) = 0;
  // Through the Google Play extension when `googlePlay`, else the Apple one.
  virtual void RestoreTransactions(bool googlePlay, std::function<void(bool)> done) = 0;
};

}  // namespace sdk
