#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "HttpPeer.h"
#include "ScriptFixture.h"
#include "data/FileBytes.h"
#include "script/BrotliCodec.h"
#include "services/OrnHttpRequest.h"

namespace {

using namespace std::chrono_literals;
using testsupport::HttpPeer;

// The body of a raw request: what follows the blank line after the head.
std::string BodyOf(const std::string& request) {
  // The first blank line ends the head, and the 4 skips its two line breaks: a head followed by
  // `a=1` gives `a=1`. Later blank lines belong to the body; a request without one gives an empty
  // string.
  const std::size_t at = request.find("\r\n\r\n");
  return at == std::string::npos ? "" : request.substr(at + 4);
}

// A peer answering by path: "/missing" 404, "/broken" 500 with a body, "/endless" a body without
// end, "/huge" one announced at 1 GiB, anything else 200 with the request echoed. Callbacks record
// into the script list Log.
class GameUtilHttpTest : public scripttest::ScriptFixture {
 protected:
  // The member peer is already constructed when this body runs, so its address can be handed to
  // Lua. EXPECT is used because ASSERT can't return from a constructor. In Record, select('#',
  // ...) counts nil arguments too, and an empty string still adds its separating space: false with
  // an empty text is logged as `false `.
  GameUtilHttpTest() {
    EXPECT_TRUE(Run(R"(
      Log = {}
      function Record(...)
        local parts = {}
        for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end
        Log[#Log + 1] = table.concat(parts, ' ')
      end)"));
    lua_pushstring(L(), peer.Url().c_str());
    lua_setglobal(L(), "Server");
    // Joining with an empty name leaves a separator at the end, which scripts need since they
    // append file names directly.
    lua_pushstring(L(), (temp / "").c_str());
    lua_setglobal(L(), "Dir");
  }
  // Runs before the member peer is destroyed, so the engine is shut down while the server its
  // requests talk to still exists.
  ~GameUtilHttpTest() override { engine_->Shutdown(); }

  static HttpPeer::Answer Answer(const std::string& request) {
    const std::string path = HttpPeer::PathOf(request);
    if (path == "/missing") return {HttpPeer::Response(404, "no such page")};
    if (path == "/broken") return {HttpPeer::Response(500, "it broke")};
    if (path == "/endless") return HttpPeer::Paced(HttpPeer::Head(), std::string(65536, 'e'), 0ms);
    if (path == "/huge") return HttpPeer::Paced(HttpPeer::Head(1 << 30), "h", 10ms);
    return HttpPeer::Echo(request);
  }
  // Frames until the script list Log holds `count` lines (at most 5 s).
  bool FramesUntilLogged(int count) {
    return FramesUntil([&] { return Eval("return #Log") == std::to_string(count); }, 5s);
  }
  // Frames until the request for `path` has completed (the service logs every completion before
  // it calls back), at most 5 s.
  bool FramesUntilCompleted(const std::string& path) {
    const std::string line = "http请求完成:" + peer.Url(path) + " ";
    return FramesUntil([&] { return capture.Contains(line); }, 5s);
  }

  HttpPeer peer{&GameUtilHttpTest::Answer};
};

TEST_F(GameUtilHttpTest, TextFetchCallsBackOnSuccessOnly) {
  // match returns the matched part of the echoed request, so the logged line proves that the text
  // came from this call.
  ASSERT_TRUE(
      Run("GameUtil.RequestHttpTxt(Server .. 'page', function(t) "
          "Record(t:match('^GET /page')) end)"));
  ASSERT_TRUE(FramesUntilLogged(1));
  EXPECT_EQ(Eval("return Log[1]"), "GET /page");
  EXPECT_TRUE(capture.Contains("http请求完成:" + peer.Url("page") + " False False"));

  // Counting Log lines can't show that a callback stayed away, so the test waits for the
  // completion line and then finds the count still at 1.
  ASSERT_TRUE(Run("GameUtil.RequestHttpTxt(Server .. 'missing', Record)"));
  ASSERT_TRUE(FramesUntilCompleted("missing"));
  EXPECT_EQ(Eval("return #Log"), "1");  // never called
  EXPECT_TRUE(capture.Contains("http请求完成:" + peer.Url("missing") + " True False"));
  EXPECT_TRUE(capture.Contains("http请求失败:" + peer.Url("missing")));
}

TEST_F(GameUtilHttpTest, FileFetchUsesTheCachedCopyAtOnceElseDownloadsAndKeepsIt) {
  // The zero byte in the middle shows that Lua receives the content with its length: 3 bytes, the
  // second being 0.
  data::FileBytes::Write(temp / "cached.png", std::vector<std::uint8_t>{'o', 0, 'k'});
  ASSERT_TRUE(
      Run("GameUtil.RequestHttpTexture(Server .. 'img', Dir .. 'cached.png', "
          "function(b) Record(#b, b:byte(2)) end) Record('returned')"));
  // The callback's line stands before `returned`, so it ran before the request function came back.
  EXPECT_EQ(Eval("return table.concat(Log, ',')"), "3 0,returned");  // inside the call

  ASSERT_TRUE(
      Run("Log = {} GameUtil.RequestHttpTexture(Server .. 'img', Dir .. 'new.png', "
          "function(b) Record(b:match('^GET /img')) end)"));
  ASSERT_TRUE(FramesUntilLogged(1));
  EXPECT_EQ(Eval("return Log[1]"), "GET /img");
  EXPECT_EQ(peer.Requests().size(), 1u);  // this one only: the cached copy fetched nothing
  const auto kept = data::FileBytes::Read(temp / "new.png");
  // rfind with start position 0 tests for a prefix: the saved file begins with the echoed request,
  // so it holds the response body.
  EXPECT_EQ(std::string(kept.begin(), kept.end()).rfind("GET /img", 0), 0u);
  EXPECT_TRUE(capture.Contains("写入文件到本地 :" + (temp / "new.png")));

  // A failed fetch neither calls back nor leaves a file that a later call would take for a cached
  // copy.
  ASSERT_TRUE(
      Run("Log = {} GameUtil.RequestHttpTexture(Server .. 'missing', Dir .. 'gone.png', "
          "Record)"));
  ASSERT_TRUE(FramesUntilCompleted("missing"));
  EXPECT_EQ(Eval("return #Log"), "0");
  EXPECT_FALSE(std::filesystem::exists(temp / "gone.png"));
}

TEST_F(GameUtilHttpTest, DownloadsIntoOneFileShareOneRequest) {
  // The target path is the key. The second call names another address and other fields, but joins
  // the request already running for out.bin, so both callbacks see the answer to `first`, in the
  // order they were added.
  ASSERT_TRUE(Run(R"(
    GameUtil.HttpPostDownload(Server .. 'first', {a = '1'}, Dir .. 'out.bin',
      function(ok, t, b) Record('one', ok, #b == #t, t:match('^POST /first')) end)
    GameUtil.HttpPostDownload(Server .. 'second', {b = '2'}, Dir .. 'out.bin',
      function(ok, t, b) Record('two', ok, #b == #t, t:match('^POST /first')) end))"));
  ASSERT_TRUE(FramesUntilLogged(2));
  EXPECT_EQ(Eval("return table.concat(Log, ',')"),
            "one true true POST /first,two true true POST /first");
  ASSERT_EQ(peer.Requests().size(), 1u);
  EXPECT_EQ(BodyOf(peer.Requests()[0]), "a=1");
  // The pending entry must be gone after completion, or later downloads into this path would wait
  // on a finished request.
  EXPECT_TRUE(services::OrnHttpRequest::Instance(engine()).m_PendingList().empty());
  // After completion a download into the path is a new request; a failed one writes nothing.
  ASSERT_TRUE(
      Run("Log = {} GameUtil.HttpPostDownload(Server .. 'missing', {}, "
          "Dir .. 'out.bin', function(ok, t, b) Record(ok, #t, #b) end)"));
  ASSERT_TRUE(FramesUntilLogged(1));
  EXPECT_EQ(Eval("return Log[1]"), "false 0 0");
  EXPECT_EQ(peer.Requests().size(), 2u);
  // The file still holds the first answer: the 404 didn't overwrite or empty it.
  const auto kept = data::FileBytes::Read(temp / "out.bin");
  EXPECT_EQ(std::string(kept.begin(), kept.end()).rfind("POST /first", 0), 0u);
  // A folder that does not exist: reported as failed, and the path is free again.
  ASSERT_TRUE(
      Run("Log = {} GameUtil.HttpPostDownload(Server .. 'x', {}, Dir .. 'no/out.bin', "
          "function(ok) Record(ok) end)"));
  ASSERT_TRUE(FramesUntilLogged(1));
  EXPECT_EQ(Eval("return Log[1]"), "false");
  EXPECT_TRUE(services::OrnHttpRequest::Instance(engine()).m_PendingList().empty());
}

TEST_F(GameUtilHttpTest, UploadsSendTheirFieldsAndTheFilesThatExist) {
  // Every path missing: a url-encoded form of the text fields; a bad field entry is skipped.
  ASSERT_TRUE(
      Run("GameUtil.HttpPostUpload(Server .. 'up', {name = 'a b', flag = true}, "
          "{img = Dir .. 'none.png'}, function(ok, t) Record(ok) end)"));
  ASSERT_TRUE(FramesUntilLogged(1));
  EXPECT_EQ(Eval("return Log[1]"), "true");
  ASSERT_EQ(peer.Requests().size(), 1u);
  EXPECT_NE(peer.Requests()[0].find("application/x-www-form-urlencoded"), std::string::npos);
  // The boolean field is left out and a space is sent as %20, not as a plus sign.
  EXPECT_EQ(BodyOf(peer.Requests()[0]), "name=a%20b");
  EXPECT_TRUE(capture.Contains("SendHttpRequest fields key and value must be string!"));

  // A PNG file and another file: multipart parts named after their field.
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2};
  // The first eight bytes are the PNG signature. The file name of a part comes from its field and
  // not from the path: shot.png under `img` is sent as img.png, save.bin under `save` as save.dat.
  data::FileBytes::Write(temp / "shot.png", png);
  data::FileBytes::Write(temp / "save.bin", std::vector<std::uint8_t>{9, 9});
  ASSERT_TRUE(
      Run("Log = {} GameUtil.HttpPostUpload(Server .. 'up', {}, "
          "{img = Dir .. 'shot.png', save = Dir .. 'save.bin'}, "
          "function(ok, t) Record(ok) end)"));
  ASSERT_TRUE(FramesUntilLogged(1));
  const std::string request = peer.Requests().back();
  EXPECT_NE(request.find("multipart/form-data"), std::string::npos);
  EXPECT_NE(request.find("filename=\"img.png\""), std::string::npos);
  EXPECT_NE(request.find("Content-Type: image/png"), std::string::npos);
  EXPECT_NE(request.find("filename=\"save.dat\""), std::string::npos);
  EXPECT_NE(request.find("Content-Type: application/octet-stream"), std::string::npos);

  // On failure the upload callback gets false and an empty text.
  ASSERT_TRUE(Run("Log = {} GameUtil.HttpPostUpload(Server .. 'missing', {}, {}, Record)"));
  ASSERT_TRUE(FramesUntilLogged(1));
  EXPECT_EQ(Eval("return Log[1]"), "false ");
}

TEST_F(GameUtilHttpTest, GetAndPostAlwaysCallBack) {
  ASSERT_TRUE(Run("GameUtil.HttpGet(Server .. 'broken', Record)"));
  ASSERT_TRUE(FramesUntilLogged(1));
  EXPECT_EQ(Eval("return Log[1]"), "false it broke");
  EXPECT_TRUE(capture.Contains("###### HttpGet Err : \n" + peer.Url("broken")));

  ASSERT_TRUE(
      Run("Log = {} GameUtil.HttpPost(Server .. 'p', 'plain body', "
          "{['X-Game'] = 'v'}, function(ok, t) Record(ok) end, false)"));
  ASSERT_TRUE(FramesUntilLogged(1));
  EXPECT_EQ(Eval("return Log[1]"), "true");
  EXPECT_EQ(BodyOf(peer.Requests().back()), "plain body");
  EXPECT_NE(peer.Requests().back().find("X-Game: v"), std::string::npos);

  ASSERT_TRUE(
      Run("Log = {} GameUtil.HttpPost(Server .. 'p', 'packed body', {}, "
          "function(ok, t) Record(ok) end, true)"));
  ASSERT_TRUE(FramesUntilLogged(1));
  const std::string body = BodyOf(peer.Requests().back());
  ASSERT_EQ(body.rfind("zip:", 0), 0u);
  const std::vector<std::uint8_t> stream(body.begin() + 4, body.end());
  const auto plain = script::BrotliCodec::Decompress(stream);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(std::string(plain->begin(), plain->end()), "packed body");

  ASSERT_TRUE(Run("Log = {} GameUtil.HttpPost(Server .. 'broken', 'x', {}, Record)"));
  ASSERT_TRUE(FramesUntilLogged(1));
  EXPECT_EQ(Eval("return Log[1]"), "false ");
  EXPECT_TRUE(capture.Contains("###### HttpPost Err : "));
  // Failures the scripts' callbacks heard are warnings: a game that handles them logs no error
  // (and passes --fail-on-error).
  EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
}

// A server that streams without end, or announces more than a phone should hold: the request
// stops at the body cap (a setting, 1 MiB here) and the script is called back with a failure and
// no part of the body; the log says why.
TEST_F(GameUtilHttpTest, AnswersPastTheBodyCapFailWithoutTheirBytes) {
  host::VelGlobal::HttpMaxBodyMegabytes = 1;
  const std::string reason = "failed: the answer is larger than 1048576 bytes";
  for (const std::string path : {"endless", "huge"}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(Run("Log = {} GameUtil.HttpGet(Server .. '" + path +
                    "', function(ok, t) Record(ok, #t) end)"));
    ASSERT_TRUE(FramesUntilLogged(1));
    EXPECT_EQ(Eval("return Log[1]"), "false 0");
    EXPECT_TRUE(capture.Contains("HTTP request " + peer.Url(path) + " " + reason));

    ASSERT_TRUE(Run("Log = {} GameUtil.HttpPost(Server .. '" + path +
                    "', 'body', {}, function(ok, t) Record(ok, #t) end)"));
    ASSERT_TRUE(FramesUntilLogged(1));
    EXPECT_EQ(Eval("return Log[1]"), "false 0");
    EXPECT_TRUE(capture.Contains("###### HttpPost Err : the answer is larger than 1048576 bytes"));
  }
}

}  // namespace
