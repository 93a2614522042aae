#pragma once
// The way in for a new player, passed once at tutorial step 0: a name checked
// with the server and registered, the user reloaded, the starter colour chosen
// and drawn by the starter lottery out of a breaking crystal, the first unit
// made the leader, the units revealed and explained, and the hub opened on the
// deck page at step 10. Each server call is a batch of its own, so a failure
// retries only the call that failed and nothing is granted twice.
#include <functional>
#include <string>
#include <vector>

#include "api/ApiManager.h"
#include "engine/base/RcPtr.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "scenes/SceneLayer.h"

namespace engine {
class ColourLayer;
class Scene;
class Sprite;
class TextField;
}  // namespace engine
class DialogLayer;
class LotteryCrystal;
class LotteryReveal;
class PageAndScrollLayer;

class SceneUserRegist : public SceneLayer {
 public:
  enum RegistState {
    REGIST_NAME_ENTRY = 0,
    REGIST_NAME_SHOWN = 1,
    REGIST_SEND = 2,
    REGIST_SENDING = 3,
    REGIST_REGISTERED = 4,
    REGIST_WAIT_1 = 6,
    REGIST_WAIT_2 = 9,
    REGIST_STARTER = 10,
  };
  // The starter's server calls, in their order; each is retried alone.
  enum StarterCall { STARTER_LOTTERY, STARTER_UNITS, STARTER_LEADER };

  static constexpr int kMaxNameLength = 8;
  static constexpr int kNameFieldLength = 12;
  static constexpr const char* kPlaceholder = "最大８文字まで";
  static constexpr const char* kEmptyName = "名前を入力してください。";
  static constexpr const char* kLongName = "８文字以内で入力してください。";
  static constexpr const char* kNameTaken = "名前の重複がありました。";
  static constexpr const char* kFailureText = "通信に失敗しました。";
  static constexpr const char* kOkButton = "Ｏ　Ｋ";
  static constexpr const char* kColourButton = "O K";
  static constexpr const char* kEndButton = "OK";
  static const char* const kNameText;
  static const char* const kColourText;
  static const char* const kStarterText;
  static constexpr int kColours = 4;
  static constexpr double kEndFadeTime = 0.5;

  static engine::Scene* createScene();
  ~SceneUserRegist() override;
  bool init() override;
  void update(float dt) override;

  void NameEntry();
  void ChackName();
  void DeckSelect();
  void checkNetWork(int colour);
  void setLeaderUnit(int colour);
  void GachaEff(int colour);
  void GachaResult();
  void LoadingStart();
  // The protect text of the first `count` owned units: the first is the leader.
  static std::string protectText(size_t count);
  // The unit ids of the stored starter lottery answer, in its order.
  static std::vector<int> drawnUnits();

  int state() const { return state_; }
  const std::string& name() const { return name_; }
  const std::vector<int>& results() const { return results_; }
  const ApiManager& apiManager() const { return apiManager_; }
  engine::Layer* designLayer() const { return design_; }
  engine::Layer* nameLayer() const { return nameLayer_; }
  engine::Layer* colourLayer() const { return colourLayer_; }
  engine::Layer* resultLayer() const { return resultLayer_; }
  engine::TextField* nameField() const { return nameField_; }
  PageAndScrollLayer* colourPages() const { return colourPages_; }
  LotteryCrystal* crystal() const { return crystal_.get(); }
  LotteryReveal* reveal() const { return reveal_.get(); }
  bool registered() const { return registered_; }

  // The name window's "Ｏ　Ｋ".
  void pressNameButton();

 private:
  void addLayers();
  void addNameWindowParts(engine::Node* window);
  void startBatch(int code, const std::string& first, void (SceneUserRegist::*onEnd)(),
                  void (SceneUserRegist::*onError)());
  void onNameChecked();
  void onNameCheckFailed();
  void sendRegistration();
  void onRegistered();
  void onUserLoaded();
  void onRegistrationFailed();
  void addColourPages();
  void showColourText();
  void addArrows();
  void chooseColour(int colour);
  void runStarterCall();
  void onLotteryDrawn();
  void onUnitsLoaded();
  void onLeaderSet();
  void onStarterFailed();
  void showStarterText();
  void openHub();
  // A template dialog with one button and a centred decorated text; the
  // back key closes it only when its callback carries nothing.
  DialogLayer* showMessage(engine::Node* parent, engine::Size2 size, const std::string& button,
                           const std::string& text, std::function<void()> then = nullptr);
  void showNameMessage(const std::string& text);

  engine::ColourLayer* background_ = nullptr;
  engine::Sprite* backgroundPicture_ = nullptr;
  engine::Layer* design_ = nullptr;
  engine::Layer* nameLayer_ = nullptr;
  engine::Layer* colourLayer_ = nullptr;
  engine::Layer* resultLayer_ = nullptr;
  engine::TextField* nameField_ = nullptr;
  PageAndScrollLayer* colourPages_ = nullptr;
  engine::RcPtr<LotteryCrystal> crystal_;
  engine::RcPtr<LotteryReveal> reveal_;
  ApiManager apiManager_;
  engine::RcPtr<engine::TouchListener> touchListener_;
  int state_ = REGIST_NAME_ENTRY;
  std::string name_;
  // The name of the registration last sent, whose answer may have been lost.
  std::string sentName_;
  bool registered_ = false;
  int colour_ = 0;
  StarterCall starterCall_ = STARTER_LOTTERY;
  bool starterShown_ = false;
  std::vector<int> results_;
};
