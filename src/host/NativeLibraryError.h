#pragma once

#include <stdexcept>
#include <string>

namespace host {

// The native runtime library could not be loaded or lacks an export; carries the loader's text.
class NativeLibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace host
