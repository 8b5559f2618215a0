#pragma once

#include <exception>

namespace net {

// Thrown by a MessageStream pull that would read past the valid bytes.
class MessageStreamException : public std::exception {};

}  // namespace net
