#pragma once
// The shared HTTP client.
//
// - send() hands the request to the transport and returns; its completion
//   runs later on the main thread, exactly once, never inside send() (an
//   immediate failure included), in the order the transfers completed. A
//   completion may send again at once.
// - Time-outs belong to the client: each request captures the connect and
//   read time-outs current when it is sent, and its clock starts when its
//   transfer does. The read time-out is inactivity, not total time.
// - quit() drops every pending request without calling its completion.
//
// Frame hook: the frame loop calls Http::shared().frame() once per frame on
// the main thread, right before it drains MainQueue. Completions travel
// through MainQueue; frame() lets the transport act at frame boundaries (the
// scripted transport counts frames there and answers due requests, which the
// drain that follows delivers in the same frame).
#include <atomic>
#include <memory>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpTransport.h"

namespace engine {

class Http {
 public:
  static Http& shared();

  Http();  // on libcurl
  explicit Http(std::shared_ptr<HttpTransport> transport);
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // Drops what the old transport had pending, as quit() does.
  void setTransport(std::shared_ptr<HttpTransport> transport);

  // Seconds; both default to 10.
  void setConnectTimeout(double seconds) { connectTimeout_ = seconds; }
  void setReadTimeout(double seconds) { readTimeout_ = seconds; }
  double connectTimeout() const { return connectTimeout_; }
  double readTimeout() const { return readTimeout_; }
  // Tests only: every request captures its time-outs multiplied by this factor,
  // so a never-answering peer costs milliseconds, not the game's 10 s per send.
  void setTimeoutScale(double factor) { timeoutScale_ = factor; }

  void send(HttpRequest request);
  void frame();
  void quit();
  // Sent requests whose completion has not run yet.
  size_t pending() const { return state_->pending; }

 private:
  // Shared with completions in flight, which may outlive a quit.
  struct State {
    std::atomic<uint64_t> epoch{0};
    std::atomic<size_t> pending{0};
  };

  std::shared_ptr<HttpTransport> transport_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  double connectTimeout_ = 10.0;
  double readTimeout_ = 10.0;
  double timeoutScale_ = 1.0;
};

}  // namespace engine
