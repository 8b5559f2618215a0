/*
 * Connects Lua scripts to ads, social sign-in, purchases and crash reporting. Each call passes
 * through Services, which reaches for the PhoneDriver before the service itself is used. Functions
 * that expect an answer wrap the script function in a ScriptCallbackRef and capture it by value,
 * so it outlives the Lua call; the others just forward their arguments.
 */
#include "script/gameutil/lua_GameUtilPlatform.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "luabind/Bind.h"
#include "luabind/Guarded.h"
#include "luabind/ScriptCallbackRef.h"
#include "platform/BuglyInterface.h"
#include "platform/FBManager.h"
#include "platform/GoogleManager.h"
#include "platform/IronManager.h"
#include "platform/PhoneDriver.h"
#include "platform/PlatformBridge.h"
#include "script/ScriptContext.h"

namespace script::gameutil {
namespace {

using Callback = std::shared_ptr<luabind::ScriptCallbackRef>;

// The platform services answer in later frames: their driver must be running.
engine::Engine& Services(ScriptContext& context) {
  // Called for its effect alone. Returning the engine lets callers nest Services inside an
  // Instance(...) call, which fixes the order: driver first, then service.
  platform::PhoneDriver::Phone(context.engine());
  return context.engine();
}

void SetUserId(ScriptContext& context, const std::string& userId) {
  Services(context);
  platform::BuglyInterface::SetUserId(userId);
}

void ReportException(ScriptContext& context, const std::string& name, const std::string& message,
                     const std::string& stackTrace) {
  Services(context);
  platform::BuglyInterface::ReportException(name, message, stackTrace);
}

// Stack order is type, id, callback. The strings are copied out of Lua before the request starts,
// so they do not depend on the stack.
int IronAgent(lua_State* L) {
  const int type = luabind::ReadInteger<int>(L, 1);
  const std::string id = luabind::Arg<std::string>::Read(L, 2);
  const Callback callback = luabind::ScriptCallbackRef::FromValue(L, 3);
  platform::IronManager::Instance(Services(ScriptContext::From(L)))
      .OnAdmob(type, id, [callback](int state, const std::string& paramsId) {
        callback->Call(state, std::string_view(paramsId));
      });
  return 0;
}

void IronInit(ScriptContext& context) { platform::IronManager::Instance(Services(context)).Init(); }

int FacebookLogin(lua_State* L) {
  const Callback callback = luabind::ScriptCallbackRef::FromValue(L, 1);
  // FBManager::Instance takes no engine, so Services needs its own statement here. Without it,
  // this path would not bring up the driver.
  Services(ScriptContext::From(L));
  platform::FBManager::Instance().FacebookLogin(
      [callback](int code, const std::string& token, const std::string& uId,
                 const std::string& imageUrl) {
        // The callback takes four arguments: code, token, user id and image address.
        callback->Call(code, std::string_view(token), std::string_view(uId),
                       std::string_view(imageUrl));
      });
  return 0;
}

void LoginEvent(ScriptContext& context) {
  Services(context);
  platform::FBManager::Instance().LoginEvent();
}

void LogOut(ScriptContext& context) {
  Services(context);
  platform::FBManager::Instance().FaceBookLogOut();
}

// Both outcomes go to the same script function with the same three arguments: (0, id, "") on
// success and (-1, "", error) on failure. Scripts should branch on the first.
int Google(lua_State* L) {
  const std::string webClientId = luabind::Arg<std::string>::Read(L, 1);
  const Callback callback = luabind::ScriptCallbackRef::FromValue(L, 2);
  platform::GoogleManager::Instance(Services(ScriptContext::From(L)))
      .GoogleSignIn(
          webClientId,
          [callback](const platform::AndroidGoogleSignInAccount& account) {
            callback->Call(0, std::string_view(account.Id), std::string_view());
          },
          [callback](const std::string& error) {
            callback->Call(-1, std::string_view(), std::string_view(error));
          });
  return 0;
}

std::string PriceText(double price) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", price);
  return text;
}

void PayEvent(ScriptContext& context, double price, const std::string& payId,
              const std::string& orderId) {
  Services(context);
  platform::FBManager::Instance().Pay(price, payId, orderId);
  // The line is logged after the event has been handed over, for example "Default FBPayEvent 4.99
  // p1 o1".
  engine::Log::Info("Default FBPayEvent " + PriceText(price) + " " + payId + " " + orderId);
}

// Takes the same arguments as PayEvent but goes through PayPurchase, and its log line has a
// different prefix so the two can be told apart.
void PayEventCustom(ScriptContext& context, double price, const std::string& payId,
                    const std::string& orderId) {
  Services(context);
  platform::FBManager::Instance().PayPurchase(price, payId, orderId);
  engine::Log::Info("Custom FBPayEventCustom " + PriceText(price) + " " + payId + " " + orderId);
}

void StoreInit(ScriptContext& context, const std::string& payInf) {
  Services(context);
  platform::PlatformBridge::Instance().SDKInit(payInf);
}

// The result code is not passed on: outcomes arrive through PayFromCSharp.
void StorePay(ScriptContext& context, const std::string& productId, const std::string& orderId) {
  Services(context);
  platform::PlatformBridge::Instance().SDKPay(productId, orderId);
}

}  // namespace

const lua_CFunction BuglySetUserId = luabind::Fn<&SetUserId>;
const lua_CFunction BuglyReportException = luabind::Fn<&ReportException>;
const lua_CFunction LuaIronManagerAgent = &luabind::Guarded<&IronAgent>;
const lua_CFunction LuaIronManagerInit = luabind::Fn<&IronInit>;
const lua_CFunction FBLogin = &luabind::Guarded<&FacebookLogin>;
const lua_CFunction FBLoginEvent = luabind::Fn<&LoginEvent>;
// Despite the exported name, this logs the user out.
const lua_CFunction FBLoginOut = luabind::Fn<&LogOut>;
const lua_CFunction GoogleLogin = &luabind::Guarded<&Google>;
const lua_CFunction FBPayEventCustom = luabind::Fn<&PayEventCustom>;
const lua_CFunction FBPayEvent = luabind::Fn<&PayEvent>;
const lua_CFunction SDKInit = luabind::Fn<&StoreInit>;
const lua_CFunction SDKPay = luabind::Fn<&StorePay>;

}  // namespace script::gameutil
