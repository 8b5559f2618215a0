/*
 * Reads the velhost command line and hands over to the one command it names, whose result becomes
 * the exit code. Options are bound to the fields of `run`, `update` and the command objects, which
 * CLI11 fills during app.parse, so these must exist before parsing and live until the dispatch at
 * the end of main. Validators refuse bad values while parsing, before a command starts. A parse
 * error is turned into a short reason plus the usage line of the deepest command reached.
 */
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <string>

#include "NewCommand.h"
#include "PackCommand.h"
#include "RunOptions.h"
#include "ToolsCommand.h"
#include "UpdateCommand.h"

namespace {

// A number above 0 that is finite: NaN and infinity are refused.
const CLI::Validator kPositiveNumber(
    [](std::string& text) -> std::string {
      double value = 0;
      // A CLI11 validator accepts by returning an empty string and refuses by returning the
      // message. The isfinite test is needed for NaN, since `value <= 0` is false for it and would
      // let it pass.
      if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value <= 0) {
        return "must be a finite number above 0, got " + text;
      }
      return {};
    },
    "POSITIVE");

// A wall-clock limit: a positive number of seconds, at most about 31 years (the deadline taken
// from the clock must not overflow, which would end the run at once).
const CLI::Validator kSeconds(
    [](std::string& text) -> std::string {
      constexpr double kMax = 1e9;
      double value = 0;
      if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value <= 0) {
        return "must be a finite number above 0, got " + text;
      }
      // The limit itself is allowed. In a clock that counts 64-bit nanoseconds 1e9 seconds are
      // 1e18, which leaves ample room below the maximum of about 9.2e18 for adding the current
      // time.
      if (value > kMax) return "at most 1000000000 seconds (about 31 years), got " + text;
      return {};
    },
    "SECONDS");

// A whole number from 1 up that fits a long: "0", "-5", "2.5", "abc" and overflows are refused
// with the text given.
const CLI::Validator kCount(
    [](std::string& text) -> std::string {
      long value = 0;
      const char* end = text.data() + text.size();
      const auto [stop, error] = std::from_chars(text.data(), end, value);
      // from_chars stops at the first character it cannot use: "2.5" yields 2 with `stop` at the
      // point, so comparing with `end` is what refuses it. An overflow is reported through
      // `error`.
      if (text.empty() || error != std::errc() || stop != end || value < 1) {
        return "must be a whole number from 1 to " +
               std::to_string(std::numeric_limits<long>::max()) + ", got " + text;
      }
      return {};
    },
    "COUNT");

// Catches an option given as "", for example from an unset shell variable in quotes, which would
// otherwise count as a name that was given.
const CLI::Validator kNonEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; },
    "NONEMPTY");

// The deepest subcommand the command line named, for its usage line.
const CLI::App* Innermost(const CLI::App& app) {
  const CLI::App* current = &app;
  for (;;) {
    // Goes down one level a round through the subcommands that were reached. For "velhost tools
    // transcode --bad" it passes `tools` and ends at `transcode`; when the first word is no
    // command it ends at the app itself.
    const std::vector<const CLI::App*> parsed =
        current->get_subcommands([](const CLI::App* sub) { return sub->parsed(); });
    if (parsed.empty()) return current;
    current = parsed.front();
  }
}

