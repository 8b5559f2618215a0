/*
 * Collects UI events from an object tree and forwards them to one sink under string keys. On
 * waking it walks the tree and attaches handlers to colliders, inputs, bars, toggles and tweens,
 * and it registers three messages that can be sent by name. Each handler ends in Raise, which
 * passes the key, the sender and the event's values to the current sink. The sink is looked up at
 * that moment, so it can be set or replaced after the wiring is done.
 */
#include "script/routing/GUIMsgHandler.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "script/routing/GestureListener.h"
#include "uikit/EventDelegate.h"
#include "uikit/UIInput.h"
#include "uikit/UIProgressBar.h"
#include "uikit/UIToggle.h"
#include "uikit/UITweener.h"

namespace script {

using uikit::EventDelegate;

// A null sink is allowed and silences the handler: Raise then drops events, while the wiring stays
// in place.
void GUIMsgHandler::SetSink(std::shared_ptr<UIMsgSink> sink) {
  sink_ = std::move(sink);
}

void GUIMsgHandler::Awake() {
  // Taking the time here keeps the first delta short: waking at 12.0 and updating at 12.5 gives
  // 0.5, not the whole time since startup.
  lastRealTime = static_cast<float>(engine().time().realtimeSinceStartup());
  Touch();
  // Messages by name from scene setups: the sender object first, then the message's value.
  using engine::MessageArg;
  using engine::MessageArgs;
  using Sender = engine::Ref<engine::GameObject>;
  RegisterMessage(std::string(kDragThrough), [this](const MessageArgs& args) {
    const Sender* sender = MessageArg<Sender>(args, 0);
    const engine::Vector2* position = MessageArg<engine::Vector2>(args, 1);
    // Three cases are refused: a missing or wrongly typed sender, a reference whose object is
    // gone, and a missing or wrongly typed position.
    if (sender == nullptr || !*sender || position == nullptr)
      return BadMessage(kDragThrough, "a scene object and a screen position");
    OnDragThrough(*sender->get(), *position);
  });
  RegisterMessage(std::string(kKeyHandle), [this](const MessageArgs& args) {
    const Sender* sender = MessageArg<Sender>(args, 0);
    // The key code is expected as a double and cut to an int below; a message carrying an int
    // would not match.
    const double* key = MessageArg<double>(args, 1);
    if (sender == nullptr || !*sender || key == nullptr)
      return BadMessage(kKeyHandle, "a scene object and a key code");
    OnKeyHandle(*sender->get(), static_cast<int>(*key));
  });
  RegisterMessage(std::string(kLocalizationHandle), [this](const MessageArgs& args) {
    const Sender* sender = MessageArg<Sender>(args, 0);
    if (sender == nullptr || !*sender) return BadMessage(kLocalizationHandle, "a scene object");
    OnLocalizationHandle(*sender->get());
  });
}

// A malformed message is logged with the object's name and has no other effect.
void GUIMsgHandler::BadMessage(std::string_view method, std::string_view expected) {
  engine::Log::Error(std::string(kTypeName) + " on " + gameObject().name() + ": the message " +
                     std::string(method) + " needs " + std::string(expected) + "; dropped");
}

void GUIMsgHandler::Update() {
  const auto now = static_cast<float>(engine().time().realtimeSinceStartup());
  // Uses real time, so a change of game time scale doesn't affect it. It is kept current even when
  // no sink wants updates, so a sink attached later doesn't get one large step.
  DeltaTime = now - lastRealTime;
  lastRealTime = now;
  // The sink is asked first, which spares a call into it on every frame when it has no use for
  // updates.
  if (sink_ && sink_->wantsUpdate()) Raise("onUpdate", gameObject(), {DeltaTime});
}

void GUIMsgHandler::Raise(std::string_view key, engine::GameObject& sender,
                          std::vector<UIMsgArg> extras) {
  // Events from a destroyed sender are dropped here, so the handlers above this point need no such
  // test for the sender.
  if (!sink_ || sender.destroyed()) return;
  // The call may bind a new table and so replace the sink: hold it until the call returns.
  const std::shared_ptr<UIMsgSink> sink = sink_;
  sink->Call(key, sender, extras);
}

// May be called again after children are added: the checks in Wire keep handlers it has already
// attached to inputs, bars, toggles and tweens from being added twice.
void GUIMsgHandler::Touch() {
  if (destroyed()) return;
  Wire(gameObject());
}

// Works depth first, handling the object's own components before its children. The type tests form
// one chain, so a component takes the first matching branch, but an object with both a collider
// and an input gets both kinds of wiring.
void GUIMsgHandler::Wire(engine::GameObject& object) {
  const auto components = object.components();
  for (const auto& c : components) {
    if (c->destroyed()) continue;
    if (dynamic_cast<engine::Collider*>(c.get()) != nullptr ||
        dynamic_cast<engine::Collider2D*>(c.get()) != nullptr) {
      GestureListener::Get(object, this);
    } else if (auto* input = dynamic_cast<uikit::UIInput*>(c.get())) {
      // The handler keeps a Ref and tests it when called, because the component may be destroyed
      // before the event arrives. A raw pointer would dangle.
      const engine::Ref<uikit::UIInput> ref(input);
      // Attached only to an empty list: a handler set up by anyone else keeps this one out, and so
      // does one from an earlier pass.
      if (input->onSubmit.empty())
        EventDelegate::Add(input->onSubmit, EventDelegate(*this, std::string(kSubmit), [this, ref] {
                             if (ref) OnSubmit(*ref.get());
                           }));
      if (input->onChange.empty())
        EventDelegate::Add(input->onChange,
                           EventDelegate(*this, std::string(kTextChange), [this, ref] {
                             if (ref) OnTextChange(*ref.get());
                           }));
    } else if (auto* bar = dynamic_cast<uikit::UIProgressBar*>(c.get())) {
      const engine::Ref<uikit::UIProgressBar> ref(bar);
      if (bar->onChange.empty())
        EventDelegate::Add(bar->onChange, EventDelegate(*this, std::string(kProgress), [this, ref] {
                             if (ref) OnProgressBarValueChange(*ref.get());
                           }));
    } else if (auto* toggle = dynamic_cast<uikit::UIToggle*>(c.get())) {
      const engine::Ref<uikit::UIToggle> ref(toggle);
      // Unlike the other widgets, a toggle is checked for this object's own handler by owner and
      // name. Handlers of others don't prevent the wiring, and both are kept.
      if (!EventDelegate::Contains(toggle->onChange, *this, kToggle))
        EventDelegate::Add(toggle->onChange,
                           EventDelegate(*this, std::string(kToggle), [this, ref] {
                             if (ref) OnToggle(*ref.get());
                           }));
    } else if (auto* tween = dynamic_cast<uikit::UITweener*>(c.get())) {
      const engine::Ref<uikit::UITweener> ref(tween);
      // A tween that already has a finish handler is left alone, so its end is not forwarded from
      // here.
      if (tween->onFinished.empty())
        EventDelegate::Add(tween->onFinished,
                           EventDelegate(*this, std::string(kTweenFinish), [this, ref] {
                             if (ref) OnTweenerFinish(*ref.get());
                           }));
    }
  }
  const auto children = object.children();
  // Recursion has no depth limit and covers the entire subtree, including children that may have a
  // handler of their own.
  for (const auto& child : children) Wire(*child);
}

void GUIMsgHandler::OnSubmit(uikit::UIInput& input) {
  // A submit passes the input component itself, whereas a text change passes only the current
  // text.
  Raise("onSubmit", input.gameObject(), {engine::Ref<uikit::UIInput>(&input)});
}

void GUIMsgHandler::OnTextChange(uikit::UIInput& input) {
  Raise("onTextChange", input.gameObject(), {input.value()});
}

void GUIMsgHandler::OnProgressBarValueChange(uikit::UIProgressBar& bar) {
  Raise("onProgressBarValueChange", bar.gameObject(), {bar.value()});
}

void GUIMsgHandler::OnToggle(uikit::UIToggle& toggle) {
  Raise("onToggle", toggle.gameObject(), {toggle.value()});
}

void GUIMsgHandler::OnTweenerFinish(uikit::UITweener& tween) {
  // The extra value is the name of the tween's object, so a sink can tell tweens apart without
  // querying the sender.
  Raise("onTweenerFinish", tween.gameObject(), {tween.gameObject().name()});
}

// Neither Wire nor the messages registered in Awake lead here; it has to be called directly with
// the sender and the state.
void GUIMsgHandler::OnAnimationFinish(engine::GameObject& sender, bool state) {
  Raise("onAnimationFinish", sender, {state});
}

void GUIMsgHandler::OnDragThrough(engine::GameObject& sender, engine::Vector2 screenPosition) {
  Raise("onDragThrough", sender, {screenPosition});
}

void GUIMsgHandler::OnKeyHandle(engine::GameObject& sender, int keyCode) {
  // Sent as a float; whole numbers up to 16777216 survive the conversion exactly.
  Raise("onKey", sender, {static_cast<float>(keyCode)});
}

void GUIMsgHandler::OnLocalizationHandle(engine::GameObject& sender) {
  // Carries no extra values. The key starts with a capital, unlike the others, and must match the
  // sink's spelling exactly.
  Raise("OnLocalization", sender);
}

}  // namespace script
