/*
 * Registers a command group with three subcommands and runs the one that was parsed. The
 * constructor binds the options to members, so the parser writes into this object, which has to
 * stay at its address until parsing is done. Running either opens a tool's panel through an
 * ordinary project run or calls the tool directly and turns its result into an exit code.
 */
#include "ToolsCommand.h"

#include <CLI/CLI.hpp>
#include <filesystem>

#include "RunOptions.h"
#include "data/tools/CSVLanguageTool.h"
#include "data/tools/OrnDataTool.h"
#include "data/tools/OrnTranscoding.h"

namespace velhost {

ToolsCommand::ToolsCommand(CLI::App& app) {
  tools_ = app.add_subcommand("tools", "Data export tools: translation lists, transcoding, "
                                       "translated tables");
  // Exactly one tool must be named; Run relies on this when it picks a branch.
  tools_->require_subcommand(1);
  languageExport_ = tools_->add_subcommand(
      "language-export",
      "Write each language's update file of texts to translate, then its spreadsheets");
  languageExport_->add_flag("--check", check_,
                            "Name each text's table in the update files; no spreadsheets");
  transcode_ = tools_->add_subcommand(
      "transcode", "Convert PROJECT/DataConfig/DataCfg from GB2312 to UTF-8 into DataCfg_Output");
  translate_ = tools_->add_subcommand(
      "translate", "Write the tables of PROJECT/Output/data/DataCfg with their translations "
                   "into PROJECT/Output/_Languages");
  translate_->add_flag("--check", check_,
                       "List the Chinese texts with their tables; write no tables");
  for (CLI::App* sub : {languageExport_, transcode_}) {
    sub->add_flag("--window", window_,
                  "Open the tool's panel in a window instead: its buttons run the tool, its "
                  "log shows what it did");
  }
  for (CLI::App* sub : {languageExport_, transcode_, translate_}) {
    sub->add_option("project", project_, "Project folder")
        ->required()
        ->check(CLI::ExistingDirectory);
  }
}

bool ToolsCommand::parsed() const { return tools_->parsed(); }

int ToolsCommand::Run() const {
  const std::filesystem::path assets = std::filesystem::path(project_) / "client" / "Assets";
  if (window_) {
    RunOptions run;
    run.project = project_;
    // Translate has no --window option, so anything but language-export is transcode here.
    run.scene = languageExport_->parsed() ? "CSVLanguageTool" : "OrnTranscoding";
    run.window = true;
    return RunProject(run);
  }
  bool ok = false;
  if (languageExport_->parsed()) {
    data::CSVLanguageTool tool(assets);
    tool.IsCheckMode = check_;
    // In check mode Export alone decides the result; otherwise the spreadsheets are made only
    // after Export succeeded, and both must succeed.
    ok = tool.Export() && (check_ || tool.CreateExcel());
  } else if (transcode_->parsed()) {
    ok = data::OrnTranscoding(assets).Export();
  } else if (translate_->parsed()) {
    data::OrnDataTool tool(assets);
    tool.checkMode = check_;
    ok = tool.Export();
  }
  return ok ? kExitOk : kExitErrorLogged;
}

}  // namespace velhost
