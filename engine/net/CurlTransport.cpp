/*
 * Runs HTTP transfers on one worker thread, which is started by the first request. Callers only
 * append to a mutex-guarded queue and wake the worker; it moves jobs to its own waiting list,
 * begins them as slots free up, drives libcurl, and then collects finished and idle transfers.
 * Each transfer leaves through one path that detaches its handle, frees it and calls Done on the
 * worker thread without the lock held. Cancelling stops and joins the worker, which drops what is
 * left without calling Done; a later request starts a new worker.
 */
#include "engine/net/CurlTransport.h"

#include <algorithm>
#include <chrono>

#include "engine/base/Log.h"

namespace engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The static makes the global init run once per process, while a failed result is logged for every
// transport created.
void initCurlOnce() {
  static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (code != CURLE_OK) log("Http: curl_global_init failed: %s", curl_easy_strerror(code));
}

}  // namespace

struct CurlTransport::Transfer {
  Job job;
  // The destructor frees this handle, so it must already be out of the multi handle by then.
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  bool connected = false;
  SteadyClock::time_point lastActivity;
  curl_off_t seenDown = 0, seenUp = 0;

  ~Transfer() {
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
  }

  void touched() { lastActivity = SteadyClock::now(); }

  // Returning anything but the full byte count would make libcurl abort the transfer.
  static size_t onBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    t->body.append(data, size * count);
    t->touched();
    return size * count;
  }
  static size_t onHeader(char*, size_t size, size_t count, void* self) {
    static_cast<Transfer*>(self)->touched();
    return size * count;
  }
  // Called once the connection is made or reused, before the request goes out.
  static int onConnected(void* self, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(self);
    t->connected = true;
    t->touched();
    return CURL_PREREQFUNC_OK;
  }
  // libcurl also calls this when nothing has moved, so only a changed byte count counts as
  // activity. This is what keeps a long upload from looking idle.
  static int onProgress(void* self, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    auto* t = static_cast<Transfer*>(self);
    if (down != t->seenDown || up != t->seenUp) {
      t->seenDown = down;
      t->seenUp = up;
      t->touched();
    }
    return 0;
  }
};

// A limit of 0 becomes 1, as with no slot the waiting jobs would never begin.
CurlTransport::CurlTransport(size_t maxConnections) : maxConnections_(std::max<size_t>(1, maxConnections)) {
  initCurlOnce();
  multi_ = curl_multi_init();
}

CurlTransport::~CurlTransport() {
  cancelAll();
  curl_multi_cleanup(multi_);
}

void CurlTransport::start(std::shared_ptr<const HttpRequest> request, Done done) {
  std::lock_guard<std::mutex> lock(mutex_);
  incoming_.push_back(Job{std::move(request), std::move(done)});
  if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
  // Ends a poll that may otherwise last 1000 ms; a wakeup sent just before the poll is not lost,
  // it makes that poll return at once.
  curl_multi_wakeup(multi_);
}

void CurlTransport::cancelAll() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!worker_.joinable()) return;
    stopping_ = true;
    curl_multi_wakeup(multi_);
  }
  // Joined without the lock, because the worker needs the mutex to see stopping_. For the same
  // reason this must not be called from a Done, which runs on the worker itself.
  worker_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  worker_ = std::thread();
  // Jobs queued after the worker's last pickup never reached its waiting list, so dropAll could
  // not drop them.
  incoming_.clear();
  stopping_ = false;
}

void CurlTransport::run() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) break;
      for (auto& job : incoming_) waiting_.push_back(std::move(job));
      incoming_.clear();
    }
    while (active_.size() < maxConnections_ && !waiting_.empty()) {
      Job job = std::move(waiting_.front());
      waiting_.pop_front();
      begin(std::move(job));
    }
    int running = 0;
    curl_multi_perform(multi_, &running);
    collectFinished();
    expireIdle();
    // Finished or expired transfers have just freed slots; fill them before sleeping in the poll.
    if (active_.size() < maxConnections_ && !waiting_.empty()) continue;
    // Short waits while transfers run, so idle connections are noticed in time.
    curl_multi_poll(multi_, nullptr, 0, active_.empty() ? 1000 : 10, nullptr);
  }
  dropAll();
}

void CurlTransport::begin(Job job) {
  auto transfer = std::make_unique<Transfer>();
  Transfer* t = transfer.get();
  t->job = std::move(job);
  t->easy = curl_easy_init();
  const HttpRequest& request = *t->job.request;
  if (!t->easy) {
    // Reported from the worker, so even this early failure does not call Done inside start().
    complete(std::move(transfer), -1);
    return;
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, request.url().c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for time-outs, which does not suit a multi-threaded program.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // A redirect is not followed: its 3xx status and body are the answer.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  // Seconds to whole milliseconds: 0.25 becomes 250.
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout() * 1000));
  curl_easy_setopt(e, CURLOPT_PRIVATE, t);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t);
  curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &Transfer::onConnected);
  curl_easy_setopt(e, CURLOPT_PREREQDATA, t);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, t);
  // The progress callback is called only with this set to 0.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  if (request.method() == HttpRequest::Method::Post) {
    t->headers = curl_slist_append(t->headers, "Content-Type: application/x-www-form-urlencoded");
    // An empty value removes the header, so libcurl does not wait for a "100 Continue" before
    // sending a larger body.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body().size()));
    // libcurl keeps this pointer without copying the bytes; the job's share of the request keeps
    // them alive. The explicit size above lets the body hold NUL bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body().data());
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  t->touched();
  if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
    complete(std::move(transfer), -1);
    return;
  }
  active_.push_back(std::move(transfer));
}

void CurlTransport::collectFinished() {
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    long status = 0;
    if (msg->data.result == CURLE_OK) {
      curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
    } else {
      // A reset after connecting gives 0, a failed name lookup or refused connection gives -1.
      status = t->connected ? 0 : -1;
    }
    // Removing the handle invalidates msg, so this comes after its last use.
    finish(t, status);
  }
}

void CurlTransport::expireIdle() {
  const auto now = SteadyClock::now();
  // Collected first, since finish erases from active_ and would break the loop over it.
  std::vector<Transfer*> idle;
  for (auto& t : active_) {
    const std::chrono::duration<double> quiet = now - t->lastActivity;
    // Before the connection is made, only libcurl's connect time-out applies. With a read time-out
    // of 10 s, any byte at 9 s moves the limit to 19 s.
    if (t->connected && quiet.count() > t->job.request->readTimeout()) idle.push_back(t.get());
  }
  for (Transfer* t : idle) finish(t, 0);
}

void CurlTransport::finish(Transfer* t, long status) {
  auto it = std::find_if(active_.begin(), active_.end(), [t](const auto& p) { return p.get() == t; });
  if (it == active_.end()) return;
  std::unique_ptr<Transfer> owned = std::move(*it);
  active_.erase(it);
  curl_multi_remove_handle(multi_, owned->easy);
  complete(std::move(owned), status);
}

// Hands the answer over and forgets the transfer.
void CurlTransport::complete(std::unique_ptr<Transfer> t, long status) {
  Done done = std::move(t->job.done);
  std::string body = std::move(t->body);
  // The handle and the request share go before the callback runs, which is why Done and the body
  // are moved out above.
  t.reset();
  done(status, std::move(body));
}

void CurlTransport::dropAll() {
  for (auto& t : active_) curl_multi_remove_handle(multi_, t->easy);
  active_.clear();
  waiting_.clear();
}

}  // namespace engine
