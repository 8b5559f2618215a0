#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "FullBacklogListener.h"
#include "LogCapture.h"
#include "LoopbackPeer.h"
#include "PollUntil.h"
#include "SocketProbe.h"
#include "net/NetworkEventMgr.h"
#include "net/TCPFrame.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using nettest::LoopbackPeer;
using Clock = std::chrono::steady_clock;
using E = net::NetworkBaseEvent;

struct Event {
  int type;
  std::int64_t id;
  int proto;
  // Keeps "no body" apart from "empty body": an empty frame is recorded as a vector of size 0, a
  // connection event as nullopt, and the two compare unequal.
  std::optional<Bytes> body;
  bool operator==(const Event&) const = default;
};

// Lets GoogleTest print events in failed comparisons. Bodies appear only as a size, so two events
// that differ just in body content print the same text.
std::ostream& operator<<(std::ostream& os, const Event& e) {
  os << "{type " << e.type << ", id " << e.id << ", proto " << e.proto;
  if (e.body) os << ", " << e.body->size() << " bytes";
  return os << "}";
}

// This and the next four helpers build the expected connection events: protocol id 0 and no body.
// A callback that passed anything else for them would fail the comparison.
Event Ok(std::int64_t id) {
  return {E::NetworkEvent_ConnectOK, id, 0, std::nullopt};
}
Event Fail(std::int64_t id) {
  return {E::NetworkEvent_ConnectFail, id, 0, std::nullopt};
}
Event Lost(std::int64_t id) {
  return {E::NetworkEvent_ConnectionLost, id, 0, std::nullopt};
}
Event Error(std::int64_t id) {
  return {E::NetworkEvent_ConnectionError, id, 0, std::nullopt};
}
Event Closed(std::int64_t id) {
  return {E::NetworkEvent_SocketClosed, id, 0, std::nullopt};
}
Event Message(std::int64_t id, int proto, Bytes body) {
  return {E::NetworkEvent_ReceivedMessage, id, proto, std::move(body)};
}

// Encodes with the production Append, so a peer can send what the manager itself would put on the
// wire. Framed(2, {10, 20, 30}) gives 7, 0, 2, 0, 10, 20, 30: the length counts the 4 header
// bytes.
Bytes Framed(int proto, const Bytes& body) {
  net::MessageStream s;
  net::TCPFrame::Append(s, proto, body);
  return s.getBytes();
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A bound socket that does not listen: connects to its port are refused.
class RefusingPort {
 public:
  // The zeroed port asks the kernel for a free one, and getsockname reads back which it chose. The
  // socket stays bound for the object's lifetime, so the port remains reserved while connects to
  // it are refused.
  RefusingPort() {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), length) != 0 ||
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
      throw std::runtime_error("RefusingPort: bind");
    }
    m_port = ntohs(a.sin_port);
  }
  ~RefusingPort() { ::close(m_fd); }
  int Port() const { return m_port; }

 private:
  int m_fd = -1;
  int m_port = 0;
};

// The main thread's view: every callback is recorded; Update is called as a frame loop would.
class Network : public ::testing::Test {
 protected:
  // The limit of 2000 ms is below UpdateUntil's default of 3 s, so a connect that times out is
  // still reported within one wait.
  void SetUp() override {
    mgr.SetConnectTimeOut(2000);
    mgr.Start();
  }

  // One recorder serves all connections, and the id tells their events apart. The body is copied,
  // so the record does not depend on the span after the callback returns. The lambda holds the
  // fixture's address and must not be called after the fixture is gone.
  net::NetworkCallback Record() {
    return [this](int type, std::int64_t id, int proto,
                  std::optional<std::span<const std::uint8_t>> body) {
      Event e{type, id, proto, std::nullopt};
      if (body) e.body = Bytes(body->begin(), body->end());
      events.push_back(std::move(e));
    };
  }

  template <typename Pred>
  bool UpdateUntil(Pred done, std::chrono::milliseconds timeout = 3s) {
    mgr.Update();
    return testsupport::PollUntil(done, [&] { mgr.Update(); }, timeout);
  }

  // Keeps delivery order, so comparing the whole result with an expected vector also rules out
  // duplicates, extra events and a wrong order.
  std::vector<Event> Of(std::int64_t id) const {
    std::vector<Event> out;
    for (const Event& e : events)
      if (e.id == id) out.push_back(e);
    return out;
  }
  std::size_t Count(std::int64_t id, int type) const {
    std::size_t n = 0;
    for (const Event& e : events) n += e.id == id && e.type == type;
    return n;
  }
  bool Has(std::int64_t id, int type) const { return Count(id, type) > 0; }

