#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/SimulatorConfig.h"
#include "sdk/SimulatorContext.h"
#include "sdk/Store.h"

namespace sdk {

// The store of the simulated phone: its products, the result of initialisation, the outcome and
// receipt of each purchase (per product, in order; the last one repeats) and the purchases left
// unfinished by an earlier run, delivered once initialisation succeeds.
class SimulatedStore : public Store {
 public:
  struct Outcome {
    std::optional<PurchaseFailureReason> failure;  // none: success
    std::optional<std::string> receipt;            // none: a generated receipt
    int after = 2;
  };

  SimulatedStore(SimulatorContext& context, SimulatorConfig config);

  void Initialize(const std::vector<std::string>& consumableIds, StoreListener& listener) override;
  const StoreProduct* FindProduct(const std::string& id) const override;
  void InitiatePurchase(const std::string& id) override;
  void RestoreTransactions(bool googlePlay, std::function<void(bool)> done) override;

 private:
  struct Pending {
    std::string product;
    std::string receipt;
  };
  struct Offered {
    std::string id;
    std::string storeSpecificId;
    bool available = true;
  };

  void Initialized(const std::vector<std::string>& ids);
  void Deliver(const std::string& id, const std::string& receipt);
  Outcome NextOutcome(const std::string& id);

  SimulatorContext& context_;
  StoreListener* listener_ = nullptr;
  std::optional<InitFailureReason> initFailure_;
  std::optional<std::string> initMessage_;
  int initAfter_ = 1;
  bool offersEverything_ = true;  // no product list: every registered id is on sale
  std::vector<Offered> offered_;
  std::map<std::string, std::vector<Outcome>> outcomes_;
  std::vector<Pending> pending_;
  bool restoreResult_ = true;
  bool initialized_ = false;
  std::vector<StoreProduct> products_;
  int transactions_ = 0;
};

}  // namespace sdk
