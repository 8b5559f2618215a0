#pragma once

#include <stdexcept>

namespace sdk {

// A failure reported by an SDK call (an Android call that throws, a missing class).
class SdkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace sdk
