#pragma once
// Runs a screen's server calls one after another behind a progress dialog, one
// step per frame: the owner queues calls, sets an end and an error callback and
// calls DownloadUpdata from its per-frame update while the state is not
// NETWORK_IDLE.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/ApiProgressView.h"

namespace engine {
class Layer;
}

enum NetworkState {
  NETWORK_IDLE = 1,
  NETWORK_RUNNING = 2,
  NETWORK_FAILED = 3,
  NETWORK_DONE = 4,
};

class ApiManager {
 public:
  struct APICALL_DATA {
    int type = 0;
    std::string first;
    std::string second;
    bool resend = false;  // the same logical call as the last one of its code (Api2::resend)
  };

  ApiManager() = default;
  ~ApiManager();
  ApiManager(const ApiManager&) = delete;
  ApiManager& operator=(const ApiManager&) = delete;

  // Leaves the queue and the dialog of a running batch as they are.
  void resetMember();
  // Arms a batch for the owner's next frame when the runner is idle.
  void addApiProcess(int code, const std::string& first = "", const std::string& second = "");
  // As addApiProcess, for the retry of a failed call: it goes out as Api2::resend.
  void addApiResend(int code, const std::string& first = "", const std::string& second = "");
  void setDLEndCallback(const std::function<void()>& callback) { endCallback_ = callback; }
  void setDLErrCallback(const std::function<void()>& callback) { errCallback_ = callback; }
  int getNetworkState() const { return networkState_; }
  void DownloadUpdata(engine::Layer* layer);

  int step() const { return step_; }
  int done() const { return done_; }
  int total() const { return total_; }
  const std::vector<APICALL_DATA>& queue() const { return queue_; }

 private:
  void add(APICALL_DATA call);
  void openBatch(engine::Layer* layer);
  void takeNext();
  void startCurrent();
  void pollCurrent();
  void checkCurrent();
  void failBatch();
  void endBatch();
  void showImageProgress();

  int step_ = 0;
  int networkState_ = NETWORK_IDLE;
  int done_ = 0;
  int total_ = 0;
  std::vector<APICALL_DATA> queue_;
  int currentType_ = 0;
  std::string currentFirst_;
  std::string currentSecond_;
  bool currentResend_ = false;
  std::function<void()> endCallback_;
  std::function<void()> errCallback_;
  std::unique_ptr<ApiProgressView> dialog_;
};
