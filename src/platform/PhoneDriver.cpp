/*
 * Ties the current phone to the frame loop: Update steps it, and Send carries its messages to
 * scene objects found by name.
 */
#include "platform/PhoneDriver.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/scene/SceneManager.h"

namespace platform {

sdk::Phone& PhoneDriver::Phone(engine::Engine& engine) {
  // Called for its effect: the driver is made if there is none.
  engine::ComponentSingleton<PhoneDriver>::Get(engine);
  return sdk::Phone::Current();
}

void PhoneDriver::Awake() { sdk::Phone::Current().SetMessageSink(this); }

// Cleared so that the phone doesn't keep a pointer to a destroyed driver.
void PhoneDriver::OnDestroy() { sdk::Phone::Current().SetMessageSink(nullptr); }

void PhoneDriver::Update() {
  // The phone may have been replaced since (a new simulator): it talks back through this.
  sdk::Phone& phone = sdk::Phone::Current();
  phone.SetMessageSink(this);
  phone.Step();
}

void PhoneDriver::Send(const std::string& object, const std::string& method,
                       const std::string& text) {
  engine::GameObject* target = engine().scenes().Find(object);
  if (target == nullptr || !target->SendMessage(method, text)) {
    engine::Log::Warning("SendMessage: no receiver " + object + "." + method);
  }
}

}  // namespace platform
