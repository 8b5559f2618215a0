/*
 * Gives each request an id, passes its spec to the worker and copies the worker's events back into
 * the request object. Send records the id in live_ before submitting, and Deliver looks up each
 * event by that id. live_ holds weak pointers, so an entry does not keep alive a request its
 * caller has dropped.
 */
#include "engine/web/WebRequests.h"

#include "engine/web/WebWorker.h"

namespace engine {

WebRequests::WebRequests() : WebRequests(Options{}) {}

WebRequests::WebRequests(Options options)
    : worker_(std::make_shared<WebWorker>(options.timeouts, options.maxBodyBytes)) {}

WebRequests::~WebRequests() {
  worker_.reset();  // joins the worker
  for (auto& [id, weak] : live_) {
    if (auto request = weak.lock(); request && !request->done_)
      request->Fail("the web layer stopped");
  }
}

std::shared_ptr<WebRequest> WebRequests::Send(WebRequestSpec spec) {
  const std::uint64_t id = nextId_++;
  std::shared_ptr<WebRequest> request(new WebRequest(id, spec.url, worker_));
  live_.emplace(id, request);
  worker_->Submit(id, std::move(spec));
  return request;
}

void WebRequests::Deliver() {
  for (WebWorker::Event& event : worker_->TakeEvents()) {
    const auto found = live_.find(event.id);
    if (found == live_.end()) continue;
    const std::shared_ptr<WebRequest> request = found->second.lock();
    const bool last = event.kind == WebWorker::Event::Kind::Done;
    // Done is the last event of an id, so its entry goes here even when the request itself is gone
    // or was aborted; inFlight counts it until then.
    if (last) live_.erase(found);
    if (!request || request->done_) continue;  // dropped or aborted meanwhile
    request->received_ = event.received;
    request->total_ = event.total;
    request->validator_ = std::move(event.validator);
    if (!last) continue;
    request->done_ = true;
    request->responseCode_ = event.responseCode;
    request->networkError_ = event.networkError;
    request->error_ = std::move(event.error);
    request->body_ = std::move(event.body);
    request->resumedFrom_ = event.resumedFrom;
    request->bodyInFile_ = event.bodyInFile;
  }
}

}  // namespace engine
