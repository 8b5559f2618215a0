#include <CLI/CLI.hpp>

#include "PackCommand.h"
#include "RunOptions.h"
#include "UpdateCommand.h"

int main(int argc, char** argv) {
  CLI::App app{"velhost: the native host of a Lua-scripted game"};
  app.require_subcommand(1);

  velhost::RunOptions run;
  CLI::App* runCmd = app.add_subcommand("run", "Run a project headless until it quits");
  runCmd->add_option("project", run.project, "Project folder")->check(CLI::ExistingDirectory);
  runCmd->add_option("--frames", run.frames, "Stop after N frames")->check(CLI::PositiveNumber);
  runCmd->add_option("--fixed-dt", run.fixedDt, "Simulated clock step in seconds, no sleeping")
      ->check(CLI::PositiveNumber);
  runCmd->add_option("--fps", run.fps, "Target frame rate in real time")
      ->check(CLI::PositiveNumber);
  runCmd->add_option("--scene", run.scene, "First scene");
  runCmd->add_option("--set", run.sets, "Override a setting: FIELD=VALUE (repeatable)");
  runCmd->add_option("--input", run.inputFile, "Scripted input, JSON lines")
      ->check(CLI::ExistingFile);
  runCmd->add_option("--data-dir", run.dataDir, "Persistent data folder");
  runCmd->add_option("--timeout", run.timeout, "Wall-clock limit in seconds (exit code 3)")
      ->check(CLI::PositiveNumber);
  runCmd
      ->add_option("--resources", run.resources,
                   "local: scripts from PROJECT/Lua; internet: from the packs installed in the "
                   "download folder")
      ->check(CLI::IsMember({"local", "internet"}));
  runCmd->add_flag("--fail-on-error", run.failOnError, "Exit with code 1 if an error was logged");

  velhost::UpdateOptions update;
  CLI::App* updateCmd = app.add_subcommand(
      "update", "Bring a project's installed packs up to date from its content server");
  updateCmd->add_option("project", update.project, "Project folder")->check(CLI::ExistingDirectory);
  updateCmd->add_option("--data-dir", update.dataDir, "Persistent data folder");
  updateCmd->add_option("--set", update.sets, "Override a setting: FIELD=VALUE (repeatable)");
  updateCmd->add_option("--timeout", update.timeout, "Wall-clock limit in seconds (exit code 3)")
      ->check(CLI::PositiveNumber);

  velhost::PackCommand pack(app);

  CLI11_PARSE(app, argc, argv);
  if (runCmd->parsed()) return velhost::RunProject(run);
  if (updateCmd->parsed()) return velhost::UpdateProject(update);
  if (pack.parsed()) return pack.Run();
  return 0;
}
