/*
 * Takes a purchase from the request to its reported outcome. Initialize hands the product ids and
 * this object, as listener, to the current phone's store; OnInitialized then opens the gate that
 * Pay and RestoreTrans check. Pay's return value tells just whether a purchase was started. The
 * outcome arrives later in ProcessPurchase or OnPurchaseFailed, which free the waiting slot and
 * send the result on through PayBack.
 */
#include "platform/IAPSystem.h"

#include "engine/log/Log.h"
#include "platform/PlatformBridge.h"
#include "sdk/Phone.h"

namespace platform {
namespace {

using engine::Log;

void LogInitAdvice(sdk::InitFailureReason reason) {
  switch (reason) {
    case sdk::InitFailureReason::PurchasingUnavailable:
      Log::Info("Billing disabled! Ask the user if billing is disabled in device settings.");
      break;
    case sdk::InitFailureReason::NoProductsAvailable:
      Log::Info(
          "No products available for purchase! Developer configuration error; check product "
          "metadata!");
      break;
    case sdk::InitFailureReason::AppNotKnown:
      Log::Error("Is your App correctly uploaded on the relevant publisher console?");
      break;
  }
}

}  // namespace

void IAPSystem::Initialize(const std::vector<std::string>& products) {
  // The guard looks at completed initialisation, so a call after a failed attempt tries again.
  if (IsInitialized()) return;
  Log::Info("IAPSystem Init: ");
  sdk::Phone::Current().store().Initialize(products, *this);
}

int IAPSystem::Pay(const std::string& productId, const std::string& orderId) {
  Log::Info("Pay: " + productId);
  // The order of the checks decides the code returned: while a purchase is open, an unknown
  // product id gives kWaiting (1), not kNoProduct (2).
  if (m_IsPurchaseWaiting) return kWaiting;
  if (!IsInitialized()) {
    Log::Info("###### Not initialized.");
    return kNotInitialized;
  }
  sdk::Store& store = sdk::Phone::Current().store();
  const sdk::StoreProduct* product = store.FindProduct(productId);
  if (product == nullptr) {
    Log::Info("###### product err");
    return kNoProduct;
  }
  if (!product->availableToPurchase) {
    Log::Info("###### product unavailable");
    return kUnavailable;
  }
  Log::Info("Purchasing product: '" + productId + "'");
  // Stored before the purchase starts, because the store's callbacks carry the product but no
  // order id; both outcomes read it from here.
  m_OrderId = orderId;
  store.InitiatePurchase(productId);
  m_IsPurchaseWaiting = true;
  return kStarted;
}

void IAPSystem::RestoreTrans() {
  if (!IsInitialized()) return;
  // The app runs as an Android app: the Google Play extension restores.
  sdk::Phone::Current().store().RestoreTransactions(true, [](bool result) {
    Log::Info(std::string("Transactions restored.") + (result ? "True" : "False"));
  });
}

void IAPSystem::PayBack(int code, const std::string& productId, const std::string& orderId,
                        const std::string& receipt) {
  PlatformBridge::Instance().OnSDKPay(code, productId, orderId, receipt);
}

void IAPSystem::OnInitialized() {
  Log::Info("OnInitialized Success !");
  m_StoreController = true;
}

void IAPSystem::OnInitializeFailed(sdk::InitFailureReason error,
                                   const std::optional<std::string>& message) {
  Log::Info("OnInitializeFailed: " + (message ? *message : std::string(sdk::Name(error))));
  LogInitAdvice(error);
}

void IAPSystem::OnPurchaseFailed(const sdk::StoreProduct& product,
                                 sdk::PurchaseFailureReason failureReason) {
  m_IsPurchaseWaiting = false;
  const std::string reason(sdk::Name(failureReason));
  Log::Info("OnPurchaseFailed Product: '" + product.storeSpecificId +
            "', PurchaseFailureReason: " + reason);
  // A failure has no receipt, so the reason's name travels in that argument; code -1000 marks the
  // failure, where ProcessPurchase sends 0.
  PayBack(-1000, product.id, m_OrderId, reason);
}

bool IAPSystem::ProcessPurchase(const sdk::StoreProduct& e) {
  m_IsPurchaseWaiting = false;
  Log::Info("Purchase OK: " + e.id);
  PayBack(0, e.id, m_OrderId, e.receipt);
  return true;  // complete, not pending
}

}  // namespace platform
