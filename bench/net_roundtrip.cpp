// Messages through NetworkEventMgr (main thread -> network thread -> peer -> back to the
// callback, Update polled in a loop as a frame loop would) against a plain blocking socket doing
// the same exchange with the same loopback peer in the same run. The script variant sends from a
// Lua function and counts replies in a Lua callback, through the script bindings.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "NoScripts.h"
#include "engine/core/Engine.h"
#include "luabind/LuaState.h"
#include "luabind/ScriptSource.h"
#include "luabind/wLua.h"
#include "net/MessageStream.h"
#include "net/NetworkEventMgr.h"
#include "net/TCPFrame.h"
#include "script/bind/ClassBindings.h"
#include "script/ScriptContext.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

constexpr int kEchoProto = 1;  // the peer sends these frames back
constexpr int kSinkProto = 2;  // the peer only counts these
constexpr std::size_t kBodySize = 32;

// Loopback peer: one thread per client, cutting frames, counting them, echoing kEchoProto ones.
class FramePeer {
 public:
  FramePeer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&a), length) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
      throw std::runtime_error("FramePeer: cannot listen");
    }
    m_port = ntohs(a.sin_port);
    m_acceptor = std::thread([this] { Accept(); });
  }
  ~FramePeer() {
    ::shutdown(m_listener, SHUT_RDWR);
    m_acceptor.join();
    {
      std::lock_guard lock(m_mutex);
      for (int fd : m_clients) ::shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& t : m_serving) t.join();
    for (int fd : m_clients) ::close(fd);
    ::close(m_listener);
  }

  int Port() const { return m_port; }
  std::uint64_t Frames() const { return m_frames.load(std::memory_order_acquire); }

 private:
  void Accept() {
    for (;;) {
      const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) return;
      const int on = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      std::lock_guard lock(m_mutex);
      m_clients.push_back(fd);
      m_serving.emplace_back([this, fd] { Serve(fd); });
    }
  }

  void Serve(int fd) {
    net::MessageStream in;
    Bytes out;
    std::vector<std::uint8_t> chunk(256 * 1024);
    for (;;) {
      const ssize_t n = ::recv(fd, chunk.data(), chunk.size(), 0);
      if (n <= 0) return;
      in.push_bytes(std::span(chunk).first(std::size_t(n)));
      std::uint64_t frames = 0;
      out.clear();
      net::TCPFrame::Cut(in, [&](int proto, std::span<const std::uint8_t> body) {
        ++frames;
        if (proto != kEchoProto) return;
        net::MessageStream framed(0);
        net::TCPFrame::Append(framed, proto, body);
        out.insert(out.end(), framed.data().begin(), framed.data().end());
      });
      for (std::size_t sent = 0; sent < out.size();) {
        const ssize_t w = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (w <= 0) return;
        sent += std::size_t(w);
      }
      m_frames.fetch_add(frames, std::memory_order_release);
    }
  }

  int m_listener = -1;
  int m_port = 0;
  std::atomic<std::uint64_t> m_frames{0};
  std::mutex m_mutex;
  std::vector<int> m_clients;
  std::vector<std::thread> m_serving;
  std::thread m_acceptor;
};

FramePeer& Peer() {
  static FramePeer peer;
  return peer;
}

// The system side: one connection through its own NetworkEventMgr.
struct SystemClient {
  SystemClient() {
    mgr.Start();
    id = mgr.StartConnect(
        "127.0.0.1", Peer().Port(),
        [this](int type, std::int64_t, int, std::optional<std::span<const std::uint8_t>>) {
          if (type == net::NetworkBaseEvent::NetworkEvent_ConnectOK) connected = true;
          if (type == net::NetworkBaseEvent::NetworkEvent_ReceivedMessage) ++received;
        });
    while (!connected) Frame();
  }
  // One frame's worth of network work on the main thread.
  void Frame() {
    mgr.Update();
    std::this_thread::yield();
  }

  net::NetworkEventMgr mgr;
  std::int64_t id = 0;
  bool connected = false;
  std::uint64_t received = 0;
};

// The baseline: a blocking socket framing and writing each message itself.
class BlockingClient {
 public:
  BlockingClient() {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(Peer().Port()));
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      throw std::runtime_error("BlockingClient: cannot connect");
    }
    const int on = 1;
    setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }
  ~BlockingClient() { ::close(m_fd); }

  void Send(int proto, const Bytes& body) {
    m_frame.clear();
    net::TCPFrame::Append(m_frame, proto, body);
    Write(m_frame.data());
  }
  void Write(std::span<const std::uint8_t> bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
      const ssize_t w = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (w <= 0) throw std::runtime_error("BlockingClient: send");
      sent += std::size_t(w);
    }
  }
  void ReceiveOne(std::size_t bodySize) {
    std::uint8_t buffer[net::TCPFrame::kMaxFrameSize];
    const std::size_t want = bodySize + net::TCPFrame::kHeaderSize;
    for (std::size_t got = 0; got < want;) {
      const ssize_t n = ::recv(m_fd, buffer + got, want - got, 0);
      if (n <= 0) throw std::runtime_error("BlockingClient: recv");
      got += std::size_t(n);
    }
  }

 private:
  int m_fd = -1;
  net::MessageStream m_frame;
};

