/*
 * Tracks one transfer's outcome and tells the worker when the request is abandoned early.
 */
#include "engine/web/WebRequest.h"

#include "engine/web/WebWorker.h"

namespace engine {

WebRequest::~WebRequest() {
  if (done_) return;
  if (auto worker = worker_.lock()) worker->Cancel(id_);
}

float WebRequest::downloadProgress() const {
  if (done_) return 1.0f;
  // Covers both an unknown size (-1) and an announced size of 0, which would divide by zero.
  if (total_ <= 0) return 0.0f;
  const double fraction = static_cast<double>(received_) / static_cast<double>(total_);
  return static_cast<float>(fraction < 1.0 ? fraction : 1.0);
}

void WebRequest::Abort() {
  if (done_) return;
  if (auto worker = worker_.lock()) worker->Cancel(id_);
  // Being done already makes Deliver discard the worker's later Done event.
  Fail("aborted");
}

void WebRequest::Fail(std::string error) {
  done_ = true;
  networkError_ = true;
  error_ = std::move(error);
}

}  // namespace engine
