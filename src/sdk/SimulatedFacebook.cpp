/*
 * Simulates Facebook's start-up, login and event reporting. Init and login journal the call at
 * once and post their outcome to the frame queue, where the callback first updates the state and
 * then calls the host back. Each login takes the next result of a script read from the config.
 * Logged events and purchases go to the journal alone.
 */
#include "sdk/SimulatedFacebook.h"

namespace sdk {

SimulatedFacebook::SimulatedFacebook(SimulatorContext& context, SimulatorConfig config)
    : context_(context) {
  config.Only({"init", "initAfter", "loginAfter", "logins"});
  initWorks_ = config.Bool("init", true);
  initAfter_ = config.Frames("initAfter", 1);
  loginAfter_ = config.Frames("loginAfter", 2);
  if (const nlohmann::json* list = config.Array("logins")) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      SimulatorConfig item = config.Item("logins", (*list)[i], i);
      item.Only({"token", "userId", "picture", "error", "cancelled"});
      Login login;
      login.error = item.Text("error", "");
      login.cancelled = item.Bool("cancelled", false);
      // An empty error means success further on, so a cancelled login needs some text to count as
      // failed.
      if (login.cancelled && login.error.empty()) login.error = "User cancelled login";
      login.token = {item.Text("token", ""), item.Text("userId", "")};
      login.picture = item.OptionalText("picture");
      logins_.push_back(std::move(login));
    }
  }
  // Keeps the list non-empty, which the front() call in LogInWithReadPermissions relies on.
  if (logins_.empty()) logins_.push_back({"", false, {"simulated-access-token", "1000000001"}, {}});
}

void SimulatedFacebook::Init(std::function<void()> onInitComplete) {
  context_.journal.Record("facebook", "Init");
  // A repeated Init is journaled but its callback is dropped, even while the first is still
  // waiting.
  if (!initWorks_ || initStarted_) return;
  initStarted_ = true;
  context_.queue.Post(initAfter_, [this, done = std::move(onInitComplete)] {
    initialized_ = true;
    context_.journal.Record("facebook", "event", {{"event", "initialized"}});
    if (done) done();
  });
}

void SimulatedFacebook::ActivateApp() { context_.journal.Record("facebook", "ActivateApp"); }

void SimulatedFacebook::LogInWithReadPermissions(
    const std::vector<std::string>& permissions,
    std::function<void(const FacebookLoginResult&)> done) {
  context_.journal.Record("facebook", "LogInWithReadPermissions", {{"permissions", permissions}});
  // The result is picked at the call, not on delivery, so two logins in one frame get two
  // successive results. The last entry stays and repeats.
  const Login login = logins_.front();
  if (logins_.size() > 1) logins_.erase(logins_.begin());
  context_.queue.Post(loginAfter_, [this, login, done = std::move(done)] {
    // A failed login leaves an earlier session's token and picture in place.
    if (login.error.empty()) {
      token_ = login.token;
      picture_ = login.picture;
    }
    context_.journal.Record("facebook", "event",
                            {{"event", login.error.empty() ? "loggedIn" : "loginFailed"},
                             {"userId", login.token.userId},
                             {"error", login.error}});
    if (done) done({login.error, login.cancelled});
  });
}

void SimulatedFacebook::LogOut() {
  context_.journal.Record("facebook", "LogOut");
  // A login still waiting in the queue isn't withdrawn, so it can set the token again afterwards.
  token_.reset();
  picture_.reset();
}

void SimulatedFacebook::LogAppEvent(const std::string& name, std::optional<double> value,
                                    const Params& params) {
  nlohmann::json args = {{"name", name}, {"params", params}};
  args["value"] = value ? nlohmann::json(*value) : nlohmann::json();
  context_.journal.Record("facebook", "LogAppEvent", std::move(args));
}

void SimulatedFacebook::LogPurchase(double amount, const std::string& currency,
                                    const Params& params) {
  context_.journal.Record("facebook", "LogPurchase",
                          {{"amount", amount}, {"currency", currency}, {"params", params}});
}

}  // namespace sdk
