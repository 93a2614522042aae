/*
 * Answers requests from per-URL scripts, counted in frames instead of real time. Each request uses
 * up the next scripted answer for its URL, or gets the fallback when none is left, and waits in
 * flight until a frame call reaches its due frame.
 */
#include "engine/net/ScriptedTransport.h"

#include <algorithm>

namespace engine {

void ScriptedTransport::script(const std::string& url, Answer answer) {
  scripts_[url].push_back(std::move(answer));
}

void ScriptedTransport::start(std::shared_ptr<const HttpRequest> request, Done done) {
  Answer answer = fallback_;
  auto it = scripts_.find(request->url());
  if (it != scripts_.end() && !it->second.empty()) {
    answer = std::move(it->second.front());
    it->second.erase(it->second.begin());
  }
  // At least one frame ahead, so Done never runs inside start(): at frame 5, a delay of 0 is due
  // at 6 and a delay of 3 at 8.
  const int64_t due = frame_ + std::max(1, answer.frames);
  sent_.push_back(std::move(request));
  inFlight_.push_back(Flight{due, std::move(answer), std::move(done)});
}

void ScriptedTransport::frame() {
  ++frame_;
  // Answers due now, in send order; taken out first, as a Done may send again.
  std::vector<Flight> due;
  auto firstLater = std::stable_partition(inFlight_.begin(), inFlight_.end(),
                                          [this](const Flight& f) { return f.due <= frame_; });
  std::move(inFlight_.begin(), firstLater, std::back_inserter(due));
  inFlight_.erase(inFlight_.begin(), firstLater);
  for (auto& flight : due) flight.done(flight.answer.status, std::move(flight.answer.body));
}

}  // namespace engine
