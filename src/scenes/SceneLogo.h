#pragma once
// The first scene: the company logo, then the notice on connections and the
// first download, each faded in and out over 2 s on white. It cannot be
// skipped. At its end the first start of an installation resets the local
// user, then the title replaces it.
#include "scenes/SceneLayer.h"

namespace engine {
class ColourLayer;
class Scene;
class Sprite;
}  // namespace engine

class SceneLogo : public SceneLayer {
 public:
  static constexpr double kFadeTime = 0.5;
  static constexpr double kStayTime = 1.0;
  static constexpr const char* kNotice =
      "※　通信について　※\nプレイ中にデータ通信をおこなう場合がありますので\n通信環境のよい場所でゲームをプレイしてください。"
      "\n\n\n※　初回起動の注意　※\nアプリダウンロード後、初めてゲームをプレイする際、\n通信環境によりデータダウンロードに\n"
      "数分かかる場合があります。\n初回起動時にはWiFi環境でのプレイを推奨します。";

  static engine::Scene* createScene();
  static SceneLogo* create();
  ~SceneLogo() override;
  bool init() override;

  // Runs once per installation: "UDataDelete" 999 marks it done.
  static void UserDataInit();
  void resourceChack();

 private:
  engine::ColourLayer* white_ = nullptr;
};