// The one-way baseline: a blocking socket that frames messages into a buffer of its own and
// writes it whole when it fills up and when flushed, as a plain buffered client does.
class BufferedClient {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  BufferedClient() : m_socket() { m_out.reserve(kBufferSize + net::TCPFrame::kMaxFrameSize); }

  void Send(int proto, const Bytes& body) {
    m_frame.clear();
    net::TCPFrame::Append(m_frame, proto, body);
    const std::span<const std::uint8_t> bytes = m_frame.data();
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    if (m_out.size() >= kBufferSize) Flush();
  }
  void Flush() {
    m_socket.Write(m_out);
    m_out.clear();
  }

 private:
  BlockingClient m_socket;
  net::MessageStream m_frame;
  Bytes m_out;
};

void WaitForPeerFrames(std::uint64_t target, const std::function<void()>& frame) {
  while (Peer().Frames() < target) frame();
}

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double Percentile(std::vector<double> samples, double p) {
  std::sort(samples.begin(), samples.end());
  const std::size_t at = std::min(samples.size() - 1, std::size_t(p * double(samples.size())));
  return samples[at];
}

// Messages per second from the caller to the peer: all sent, then until the peer has them all.
// Round trips on the plain blocking socket, each timed in microseconds.
void TimeBaselineTrips(BlockingClient& baseline, const std::vector<std::uint8_t>& body, int trips,
                       std::vector<double>& us) {
  for (int i = 0; i < trips; ++i) {
    const auto start = Clock::now();
    baseline.Send(kEchoProto, body);
    baseline.ReceiveOne(body.size());
    us.push_back(Seconds(Clock::now() - start) * 1e6);
  }
}

// Round trips per second of both sides, their ratio and the latency distributions.
void ReportRoundTrips(benchmark::State& state, const std::string& name,
                      const std::vector<double>& systemMs, const std::vector<double>& baselineUs) {
  double systemTotalMs = 0;
  for (double v : systemMs) systemTotalMs += v;
  double baselineTotalUs = 0;
  for (double v : baselineUs) baselineTotalUs += v;
  const double systemPerS = double(systemMs.size()) / (systemTotalMs / 1e3);
  const double baselinePerS = double(baselineUs.size()) / (baselineTotalUs / 1e6);
  state.counters[name + "_rt_per_s"] = systemPerS;
  state.counters["base_rt_per_s"] = baselinePerS;
  state.counters["ratio_" + name + "_to_base"] = systemPerS / baselinePerS;
  state.counters[name + "_p50_ms"] = Percentile(systemMs, 0.50);
  state.counters[name + "_p90_ms"] = Percentile(systemMs, 0.90);
  state.counters[name + "_p99_ms"] = Percentile(systemMs, 0.99);
  state.counters[name + "_max_ms"] = Percentile(systemMs, 1.0);
  state.counters["base_p50_us"] = Percentile(baselineUs, 0.50);
  state.counters["base_p99_us"] = Percentile(baselineUs, 0.99);
}

void BM_NetOneWay(benchmark::State& state) {
  const int messages = int(state.range(0));
  const Bytes body(kBodySize, 0x5A);
  SystemClient system;
  BufferedClient baseline;
  double systemSeconds = 0;
  double baselineSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    std::uint64_t target = Peer().Frames() + std::uint64_t(messages);
    for (int i = 0; i < messages; ++i) system.mgr.SendMessage(system.id, kSinkProto, body);
    WaitForPeerFrames(target, [&] { system.Frame(); });
    systemSeconds += Seconds(Clock::now() - start);

    start = Clock::now();
    target = Peer().Frames() + std::uint64_t(messages);
    for (int i = 0; i < messages; ++i) baseline.Send(kSinkProto, body);
    baseline.Flush();
    WaitForPeerFrames(target, [] { std::this_thread::yield(); });
    baselineSeconds += Seconds(Clock::now() - start);
  }
  const double total = double(messages) * double(state.iterations());
  state.counters["sys_msgs_per_s"] = total / systemSeconds;
  state.counters["base_msgs_per_s"] = total / baselineSeconds;
  state.counters["ratio_sys_to_base"] = baselineSeconds / systemSeconds;
}
BENCHMARK(BM_NetOneWay)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Round trips paced as a game at 60 frames per second: the message is sent at the start of a
// frame, and each frame runs Update once, then sleeps out the rest of its 16.7 ms; the time runs
// to the frame whose Update delivers the echo.
std::vector<double> PacedTrips(SystemClient& system, const Bytes& body, int trips) {
  constexpr auto kFrame = std::chrono::microseconds(16667);
  std::vector<double> ms;
  auto frame = Clock::now();
  for (int i = 0; i < trips; ++i) {
    const std::uint64_t before = system.received;
    const auto start = Clock::now();
    system.mgr.SendMessage(system.id, kEchoProto, body);
    for (;;) {
      system.mgr.Update();
      if (system.received != before) break;
      frame += kFrame;
      std::this_thread::sleep_until(frame);
    }
    ms.push_back(Seconds(Clock::now() - start) * 1e3);
    frame += kFrame;
    std::this_thread::sleep_until(frame);
  }
  return ms;
}

