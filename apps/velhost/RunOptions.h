#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velhost {

// Options of `velhost run`.
struct RunOptions {
  std::string project = ".";
  std::optional<long> frames;      // stop after this many frames
  std::optional<double> fixedDt;   // simulated clock step
  std::optional<double> fps;       // pacing in real time: 60 unless given; none with fixedDt
  std::string scene = "MainGame";  // first scene
  std::vector<std::string> sets;   // FIELD=VALUE setting overrides
  std::optional<std::string> inputFile;
  std::optional<std::string> dataDir;  // persistent data folder
  std::optional<double> timeout;       // wall-clock limit in seconds
  bool failOnError = false;
  std::string resources = "local";  // "local": scripts from Lua/; "internet": installed packs
  std::optional<std::string> screenshot;
  std::vector<std::string> screenshotEvery;  // N and DIR
  std::optional<std::string> size;           // WxH
  bool window = false;
  bool watch = false;  // restart the scripts when a file under Lua/ changes
  std::optional<std::string> platformFile;     // phone simulator file
  std::optional<std::string> platformJournal;  // JSON-lines journal of every SDK call
  std::optional<std::string> audioOut;  // WAV file of the mixed sound
  std::optional<std::string> debug;     // [HOST:]PORT the debugger serves
  bool debugWait = false;               // hold the first script call until the client is ready
  std::optional<std::string> profile;   // trace events file
  bool profileSummary = false;          // print the profile's summary when the run ends
};

// Exit codes of `velhost run`.
constexpr int kExitOk = 0;
constexpr int kExitErrorLogged = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitTimeout = 3;

int RunProject(const RunOptions& options);

}  // namespace velhost
