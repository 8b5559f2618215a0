#pragma once

#include <string>
#include <vector>

namespace platform {

// The scripts' front of the store: product registration, purchases, and the outcome of each
// purchase reported to the script global `PayFromCSharp(code, productId, orderId, receipt)`.
class PlatformBridge {
 public:
  static PlatformBridge& Instance();

  // `payInf` cut at every ";", empty pieces kept.
  static std::vector<std::string> SplitProducts(const std::string& payInf);

  void SDKInit(const std::string& payInf);
  int SDKPay(const std::string& productId, const std::string& orderId);
  void OnSDKPay(int code, const std::string& productId, const std::string& orderId,
                const std::string& receipt);
};

}  // namespace platform
