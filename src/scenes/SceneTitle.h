#pragma once
// The title: downloads what the server has newer than the local store, fills
// the data tables from the stored masters on one worker thread, and waits for
// a tap. It also resets the local user unless the tutorial is finished.
#include <cstdint>
#include <mutex>

#include "api/ApiManager.h"
#include "engine/base/RcPtr.h"
#include "engine/input/Signals.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "scenes/SceneLayer.h"

namespace engine {
class ColourLayer;
class Scene;
class Sprite;
}  // namespace engine
class DecorateLabel;
class DialogLayer;

class SceneTitle : public SceneLayer {
 public:
  enum TitleState {
    TITLE_DOWNLOADING = 0,
    TITLE_DOWNLOADED = 3,
    TITLE_SETTING_DATA = 4,
    TITLE_DATA_READY = 5,
    TITLE_WAITING_TAP = 6,
  };
  static constexpr const char* kSettingText = "データ設定中...";
  static constexpr const char* kFailureText = "通信に失敗しました。\nアプリを一度終了し、再起動してください。";
  static constexpr const char* kFailureButton = "Ｏ　Ｋ";
  // Through white into the next scene.
  static constexpr double kFadeTime = 1.0;

  static engine::Scene* createScene();
  static SceneTitle* create();
  ~SceneTitle() override;
  bool init() override;
  void update(float dt) override;

  void DateMasterSet();

  bool onTouchBegan(const engine::Touch& touch);
  void onTouchMoved(const engine::Touch& touch);
  void onTouchEnded(const engine::Touch& touch);
  void onTouchCancelled(const engine::Touch& touch);

  int state() const { return state_; }
  engine::Layer* designLayer() const { return design_; }
  engine::TouchListener* touchListener() const { return touchListener_.get(); }
  const ApiManager& apiManager() const { return apiManager_; }

 private:
  void addLayers();
  void addPictures();
  void startDownloads();
  void listenForTouches();
  void checkTutorial();
  void showUserId();
  void onDownloadEnd();
  void onDownloadError();
  void onDataReady();
  // The worker's body: every master table setter, under the title's mutex.
  void setMasterTables();
  void openNextScene();

  engine::ColourLayer* background_ = nullptr;
  engine::Layer* design_ = nullptr;
  engine::Sprite* backgroundPicture_ = nullptr;
  engine::Sprite* logo_ = nullptr;
  engine::Sprite* idBox_ = nullptr;
  engine::Sprite* tapText_ = nullptr;
  DecorateLabel* userIdLabel_ = nullptr;
  ApiManager apiManager_;
  engine::RcPtr<DialogLayer> settingDialog_;
  engine::RcPtr<engine::TouchListener> touchListener_;
  engine::Signals::Id apiErrorListener_ = 0;
  int state_ = TITLE_DOWNLOADING;
  std::mutex mutex_;
};