  // Needs a listening peer. A failed connect is recorded as a test failure but the id is returned
  // all the same, because an ASSERT cannot be used in a function that returns a value.
  std::int64_t Connect(const LoopbackPeer& peer, const std::string& host = "127.0.0.1") {
    const std::int64_t id = mgr.StartConnect(host, peer.Port(), Record());
    EXPECT_TRUE(UpdateUntil([&] { return Has(id, E::NetworkEvent_ConnectOK); })) << host;
    return id;
  }

  // Sends through an echo peer and waits for the answer.
  bool RoundTrip(std::int64_t id, const Bytes& body = {1, 2, 3}) {
    // Counting first keeps an earlier echo from satisfying the wait. The echo must also be the
    // newest event of the connection: if a loss arrived in the same Update, the comparison with
    // back() would give false.
    const std::size_t before = Count(id, E::NetworkEvent_ReceivedMessage);
    mgr.SendMessage(id, 42, body);
    return UpdateUntil([&] { return Count(id, E::NetworkEvent_ReceivedMessage) > before; }) &&
           Of(id).back() == Message(id, 42, body);
  }

  // Returns once the network thread has handled every request made before: the new
  // connection's ConnectOK is queued after every event those requests raise.
  void Barrier(const LoopbackPeer& peer) { mgr.Disconnect(Connect(peer)); }

  testsupport::LogCapture log;  // outlives the network thread, which logs too
  std::vector<Event> events;
  // Declared last and so destroyed first, while the event list that its callbacks append to still
  // exists.
  net::NetworkEventMgr mgr;
};

// StartConnect and AssignUniqueConnectID draw on the same counter, and the id is returned before
// the outcome of the connect is known.
TEST_F(Network, IdsCountUpFromOne) {
  EXPECT_EQ(mgr.StartConnect("127.0.0.1", 1, {}), 1);
  EXPECT_EQ(mgr.StartConnect("127.0.0.1", 1, {}), 2);
  EXPECT_EQ(mgr.AssignUniqueConnectID(), 3);
}

TEST_F(Network, ConnectSendReceive) {
  LoopbackPeer peer;
  const std::int64_t id = Connect(peer);
  // The full history is compared, so a second ConnectOK would fail here.
  EXPECT_EQ(Of(id), std::vector<Event>{Ok(id)});
  EXPECT_TRUE(mgr.IsConnected(id));
  mgr.SendMessage(id, 7, Bytes{'h', 'i'});
  ASSERT_TRUE(UpdateUntil([&] { return Has(id, E::NetworkEvent_ReceivedMessage); }));
  EXPECT_EQ(Of(id).back(), Message(id, 7, {'h', 'i'}));
  // Length and protocol id are 16-bit little-endian fields. The length 6 is the 4-byte header plus
  // the 2 bytes of body.
  EXPECT_EQ(peer.Received(0), (Bytes{6, 0, 7, 0, 'h', 'i'}));
}

TEST_F(Network, LargestBodyIsSentAndOneMoreIsRefused) {
  LoopbackPeer peer;
  const std::int64_t id = Connect(peer);
  // 65532 + 4 = 65536 does not fit the 16-bit length field, while 65531 + 4 = 65535 just does. The
  // oversized message goes first: had any part of it been sent, the peer would hold more than
  // 65535 bytes. The refusal costs only a warning, and the connection stays usable.
  mgr.SendMessage(id, 7, Bytes(65532, 1));
  mgr.SendMessage(id, 8, Bytes(65531, 2));
  ASSERT_TRUE(UpdateUntil([&] { return Has(id, E::NetworkEvent_ReceivedMessage); }));
  EXPECT_EQ(Of(id).back(), Message(id, 8, Bytes(65531, 2)));
  const Bytes wire = peer.Received(0);
  ASSERT_EQ(wire.size(), 65535u);
  EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 4), (Bytes{0xFF, 0xFF, 8, 0}));
  EXPECT_EQ(log.Messages(engine::LogType::Warning),
            std::vector<std::string>{"TCPConnect AddSendData protoid:7 length:65536 >= 65536"});
}

