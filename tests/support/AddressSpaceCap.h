#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

namespace testsupport {

// While it lives, caps this process's address space at what is mapped now plus `headroom`, so
// that an allocation running away (a memory limit no longer enforced) fails at once instead of
// taking the machine's memory. Not under AddressSanitizer, whose reservations the cap would
// starve: `active` says whether the cap holds.
class AddressSpaceCap {
 public:
  explicit AddressSpaceCap(std::size_t headroom) {
#if !defined(__SANITIZE_ADDRESS__)
    if (::getrlimit(RLIMIT_AS, &saved_) != 0) return;
    std::size_t pages = 0;
    if (!(std::ifstream("/proc/self/statm") >> pages)) return;
    rlimit cap = saved_;
    cap.rlim_cur = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + headroom;
    if (saved_.rlim_max != RLIM_INFINITY && cap.rlim_cur > saved_.rlim_max) return;
    active_ = ::setrlimit(RLIMIT_AS, &cap) == 0;
#else
    (void)headroom;
#endif
  }
  ~AddressSpaceCap() {
    if (active_) ::setrlimit(RLIMIT_AS, &saved_);
  }
  AddressSpaceCap(const AddressSpaceCap&) = delete;
  AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;

  bool active() const { return active_; }

 private:
  rlimit saved_{};
  bool active_ = false;
};

}  // namespace testsupport
