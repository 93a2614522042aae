#pragma once
// A headless stage for the scenes: the build's resources (fonts and the
// generated pictures), the toolkit's dialogs, a fresh settings store, and
// helpers to drive frames and read what the scenes left.
#include <memory>
#include <string>

#include "api/Api2.h"
#include "data/GameStatus.h"
#include "engine/base/LogCapture.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/ScreenSize.h"
#include "ui/ToolkitDialogs.h"

class SceneRig {
 public:
  SceneRig() {
    engine::Files::shared().setSearchPaths({h.dir(), std::string(QV_BINARY_DIR) + "/resources/"});
    ScreenSize::getInstance().init();
    ScreenSize::getInstance().setDesignResolutionSize(h.stage().view());
    installToolkitDialogs();
    Api2::reset();
    Api2::setServerUrls("http://api.test/api/1.0/", "http://img.test/");
    Api2::init();
    GameStatus::getInstance().playerStatus.init();
  }
  ~SceneRig() { Api2::reset(); }

  engine::Prefs& store() { return engine::Prefs::shared(); }
  // The first layer of the running scene, as the scene class it should be.
  template <class T>
  T* running() {
    engine::Scene* scene = h.stage().runningScene();
    if (!scene || scene->children().empty()) return nullptr;
    return dynamic_cast<T*>(scene->children().front().get());
  }
  // Seconds, at the harness's fixed step of 1/60 s.
  void seconds(double s) { h.step(static_cast<int>(s * 60 + 0.5)); }
  // A flick in two moves, a frame for each touch.
  void flick(engine::Vec2 from, engine::Vec2 by) {
    h.touchBegin(0, from);
    h.step();
    h.touchMove(0, from + by * 0.5f);
    h.step();
    h.touchMove(0, from + by);
    h.step();
    h.touchEnd(0, from + by);
    h.step();
  }

  engine::LogCapture log;
  engine::Harness h;
};