// Messages to one connection are framed together until a request for another connection, or
// one too long to frame, comes between: every connection still gets its own in order.
TEST_F(Network, InterleavedMessagesToTwoConnectionsKeepTheirOrder) {
  LoopbackPeer peerA(LoopbackPeer::Mode::Record);
  LoopbackPeer peerB(LoopbackPeer::Mode::Record);
  const std::int64_t a = Connect(peerA);
  const std::int64_t b = Connect(peerB);
  mgr.SendMessage(a, 1, Bytes{1});
  mgr.SendMessage(a, 2, Bytes{2, 2});
  mgr.SendMessage(b, 3, Bytes{3});
  mgr.SendMessage(a, 4, Bytes(65532, 4));  // refused, between two of a's messages
  mgr.SendMessage(a, 5, Bytes{});
  mgr.SendMessage(b, 6, Bytes{6});
  mgr.Disconnect(b);
  mgr.SendMessage(b, 7, Bytes{7});  // after the disconnect: never sent
  mgr.SendMessage(a, 8, Bytes{8});
  const Bytes wantA = Concat({Framed(1, {1}), Framed(2, {2, 2}), Framed(5, {}), Framed(8, {8})});
  const Bytes wantB = Concat({Framed(3, {3}), Framed(6, {6})});
  ASSERT_TRUE(peerA.WaitForReceived(0, wantA.size()));
  ASSERT_TRUE(peerB.WaitForReceived(0, wantB.size()));
  ASSERT_TRUE(UpdateUntil([&] { return Has(b, E::NetworkEvent_SocketClosed); }));
  Barrier(peerA);
  EXPECT_EQ(peerA.Received(0), wantA);
  EXPECT_EQ(peerB.Received(0), wantB);
  EXPECT_EQ(log.Messages(engine::LogType::Warning),
            std::vector<std::string>{"TCPConnect AddSendData protoid:4 length:65536 >= 65536"});
}

TEST_F(Network, EmptyBodyArrivesAsEmptyAndWideProtocolIdIsCut) {
  LoopbackPeer peer;
  const std::int64_t id = Connect(peer);
  // The protocol id keeps its low 16 bits: 70000 - 65536 = 4464, which is 0x1170 and travels as
  // 0x70, 0x11. With no body argument the frame is the header alone, and the receiver reports an
  // empty body, not a missing one.
  mgr.SendMessage(id, 70000);
  ASSERT_TRUE(UpdateUntil([&] { return Has(id, E::NetworkEvent_ReceivedMessage); }));
  EXPECT_EQ(Of(id).back(), Message(id, 4464, Bytes{}));
  EXPECT_EQ(peer.Received(0), (Bytes{4, 0, 0x70, 0x11}));
}

TEST_F(Network, FramesSplitAtEveryByteArriveWholeAndNeverEarly) {
  LoopbackPeer peer(LoopbackPeer::Mode::Record);
  const std::int64_t id = Connect(peer);
  ASSERT_TRUE(peer.WaitForClients(1));
  const Bytes first = Framed(1, {});
  const Bytes wire = Concat({first, Framed(2, {10, 20, 30})});
  for (std::size_t i = 0; i < wire.size(); ++i) {
    peer.Send(0, std::span(wire).subspan(i, 1));
    // Until the network thread has read this byte on its own.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
      const auto socket = nettest::ProbeConnectionTo(peer.Port());
      return socket && socket->received == i + 1 && socket->unread == 0;
    })) << "byte " << i << " was not read";
    mgr.Update();
    const std::size_t complete = (i + 1 >= first.size()) + (i + 1 == wire.size());
    EXPECT_LE(Count(id, E::NetworkEvent_ReceivedMessage), complete) << "after byte " << i;
  }
  ASSERT_TRUE(UpdateUntil([&] { return Count(id, E::NetworkEvent_ReceivedMessage) == 2; }));
  EXPECT_EQ(Of(id), (std::vector<Event>{Ok(id), Message(id, 1, {}), Message(id, 2, {10, 20, 30})}));
}

