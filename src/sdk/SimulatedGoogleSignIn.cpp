/*
 * Answers sign-in requests from prepared results. The constructor turns the settings into a list
 * of answers, SignIn takes the next one and queues it, and the queued callback sends it through
 * the shared context. The receiver has to be set before the sign-in it should hear about.
 */
#include "sdk/SimulatedGoogleSignIn.h"

#include "sdk/SdkError.h"

namespace sdk {

SimulatedGoogleSignIn::SimulatedGoogleSignIn(SimulatorContext& context, SimulatorConfig config)
    : context_(context) {
  config.Only({"after", "reachable", "results"});
  after_ = config.Frames("after", 2);
  reachable_ = config.Bool("reachable", true);
  if (const nlohmann::json* list = config.Array("results")) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      SimulatorConfig item = config.Item("results", (*list)[i], i);
      item.Only({"Id", "Token", "Email", "DisplayName", "FamilyName", "PhotoUrl", "error",
                 "accountJson"});
      // An error text wins over accountJson, and accountJson is passed on unparsed, so any text
      // can be delivered as the account.
      if (const auto error = item.OptionalText("error")) {
        answers_.push_back({false, *error});
      } else if (const auto raw = item.OptionalText("accountJson")) {
        answers_.push_back({true, *raw});
      } else {
        nlohmann::json account = nlohmann::json::object();
        for (const char* name : {"Id", "Token", "Email", "DisplayName", "FamilyName", "PhotoUrl"})
          account[name] = item.Text(name, "");
        answers_.push_back({true, account.dump()});
      }
    }
  }
  // An absent or empty list still yields one successful account, because SignIn reads front() and
  // needs at least one entry.
  if (answers_.empty()) {
    answers_.push_back({true, nlohmann::json({{"Id", "100000000000000000001"},
                                              {"Token", "simulated-id-token"},
                                              {"Email", "player@example.com"},
                                              {"DisplayName", "Player"},
                                              {"FamilyName", ""},
                                              {"PhotoUrl", ""}})
                                  .dump()});
  }
}

void SimulatedGoogleSignIn::SetReceiverObject(const std::string& objectName) {
  context_.journal.Record("google", "SetReceiverObject", {{"object", objectName}});
  receiver_ = objectName;
}

void SimulatedGoogleSignIn::SignIn(const std::string& webClientId) {
  context_.journal.Record("google", "SignIn", {{"webClientId", webClientId}});
  // Thrown before an entry is taken, so an unreachable plugin uses up no answer.
  if (!reachable_) throw SdkError("java.lang.ClassNotFoundException: the sign-in plugin");
  const Answer answer = answers_.front();
  // With answers A and B, three sign-ins get A, B and B.
  if (answers_.size() > 1) answers_.erase(answers_.begin());
  // The receiver is copied now, so a later SetReceiverObject does not redirect an answer already
  // queued.
  context_.queue.Post(after_, [this, answer, receiver = receiver_] {
    context_.Send(receiver, answer.success ? kSuccessMethod : kErrorMethod, answer.text);
  });
}

}  // namespace sdk
