// The hub's start-up download of the player's server-owned data: the batch,
// the retry dialog on failure, and the page its end opens.
#include <algorithm>

#include "api/ApiCallType.h"
#include "data/DataSetting.h"
#include "data/GameStatus.h"
#include "scenes/SceneTop.h"
#include "scenes/SceneTopInternal.h"
#include "scenes/TutorialStep.h"
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"

using namespace SceneTopInternal;

namespace {

constexpr engine::Size2 kFailureSize{512, 256};
constexpr float kDialogLabelLift = 32;
constexpr int kDialogLabelWidth = 448;

// The downloads of every start, each with its first argument.
constexpr std::pair<int, const char*> kDownloads[] = {{API_GET_USER, ""},
                                                      {API_GET_USER_UNITS, ""},
                                                      {API_GET_BATTLE_CLEAR_FLAG, ""},
                                                      {API_GET_BOOK, ""},
                                                      {API_GET_NEW_NOTICE, "1"}};

}  // namespace

// The calls that a failed batch left queued run first in the next one, so a
// retry adds only the others.
void SceneTop::startDownloads() {
  apiManager_.resetMember();
  for (const auto& [code, first] : kDownloads)
    if (!isQueued(code)) apiManager_.addApiProcess(code, first, "");
  apiManager_.setDLErrCallback([this] { onDownloadError(); });
  apiManager_.setDLEndCallback([this] { onDownloadEnd(); });
}

// --- the start-up download

// A user table that gives no record is a failed download: the player keeps the
// record held in memory and may try again.
void SceneTop::onDownloadEnd() {
  if (!DataSetting::setUserData()) {
    onDownloadError();
    return;
  }
  Refresh();
  route();
}

void SceneTop::route() {
  GameStatus& game = GameStatus::getInstance();
  const int step = tutorialStep();
  currentPage_ = PAGE_NONE;
  if (const int page = tutorialStartPage(step)) {
    SceneIDChanger(page);
  } else if (game.returnPage != 0 && !tutorialKeepsReturnPage(step)) {
    const int stored = game.returnPage;
    SceneIDChanger(stored == PAGE_TOP || isPageWithObject(stored) ? stored : PAGE_TOP);
    game.returnPage = 0;
  } else {
    SceneIDChanger(PAGE_TOP);
  }
}

bool SceneTop::isQueued(int code) const {
  const auto& queued = apiManager_.queue();
  return std::any_of(queued.begin(), queued.end(), [code](const auto& call) { return call.type == code; });
}

// Without the player's data no menu button may be enabled, so the retry is the
// only way on and the back key must not close it.
void SceneTop::onDownloadError() {
  if (DialogLayer* dialog = showDialog(kFailureSize, kRetryButton, kFailureText, [this](int) { startDownloads(); }))
    dialog->setBackkeyClose(false);
}

DialogLayer* SceneTop::showDialog(engine::Size2 size, const std::string& button, const std::string& text,
                                  std::function<void(int)> onButton) {
  DialogLayer* dialog = DialogLayer::create(true);
  if (!dialog) return nullptr;
  FlexibleWindow* window = dialog->makeTemplateDialog(effect_, size, button, std::move(onButton));
  if (!window) return dialog;
  if (DecorateLabel* message = DecorateLabel::create()) {
    message->setAnchorPoint({0.5f, 0.5f});
    message->setHorizon(engine::HAlign::Centre);
    message->setWidth(kDialogLabelWidth);
    message->setPosition(window->contentSize().w / 2, window->contentSize().h / 2 + kDialogLabelLift);
    message->setText(text);
    window->add(message);
  }
  return dialog;
}