TEST_F(Network, SeveralFramesInOneReadArriveInOrder) {
  LoopbackPeer peer(LoopbackPeer::Mode::Record);
  const std::int64_t id = Connect(peer);
  ASSERT_TRUE(peer.WaitForClients(1));
  // A single send carries all three frames. Their protocol ids 3, 1, 2 are deliberately unsorted,
  // so the comparison shows arrival order.
  peer.Send(0, Concat({Framed(3, {1}), Framed(1, {}), Framed(2, Bytes(1000, 9))}));
  ASSERT_TRUE(UpdateUntil([&] { return Count(id, E::NetworkEvent_ReceivedMessage) == 3; }));
  EXPECT_EQ(Of(id), (std::vector<Event>{Ok(id), Message(id, 3, {1}), Message(id, 1, {}),
                                        Message(id, 2, Bytes(1000, 9))}));
}

TEST_F(Network, PeerCloseIsConnectionLost) {
  LoopbackPeer peer;
  const std::int64_t id = Connect(peer);
  // The round trip proves that the peer has accepted client 0 before it is told to close it.
  ASSERT_TRUE(RoundTrip(id));
  peer.CloseClient(0);
  ASSERT_TRUE(UpdateUntil([&] { return Has(id, E::NetworkEvent_ConnectionLost); }));
  EXPECT_EQ(Of(id).back(), Lost(id));
  EXPECT_FALSE(mgr.IsConnected(id));
}

TEST_F(Network, LengthFieldBelowFourBreaksTheConnection) {
  LoopbackPeer peer(LoopbackPeer::Mode::Record);
  // One peer serves all four connections, so the loop variable is both the bad length and the
  // client index: with length 2, three clients must have been accepted.
  for (std::uint8_t length = 0; length < 4; ++length) {
    const std::int64_t id = Connect(peer);
    ASSERT_TRUE(peer.WaitForClients(length + 1u));
    // A valid frame precedes the bad one in the same send. It must still be delivered, before the
    // error ends the connection.
    peer.Send(length, Concat({Framed(5, {1}), Bytes{length, 0, 9, 0, 0, 0, 0, 0}}));
    ASSERT_TRUE(UpdateUntil([&] { return Has(id, E::NetworkEvent_ConnectionLost); }));
    EXPECT_EQ(Of(id), (std::vector<Event>{Ok(id), Message(id, 5, {1}), Error(id), Lost(id)}));
    EXPECT_FALSE(mgr.IsConnected(id));
    EXPECT_TRUE(peer.WaitForEnd(length));
  }
  EXPECT_TRUE(log.Contains("frame length 3 is below 4"));
}

TEST_F(Network, FailedConnectReportsOneConnectFailAndLeavesNothingBehind) {
  LoopbackPeer peer;
  RefusingPort refusing;
  const struct {
    std::string host;
    int port;
  } cases[] = {{"127.0.0.1", refusing.Port()},
               {"no-such-host.invalid", 80},
               {"127.0.0.1", 70000},
               {std::string("127.0.0.1\0x", 11), peer.Port()}};
  for (const auto& c : cases) {
    const std::int64_t id = mgr.StartConnect(c.host, c.port, Record());
    ASSERT_TRUE(UpdateUntil([&] { return Has(id, E::NetworkEvent_ConnectFail); })) << c.host;
    // Not in the connection table: a disconnect finds nothing to close.
    mgr.Disconnect(id);
    // Had the disconnect found a connection, its SocketClosed would be queued ahead of the
    // barrier's ConnectOK and show up in the comparison below.
    Barrier(peer);
    EXPECT_EQ(Of(id), std::vector<Event>{Fail(id)}) << c.host;
    EXPECT_FALSE(mgr.IsConnected(id));
  }
  // One warning for each case, and none from the barrier connections in between.
  EXPECT_EQ(log.Messages(engine::LogType::Warning).size(), std::size(cases));
}

TEST_F(Network, PendingConnectTimesOutWhileOthersKeepTalking) {
  mgr.SetConnectTimeOut(300);
  LoopbackPeer peer;
  nettest::FullBacklogListener stuck;
  const std::int64_t talking = Connect(peer);
  // Taken before the request is made, so the measured time cannot come out shorter than the
  // timeout itself.
  const auto start = Clock::now();
  const std::int64_t pending = mgr.StartConnect("127.0.0.1", stuck.Port(), Record());
  int roundTrips = 0;
  while (!Has(pending, E::NetworkEvent_ConnectFail) && Clock::now() - start < 3s) {
    // Each round trip pumps Update, which also delivers the pending connection's failure and so
    // ends the loop. If the hanging connect blocked the network thread, these would stall and the
    // count would stay below 3.
    if (RoundTrip(talking)) ++roundTrips;
  }
  const auto elapsed = Clock::now() - start;
  EXPECT_EQ(Of(pending), std::vector<Event>{Fail(pending)});
  EXPECT_GE(elapsed, 300ms);
  EXPECT_GE(roundTrips, 3);
  EXPECT_TRUE(RoundTrip(talking));
}

