/*
 * Turns script text, with one JSON object per line, into input events and checks both the events
 * and the errors. Good cases build the expected event from defaults plus small edits, parse a
 * single line and compare field by field. Faulty cases put a bad line among valid ones, so the
 * reported position and the emptied event list are checked along with the message. The last test
 * sends the same kind of text through a real file, where the path goes in front of the error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/InputScript.h"

namespace {

using engine::InputEventType;
using engine::KeyCode;
using engine::Vector2;

// `expected` is a complete event, not just the fields named in `line`. Whatever the line leaves
// out must come back with the default of InputEvent, because ExpectSame compares those fields too.
struct Good {
  const char* line;
  engine::InputEvent expected;
};

// Fields other than type and frame keep their defaults, so a bare mouse_down case also shows that
// the parser leaves omitted optional fields alone.
engine::InputEvent Event(InputEventType type, std::int64_t frame) {
  engine::InputEvent e;
  e.type = type;
  e.frame = frame;
  return e;
}

// Takes the event by value, so `change` edits a copy and the result can be used directly inside a
// table initializer. `auto&&` lets a temporary lambda bind.
engine::InputEvent With(engine::InputEvent e, auto&& change) {
  change(e);
  return e;
}

// Compares member by member with non-fatal checks, so one run names each field that differs.
// `delta` allows float rounding while the other fields use their own equality. A new member of
// InputEvent goes unchecked until it is added here.
void ExpectSame(const engine::InputEvent& a, const engine::InputEvent& b) {
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.frame, b.frame);
  EXPECT_EQ(a.button, b.button);
  EXPECT_EQ(a.fingerId, b.fingerId);
  EXPECT_EQ(a.position, b.position);
  EXPECT_FLOAT_EQ(a.delta, b.delta);
  EXPECT_EQ(a.key, b.key);
  EXPECT_EQ(a.text, b.text);
}

TEST(InputScript, ParsesEveryEventType) {
  using T = InputEventType;
  // Covers each accepted shape: touch_end may omit the position, touch_cancel may carry it, and
  // mouse_down may omit both button and position. Field order is free, as the key_up line that
  // starts with "type" shows, and spaces around the object are ignored.
  const Good cases[] = {
      {R"({"frame": 12, "type": "touch_begin", "id": 0, "x": 100, "y": 200})",
       With(Event(T::TouchBegin, 12),
            [](auto& e) {
              // The line's id of 0 is not repeated here, so this case relies on `fingerId`
              // defaulting to 0.
              e.position = Vector2{100, 200};
            })},
      {R"({"frame": 3, "type": "touch_move", "id": 4, "x": 1.5, "y": -2})",
       With(Event(T::TouchMove, 3),
            [](auto& e) {
              e.fingerId = 4;
              e.position = Vector2{1.5f, -2};
            })},
      {R"({"frame": 3, "type": "touch_end", "id": 4})",
       With(Event(T::TouchEnd, 3), [](auto& e) { e.fingerId = 4; })},
      {R"({"frame": 3, "type": "touch_cancel", "id": 1, "x": 5, "y": 6})",
       With(Event(T::TouchCancel, 3),
            [](auto& e) {
              e.fingerId = 1;
              e.position = Vector2{5, 6};
            })},
      {R"({"frame": 1, "type": "mouse_down"})", Event(T::MouseDown, 1)},
      {R"({"frame": 1, "type": "mouse_up", "button": 2, "x": 0, "y": 0})",
       With(Event(T::MouseUp, 1),
            [](auto& e) {
              e.button = 2;
              // Stated outright although it is zero, so the case holds whatever `position`
              // defaults to.
              e.position = Vector2{0, 0};
            })},
      {R"({"frame": 9, "type": "mouse_move", "x": 7, "y": 8})", With(Event(T::MouseMove, 9),
                                                                     [](auto& e) {
                                                                       e.position = Vector2{7, 8};
                                                                     })},
      {R"({"frame": 2, "type": "key_down", "key": "Escape"})",
       With(Event(T::KeyDown, 2), [](auto& e) { e.key = KeyCode::Escape; })},
      {R"({"frame": 2, "type": "key_up", "key": "Keypad1"})",
       With(Event(T::KeyUp, 2), [](auto& e) { e.key = KeyCode::Keypad1; })},
      {R"({"type": "key_up", "key": "LeftControl", "frame": 2})",
       With(Event(T::KeyUp, 2), [](auto& e) { e.key = KeyCode::LeftControl; })},
      {R"({"frame": 5, "type": "wheel", "delta": -1.25})",
       With(Event(T::Wheel, 5), [](auto& e) { e.delta = -1.25f; })},
      {R"({"frame": 6, "type": "pause"})", Event(T::Pause, 6)},
      {R"(  {"frame": 7, "type": "resume"}  )", Event(T::Resume, 7)},
      {R"({"frame": 8, "type": "text", "text": "Ada 李"})",
       With(Event(T::Text, 8), [](auto& e) { e.text = "Ada 李"; })},
  };
  for (const Good& c : cases) {
    // Adds the script line to failure messages, including those raised inside ExpectSame, which
    // would otherwise not tell which case failed.
    SCOPED_TRACE(c.line);
    const engine::InputScriptResult result = engine::ParseInputScript(c.line);
    ASSERT_TRUE(result.ok()) << result.error;
    // Must be fatal, since indexing an empty vector next would be undefined. A failure here leaves
    // the whole test, so later cases do not run.
    ASSERT_EQ(result.events.size(), 1u);
    ExpectSame(result.events[0], c.expected);
  }
}

// Empty lines, lines of spaces and tabs, and comments with or without indentation give no event.
// LF and CRLF endings may be mixed, and the last line needs no newline.
TEST(InputScript, SkipsBlankAndCommentLinesAndKeepsOrder) {
  const engine::InputScriptResult result = engine::ParseInputScript(
      "# a click, then a key\r\n"
      "\n"
      "   \t\n"
      "{\"frame\": 4, \"type\": \"mouse_down\"}\r\n"
      "  # indented comment\n"
      "{\"frame\": 2, \"type\": \"key_down\", \"key\": \"Alpha1\"}");
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.events.size(), 2u);
  EXPECT_EQ(result.events[0].type, InputEventType::MouseDown);
  // Events keep script order and are not sorted by frame: frame 4 is written first and stays ahead
  // of frame 2.
  EXPECT_EQ(result.events[0].frame, 4);
  EXPECT_EQ(result.events[1].key, KeyCode::Alpha1);
  // An empty script counts as success, not as an error.
  EXPECT_TRUE(engine::ParseInputScript("").ok());
}

TEST(InputScript, BadLinesNameTheLineAndTheFault) {
  struct Bad {
    const char* line;
    // Only a fragment of the error; the loop searches for it anywhere in the text.
    const char* message;
  };
  // Several values are valid JSON but out of range. 18446744073709551615 is 2^64 - 1, above the
  // largest signed 64-bit frame. 4294967296 is 2^32, which would wrap to 0 in 32 bits. 1e39 fits a
  // double but exceeds the float maximum of about 3.4e38. A key name that is wrong only in case
  // gets the correct spelling in its message.
  const Bad cases[] = {
      {R"({"frame": 1, "type": "mouse_down")", "not valid JSON"},
      {R"(frame 1 mouse_down)", "not valid JSON"},
      {R"([1, 2])", "expected a JSON object"},
      {R"(12)", "expected a JSON object"},
      {R"({"type": "pause"})", "missing \"frame\""},
      {R"({"frame": 0, "type": "pause"})", "\"frame\" must be an integer of at least 1"},
      {R"({"frame": -3, "type": "pause"})", "\"frame\" must be an integer of at least 1"},
      {R"({"frame": 1.5, "type": "pause"})", "\"frame\" must be an integer of at least 1"},
      {R"({"frame": "2", "type": "pause"})", "\"frame\" must be an integer of at least 1"},
      {R"({"frame": 18446744073709551615, "type": "pause"})", "\"frame\" must be an integer"},
      {R"({"frame": 1})", "missing \"type\""},
      {R"({"frame": 1, "type": 3})", "\"type\" must be a string"},
      {R"({"frame": 1, "type": "tap"})", "unknown event type \"tap\""},
      {R"({"frame": 1, "type": "touch_begin", "x": 1, "y": 2})", "missing \"id\""},
      {R"({"frame": 1, "type": "touch_begin", "id": 0})", "needs both \"x\" and \"y\""},
      {R"({"frame": 1, "type": "touch_move", "id": 0, "x": 1})", "needs both \"x\" and \"y\""},
      {R"({"frame": 1, "type": "touch_end", "id": 0, "y": 1})", "\"x\" and \"y\" or neither"},
      {R"({"frame": 1, "type": "touch_begin", "id": -1, "x": 1, "y": 2})",
       "\"id\" must be an integer of at least 0"},
      {R"({"frame": 1, "type": "touch_begin", "id": 4294967296, "x": 1, "y": 2})",
       "\"id\" must be an integer of at least 0"},
      {R"({"frame": 1, "type": "touch_begin", "id": 0, "x": "1", "y": 2})",
       "\"x\" must be a finite number"},
      {R"({"frame": 1, "type": "touch_begin", "id": 0, "x": 1e39, "y": 2})",
       "\"x\" must be a finite number"},
      {R"({"frame": 1, "type": "mouse_down", "button": 3})", "\"button\" must be 0, 1 or 2"},
      {R"({"frame": 1, "type": "mouse_down", "button": true})", "\"button\" must be 0, 1 or 2"},
      {R"({"frame": 1, "type": "mouse_move"})", "needs both \"x\" and \"y\""},
      {R"({"frame": 1, "type": "key_down"})", "missing \"key\""},
      {R"({"frame": 1, "type": "key_down", "key": "Esc"})", "unknown key name \"Esc\""},
      {R"({"frame": 1, "type": "key_up", "key": "escape"})",
       "unknown key name \"escape\" (names are case-sensitive: \"Escape\")"},
      {R"({"frame": 1, "type": "key_up", "key": "LEFTCONTROL"})",
       "unknown key name \"LEFTCONTROL\" (names are case-sensitive: \"LeftControl\")"},
      {R"({"frame": 1, "type": "key_down", "key": 27})", "\"key\" must be a key name"},
      {R"({"frame": 1, "type": "wheel"})", "missing \"delta\""},
      {R"({"frame": 1, "type": "wheel", "delta": null})", "\"delta\" must be a finite number"},
      {R"({"frame": 1, "type": "mouse_down", "butten": 1})", "unknown field \"butten\""},
      {R"({"frame": 1, "type": "pause", "id": 0})", "unknown field \"id\" for pause"},
      {R"({"frame": 1, "type": "text"})", "missing \"text\""},
      {R"({"frame": 1, "type": "text", "text": 5})", "\"text\" must be a string"},
      {R"({"frame": 1, "type": "text", "text": ""})", "\"text\" has no text"},
      {R"({"frame": 1, "type": "text", "text": "a\nb"})", "\"text\" has a control character"},
      {R"({"frame": 1, "type": "text", "text": "a", "key": "A"})", "unknown field \"key\""},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string text = std::string(R"({"frame": 1, "type": "pause"})") + "\n# note\n" +
                             c.line + "\n" + R"({"frame": 2, "type": "resume"})";
    const engine::InputScriptResult result = engine::ParseInputScript(text);
    EXPECT_FALSE(result.ok());
    // The valid pause on the first line must not survive: one bad line discards the whole result,
    // so callers never get half a script.
    EXPECT_TRUE(result.events.empty());
    // `rfind` with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(result.error.rfind("line 3: ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
  }
}

TEST(InputScript, LoadsAFileAndReportsAMissingOne) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("input_script_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "taps.jsonl";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadInputScript reads it.
  std::ofstream(file) << R"({"frame": 1, "type": "touch_begin", "id": 0, "x": 1, "y": 2})"
                         "\n"
                      << R"({"frame": 2, "type": "touch_end", "id": 0, "z": 1})"
                         "\n";
  const engine::InputScriptResult bad = engine::LoadInputScript(file);
  EXPECT_EQ(bad.error.rfind(file.string() + ": line 2: unknown field \"z\"", 0), 0u) << bad.error;

  const engine::InputScriptResult missing = engine::LoadInputScript(dir / "none.jsonl");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error.find("cannot open input script"), std::string::npos);
  // The checks above are all non-fatal, so the folder is removed even when one of them fails.
  std::filesystem::remove_all(dir);
}

}  // namespace
