// The desktop start hook: reads the command line, writes its log line,
// creates the application delegate and runs the frame loop.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/App.h"
#include "engine/stage/Stage.h"

namespace {

// Opens the game's window and runs an empty scene.
class Delegate : public engine::AppDelegate {
 public:
  bool onLaunch() override {
    engine::App& app = engine::App::shared();
    if (!app.window()) app.openWindow("Quillmar of Varnel");
    engine::Stage& stage = engine::Stage::instance();
    stage.view().setFrameInterval(1.0 / 60);
    stage.runFirst(engine::Scene::create());
    return true;
  }
  void onBackground() override {
    engine::Stage::instance().stopDrawing();
    engine::Stage::instance().pause();
  }
  void onForeground() override {
    engine::Stage::instance().resume();
    engine::Stage::instance().startDrawing();
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = engine::AppOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "%s\n%s\n", error.c_str(), engine::AppOptions::usage());
    return 2;
  }
  engine::logTag("main", "start: frame %dx%d%s", int(options->frame.w), int(options->frame.h),
                 options->headless ? ", headless" : "");
  engine::App& app = engine::App::shared();
  app.configure(*options);
  Delegate delegate;
  return app.run(delegate);
}