TEST_F(Network, DisconnectInTheSameFrameAsStartConnectReportsOnlySocketClosed) {
  LoopbackPeer peer;
  const std::int64_t id = mgr.StartConnect("127.0.0.1", peer.Port(), Record());
  mgr.Disconnect(id);
  EXPECT_FALSE(mgr.IsConnected(id));
  ASSERT_TRUE(UpdateUntil([&] { return Has(id, E::NetworkEvent_SocketClosed); }));
  // A ConnectOK or ConnectFail raised late for this id would be delivered by now, so the exact
  // comparison can exclude both.
  Barrier(peer);
  EXPECT_EQ(Of(id), std::vector<Event>{Closed(id)});
}

TEST_F(Network, DisconnectSendsEverythingQueuedBeforeSocketClosed) {
  // A small receive buffer and a paused reader: the frames cannot all leave at once.
  LoopbackPeer peer(LoopbackPeer::Mode::Record, "127.0.0.1", 64 * 1024);
  const std::int64_t id = Connect(peer);
  ASSERT_TRUE(peer.WaitForClients(1));
  peer.SetReading(false);
  constexpr int kFrames = 256;  // 16 MB, more than the socket buffers hold
  // The index runs from 0 to 255 and fits one byte, so it serves as protocol id and as fill byte,
  // and marks each frame at both ends.
  for (int i = 0; i < kFrames; ++i) mgr.SendMessage(id, i, Bytes(65531, std::uint8_t(i)));
  mgr.Disconnect(id);
  // The id counts as disconnected from the moment of the call, although its data is still being
  // sent.
  EXPECT_FALSE(mgr.IsConnected(id));
  // Here the timeout is the expected result: SocketClosed must not be reported while bytes are
  // still waiting for the paused peer.
  EXPECT_FALSE(UpdateUntil([&] { return Has(id, E::NetworkEvent_SocketClosed); }, 100ms));
  peer.SetReading(true);
  ASSERT_TRUE(UpdateUntil([&] { return Has(id, E::NetworkEvent_SocketClosed); }, 10s));
  // SocketClosed tells only that the manager's side is finished. The peer may still be reading, so
  // its bytes are compared once it has seen the end.
  ASSERT_TRUE(peer.WaitForEnd(0));
  const Bytes wire = peer.Received(0);
  ASSERT_EQ(wire.size(), std::size_t(kFrames) * 65535);
  for (int i = 0; i < kFrames; ++i) {
    // Each frame takes 4 + 65531 = 65535 bytes. The checks cover the header, the first body byte
    // at offset 4 and the last at offset 65534, so a lost, doubled or reordered frame shows up.
    const std::size_t at = std::size_t(i) * 65535;
    ASSERT_EQ(Bytes(wire.begin() + at, wire.begin() + at + 5),
              (Bytes{0xFF, 0xFF, std::uint8_t(i), 0, std::uint8_t(i)}))
        << "frame " << i;
    ASSERT_EQ(wire[at + 65534], std::uint8_t(i));
  }
  EXPECT_EQ(Of(id), (std::vector<Event>{Ok(id), Closed(id)}));
}

TEST_F(Network, PeerResetReportsConnectionErrorThenConnectionLost) {
  LoopbackPeer peer(LoopbackPeer::Mode::Record);
  const std::int64_t id = Connect(peer);
  ASSERT_TRUE(peer.WaitForClients(1));
  peer.ResetClient(0);
  ASSERT_TRUE(UpdateUntil([&] { return Has(id, E::NetworkEvent_ConnectionLost); }));
  EXPECT_FALSE(mgr.IsConnected(id));
  // The connection has left the table: a late disconnect or message finds nothing.
  mgr.SendMessage(id, 1, Bytes{1});
  mgr.Disconnect(id);
  Barrier(peer);
  EXPECT_EQ(Of(id), (std::vector<Event>{Ok(id), Error(id), Lost(id)}));
  EXPECT_TRUE(log.Contains("socket failed: Connection reset by peer"));
}

