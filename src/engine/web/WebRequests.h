#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestSpec.h"

namespace engine {

class WebWorker;

// The engine's web layer: transfers run on one worker thread (libcurl, http, https and file://
// URLs); the main thread sends requests and calls Deliver once per frame to bring every request
// object up to date. Main thread only. Destroying it stops and joins the worker; requests still
// unfinished end as network errors.
class WebRequests {
 public:
  struct Options {
    WebTimeouts timeouts;
    // An answer longer than this ends as a network error (its bytes dropped), unless the request
    // sets a cap of its own.
    std::size_t maxBodyBytes = std::size_t{512} << 20;
  };

  WebRequests();
  explicit WebRequests(Options options);
  ~WebRequests();
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  std::shared_ptr<WebRequest> Send(WebRequestSpec spec);
  std::shared_ptr<WebRequest> Get(std::string url) {
    return Send(WebRequestSpec::Get(std::move(url)));
  }

  // Applies what the worker reported since the last call.
  void Deliver();
  std::size_t inFlight() const { return live_.size(); }

 private:
  std::shared_ptr<WebWorker> worker_;
  std::unordered_map<std::uint64_t, std::weak_ptr<WebRequest>> live_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
