#pragma once
// A transport for tests: requests answer at a chosen frame, with a chosen
// status and body, and every request sent is kept for inspection.
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace engine {

class ScriptedTransport : public HttpTransport {
 public:
  struct Answer {
    long status = -1;
    std::string body;
    int frames = 1;  // answered in the frame hook this many frames after the send (at least 1)
  };

  // The next request to url gets this answer; answers for one URL are used in order.
  void script(const std::string& url, Answer answer);
  // For requests nothing was scripted for; by default -1 after one frame.
  void setFallback(Answer answer) { fallback_ = std::move(answer); }

  void start(std::shared_ptr<const HttpRequest> request, Done done) override;
  void frame() override;
  void cancelAll() override { inFlight_.clear(); }

  const std::vector<std::shared_ptr<const HttpRequest>>& sent() const { return sent_; }
  size_t inFlight() const { return inFlight_.size(); }
  int64_t frames() const { return frame_; }

 private:
  struct Flight {
    int64_t due;
    Answer answer;
    Done done;
  };

  std::map<std::string, std::vector<Answer>> scripts_;
  Answer fallback_;
  std::vector<Flight> inFlight_;  // in send order
  std::vector<std::shared_ptr<const HttpRequest>> sent_;
  int64_t frame_ = 0;
};

}  // namespace engine