TEST_F(Network, DisconnectGivesUpOnAPeerThatReadsNothing) {
  // In milliseconds. It limits how long a disconnect keeps trying to send what is queued.
  mgr.SetDisconnectWait(300);
  LoopbackPeer peer(LoopbackPeer::Mode::Record, "127.0.0.1", 64 * 1024);
  const std::int64_t id = Connect(peer);
  ASSERT_TRUE(peer.WaitForClients(1));
  peer.SetReading(false);
  constexpr std::size_t kFrames = 256;  // 16 MB, more than the socket buffers hold
  for (std::size_t i = 0; i < kFrames; ++i) mgr.SendMessage(id, 1, Bytes(65531, 7));
  const auto start = Clock::now();
  mgr.Disconnect(id);
  ASSERT_TRUE(UpdateUntil([&] { return Has(id, E::NetworkEvent_SocketClosed); }, 5s));
  EXPECT_GE(Clock::now() - start, 300ms);
  // Giving up still ends in a plain SocketClosed, with neither ConnectionError nor ConnectionLost.
  // Only the log tells of the dropped bytes.
  EXPECT_EQ(Of(id), (std::vector<Event>{Ok(id), Closed(id)}));
  EXPECT_TRUE(log.Contains("unsent bytes dropped"));
  // The socket is gone: the peer reads what reached it, then the end of the connection.
  peer.SetReading(true);
  ASSERT_TRUE(peer.WaitForEnd(0));
  EXPECT_LT(peer.Received(0).size(), kFrames * 65535);
}

