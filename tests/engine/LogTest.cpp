/*
 * Checks the engine's static log: the numbers of its types, and which lines reach the handlers
 * added to it. The log is shared by the whole process, so the handler tests name their own thread
 * as the main one first, and take their handler off by its id while the locals it captures still
 * live. A LogCapture records alongside and shows the lines that handlers were not given.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <thread>

#include "LogCapture.h"

namespace {

using engine::Log;
using engine::LogType;

TEST(Log, TypeNumbersMatchTheScriptInterface) {
  EXPECT_EQ(static_cast<int>(LogType::Error), 0);
  EXPECT_EQ(static_cast<int>(LogType::Assert), 1);
  EXPECT_EQ(static_cast<int>(LogType::Warning), 2);
  EXPECT_EQ(static_cast<int>(LogType::Info), 3);
  EXPECT_EQ(static_cast<int>(LogType::Exception), 4);
}

TEST(Log, HandlersSeeMainThreadLinesOnly) {
  testsupport::LogCapture capture;
  Log::SetMainThread();
  std::vector<std::string> seen;
  const int id = Log::AddHandler([&](std::string_view m, std::string_view, LogType) {
    seen.emplace_back(m);
  });
  Log::Info("main");
  // Joining here ends the worker while the handler is still added, so its line is missing from
  // seen because of its thread, not its timing.
  std::thread([] { Log::Warning("worker"); }).join();
  Log::RemoveHandler(id);
  Log::Error("after removal");
  EXPECT_EQ(seen, std::vector<std::string>{"main"});
  EXPECT_TRUE(capture.Contains("worker"));
  EXPECT_TRUE(capture.Contains("after removal"));
}

TEST(Log, LineLoggedInsideAHandlerDoesNotReenterHandlers) {
  testsupport::LogCapture capture;
  Log::SetMainThread();
  int calls = 0;
  const int id = Log::AddHandler([&](std::string_view, std::string_view, LogType) {
    ++calls;
    // If this line reached the handlers, the lambda would call itself without end.
    Log::Error("from handler");
  });
  Log::Info("outer");
  Log::RemoveHandler(id);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(capture.Contains("from handler"));
}

TEST(Log, HandlerReceivesTypeAndStackTrace) {
  testsupport::LogCapture capture;
  Log::SetMainThread();
  LogType type = LogType::Info;
  std::string trace;
  const int id = Log::AddHandler([&](std::string_view, std::string_view t, LogType ty) {
    type = ty;
    trace = t;
  });
  Log::Write(LogType::Exception, "boom", "at frame 1");
  Log::RemoveHandler(id);
  EXPECT_EQ(type, LogType::Exception);
  EXPECT_EQ(trace, "at frame 1");
}

}  // namespace
