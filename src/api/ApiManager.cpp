/*
 * Works through the queued server calls as a state machine: DownloadUpdata runs one step per call,
 * and step_ picks the next one. A batch opens (1), then takes a call (2), starts it (3), polls it
 * (4) and checks its result (5), going back to 2 until the queue is empty and 7 ends it. A call
 * that cannot start or reports an error leads to 6 instead, which drops the calls' turn but leaves
 * them queued. Both endings set step_ to 0.
 */
#include "api/ApiManager.h"

#include "api/Api2.h"
#include "engine/base/Log.h"

// Destroying the view is not the same as closing it, so a batch cut short by its owner's end still
// closes its dialog.
ApiManager::~ApiManager() {
  if (dialog_) dialog_->close();
}

void ApiManager::resetMember() {
  networkState_ = NETWORK_IDLE;
  step_ = 0;
  done_ = 0;
  total_ = 0;
  currentType_ = 0;
  currentFirst_.clear();
  currentSecond_.clear();
  endCallback_ = nullptr;
  errCallback_ = nullptr;
}

void ApiManager::addApiProcess(int code, const std::string& first, const std::string& second) {
  add({code, first, second, false});
}

void ApiManager::addApiResend(int code, const std::string& first, const std::string& second) {
  add({code, first, second, true});
}

void ApiManager::add(APICALL_DATA call) {
  queue_.push_back(std::move(call));
  // Only an idle runner is armed; a call added during a batch just joins the queue and is taken by
  // that batch.
  if (networkState_ == NETWORK_IDLE) {
    step_ = 1;
    networkState_ = NETWORK_RUNNING;
  }
}

void ApiManager::DownloadUpdata(engine::Layer* layer) {
  switch (step_) {
    // The first frame after a batch turns DONE or FAILED back into IDLE.
    case 0: networkState_ = NETWORK_IDLE; break;
    case 1: openBatch(layer); break;
    case 2: takeNext(); break;
    case 3: startCurrent(); break;
    case 4: pollCurrent(); break;
    case 5: checkCurrent(); break;
    case 6: failBatch(); break;
    case 7: endBatch(); break;
    default: break;
  }
}

void ApiManager::openBatch(engine::Layer* layer) {
  Api2::init();
  done_ = 0;
  // Counted before takeNext removes entries, because the bar and percent divide by it.
  total_ = static_cast<int>(queue_.size());
  step_ = 2;
  if (dialog_) dialog_->close();
  dialog_ = ApiProgressView::open(layer);
}

void ApiManager::takeNext() {
  if (queue_.empty()) {
    step_ = 7;
    return;
  }
  // Copied out first, since erasing the front entry destroys its strings.
  currentType_ = queue_.front().type;
  currentFirst_ = queue_.front().first;
  currentSecond_ = queue_.front().second;
  currentResend_ = queue_.front().resend;
  queue_.erase(queue_.begin());
  step_ = 3;
}

void ApiManager::startCurrent() {
  // A code without an operation would leave nothing to poll: fail the batch.
  const bool started = currentResend_ ? Api2::resend(currentType_, currentFirst_, currentSecond_)
                                      : Api2::start(currentType_, currentFirst_, currentSecond_);
  if (!started) {
    engine::log("ApiManager: no call for code %d", currentType_);
    step_ = 6;
    return;
  }
  step_ = 4;
}

void ApiManager::pollCurrent() {
  if (currentType_ == API_GET_CUTIN_IMAGES || currentType_ == API_GET_FULL_SIZE_UNIT_IMAGES) showImageProgress();
  if (Api2::statusOf(currentType_) == API_STATUS_FINISHED) step_ = 5;
}

void ApiManager::showImageProgress() {
  int fetched = 0;
  int requested = 0;
  Api2::getCounter(fetched, requested);
  // 3 of 8 images give 37; with nothing requested yet the result is 0 instead of a division by
  // zero.
  int percent = requested > 0 ? fetched * 100 / requested : 0;
  if (dialog_) dialog_->setImageText(engine::strf("画像取得中（%d％）", percent));
}

void ApiManager::checkCurrent() {
  if (Api2::errorOf(currentType_) != API_ERROR_NONE) {
    step_ = 6;
    return;
  }
  step_ = 2;
  ++done_;
  // After the third of four calls the bar stands at 0.75 and the label at 75.
  if (dialog_ && total_ > 0) {
    dialog_->setBarScale(static_cast<float>(done_) / static_cast<float>(total_));
    dialog_->setPercentText(engine::strf("%d％", done_ * 100 / total_));
  }
}

// The callbacks run from a local copy: one may start the next batch on this
// runner, which resets the stored callbacks while the copy runs.
void ApiManager::failBatch() {
  step_ = 0;
  networkState_ = NETWORK_FAILED;
  auto dialog = std::move(dialog_);
  if (dialog) dialog->close();
  auto callback = errCallback_;
  if (callback) callback();
}

void ApiManager::endBatch() {
  step_ = 0;
  networkState_ = NETWORK_DONE;
  // Moved out before the callback, so a dialog opened by a new batch is not the one closed below;
  // the old one stays up while the callback runs.
  auto dialog = std::move(dialog_);
  auto callback = endCallback_;
  if (callback) callback();
  if (dialog) dialog->close();
}
