#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/web/WebRequestSpec.h"

namespace engine {

// The thread that runs every transfer on one libcurl multi handle. The main thread hands specs
// over and takes events back, each through a list guarded by one lock that is held only to add
// to it or to take all of it. Every submitted id ends in exactly one Done event.
class WebWorker {
 public:
  struct Event {
    enum class Kind { Progress, Done };
    std::uint64_t id = 0;
    Kind kind = Kind::Progress;
    std::uint64_t received = 0;
    std::int64_t total = -1;  // -1 while the size is unknown
    long responseCode = 0;
    bool networkError = false;
    std::string error;
    std::vector<std::uint8_t> body;
    // Of an answer whose body went to the request's body file.
    std::string validator;  // its strong ETag, else its Last-Modified
    std::uint64_t resumedFrom = 0;
    bool bodyInFile = false;
  };

  WebWorker(WebTimeouts defaults, std::size_t maxBodyBytes);
  // Stops the thread, abandoning every transfer, and joins it.
  ~WebWorker();
  WebWorker(const WebWorker&) = delete;
  WebWorker& operator=(const WebWorker&) = delete;

  void Submit(std::uint64_t id, WebRequestSpec spec);
  // Ends the transfer (Done with a network error "aborted") unless it has ended already.
  void Cancel(std::uint64_t id);
  std::vector<Event> TakeEvents();

 private:
  struct Transfer;
  struct Inbox {
    std::vector<std::pair<std::uint64_t, WebRequestSpec>> submitted;
    std::vector<std::uint64_t> cancelled;
    bool stop = false;
  };

  void Run();
  void Begin(std::uint64_t id, WebRequestSpec spec, std::vector<Event>& out);
  void End(std::uint64_t id, CURLcode result, std::vector<Event>& out);
  void ReportProgress(std::vector<Event>& out);

  const WebTimeouts defaults_;
  const std::size_t maxBodyBytes_;
  CURLM* multi_ = nullptr;

  std::mutex inboxMutex_;
  Inbox inbox_;
  std::mutex eventsMutex_;
  std::vector<Event> events_;

  // Worker thread only.
  std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
  std::unordered_map<CURL*, std::uint64_t> ids_;

  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace engine
