/*
 * Plays a purchasing service from settings, answering through callbacks queued on the shared
 * context rather than inside the call. Initialize keeps the listener and later either reports
 * failure or builds the product table and queues the unfinished purchases. InitiatePurchase picks
 * its outcome at once but reports it later; successes and unfinished purchases both go through
 * Deliver. The store and its listener must still exist when queued callbacks run.
 */
#include "sdk/SimulatedStore.h"

#include <algorithm>

namespace sdk {

SimulatedStore::SimulatedStore(SimulatorContext& context, SimulatorConfig config)
    : context_(context) {
  config.Only({"init", "initMessage", "initAfter", "products", "purchases", "pending", "restore"});
  // "ok" leaves initFailure_ empty, which Initialize takes as success; other text has to name a
  // reason exactly.
  if (const std::string init = config.Text("init", "ok"); init != "ok") {
    initFailure_ = InitFailureReasonNamed(init);
    if (!initFailure_) {
      config.Fail("init", "must be \"ok\", \"PurchasingUnavailable\", \"NoProductsAvailable\" or "
                          "\"AppNotKnown\"");
    }
  }
  initMessage_ = config.OptionalText("initMessage");
  initAfter_ = config.Frames("initAfter", 1);
  restoreResult_ = config.Bool("restore", true);
  if (const nlohmann::json* list = config.Array("products")) {
    // The list's presence alone switches this off, so an empty array means that nothing is on
    // sale.
    offersEverything_ = false;
    for (std::size_t i = 0; i < list->size(); ++i) {
      SimulatorConfig item = config.Item("products", (*list)[i], i);
      item.Only({"id", "storeSpecificId", "available"});
      Offered offered;
      offered.id = item.Text("id", "");
      offered.storeSpecificId = item.Text("storeSpecificId", offered.id);
      offered.available = item.Bool("available", true);
      offered_.push_back(std::move(offered));
    }
  }
  // Serves for error paths and item readers, while the pointer below walks the same object. Its
  // member names are product ids, so they are not checked with Only.
  SimulatorConfig purchases = config.Child("purchases");
  if (const nlohmann::json* all = config.Object("purchases")) {
    for (const auto& [id, list] : all->items()) {
      if (!list.is_array()) {
        purchases.Fail(id, "must be an array of outcomes");
        break;
      }
      for (std::size_t i = 0; i < list.size(); ++i) {
        SimulatorConfig item = purchases.Item(id, list[i], i);
        item.Only({"outcome", "receipt", "after"});
        Outcome outcome;
        if (const std::string name = item.Text("outcome", "success"); name != "success") {
          outcome.failure = PurchaseFailureReasonNamed(name);
          if (!outcome.failure) item.Fail("outcome", "must be \"success\" or a failure reason");
        }
        outcome.receipt = item.OptionalText("receipt");
        outcome.after = item.Frames("after", 2);
        // An empty array never gets here, so its id has no entry and NextOutcome falls back to
        // success.
        outcomes_[id].push_back(std::move(outcome));
      }
    }
  }
  if (const nlohmann::json* list = config.Array("pending")) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      SimulatorConfig item = config.Item("pending", (*list)[i], i);
      item.Only({"product", "receipt"});
      pending_.push_back({item.Text("product", ""), item.Text("receipt", "")});
    }
  }
}

void SimulatedStore::Initialize(const std::vector<std::string>& consumableIds,
                                StoreListener& listener) {
  context_.journal.Record("store", "Initialize", {{"products", consumableIds}});
  listener_ = &listener;
  // The ids are copied because the caller's vector may be gone when the callback runs.
  context_.queue.Post(initAfter_, [this, consumableIds] {
    if (initFailure_) {
      context_.journal.Record("store", "event",
                              {{"event", "initializeFailed"}, {"reason", Name(*initFailure_)}});
      listener_->OnInitializeFailed(*initFailure_, initMessage_);
      return;
    }
    Initialized(consumableIds);
  });
}

