/*
 * Writes tagged log lines and mirrors them into an optional label, whose length is measured in
 * characters rather than bytes.
 */
#include "platform/TGSDKInterface.h"

#include "engine/core/Utf8.h"
#include "engine/log/Log.h"
#include "luabind/ScriptCallbackRef.h"

namespace platform {
namespace {

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text)
    if (!engine::Utf8::IsContinuation(static_cast<unsigned char>(c))) ++count;
  return count;
}

}  // namespace

void TGSDKInterface::Log(const std::string& message) {
  engine::Log::Info("[TGSDK] " + message);
  uikit::UILabel* field = logField.get();
  if (field == nullptr) return;
  // Checked before appending, so a label holding exactly 300 characters still takes one more
  // message; the one after that replaces the whole text.
  if (CharacterCount(field->text) <= kMaxFieldCharacters) {
    field->text += "\n" + message;
  } else {
    field->text = message;
  }
}

}  // namespace platform
