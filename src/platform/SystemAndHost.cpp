/*
 * Carries JSON text commands between the scripts and the phone's current activity. Outgoing text
 * goes through HostCallSystem; incoming text, whether it came as a scene message or was made by
 * HandleCmdProcess, ends in SystemCallHost and so at the one registered receiver. The receiver
 * must be registered first, since text that arrives without one is dropped. HandleCmdProcess
 * answers within the same call, so its replies reach the receiver before it returns.
 */
#include "platform/SystemAndHost.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Guid.h"
#include "engine/core/JsonDocument.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/ComponentSingleton.h"
#include "host/VelGlobal.h"
#include "platform/PhoneDriver.h"

namespace platform {
namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

// {"cmd":"NAME", "content":{"a":"1", "b":"x"}}: every value a JSON string, members separated
// by a comma and a space, in the order given.
std::string ReplyText(const std::string& cmd, const Members& content) {
  auto quoted = [](const std::string& text) {
    // Invalid UTF-8 is replaced instead of making dump throw, so a reply can be built from any
    // text.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  std::string out = "{\"cmd\":" + quoted(cmd) + ", \"content\":{";
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (i > 0) out += ", ";
    out += quoted(content[i].first) + ":" + quoted(content[i].second);
  }
  return out + "}}";
}

// A parameter as text: strings as they are, other values in their JSON form, absent ones "".
std::string ParamText(const nlohmann::json& params, const char* name) {
  if (!params.is_object()) return {};
  const auto it = params.find(name);
  if (it == params.end() || it->is_null()) return {};
  // The number 42 and the string "42" both come out as 42; an object comes out as its JSON text.
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

SystemAndHost& SystemAndHost::GetInstance(engine::Engine& engine) {
  return engine::ComponentSingleton<SystemAndHost>::Get(engine);
}

void SystemAndHost::Awake() {
  RegisterMessage("SystemCallHost", [this](const engine::MessageArgs& args) {
    // When there is no string argument, the receiver is still called, with an empty text.
    const std::string* text = engine::MessageArg<std::string>(args, 0);
    SystemCallHost(text != nullptr ? *text : std::string());
  });
}

void SystemAndHost::RegCallBackFunc(Receiver receiveMsgFromSys) {
  receiveMsgFromSysCallBack = std::move(receiveMsgFromSys);
}

void SystemAndHost::HostCallSystem(const std::string& message) {
  if (host::VelGlobal::IsForUWA) return;
  // The phone side reads the command as JSON and keeps it in its journal.
  if (const std::string why = engine::JsonNestingRefusal(message); !why.empty()) {
    engine::Log::Error("HostCallSystem refused: " + why);
    return;
  }
  try {
    // A std::exception from the phone side ends as a log line, and the caller gets no sign of it.
    PhoneDriver::Phone(engine()).activity().HostCallSystem(message);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("HostCallSystem failed: ") + e.what());
  }
}

void SystemAndHost::SystemCallHost(const std::string& message) {
  // A copy: the receiver may register another one while it runs.
  if (Receiver receiver = receiveMsgFromSysCallBack) receiver(message);
}

void SystemAndHost::HandleCmdProcess(const std::string& msg) {
  std::string notJson;
  const nlohmann::json doc = engine::ParseJsonDocument(msg, notJson);
  if (!doc.is_object() || !doc.contains("cmd") || !doc["cmd"].is_string()) {
    engine::Log::Warning("HandleCmdProcess: not a command: " + msg);
    return;
  }
  const std::string cmd = doc["cmd"].get<std::string>();
  // The contains test is needed because operator[] on a const json must not be given a missing
  // key. The null used instead makes ParamText return an empty text.
  const nlohmann::json params = doc.contains("params") ? doc["params"] : nlohmann::json();
  auto reply = [&](const std::string& name, const Members& content) {
    SystemCallHost(ReplyText(name, content));
  };
  // Names must match exactly; a command that none of the branches knows gets no reply and no log
  // line.
  if (cmd == "NativeCommand.RequestDeviceUUID") {
    reply(cmd, {{"uuid", RequestUUID()}});
  } else if (cmd == "NativeCommand.RequestPhoneCode" ||
             cmd == "NativeCommand.TakeAvatarFromCamera" ||
             cmd == "NativeCommand.TakeAvatarFromAlbum") {
    reply(cmd, {{"status", "false"}});
  } else if (cmd == "NativeCommand.VerifyPhoneCode") {
    // One request gives two replies: the check's result, then a login with the same content. With
    // phoneNumber 123 both carry "phone":"123".
    const Members content = {{"status", "true"}, {"phone", ParamText(params, "phoneNumber")}};
    reply(cmd, content);
    reply("NativeCommand.ChannelLogin", content);
  } else if (cmd == "NativeCommand.ChannelInit" || cmd == "NativeCommand.ChannelLogout" ||
             cmd == "NativeCommand.PayRequest") {
    reply(cmd, {{"status", "1"}});
  } else if (cmd == "NativeCommand.ChannelLogin") {
    reply(cmd, {{"status", "1"}, {"tick", host::VelGlobal::ChannelLoginTicket}});
  } else if (cmd == "NativeCommand.PayQueryGoods") {
    reply(cmd, {{"status", "2"}});
  }
}

std::string SystemAndHost::RequestUUID() {
  engine::Preferences& prefs = engine().preferences();
  // "0" stands for no id yet, so a missing entry and a stored "0" both lead to a new id.
  const std::string stored = prefs.GetString(kDeviceIdKey, "0");
  if (stored != "0") return stored;
  const std::string id = engine::NewGuid();
  prefs.SetString(kDeviceIdKey, id);
  prefs.Save();
  return id;
}

}  // namespace platform