// A peer sends as fast as it can while the main thread delivers nothing: the connection's
// backlog stops at its bound, every Update delivers at most one backlog, and nothing is lost.
TEST_F(Network, FloodingPeerIsHeldAtTheBacklogBoundAndLosesNothing) {
  const struct {
    const char* name;
    std::size_t body;
    std::size_t frames;
    net::NetworkEventMgr::Backlog bound;
    bool peerBlocks;  // the flood is larger than the socket buffers can hold
  } cases[] = {
      {"4-byte frames", 0, 200000, {64 << 20, 4000}, false},
      {"large frames", 60000, 300, {1 << 20, 100000}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    mgr.SetMaxQueued(c.bound.bytes, c.bound.messages);
    LoopbackPeer peer(LoopbackPeer::Mode::Record);
    const std::int64_t id = Connect(peer);
    ASSERT_TRUE(peer.WaitForClients(1));
    // A second connection whose echoes show the network thread making its passes.
    LoopbackPeer echo;
    const std::int64_t probe = Connect(echo);
    Bytes flood;
    for (std::size_t i = 0; i < c.frames; ++i) {
      const Bytes frame = Framed(int(i & 0xFFFF), Bytes(c.body, std::uint8_t(i)));
      flood.insert(flood.end(), frame.begin(), frame.end());
    }
    std::atomic<bool> sent{false};
    std::thread sender([&] {
      peer.Send(0, flood);
      sent = true;
    });
    const auto full = [&] {
      const net::NetworkEventMgr::Backlog q = mgr.Queued(id);
      return q.messages >= c.bound.messages || q.bytes >= c.bound.bytes;
    };
    ASSERT_TRUE(testsupport::WaitUntil(full));
    // Several passes of the network thread later (an echo each, on the other connection) the
    // backlog is still at its bound, with bytes waiting unread in the socket.
    for (std::size_t echoes = 1; echoes <= 10; ++echoes) {
      mgr.SendMessage(probe, 7);
      ASSERT_TRUE(testsupport::WaitUntil([&] { return mgr.Queued(probe).messages == echoes; }));
      const net::NetworkEventMgr::Backlog q = mgr.Queued(id);
      EXPECT_LE(q.messages, c.bound.messages);
      EXPECT_LE(q.bytes, c.bound.bytes + c.body);
    }
    const auto socket = nettest::ProbeConnectionTo(peer.Port());
    ASSERT_TRUE(socket);
    EXPECT_GT(socket->unread, 0);
    if (c.peerBlocks) {
      EXPECT_FALSE(sent);
    }
    std::size_t delivered = 0;
    std::size_t mostInOneUpdate = 0;
    const auto until = Clock::now() + 20s;
    while (delivered < c.frames && Clock::now() < until) {
      mgr.Update();
      const std::size_t now = Count(id, E::NetworkEvent_ReceivedMessage);
      mostInOneUpdate = std::max(mostInOneUpdate, now - delivered);
      delivered = now;
      std::this_thread::sleep_for(1ms);
    }
    sender.join();
    ASSERT_EQ(delivered, c.frames);
    EXPECT_LE(mostInOneUpdate,
              std::min(c.bound.messages, c.bound.bytes / std::max<std::size_t>(c.body, 1) + 1));
    const std::vector<Event> got = Of(id);
    for (std::size_t i = 0; i < c.frames; ++i) {
      ASSERT_EQ(got[i + 1].proto, int(i & 0xFFFF)) << "message " << i;
      ASSERT_EQ(got[i + 1].body->size(), c.body) << "message " << i;
    }
    mgr.Disconnect(id);
    ASSERT_TRUE(UpdateUntil([&] { return Has(id, E::NetworkEvent_SocketClosed); }));
  }
}

TEST_F(Network, StopClosesSilentlyAndStartResumesQueuedRequests) {
  LoopbackPeer peer;
  const std::int64_t before = Connect(peer);
  ASSERT_TRUE(RoundTrip(before));
  mgr.Stop();
  // The peer sees the connection end, yet no event for it reaches the callback, as the comparison
  // below shows.
  EXPECT_TRUE(peer.WaitForEnd(0));
  // A stopped manager still hands out ids and keeps the request. Nothing happens with it until
  // Start.
  const std::int64_t after = mgr.StartConnect("127.0.0.1", peer.Port(), Record());
  mgr.Update();
  EXPECT_EQ(Of(before), (std::vector<Event>{Ok(before), Message(before, 42, {1, 2, 3})}));
  EXPECT_TRUE(Of(after).empty());
  mgr.Start();
  ASSERT_TRUE(UpdateUntil([&] { return Has(after, E::NetworkEvent_ConnectOK); }));
  EXPECT_TRUE(RoundTrip(after));
  // Restarting must not bring a late event for the connection that Stop closed.
  EXPECT_EQ(Of(before).size(), 2u);
}

TEST_F(Network, MessageBeforeConnectOKIsDropped) {
  LoopbackPeer peer(LoopbackPeer::Mode::Record);
  mgr.Stop();  // so that both requests reach the network thread in one pass
  const std::int64_t id = mgr.StartConnect("127.0.0.1", peer.Port(), Record());
  mgr.SendMessage(id, 1, Bytes{1});
  mgr.Start();
  ASSERT_TRUE(UpdateUntil([&] { return Has(id, E::NetworkEvent_ConnectOK); }));
  mgr.SendMessage(id, 2, Bytes{2});
  ASSERT_TRUE(peer.WaitForReceived(0, 5));
  Barrier(peer);
  EXPECT_EQ(peer.Received(0), (Bytes{5, 0, 2, 0, 2}));
}

TEST_F(Network, ConnectionWithoutCallbackStillWorks) {
  LoopbackPeer peer(LoopbackPeer::Mode::Record);
  const std::int64_t id = mgr.StartConnect("127.0.0.1", peer.Port(), {});
  ASSERT_TRUE(UpdateUntil([&] { return mgr.IsConnected(id); }));
  mgr.SendMessage(id, 1, Bytes{7});
  ASSERT_TRUE(peer.WaitForReceived(0, 5));
  EXPECT_EQ(peer.Received(0), (Bytes{5, 0, 1, 0, 7}));
  EXPECT_TRUE(events.empty());
}

TEST_F(Network, ConnectsOverIPv6AndByName) {
  // The constructor throws when ::1 cannot be served, which skips the test. The optional lets the
  // peer outlive the try block.
  std::optional<LoopbackPeer> v6;
  try {
    v6.emplace(LoopbackPeer::Mode::Echo, "::1");
  } catch (const std::exception&) {
    GTEST_SKIP() << "no IPv6 loopback";
  }
  EXPECT_TRUE(RoundTrip(Connect(*v6, "::1")));

  // The connection takes the first address a name resolves to; serve on that one.
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  ASSERT_EQ(getaddrinfo("localhost", nullptr, &hints, &found), 0);
  char text[64] = {};
  // Writes the address in numeric form, without a reverse lookup. It reads the list that is freed
  // on the next line, so the order matters.
  getnameinfo(found->ai_addr, found->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST);
  freeaddrinfo(found);
  LoopbackPeer named(LoopbackPeer::Mode::Echo, text);
  EXPECT_TRUE(RoundTrip(Connect(named, "localhost")));
}

}  // namespace