void SimulatedStore::Initialized(const std::vector<std::string>& ids) {
  products_.clear();
  for (const std::string& id : ids) {
    if (offersEverything_) {
      products_.push_back({id, id, true, {}});
      continue;
    }
    const auto it = std::find_if(offered_.begin(), offered_.end(),
                                 [&](const Offered& o) { return o.id == id; });
    // A registered id that the settings do not offer is dropped, so FindProduct gives null for it.
    if (it != offered_.end()) products_.push_back({id, it->storeSpecificId, it->available, {}});
  }
  // Set before OnInitialized so that the listener can look up products and start purchases from
  // inside that callback.
  initialized_ = true;
  nlohmann::json names = nlohmann::json::array();
  for (const StoreProduct& p : products_) names.push_back(p.id);
  context_.journal.Record("store", "event", {{"event", "initialized"}, {"products", names}});
  listener_->OnInitialized();
  // Purchases an earlier run left unfinished come right after.
  for (const Pending& pending : std::exchange(pending_, {})) {
    // The exchange empties pending_, so a second initialisation does not deliver these again.
    context_.queue.Post(1, [this, pending] { Deliver(pending.product, pending.receipt); });
  }
}

const StoreProduct* SimulatedStore::FindProduct(const std::string& id) const {
  if (!initialized_) return nullptr;
  const auto it = std::find_if(products_.begin(), products_.end(),
                               [&](const StoreProduct& p) { return p.id == id; });
  // The pointer goes into products_ and is invalid once another initialisation rebuilds the table.
  return it == products_.end() ? nullptr : &*it;
}

// An id with no scripted outcomes gets a default Outcome: success, a generated receipt and a delay
// of 2. With outcomes X and Y, successive calls return X, Y, Y.
SimulatedStore::Outcome SimulatedStore::NextOutcome(const std::string& id) {
  const auto it = outcomes_.find(id);
  if (it == outcomes_.end() || it->second.empty()) return {};
  Outcome next = it->second.front();
  if (it->second.size() > 1) it->second.erase(it->second.begin());  // the last one repeats
  return next;
}

void SimulatedStore::InitiatePurchase(const std::string& id) {
  context_.journal.Record("store", "InitiatePurchase", {{"product", id}});
  if (!initialized_) return;  // a real store ignores it too
  const Outcome outcome = NextOutcome(id);
  // Failed purchases count too: if the first one fails, the second one's generated receipt carries
  // T2.
  ++transactions_;
  const std::string receipt =
      outcome.receipt.value_or(nlohmann::json({{"Store", "Simulator"},
                                               {"TransactionID", "T" + std::to_string(transactions_)},
                                               {"Payload", id}})
                                   .dump());
  context_.queue.Post(outcome.after, [this, id, outcome, receipt] {
    if (outcome.failure) {
      // Searched when the callback runs, since products_ may have been rebuilt since the purchase
      // began. An id outside the table is reported as an unavailable product.
      StoreProduct* product = nullptr;
      for (StoreProduct& p : products_)
        if (p.id == id) product = &p;
      const StoreProduct unknown{id, id, false, {}};
      context_.journal.Record("store", "event",
                              {{"event", "purchaseFailed"},
                               {"product", id},
                               {"reason", Name(*outcome.failure)}});
      listener_->OnPurchaseFailed(product != nullptr ? *product : unknown, *outcome.failure);
      return;
    }
    Deliver(id, receipt);
  });
}

// Stores the receipt in the table and passes the listener a copy of the entry. An id outside the
// table is still delivered, as an available product built from the id alone.
void SimulatedStore::Deliver(const std::string& id, const std::string& receipt) {
  StoreProduct delivered{id, id, true, receipt};
  for (StoreProduct& p : products_) {
    if (p.id == id) {
      p.receipt = receipt;
      delivered = p;
    }
  }
  context_.journal.Record("store", "event", {{"event", "purchase"}, {"product", id}});
  const bool complete = listener_->ProcessPurchase(delivered);
  // The listener's answer only changes this entry; a pending purchase is not queued again here.
  context_.journal.Record("store", complete ? "purchaseCompleted" : "purchasePending",
                          {{"product", id}});
}

// Delivers no purchases, only the configured result; googlePlay affects just the journal entry.
void SimulatedStore::RestoreTransactions(bool googlePlay, std::function<void(bool)> done) {
  context_.journal.Record("store", "RestoreTransactions",
                          {{"extension", googlePlay ? "GooglePlay" : "Apple"}});
  context_.queue.Post(1, [done = std::move(done), result = restoreResult_] { done(result); });
}

}  // namespace sdk
