/*
 * Runs the request layer against real servers on the local machine: an nginx process for files,
 * status codes and rate limits, and a scripted peer for stalled, partial or paced answers and for
 * echoing what was sent. A transfer's result is taken in by calling Deliver, so most tests start a
 * request, pump Deliver until it reports done, and then read its outcome. An outcome is a success,
 * an HTTP error with the server's status, or a network error with a reason. The last part runs a
 * component's coroutine in engine frames instead of pumping by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "EngineFixture.h"
#include "HttpPeer.h"
#include "NginxServer.h"
#include "TempFolder.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/web/WebRequests.h"

namespace {

using namespace std::chrono_literals;
using engine::WebRequest;
using engine::WebRequests;
using engine::WebRequestSpec;
using testsupport::HttpPeer;

// Delivers until the request is done, or fails the test after a real-time deadline.
void Await(WebRequests& web, const WebRequest& request, std::chrono::milliseconds limit = 5s) {
  // A fatal assertion returns from this helper alone, so after a timeout the calling test goes on
  // and its later expectations look at an unfinished request.
  ASSERT_TRUE(testsupport::PollUntil([&] { return request.isDone(); }, [&] { web.Deliver(); }, limit))
      << request.url();
}

// The i / 251 term breaks the 256-byte period that i * 7 has on its own: byte 0 is 0, but byte 256
// is (1792 + 1) & 0xFF = 1. A block that is lost, repeated or swapped therefore shows up in a
// comparison. Zero bytes and bytes above 127 occur too, so the body must pass through unaltered as
// binary.
std::string Pattern(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return text;
}

// One nginx serves the whole suite because starting a process for each test would be slow, while
// web_ is new for each test, so no transfer carries over from one to the next.
class WebRequestsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The extra locations give a throttled folder, a redirect from http to a file URL and a 500
    // answer with a known body.
    server_ = std::make_unique<testsupport::NginxServer>(
        "location /slow/ { limit_rate 400k; }\n"
        "    location = /to-file { return 302 file:///etc/hostname; }\n"
        "    location = /broken { return 500 'server trouble'; }");
    server_->Write("hello.txt", "hello, web");
    server_->Write("big.bin", Pattern(300 * 1024));
    // At the configured 400 KiB/s these 160 KiB take nominally 0.4 s: long enough to sample
    // progress, and well inside the 5 s deadline.
    server_->Write("slow/big.bin", Pattern(160 * 1024));
  }
  // Ends the server with the suite instead of leaving it to static destruction at process exit.
  static void TearDownTestSuite() { server_.reset(); }

  static inline std::unique_ptr<testsupport::NginxServer> server_;
  WebRequests web_;
};

TEST_F(WebRequestsTest, GetDeliversBodyAndStatus) {
  const auto request = web_.Get(server_->Url("big.bin"));
  // This holds however quickly the server answers only because completion waits for a Deliver
  // call, and none has been made yet.
  EXPECT_FALSE(request->isDone());
  Await(web_, *request);
  EXPECT_TRUE(request->succeeded());
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_FALSE(request->isHttpError());
  EXPECT_FALSE(request->isNetworkError());
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->text(), Pattern(300 * 1024));
  EXPECT_EQ(request->downloadedBytes(), 300u * 1024);
  EXPECT_EQ(request->downloadProgress(), 1.0f);
  EXPECT_EQ(web_.inFlight(), 0u);
}

// An HTTP error means that the server answered with a failing status; a network error means that
// no usable answer came. The table expects at most one of the two for each URL, and success
// exactly when neither is set.
TEST_F(WebRequestsTest, OutcomesOfFailures) {
  testsupport::TempFolder folder("web");
  std::ofstream(folder.path() / "local.txt") << "from disk";
  int closedPort = 0;
  {
    // Opening a peer and letting the scope destroy it yields a port number on which nothing
    // listens any more, so a connection to it is refused.
    HttpPeer gone(HttpPeer::Echo);
    closedPort = gone.port();
  }
  struct Case {
    std::string url;
    bool httpError;
    bool networkError;
    long code;
    std::string body;
  };
  const Case cases[] = {
      {server_->Url("missing.txt"), true, false, 404, ""},
      {server_->Url("broken"), true, false, 500, "server trouble"},
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", false, true, 0, ""},
      {"file://" + (folder.path() / "local.txt").string(), false, false, 0, "from disk"},
      {"file://" + (folder.path() / "none.txt").string(), false, true, 0, ""},
      {server_->Url("to-file"), false, true, 302, ""},  // no redirect into local files
      {"ftp://127.0.0.1/x", false, true, 0, ""},
      {"", false, true, 0, ""},
  };
  // In the redirect row the status 302 stays readable although the request ends as a network
  // error, because the refusal comes after the server's answer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const auto request = web_.Get(c.url);
    Await(web_, *request);
    EXPECT_EQ(request->isHttpError(), c.httpError);
    EXPECT_EQ(request->isNetworkError(), c.networkError);
    EXPECT_EQ(request->succeeded(), !c.httpError && !c.networkError);
    // The error text is filled for both kinds of failure and empty on success, so callers can log
    // it without asking which kind it was.
    EXPECT_EQ(request->error().empty(), request->succeeded()) << request->error();
    // A code of 0 in the table means that the status is not checked, not that it must be 0.
    if (c.code != 0) {
      EXPECT_EQ(request->responseCode(), c.code);
    }
    // An empty body likewise means no check: nginx sends an error page of its own with the 404.
    if (!c.body.empty()) {
      EXPECT_EQ(request->text(), c.body);
    }
  }
}

TEST_F(WebRequestsTest, ProgressRisesWhileTheBodyArrives) {
  const auto request = web_.Get(server_->Url("slow/big.bin"));
  std::vector<float> seen;
  // The poll's result is not looked at here; if the time runs out, the succeeded() assertion below
  // fails instead.
  testsupport::PollUntil([&] { return request->isDone(); },
                         [&] {
                           web_.Deliver();
                           // Sampled after Deliver, so the round that completes the request also
                           // records its final progress.
                           seen.push_back(request->downloadProgress());
                         },
                         5s, 5ms);
  ASSERT_TRUE(request->succeeded()) << request->error();
  // Equal neighbours are allowed, since several samples can fall between two arrivals of data;
  // what must not happen is a step back.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // Without a value strictly between 0 and 1, a progress that jumps from nothing to complete would
  // pass the other checks.
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 1; }));
  EXPECT_EQ(seen.back(), 1.0f);
}

TEST_F(WebRequestsTest, TransferCutShortIsANetworkError) {
  {
    HttpPeer peer([](const std::string&) {
      return HttpPeer::Answer{HttpPeer::Partial(std::string(1000, 'x'), 500)};
    });
    const auto request = web_.Get(peer.Url("half"));
    Await(web_, *request);
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_FALSE(request->succeeded());
  }
  // The server itself goes away half way through a rate-limited file.
  testsupport::NginxServer dying("location / { limit_rate 200k; }");
  // 300 KiB at 200 KiB/s is nominally 1.5 s of transfer, which leaves time to kill the server part
  // way.
  dying.Write("big.bin", Pattern(300 * 1024));
  const auto request = web_.Get(dying.Url("big.bin"));
  // Waits until part of the body is in. Killing the server earlier could test a failed connection
  // rather than a broken transfer, and the empty bytes() below would prove nothing.
  ASSERT_TRUE(testsupport::PollUntil([&] { return request->downloadedBytes() > 0; },
                                     [&] { web_.Deliver(); }));
  dying.Kill();
  Await(web_, *request);
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_TRUE(request->bytes().empty());  // what arrived is no answer
}

// Endless, oversized, trickling and too slow answers, all at once: each ends as a network error
// with its reason and none of its bytes, the rate limits scaled down to a second.
TEST_F(WebRequestsTest, AnswersPastTheCapOrTooSlowEndWithoutTheirBytes) {
  // Each path breaks a different limit. The endless answer fills the 65536-byte cap with four
  // chunks of 16384 and passes it with the fifth; the announced one claims 10 MiB up front; the
  // trickle brings 10 bytes each 100 ms, or 100 B/s.
  HttpPeer peer([](const std::string& request) {
    const std::string path = HttpPeer::PathOf(request);
    if (path == "/endless") return HttpPeer::Paced(HttpPeer::Head(), std::string(16384, 'e'), 0ms);
    if (path == "/announced") return HttpPeer::Paced(HttpPeer::Head(10 << 20), "a", 10ms);
    if (path == "/trickle") return HttpPeer::Paced(HttpPeer::Head(), std::string(10, 't'), 100ms);
    return HttpPeer::Paced(HttpPeer::Head(4500), std::string(150, 's'), 100ms);  // 1500 B/s
  });
  // The slow answer needs 4500 / 1500 = 3 s, more than the 2.5 s it is allowed, while the trickle
  // runs at a tenth of the 1000 B/s minimum.
  engine::WebTimeouts limits;
  limits.stallSeconds = 1;
  limits.minBytesPerSecond = 1000;
  limits.minAverageBytesPerSecond = 3000;  // 4500 bytes in at most 1 + 1.5 s
  struct Case {
    std::string path;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"endless", "the answer is larger than 65536 bytes"},
      {"announced", "the answer is larger than 65536 bytes"},
      {"trickle", "too slow"},
      {"slow", "the transfer took longer than the 2.5 s its size allows"}};
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (const Case& c : cases) {
    auto spec = WebRequestSpec::Get(peer.Url(c.path));
    // Must come before the slow case reaches through timeouts->, which needs a value to be there.
    spec.timeouts = limits;
    // The size limit alone, so a busy machine's uneven pace does not trip the rate.
    if (c.path == "slow") spec.timeouts->minBytesPerSecond = 1;
    // This cap belongs to the single request; 64 * 1024 is the 65536 that the expected reasons
    // quote.
    spec.maxBodyBytes = 64 * 1024;
    // All four are sent before the first is awaited, so the test lasts about as long as its
    // slowest transfer and not as long as their sum.
    requests.push_back(web_.Send(std::move(spec)));
  }
  // Deliver serves every request of web_, so later ones may have finished while an earlier one was
  // awaited; their Await then has nothing left to wait for.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].path);
    Await(web_, *requests[i]);
    EXPECT_TRUE(requests[i]->isNetworkError());
    EXPECT_NE(requests[i]->error().find(cases[i].reason), std::string::npos)
        << requests[i]->error();
    EXPECT_TRUE(requests[i]->bytes().empty());
  }
  // An announced length past the cap is refused before its body is taken in.
  EXPECT_EQ(requests[1]->downloadedBytes(), 0u);
}

TEST_F(WebRequestsTest, TimeoutsAndSizeLimit) {
  HttpPeer stall(HttpPeer::Stall);
  auto spec = WebRequestSpec::Get(stall.Url("never"));
  // The total of 0.2 s is the limit that should end this request, as the peer takes the request
  // and then stays silent.
  spec.timeouts = engine::WebTimeouts{.connectSeconds = 1, .totalSeconds = 0.2, .stallSeconds = 0};
  const auto request = web_.Send(spec);
  Await(web_, *request);
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();

  // A cap can also be set for a whole layer. This request belongs to small, so it has to be pumped
  // through small and not through web_.
  WebRequests small(WebRequests::Options{.maxBodyBytes = 1000});
  const auto large = small.Get(server_->Url("big.bin"));
  Await(small, *large);
  EXPECT_TRUE(large->isNetworkError());
  EXPECT_NE(large->error().find("larger than 1000"), std::string::npos) << large->error();
}

TEST_F(WebRequestsTest, AbortAndDropEndTheTransfer) {
  HttpPeer stall(HttpPeer::Stall);
  const auto aborted = web_.Get(stall.Url("a"));
  // The peer must have the request before the abort, otherwise the test could end a transfer that
  // had not reached the network.
  ASSERT_TRUE(stall.WaitForRequests(1, 5s));
  aborted->Abort();
  // Abort settles the request at once, with no Deliver in between.
  EXPECT_TRUE(aborted->isDone());
  EXPECT_TRUE(aborted->isNetworkError());
  EXPECT_EQ(aborted->error(), "aborted");
  // The peer sees its connection close, which shows that the transfer itself ended and not just
  // the handle. The peer's counts add up over the test, hence 2 for the second request.
  EXPECT_TRUE(stall.WaitForClosed(1, 5s));

  auto dropped = web_.Get(stall.Url("b"));
  ASSERT_TRUE(stall.WaitForRequests(2, 5s));
  // Letting go of the caller's handle is enough to cancel; no Abort call is needed.
  dropped.reset();
  EXPECT_TRUE(stall.WaitForClosed(2, 5s));
  EXPECT_TRUE(testsupport::PollUntil([&] { return web_.inFlight() == 0; }, [&] { web_.Deliver(); }))
      << web_.inFlight() << " still in flight";
}

TEST_F(WebRequestsTest, StoppingTheLayerEndsWhatIsInFlight) {
  HttpPeer stall(HttpPeer::Stall);
  std::shared_ptr<WebRequest> request;
  {
    // The inner scope destroys the layer while the outer handle lives on, so the request must be
    // settled by the layer's destructor and stay usable after it.
    WebRequests web;
    request = web.Get(stall.Url("forever"));
    ASSERT_TRUE(stall.WaitForRequests(1, 5s));  // in flight, stalled at the peer
  }
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(request->isNetworkError());
  request->Abort();  // harmless once the layer is gone
}

// --- what goes out --------------------------------------------------------------------------

class WebRequestsPostTest : public ::testing::Test {
 protected:
  // The peer echoes the request it received as its answer, so the returned text is the exact
  // request as it went over the wire, headers and body.
  std::string Sent(WebRequestSpec spec) {
    const auto request = web_.Send(std::move(spec));
    Await(web_, *request);
    EXPECT_TRUE(request->succeeded()) << request->error();
    return request->text();
  }
  // Declared before web_ and so destroyed after it: the layer stops while its peer still exists.
  HttpPeer peer_{HttpPeer::Echo};
  WebRequests web_;
};

// A space becomes %20 and not a plus sign, the separators & and = are escaped inside a value, and
// the Chinese character becomes its three UTF-8 bytes E4 B8 AD. The marks ~ - _ . stay as they
// are.
TEST_F(WebRequestsPostTest, TextFormIsUrlEncoded) {
  engine::WebForm form;
  form.AddField("name", "a b&c=d");
  form.AddField("中", "~x-y_z.");
  const std::string sent = Sent(WebRequestSpec::Post(peer_.Url("form"), form));
  EXPECT_EQ(sent.rfind("POST /form HTTP/1.1\r\n", 0), 0u) << sent;
  EXPECT_NE(sent.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"),
            std::string::npos);
  // An Expect header would ask the server for an interim answer before the body is sent, which
  // costs a round trip or a wait.
  EXPECT_EQ(sent.find("Expect:"), std::string::npos);
  EXPECT_TRUE(sent.ends_with("\r\n\r\nname=a%20b%26c%3Dd&%E4%B8%AD=~x-y_z.")) << sent;
}

TEST_F(WebRequestsPostTest, BinaryPartMakesAMultipartForm) {
  engine::WebForm form;
  form.AddField("user", "7");
  // The zero byte in the middle catches any step that treats the data as a C string and cuts it
  // there.
  const std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0, 1, 2, 0xFF};
  form.AddBinaryData("avatar", bytes, "avatar.png", "image/png");
  const std::string sent = Sent(WebRequestSpec::Post(peer_.Url("upload"), form));
  EXPECT_NE(sent.find("\r\nContent-Type: multipart/form-data; boundary="), std::string::npos);
  const std::size_t user = sent.find("Content-Disposition: form-data; name=\"user\"\r\n\r\n7\r\n");
  const std::size_t avatar = sent.find(
      "Content-Disposition: form-data; name=\"avatar\"; filename=\"avatar.png\"\r\n"
      "Content-Type: image/png\r\n\r\n" +
      std::string(bytes.begin(), bytes.end()) + "\r\n");
  ASSERT_NE(user, std::string::npos) << sent;
  ASSERT_NE(avatar, std::string::npos) << sent;
  // Parts go out in the order in which they were added, text fields and files alike.
  EXPECT_LT(user, avatar);
}

TEST_F(WebRequestsPostTest, RawBodyCarriesOnlyTheCallersHeaders) {
  // The explicit length 7 keeps the embedded zero byte, at which a plain C string would end. With
  // the four letters of the tail the body has 11 bytes, the Content-Length expected below.
  const std::string body = std::string("zip:\0\x01\x02", 7) + "tail";
  auto spec = WebRequestSpec::PostRaw(peer_.Url("raw"), {body.begin(), body.end()});
  spec.SetRequestHeader("X-Sign", "abc123");
  const std::string sent = Sent(spec);
  EXPECT_NE(sent.find("\r\nX-Sign: abc123\r\n"), std::string::npos);
  // Raw bodies get no guessed type; the second half of the test shows that a type set by the
  // caller is passed on.
  EXPECT_EQ(sent.find("Content-Type"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("Expect"), std::string::npos);
  EXPECT_TRUE(sent.ends_with("Content-Length: 11\r\n\r\n" + body)) << sent;

  auto typed = WebRequestSpec::PostRaw(peer_.Url("json"), {'{', '}'});
  typed.SetRequestHeader("Content-Type", "application/json");
  EXPECT_NE(Sent(typed).find("\r\nContent-Type: application/json\r\n"), std::string::npos);
}

// A line break inside a value would start a new header line of the caller's making, so the request
// fails with the header's name in its error and the peer receives nothing.
TEST_F(WebRequestsPostTest, HeaderWithALineBreakIsRefused) {
  auto spec = WebRequestSpec::Get(peer_.Url("x"));
  spec.SetRequestHeader("X-Evil", "a\r\nHost: elsewhere");
  const auto request = web_.Send(spec);
  Await(web_, *request);
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_NE(request->error().find("X-Evil"), std::string::npos);
  EXPECT_TRUE(peer_.Requests().empty());
}

// --- in the frame ---------------------------------------------------------------------------

class Fetcher : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "Fetcher";
  // The URL is taken by value so that it lives in the coroutine's own frame and not in a caller's
  // temporary. The request is kept in a member so that the test can watch it while the task is
  // suspended.
  engine::Task Fetch(std::string url) {
    request = engine().web().Get(std::move(url));
    co_await engine::WaitForRequest(request);
    resumedInFrame = engine().time().frameCount();
    text = request->text();
  }
  std::shared_ptr<WebRequest> request;
  // Frame numbers count as unset while negative; the test's stop condition relies on this.
  std::int64_t resumedInFrame = -1;
  std::string text;
};

class WebRequestsFrameTest : public testsupport::EngineFixture {};

TEST_F(WebRequestsFrameTest, TaskResumesInTheFrameTheResultArrives) {
  testsupport::NginxServer server;
  server.Write("a.txt", "frame text");
  auto object = engine::GameObject::Create(engine(), "fetcher");
  Fetcher& fetcher = object->AddComponent<Fetcher>();
  // The task must have reached its co_await by the first check below, because that check reads
  // fetcher.request.
  fetcher.StartTask(fetcher.Fetch(server.Url("a.txt")));
  std::int64_t doneInFrame = -1;
  FramesUntil([&] {
    // Notes the first frame in which the request is seen done, before looking at the task. If the
    // task resumed a frame later, this number would stay behind resumedInFrame and the comparison
    // would fail.
    if (doneInFrame < 0 && fetcher.request->isDone()) doneInFrame = engine().time().frameCount();
    return fetcher.resumedInFrame >= 0;
  }, 5s);
  EXPECT_EQ(fetcher.text, "frame text");
  EXPECT_EQ(fetcher.resumedInFrame, doneInFrame);
}

}  // namespace
