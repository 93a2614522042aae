/*
 * Sends requests through a replaceable transport and brings each answer back to the main thread
 * through MainQueue. Every request remembers the epoch it was sent in; quitting raises the epoch,
 * so answers already posted are recognised as stale.
 */
#include "engine/net/Http.h"

#include "engine/base/Log.h"
#include "engine/net/CurlTransport.h"
#include "engine/stage/MainQueue.h"

namespace engine {

Http& Http::shared() {
  static Http http;
  return http;
}

Http::Http() : Http(std::make_shared<CurlTransport>()) {}

Http::Http(std::shared_ptr<HttpTransport> transport) : transport_(std::move(transport)) {}

Http::~Http() { quit(); }

void Http::setTransport(std::shared_ptr<HttpTransport> transport) {
  quit();
  transport_ = std::move(transport);
}

void Http::send(HttpRequest request) {
  request.connectTimeout_ = connectTimeout_ * timeoutScale_;
  request.readTimeout_ = readTimeout_ * timeoutScale_;
  auto shared = std::make_shared<const HttpRequest>(std::move(request));
  ++state_->pending;
  const uint64_t epoch = state_->epoch;
  // Shared by all copies of the callback, so a second answer cannot lower pending twice.
  auto once = std::make_shared<std::atomic<bool>>(false);
  transport_->start(shared, [state = state_, shared, epoch, once](long status, std::string body) {
    if (once->exchange(true)) {
      log("Http: a second answer for %s dropped", shared->url().c_str());
      return;
    }
    MainQueue::instance().post([state, shared, epoch, status, body = std::move(body)]() mutable {
      if (state->epoch != epoch) return;  // dropped by quit
      // Lowered before the completion, which thus no longer counts itself and may send again.
      --state->pending;
      if (shared->completion()) shared->completion()(HttpReply{status, std::move(body), shared});
    });
  });
}

void Http::frame() { transport_->frame(); }

void Http::quit() {
  // Raised before pending is reset: an answer from epoch 0 that runs in epoch 1 returns before its
  // decrement, so the count cannot wrap below 0.
  ++state_->epoch;
  transport_->cancelAll();
  state_->pending = 0;
}

}  // namespace engine
