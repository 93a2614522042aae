/*
 * Runs the program from its options to its exit code. configure() stores the options that run()
 * and openWindow() read, so it comes first. run() opens audio, lets the delegate launch, drives
 * the frame loop and then takes things down in order. openWindow() ties a window to the stage, its
 * event pump and the platform text input; the delegate may call it while launching, otherwise
 * run() does.
 */
#include "engine/platform/App.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/audio/MixerAudio.h"
#include "engine/base/Log.h"
#include "engine/base/Rng.h"
#include "engine/gfx/Renderer.h"
#include "engine/input/TextInput.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/backend/headless/HeadlessWindow.h"
#include "engine/platform/backend/sdl/SdlWindow.h"
#include "engine/stage/Stage.h"

namespace engine {

namespace {

constexpr double kLongestStep = 0.25;

std::string besideExecutable(const char* relative) {
  char* base = SDL_GetBasePath();
  if (!base) return "";
  std::string dir = std::string(base) + relative;
  // SDL allocates the base path, so it is released with SDL_free once copied.
  SDL_free(base);
  return dir;
}

}  // namespace

App& App::shared() {
  static App app;
  return app;
}

void App::configure(const AppOptions& options) {
  options_ = options;
  // For a program in /opt/game/bin/ the default is /opt/game/bin/../resources/, normalised below
  // to /opt/game/resources/.
  std::string resources = options.resourceDir.empty() ? besideExecutable("../resources/") : options.resourceDir;
  // Without its ".." steps: the file service refuses every path that holds one.
  if (!resources.empty()) Files::shared().appendSearchPath(std::filesystem::path(resources).lexically_normal().string());
  if (!options.writableDir.empty()) Files::shared().setWritableDir(options.writableDir);
  // Seed 7 gives 7 to the shuffles and 8 to the presentation, so both repeat from run to run
  // without sharing a seed.
  if (options.seed) {
    Rng::shuffles().reseed(*options.seed);
    Rng::presentation().reseed(*options.seed + 1);
  }
  if (options.http == "scripted") Http::shared().setTransport(std::make_shared<ScriptedTransport>());
}

Window* App::openWindow(const std::string& title) {
  if (window_) return window_.get();
  ContextAttributes attributes = delegate_ ? delegate_->contextAttributes() : ContextAttributes{};
  if (options_.headless) {
    window_ = std::make_unique<HeadlessWindow>(title, options_.frame);
  } else {
    window_ = SdlWindow::open(title, options_.frame, attributes);
    if (!window_) {
      logTag("app", "no window could be opened; running headless");
      // loop() reads this flag too, and has to use the fixed step without sleeping once the window
      // is headless.
      options_.headless = true;
      window_ = std::make_unique<HeadlessWindow>(title, options_.frame);
    }
  }
  Stage& stage = Stage::instance();
  stage.view().setFrameSize(window_->frameSize());
  stage.setRenderer(window_->createRenderer());
  // The pump and text hooks capture this raw pointer while window_ keeps ownership, so run()
  // clears them before it resets the window.
  Window* w = window_.get();
  w->setHooks(lifecycleHooks());
  stage.setEventPump([w] { w->pumpEvents(); });
  TextInput::shared().setPlatformHooks([w](const Rect2& box) { w->startTextInput(box); }, [w] { w->stopTextInput(); });
  return w;
}

int App::run(AppDelegate& delegate) {
  // Set before onLaunch(), because an openWindow() call from there asks the delegate for context
  // attributes.
  delegate_ = &delegate;
  if (!options_.headless)
    if (std::unique_ptr<MixerAudio> audio = MixerAudio::open()) Stage::instance().setAudio(std::move(audio));
  bool launched = delegate.onLaunch();
  if (launched) {
    if (!window_) openWindow("");
    loop();
  } else {
    logTag("app", "launch refused");
  }
  // The stage ends while its renderer and window still exist; the renderer is then dropped before
  // the window that created it.
  Stage::instance().end();
  Prefs::shared().flush();
  Stage::instance().setEventPump(nullptr);
  TextInput::shared().setPlatformHooks(nullptr, nullptr);
  Stage::instance().setRenderer(nullptr);
  Stage::instance().setAudio(nullptr);
  window_.reset();
  delegate_ = nullptr;
  return launched ? 0 : 1;
}

void App::loop() {
  using Clock = std::chrono::steady_clock;
  Stage& stage = Stage::instance();
  auto last = Clock::now();
  for (int frame = 1; !stage.quitRequested(); ++frame) {
    // Frames count from 1, so a limit of 3 runs exactly three; 0 or less runs until quit is
    // requested.
    bool lastFrame = options_.frames > 0 && frame >= options_.frames;
    if (lastFrame && !options_.screenshot.empty()) stage.requestScreenshot(options_.screenshot);
    double dt = options_.step;
    if (!options_.headless) {
      auto now = Clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      // A 3 second stall advances the stage by one normal step, not by 3 seconds.
      if (dt > kLongestStep) dt = options_.step;
      last = now;
    }
    stage.frame(dt);
    if (lastFrame) break;
    if (!options_.headless) {
      // Measured from the frame's start: with a 16 ms interval and 5 ms of work it sleeps about 11
      // ms, and not at all after an overrun.
      auto next = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(stage.view().frameInterval()));
      std::this_thread::sleep_until(next);
    }
  }
}

Window::Hooks App::lifecycleHooks() {
  auto cancel = [] { Stage::instance().input().cancelAllTouches(); };
  // The delegate is looked up when the hook fires, since run() clears it at the end.
  return {[cancel] {
            cancel();
            if (AppDelegate* d = shared().delegate_) d->onBackground();
          },
          [cancel] {
            cancel();
            if (AppDelegate* d = shared().delegate_) d->onForeground();
          },
          cancel};
}

}  // namespace engine
