/*
 * Registers `new` with CLI11 and, when it was chosen, copies the built-in project skeleton into
 * the given folder. `Run` refuses a taken folder, works out the game's name from the path, escapes
 * it for Lua and lets `CopySkeleton` fill it in. CLI11 writes into `folder_` while parsing, so the
 * object must stay in place until then and `Run` must come after.
 */
#include "NewCommand.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include "RunOptions.h"
#include "engine/core/BuiltinResources.h"

namespace velhost {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNameMark = "@NAME@";

// The name as the inside of a double-quoted Lua string.
std::string LuaQuoted(const std::string& name) {
  std::string out;
  // For example a"b becomes a\"b, and a line break becomes a backslash and an n, as a raw one
  // would end the string.
  for (const char c : name) {
    if (c == '\\' || c == '"') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

// Copies the skeleton's files into `to`, the name put into the scripts.
void CopySkeleton(const fs::path& from, const fs::path& to, const std::string& name) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
    // The iterator gives a folder before its contents, so a file's parent already exists in `to`.
    const fs::path target = to / entry.path().lexically_relative(from);
    if (entry.is_directory()) {
      fs::create_directories(target);
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (!in.good() && !in.eof()) throw std::runtime_error("can't read " + entry.path().string());
    if (entry.path().extension() == ".lua") {
      // The search goes on behind the inserted name, so a name that itself holds the mark is not
      // replaced again.
      for (std::size_t at = text.find(kNameMark); at != std::string::npos;
           at = text.find(kNameMark, at + name.size()))
        text.replace(at, kNameMark.size(), name);
    }
    std::ofstream out(target, std::ios::binary);
    out << text;
    if (!out.flush()) throw std::runtime_error("can't write " + target.string());
  }
}

}  // namespace

NewCommand::NewCommand(CLI::App& app) {
  new_ = app.add_subcommand("new", "Make a project folder to start a game from");
  new_->add_option("name", folder_, "The new project's folder (its last part names the game)")
      ->required();
}

bool NewCommand::parsed() const {
  return new_->parsed();
}

int NewCommand::Run() const {
  const fs::path folder(folder_);
  std::error_code error;
  if (fs::exists(folder, error) && (!fs::is_directory(folder, error) || !fs::is_empty(folder, error))) {
    std::cerr << "velhost new: " << folder_ << " is already there; give a new folder\n";
    return kExitBadInput;
  }
  const fs::path skeleton = fs::path(engine::BuiltinResources().root()) / "NewProject";
  std::string name = fs::absolute(folder).lexically_normal().filename().string();
  // A trailing slash leaves the last part empty: for "/w/demo/" the parent path is "/w/demo",
  // which gives "demo".
  if (name.empty()) name = fs::absolute(folder).lexically_normal().parent_path().filename().string();
  try {
    fs::create_directories(folder);
    CopySkeleton(skeleton, folder, LuaQuoted(name));
  } catch (const std::exception& e) {
    std::cerr << "velhost new: " << e.what() << "\n";
    return kExitBadInput;
  }
  std::cout << "velhost new: made " << folder_ << "\n"
            << "  velhost run " << folder_ << " --window            play it\n"
            << "  velhost run " << folder_ << " --window --watch    and see script changes at once\n"
            << "  velhost run " << folder_ << " --input " << (folder / "input.jsonl").string()
            << " --screenshot shot.png   headless, scripted\n";
  return kExitOk;
}

}  // namespace velhost
