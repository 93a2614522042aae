#pragma once
// The developer test scene (developer builds only): a white screen with one
// button per request of the legacy client, one that erases the local user
// data after asking, and two that restart the game at the logo as a new or a
// finished player. Building it fills the game status with fixed test data.
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Signals.h"
#include "scenes/SceneLayer.h"

namespace engine {
class ColourLayer;
class Layer;
class Scene;
}  // namespace engine
class PageAndScrollLayer;

class ApiDebug : public SceneLayer {
 public:
  struct ButtonItem {
    std::string title;
    std::function<void()> callback;
  };

  static constexpr float kRowHeight = 128;
  static constexpr float kRowX = 48;
  static constexpr float kRowLift = 16;
  static constexpr const char* kClientName = "Clnt_and";
  static constexpr const char* kEraseButton = "Erase Data";
  static constexpr const char* kEraseQuestion = "ユーザーデータを消去します。\nよろしいですか？";
  static constexpr const char* kErasedText = "けしました";
  static constexpr const char* kYes = "は　い";
  static constexpr const char* kNo = "い い え";
  static constexpr const char* kOk = "OK";

  static engine::Scene* createScene();
  ~ApiDebug() override;
  bool init() override;

  void ButtonSet();
  void addButton(const std::string& title, std::function<void()> callback);

  const std::vector<ButtonItem>& buttons() const { return buttons_; }
  PageAndScrollLayer* list() const { return list_; }
  engine::ColourLayer* background() const { return background_; }

 private:
  void listen();
  void addRequestButtons();
  void addTestData();
  void addRestartButtons();
  void askBeforeErasing();
  void eraseUserData();
  void buildList();

  engine::ColourLayer* background_ = nullptr;
  engine::Layer* content_ = nullptr;
  std::vector<ButtonItem> buttons_;
  PageAndScrollLayer* list_ = nullptr;
  // This scene's own listeners; the legacy client's master listeners are its own.
  std::vector<engine::Signals::Id> listeners_;
};
