#pragma once

#include <cstdint>
#include <optional>

namespace nettest {

// What the kernel says of this process's own connection to a loopback port (the network
// thread's socket): the bytes it has taken in over the connection's life and how many of them
// no one has read yet.
struct SocketProbe {
  std::uint64_t received = 0;
  int unread = 0;
};

// The connection of this process to 127.0.0.1:`port`, or none.
std::optional<SocketProbe> ProbeConnectionTo(int port);

}  // namespace nettest
