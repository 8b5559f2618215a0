/*
 * Gathers key lines in a process-wide buffer and saves them as one file. Saving does not empty the
 * buffer, so a new collection has to start with Clear, followed by the additions and then the
 * save.
 */
#include "data/OrnWriter.h"

#include <unordered_set>

#include "data/FileBytes.h"
#include "data/TextCodec.h"
#include "data/UnicodeText.h"
#include "engine/log/Log.h"

namespace data {
namespace {

struct State {
  std::unordered_set<std::string> localization;
  std::string staticWriteText;
};

State& Collected() {
  static State state;
  return state;
}

}  // namespace

void OrnWriter::Clear() {
  Collected().localization.clear();
  Collected().staticWriteText.clear();
}

void OrnWriter::AddText(std::string_view keyText, std::string_view marker, bool allowRepeat) {
  if (keyText.empty()) return;
  const std::string key(UnicodeText::Trim(keyText));
  State& state = Collected();
  // The order of the test matters: with allowRepeat the insert is skipped, so a key added that way
  // can still be added once without it.
  if (!allowRepeat && !state.localization.insert(key).second) {
    engine::Log::Error("关键重复:" + key);
    return;
  }
  state.staticWriteText += key;
  state.staticWriteText += " = ";
  state.staticWriteText += marker;
  state.staticWriteText += '\n';
}

const std::string& OrnWriter::Text() {
  return Collected().staticWriteText;
}

void OrnWriter::SaveTo(const std::filesystem::path& path) {
  // Encoding is finished before the file is touched.
  FileBytes::Write(path, TextCodec::Encode(Collected().staticWriteText, TextEncoding::Utf8Bom));
}

}  // namespace data
