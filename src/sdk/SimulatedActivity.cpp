/*
 * Answers host commands from a table of scripted replies. The constructor fills the table by
 * command name; HostCallSystem journals a message, looks up its "cmd" and posts the replies to the
 * frame queue, from which they reach the message sink through the context.
 */
#include "sdk/SimulatedActivity.h"

#include "sdk/SdkError.h"

namespace sdk {

SimulatedActivity::SimulatedActivity(SimulatorContext& context, SimulatorConfig config)
    : context_(context) {
  config.Only({"fail", "replies"});
  fails_ = config.Bool("fail", false);
  SimulatorConfig replies = config.Child("replies");
  if (const nlohmann::json* all = config.Object("replies")) {
    for (const auto& [cmd, list] : all->items()) {
      if (!list.is_array()) {
        replies.Fail(cmd, "must be an array of replies");
        break;
      }
      for (std::size_t i = 0; i < list.size(); ++i) {
        SimulatorConfig item = replies.Item(cmd, list[i], i);
        item.Only({"after", "cmd", "content", "text"});
        Reply reply;
        reply.after = item.Frames("after", 1);
        if (const auto text = item.OptionalText("text")) {
          reply.text = *text;
        } else {
          // Without a ready "text" the reply is built as a JSON object; "cmd" defaults to the
          // command being answered and "content" to an empty object.
          const nlohmann::json* content = item.Object("content");
          reply.text = nlohmann::json({{"cmd", item.Text("cmd", cmd)},
                                       {"content", content ? *content : nlohmann::json::object()}})
                           .dump();
        }
        replies_[cmd].push_back(std::move(reply));
      }
    }
  }
}

void SimulatedActivity::HostCallSystem(const std::string& message) {
  // With exceptions turned off, text that isn't JSON comes back as a discarded value; it is
  // journaled as plain text and gets no reply.
  const nlohmann::json command = nlohmann::json::parse(message, nullptr, false);
  if (command.is_discarded()) {
    context_.journal.Record("activity", "HostCallSystem", {{"text", message}});
  } else {
    context_.journal.Record("activity", "HostCallSystem", {{"command", command}});
  }
  if (fails_) throw SdkError("java.lang.NoSuchMethodException: HostCallSystem");
  if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string()) return;
  const auto it = replies_.find(command["cmd"].get<std::string>());
  if (it == replies_.end()) return;
  int frames = 0;
  for (const Reply& reply : it->second) {
    // Delays add up: replies with "after" 1 and 3 are posted 1 and 4 frames ahead.
    frames += reply.after;
    context_.queue.Post(frames, [this, text = reply.text] {
      context_.Send("SystemAndHost", "SystemCallHost", text);
    });
  }
}

}  // namespace sdk
