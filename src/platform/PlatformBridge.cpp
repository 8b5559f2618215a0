#include "platform/PlatformBridge.h"

#include <string_view>

#include "engine/log/Log.h"
#include "luabind/ScriptString.h"
#include "luabind/wLua.h"
#include "platform/IAPSystem.h"

namespace platform {

PlatformBridge& PlatformBridge::Instance() {
  static PlatformBridge s_Instance;
  return s_Instance;
}

std::vector<std::string> PlatformBridge::SplitProducts(const std::string& payInf) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = payInf.find(';', start);
    pieces.push_back(payInf.substr(start, end - start));
    if (end == std::string::npos) return pieces;
    start = end + 1;
  }
}

void PlatformBridge::SDKInit(const std::string& payInf) {
  IAPSystem::Instance().Initialize(SplitProducts(payInf));
}

int PlatformBridge::SDKPay(const std::string& productId, const std::string& orderId) {
  return IAPSystem::Instance().Pay(productId, orderId);
}

// The outcome goes to the script as call arguments, never as script text, so no receipt or id
// can change what runs. Scripts get the receipt escaped once as a script string (a quote comes
// with one backslash before it), as they always have; the ids arrive as they are.
void PlatformBridge::OnSDKPay(int code, const std::string& productId, const std::string& orderId,
                              const std::string& receipt) {
  try {
    if (!luabind::wLua::L) throw std::runtime_error("no script state");
    luabind::wLua::L->CallGlobal("PayFromCSharp", code, std::string_view(productId),
                                 std::string_view(orderId),
                                 std::string_view(luabind::EscapeScriptString(receipt)));
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("###### OnSDKPay : ") + e.what());
  }
}

}  // namespace platform
