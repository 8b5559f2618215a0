#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/task/Task.h"

namespace engine {

class WebWorker;

// One transfer as the main thread sees it. Its state changes only when the web layer delivers
// (once per frame, before the components' per-frame calls), so it is stable within a frame.
// Dropping the last reference to an unfinished request abandons its transfer.
class WebRequest {
 public:
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  bool isDone() const { return done_; }
  // Received bytes over the announced size; 0 while the size is unknown, 1 once done.
  float downloadProgress() const;
  std::uint64_t downloadedBytes() const { return received_; }
  // The last HTTP status; 0 when none arrived (and for file:// URLs).
  long responseCode() const { return responseCode_; }
  // A status of 400 or above arrived.
  bool isHttpError() const { return done_ && !networkError_ && responseCode_ >= 400; }
  // No usable answer: refused, unreachable, timed out, cut short, too large, aborted.
  bool isNetworkError() const { return networkError_; }
  bool succeeded() const { return done_ && !isHttpError() && !networkError_; }
  // Why it failed; empty on success.
  const std::string& error() const { return error_; }
  // The answer's body; empty after a network error, so a body cut short is never taken for one.
  const std::vector<std::uint8_t>& bytes() const { return body_; }
  // With a body file (WebRequestSpec::bodyFile): the answer's validator for a later If-Range
  // (known once its first bytes arrive), the bytes the file kept ahead of this answer's, and
  // whether the body went to the file (a 200 or the 206 asked for) rather than into bytes().
  const std::string& validator() const { return validator_; }
  std::uint64_t resumedFrom() const { return resumedFrom_; }
  bool bodyInFile() const { return bodyInFile_; }
  std::string text() const { return std::string(body_.begin(), body_.end()); }

  // Ends an unfinished request at once as a network error "aborted".
  void Abort();

 private:
  friend class WebRequests;
  WebRequest(std::uint64_t id, std::string url, std::weak_ptr<WebWorker> worker)
      : id_(id), url_(std::move(url)), worker_(std::move(worker)) {}
  void Fail(std::string error);

  const std::uint64_t id_;
  const std::string url_;
  std::weak_ptr<WebWorker> worker_;
  bool done_ = false;
  bool networkError_ = false;
  long responseCode_ = 0;
  std::uint64_t received_ = 0;
  std::int64_t total_ = -1;
  std::string error_;
  std::vector<std::uint8_t> body_;
  std::string validator_;
  std::uint64_t resumedFrom_ = 0;
  bool bodyInFile_ = false;
};

// Awaitable in a task: resumes once the request is done (at once when it is already).
inline WaitUntil WaitForRequest(std::shared_ptr<const WebRequest> request) {
  return WaitUntil{[request = std::move(request)] { return request->isDone(); }};
}

}  // namespace engine
