#pragma once
// Transfers on one worker thread with libcurl's multi interface. At most
// maxConnections transfers run at once; the others wait in order and their
// time-out clocks start only when their transfer does.
#include <curl/curl.h>

#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/net/HttpTransport.h"

namespace engine {

class CurlTransport : public HttpTransport {
 public:
  explicit CurlTransport(size_t maxConnections = 8);
  ~CurlTransport() override;

  void start(std::shared_ptr<const HttpRequest> request, Done done) override;
  void cancelAll() override;

 private:
  struct Transfer;
  struct Job {
    std::shared_ptr<const HttpRequest> request;
    Done done;
  };

  void run();
  void begin(Job job);
  void finish(Transfer* transfer, long status);  // of an active transfer
  void complete(std::unique_ptr<Transfer> transfer, long status);
  void collectFinished();
  void expireIdle();
  void dropAll();

  const size_t maxConnections_;
  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::deque<Job> incoming_;  // guarded by mutex_
  bool stopping_ = false;     // guarded by mutex_
  std::thread worker_;
  // Worker thread only.
  std::deque<Job> waiting_;
  std::deque<std::unique_ptr<Transfer>> active_;
};

}  // namespace engine
