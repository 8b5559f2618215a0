/*
 * Hooks a log handler for the object's lifetime and stores the first Error or Exception message it
 * sees; later ones find the text filled and leave it.
 */
#include "mapeditor/FirstLoggedError.h"

#include "engine/log/Log.h"

namespace mapeditor {

FirstLoggedError::FirstLoggedError()
    : handler_(engine::Log::AddHandler(
          [first = first_](std::string_view message, std::string_view, engine::LogType type) {
            if (first->empty() &&
                (type == engine::LogType::Error || type == engine::LogType::Exception))
              *first = message;
          })) {}

FirstLoggedError::~FirstLoggedError() {
  engine::Log::RemoveHandler(handler_);
}

}  // namespace mapeditor
