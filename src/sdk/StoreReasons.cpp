/*
 * Converts failure reasons to text and back through one table per enum, indexed by the
 * enumerator's value. Each table must keep the enum's declaration order, or names are paired with
 * the wrong reasons.
 */
#include <array>
#include <utility>

#include "sdk/Store.h"

namespace sdk {
namespace {

constexpr std::array<std::string_view, 3> kInitNames = {"PurchasingUnavailable",
                                                        "NoProductsAvailable", "AppNotKnown"};
constexpr std::array<std::string_view, 8> kPurchaseNames = {
    "PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable", "SignatureInvalid",
    "UserCancelled",         "PaymentDeclined",         "DuplicateTransaction", "Unknown"};

// Matches exactly, including case, and turns the position back into the enumerator: "AppNotKnown"
// is at index 2, which is InitFailureReason::AppNotKnown. No match gives an empty optional.
template <class Reason, std::size_t N>
std::optional<Reason> Named(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<Reason>(i);
  return std::nullopt;
}

}  // namespace

std::string_view Name(InitFailureReason reason) {
  return kInitNames[static_cast<std::size_t>(reason)];
}
std::string_view Name(PurchaseFailureReason reason) {
  return kPurchaseNames[static_cast<std::size_t>(reason)];
}
std::optional<InitFailureReason> InitFailureReasonNamed(std::string_view name) {
  return Named<InitFailureReason>(kInitNames, name);
}
std::optional<PurchaseFailureReason> PurchaseFailureReasonNamed(std::string_view name) {
  return Named<PurchaseFailureReason>(kPurchaseNames, name);
}

}  // namespace sdk
