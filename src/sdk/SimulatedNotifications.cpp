/*
 * Creates notification objects that only journal their calls and release, with failures injected
 * from the settings. New either throws or returns an object that shares the factory's context and
 * its set of failing method names, and the object checks each call against that set. The factory
 * therefore has to outlive the objects it hands out.
 */
#include "sdk/SimulatedNotifications.h"

#include <variant>

#include "sdk/SdkError.h"

namespace sdk {
namespace {

class SimulatedNotificationObject : public NotificationObject {
 public:
  SimulatedNotificationObject(SimulatorContext& context, std::string classPath,
                              const std::set<std::string>& failing)
      : context_(context), classPath_(std::move(classPath)), failing_(failing) {}
  ~SimulatedNotificationObject() override {
    context_.journal.Record("notifications", "release", {{"class", classPath_}});
  }

  // The entry is written before the failure check, so a call that throws is still on record.
  // Arguments keep their own JSON types.
  void Call(const std::string& method, const std::vector<JavaValue>& args) override {
    nlohmann::json values = nlohmann::json::array();
    for (const JavaValue& arg : args)
      std::visit([&](const auto& v) { values.push_back(v); }, arg);
    context_.journal.Record("notifications", "call", {{"method", method}, {"args", values}});
    if (failing_.contains(method))
      throw SdkError("java.lang.RuntimeException: " + classPath_ + "." + method + " failed");
  }

 private:
  SimulatorContext& context_;
  std::string classPath_;
  const std::set<std::string>& failing_;
};

}  // namespace

SimulatedNotifications::SimulatedNotifications(SimulatorContext& context, SimulatorConfig config)
    : context_(context) {
  config.Only({"classMissing", "failMethods"});
  classMissing_ = config.Bool("classMissing", false);
  if (const nlohmann::json* list = config.Array("failMethods")) {
    for (const nlohmann::json& name : *list) {
      if (!name.is_string()) {
        // The first non-string ends the list; names read before it stay in force.
        config.Fail("failMethods", "must be an array of method names");
        break;
      }
      failing_.insert(name.get<std::string>());
    }
  }
}

std::unique_ptr<NotificationObject> SimulatedNotifications::New(const std::string& classPath) {
  context_.journal.Record("notifications", "new", {{"class", classPath}});
  // An empty class path fails the same way as a missing class, after the attempt is journalled.
  if (classMissing_ || classPath.empty())
    throw SdkError("java.lang.ClassNotFoundException: " + classPath);
  return std::make_unique<SimulatedNotificationObject>(context_, classPath, failing_);
}

}  // namespace sdk
