#pragma once

#include <string>

#include "sdk/FrameQueue.h"
#include "sdk/Journal.h"
#include "sdk/MessageSink.h"

namespace sdk {

// What the simulated SDKs share: the frames their answers wait for, the journal, and the way
// back to the host for Java-side messages.
struct SimulatorContext {
  FrameQueue queue;
  Journal journal;
  MessageSink* sink = nullptr;

  // A Java-side message; the text is left out of the journal (it may carry an account's token).
  void Send(const std::string& object, const std::string& method, const std::string& text) {
    journal.Record("java", "SendMessage", {{"object", object}, {"method", method}});
    if (sink != nullptr) sink->Send(object, method, text);
  }
};

}  // namespace sdk
