/*
 * Tries the system clipboard first and, when that is refused, logs the text and writes it to a
 * file. The result does not tell which of the two took it.
 */
#include "mapeditor/MapEditorClipboard.h"

#include <filesystem>
#include <span>

#include "engine/core/Engine.h"
#include "engine/io/FileWriteWorker.h"
#include "engine/log/Log.h"

namespace mapeditor {

bool MapEditorClipboard::Copy(engine::Engine& engine, const std::string& text) {
  const engine::Application& app = engine.application();
  if (app.SetClipboardText(text)) return true;
  const std::string path =
      (std::filesystem::path(app.persistentDataPath()) / kFileName).string();
  engine::Log::Info("clipboard (" + path + "): " + text);
  // The span holds exactly text.size() bytes, so the terminating null stays out of the file.
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  const engine::FileWriteWorker::Result written = engine::FileWriteWorker::WriteWhole(path, bytes);
  if (!written.ok) engine::Log::Error("clipboard: cannot write " + path + ": " + written.error);
  return written.ok;
}

}  // namespace mapeditor