// Round trips, one message in flight at a time, with the latency distribution of each path:
// frames back to back, then frames at 60 per second.
void BM_NetRoundTrip(benchmark::State& state) {
  const int systemTrips = int(state.range(0));
  const int baselineTrips = int(state.range(1));
  const int pacedTrips = int(state.range(2));
  const Bytes body(kBodySize, 0xA5);
  SystemClient system;
  BlockingClient baseline;
  std::vector<double> systemMs;
  std::vector<double> baselineUs;
  std::vector<double> pacedMs;
  for (auto _ : state) {
    for (int i = 0; i < systemTrips; ++i) {
      const std::uint64_t before = system.received;
      const auto start = Clock::now();
      system.mgr.SendMessage(system.id, kEchoProto, body);
      while (system.received == before) system.Frame();
      systemMs.push_back(Seconds(Clock::now() - start) * 1e3);
    }
    TimeBaselineTrips(baseline, body, baselineTrips, baselineUs);
    pacedMs = PacedTrips(system, body, pacedTrips);
  }
  ReportRoundTrips(state, "sys", systemMs, baselineUs);
  state.counters["sys60fps_p50_ms"] = Percentile(pacedMs, 0.50);
  state.counters["sys60fps_p99_ms"] = Percentile(pacedMs, 0.99);
}
BENCHMARK(BM_NetRoundTrip)
    ->Args({200, 5000, 100})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

using bench::NoScripts;

// The script's side: sends from Lua, counts echoes in its NetworkEventMgr callback.
constexpr const char* kScript = R"(
received = 0
local body = string.rep('\165', 32)
function OnNet(type, id, protoId, msg)
  if type == 4 then connected = true elseif type == 8 then received = received + 1 end
end
function Connect(port) conn = NetworkEventMgr.StartConnect('127.0.0.1', port, OnNet) end
function Send() NetworkEventMgr.SendMessage(conn, 1, body) end
)";

struct ScriptClient {
  ScriptClient() : context(engine) {
    luabind::wLua::L =
        std::make_unique<luabind::LuaState>(std::make_unique<NoScripts>(), [] { return false; });
    L = luabind::wLua::L->Raw();
    script::BindNetworkEventMgr(L, context);
    if (luaL_dostring(L, kScript) != 0) throw std::runtime_error(lua_tostring(L, -1));
    net::NetworkEventMgr::Instance().Start();
    lua_getglobal(L, "Connect");
    lua_pushinteger(L, Peer().Port());
    lua_call(L, 1, 0);
    while (!Global("connected")) Frame();
  }
  ~ScriptClient() {
    net::NetworkEventMgr::Instance().Stop();
    luabind::wLua::L.reset();
  }
  void Frame() {
    net::NetworkEventMgr::Instance().Update();
    std::this_thread::yield();
  }
  double Global(const char* name) {
    lua_getglobal(L, name);
    const double v = lua_isboolean(L, -1) ? lua_toboolean(L, -1) : lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
  }
  void Send() {
    lua_getglobal(L, "Send");
    lua_call(L, 0, 0);
  }

  engine::Engine engine;
  script::ScriptContext context;
  lua_State* L = nullptr;
};

// Round trips from a script: SendMessage called from Lua, the echo counted by the Lua callback.
void BM_NetRoundTripScript(benchmark::State& state) {
  const int scriptTrips = int(state.range(0));
  const int baselineTrips = int(state.range(1));
  const Bytes body(kBodySize, 0xA5);
  ScriptClient client;
  BlockingClient baseline;
  std::vector<double> scriptMs;
  std::vector<double> baselineUs;
  for (auto _ : state) {
    for (int i = 0; i < scriptTrips; ++i) {
      const double before = client.Global("received");
      const auto start = Clock::now();
      client.Send();
      while (client.Global("received") == before) client.Frame();
      scriptMs.push_back(Seconds(Clock::now() - start) * 1e3);
    }
    TimeBaselineTrips(baseline, body, baselineTrips, baselineUs);
  }
  ReportRoundTrips(state, "lua", scriptMs, baselineUs);
}
BENCHMARK(BM_NetRoundTripScript)
    ->Args({200, 5000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