std::string CommandPath(const CLI::App* app) {
  // Built from the inside out: "transcode", then "tools transcode", then "velhost tools
  // transcode".
  std::string path = app->get_name();
  for (const CLI::App* parent = app->get_parent(); parent != nullptr;
       parent = parent->get_parent()) {
    path = parent->get_name() + " " + path;
  }
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  // The name is given here so that usage lines say "velhost" whatever path the program was started
  // by; CommandPath reads it from the root.
  CLI::App app{"velhost: the native host of a Lua-scripted game", "velhost"};
  // The two strings are joined by the compiler, so VELHOST_VERSION must be defined as a string
  // literal.
  app.set_version_flag("--version", "velhost " VELHOST_VERSION);
  // Exactly one command is required, and the dispatch at the end of main relies on it.
  app.require_subcommand(1);

  velhost::RunOptions run;
  CLI::App* runCmd = app.add_subcommand("run", "Run a project headless until it quits");
  runCmd->add_option("project", run.project, "Project folder")->check(CLI::ExistingDirectory);
  runCmd->add_option("--frames", run.frames, "Stop after N frames")->check(kCount);
  runCmd
      ->add_option("--fixed-dt", run.fixedDt,
                   "Simulated clock step in seconds; frames run flat out unless --fps is given")
      ->check(kPositiveNumber);
  runCmd->add_option("--fps", run.fps, "Frames per second of real time (default 60)")
      ->check(kPositiveNumber);
  runCmd->add_option("--scene", run.scene, "First scene");
  runCmd->add_option("--set", run.sets, "Override a setting: FIELD=VALUE (repeatable)");
  runCmd->add_option("--input", run.inputFile, "Scripted input, JSON lines");
  runCmd->add_option("--data-dir", run.dataDir, "Persistent data folder")->check(kNonEmpty);
  runCmd->add_option("--timeout", run.timeout, "Wall-clock limit in seconds (exit code 3)")
      ->check(kSeconds);
  runCmd
      ->add_option("--resources", run.resources,
                   "local: scripts from PROJECT/Lua; internet: from the packs installed in the "
                   "download folder")
      ->check(CLI::IsMember({"local", "internet"}));
  runCmd->add_option("--platform", run.platformFile,
                     "Phone simulator file (JSON); default: the \"platform\" section of "
                     "velhost.json")
      ->check(CLI::ExistingFile);
  // This file is for output and need not exist yet, so only an empty name is refused, unlike
  // --platform, whose file must be there.
  runCmd->add_option("--platform-journal", run.platformJournal,
                     "Write every SDK call to FILE, one JSON object a line")
      ->check(kNonEmpty);
  runCmd->add_flag("--fail-on-error", run.failOnError, "Exit with code 1 if an error was logged");
  runCmd->add_option("--screenshot", run.screenshot, "Write the last frame as PNG when the run ends");
  // Takes exactly two words, so N without DIR is already a parse error.
  runCmd->add_option("--screenshot-every", run.screenshotEvery,
                     "N DIR: write frames N, 2N, ... as DIR/frame-000120.png")
      ->expected(2);
  runCmd->add_option("--size", run.size, "Screen size WxH (default 1280x720)");
  runCmd->add_flag("--window", run.window, "Show the game in a window, with mouse and keyboard");
  runCmd->add_flag("--watch", run.watch,
                   "Restart the scripts (new state, preload, StartGame) when a file under the "
                   "project's Lua folder changes");
  runCmd
      ->add_option("--audio-out", run.audioOut,
                   "Write the mixed sound as a WAV file (32-bit float stereo, 48 kHz) instead "
                   "of playing it")
      ->check(kNonEmpty);

  runCmd
      ->add_option("--debug", run.debug,
                   "[HOST:]PORT: serve the Debug Adapter Protocol there (loopback unless a host "
                   "is given)")
      ->check(kNonEmpty);
  // The parser does not tie this flag to --debug; ScriptTools::Start refuses it when --debug is
  // absent.
  runCmd->add_flag("--debug-wait", run.debugWait,
                   "With --debug: hold the first script call until a client has sent "
                   "configurationDone");
  runCmd
      ->add_option("--profile", run.profile,
                   "Write a trace of the run (Trace Event Format JSON, for Perfetto)")
      ->check(kNonEmpty);
  runCmd->add_flag("--profile-summary", run.profileSummary,
                   "Print the slowest script functions and frames when the run ends");

  velhost::UpdateOptions update;
  CLI::App* updateCmd = app.add_subcommand(
      "update", "Bring a project's installed packs up to date from its content server");
  // The folder check runs only on a value that was given. Without one the default "." from
  // UpdateOptions stays.
  updateCmd->add_option("project", update.project, "Project folder")->check(CLI::ExistingDirectory);
  updateCmd->add_option("--data-dir", update.dataDir, "Persistent data folder")->check(kNonEmpty);
  updateCmd->add_option("--set", update.sets, "Override a setting: FIELD=VALUE (repeatable)");
  updateCmd->add_option("--timeout", update.timeout, "Wall-clock limit in seconds (exit code 3)")
      ->check(kSeconds);

  // Each of these takes `app` and must be constructed before app.parse, or its command would not
  // be known. As `app` is declared first, it also outlives them.
  velhost::NewCommand newProject(app);
  velhost::PackCommand pack(app);
  velhost::ToolsCommand tools(app);

  // A bare "velhost" gets the full help instead of a complaint about a missing command, yet still
  // exits with the bad input code, so a script notices that nothing ran.
  if (argc <= 1) {
    std::cout << app.help();
    return velhost::kExitBadInput;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    // CLI::Success derives from CLI::ParseError, so its handler has to come first; otherwise
    // --help would be reported as an error. exit() prints the text asked for and gives the exit
    // code.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    const CLI::App* failed = Innermost(app);
    // With no command parsed, the first word is a mistyped command or an option velhost lacks
    // (--help and --version never get here), not a missing command.
    std::string reason = e.what();
    // The same holds one level down: "velhost tools languge-export" names no tool.
    std::string first;
    // No command was reached, so the first word is to blame: "velhost rnu" gives "unknown command
    // 'rnu'". argv[1] exists, because argc <= 1 has already returned.
    if (failed == &app) {
      first = argv[1];
    } else if (failed->get_require_subcommand_min() > 0 && failed->get_subcommands().empty() &&
               !failed->remaining().empty()) {
      first = failed->remaining().front();
    }
    // With `first` empty, as for a bad option value, the parser's message stays.
    if (!first.empty()) {
      reason = first.starts_with('-') ? "unknown option '" + first + "'"
                                      : "unknown command '" + first + "'";
    }
    // Goes to stderr, so stdout stays free for real output. The parser's own error codes are
    // replaced by the single kExitBadInput.
    std::cerr << "velhost: " << reason << "\n"
              << CLI::Formatter().make_usage(failed, CommandPath(failed))
              << "Run with --help for more information.\n";
    return velhost::kExitBadInput;
  }
  if (runCmd->parsed()) return velhost::RunProject(run);
  if (updateCmd->parsed()) return velhost::UpdateProject(update);
  if (tools.parsed()) return tools.Run();
  if (newProject.parsed()) return newProject.Run();
  // Reached by elimination: one command was parsed and it was none of those above. A new command
  // needs its own test before this line, or it would run as `pack`.
  return pack.Run();
}
