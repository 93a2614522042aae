/*
 * Covers the command-line options, a complete run of the App with a recording delegate, and the
 * translation of SDL events into touches, keys and lifecycle hooks. The window tests push made-up
 * events into SDL's queue. The stage's event pump hands them to the window during a step, and
 * listeners on the scene write down what arrives, so each test pushes first, then steps, then
 * compares.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>

#include "engine/input/KeyListener.h"
#include "engine/input/TouchListener.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/App.h"
#include "engine/platform/backend/sdl/SdlWindow.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

using namespace engine;

namespace {

struct RecordingDelegate : AppDelegate {
  bool onLaunch() override {
    ++launches;
    App::shared().openWindow("Quillmar of Varnel");
    Stage::instance().runFirst(Scene::create());
    // Returned only after the window and scene are up, so a refused launch still leaves both for
    // the App to deal with.
    return launchResult;
  }
  void onBackground() override { log += "B"; }
  void onForeground() override { log += "F"; }
  int launches = 0;
  bool launchResult = true;
  std::string log;
};

// For arguments that are expected to parse. A failure is reported with the parser's own message,
// and default options are returned so that the test can go on without reading an empty optional.
AppOptions options(std::vector<std::string> args) {
  std::string error;
  auto o = AppOptions::parse(args, error);
  EXPECT_TRUE(o) << error;
  return o ? *o : AppOptions{};
}

}  // namespace

TEST(AppOptions, ReadsTheDesktopCommandLine) {
  AppOptions o = options({"--size=1080x1920", "--headless", "--resources=/r", "--writable=/w", "--seed=42",
                          "--step=0.02", "--http=scripted", "--frames=3", "--screenshot=a.png"});
  EXPECT_EQ(o.frame, Size2(1080, 1920));
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.resourceDir, "/r");
  EXPECT_EQ(o.writableDir, "/w");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_DOUBLE_EQ(o.step, 0.02);
  EXPECT_EQ(o.http, "scripted");
  EXPECT_EQ(o.frames, 3);
  EXPECT_EQ(o.screenshot, "a.png");

  AppOptions defaults = options({});
  EXPECT_EQ(defaults.frame, Size2(640, 960));
  EXPECT_FALSE(defaults.headless);
  EXPECT_FALSE(defaults.seed);

  // Each argument is tried alone: incomplete or zero sizes, values that are no number or out of
  // range, unknown names, flags given a value, a missing "--" and an option with no value after
  // it.
  for (const char* bad : {"--size=640", "--size=0x960", "--seed=x", "--step=0", "--http=ftp", "--frames=-1",
                          "--bogus=1", "--headless=yes", "size=1x1", "--size", "--help=1"}) {
    // A new string for each case, so a message left by an earlier failure cannot satisfy the check
    // below.
    std::string error;
    EXPECT_FALSE(AppOptions::parse({bad}, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

TEST(AppOptions, TakesAValueAsTheNextArgumentOrAfterAnEqualsSign) {
  // Mixes both forms. The flag "--headless" stands before "--seed" to show that a flag does not
  // take the next argument as its value.
  AppOptions o = options({"--size", "320x480", "--frames=5", "--writable", "/w", "--headless", "--seed", "9"});
  EXPECT_EQ(o.frame, Size2(320, 480));
  EXPECT_EQ(o.frames, 5);
  EXPECT_EQ(o.writableDir, "/w");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.seed, 9u);
  EXPECT_FALSE(o.help);

  std::string error;
  EXPECT_FALSE(AppOptions::parse({"--bogus"}, error));
  EXPECT_EQ(error, "unknown option --bogus");
  EXPECT_FALSE(AppOptions::parse({"--frames", "--headless"}, error));  // "--headless" is no number
  // Asking for help wins over the unknown option behind it, so parsing succeeds.
  auto help = AppOptions::parse({"--help", "--bogus"}, error);
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->help);
}

TEST(App, RunsTheDelegateHeadlessForFixedSteps) {
  Harness h;
  std::string shot = h.dir() + "last.png";
  App& app = App::shared();
  app.configure(options({"--headless", "--frames=5", "--step=0.05", "--screenshot=" + shot, "--size=320x480"}));
  RecordingDelegate d;
  EXPECT_EQ(app.run(d), 0);
  EXPECT_EQ(d.launches, 1);
  EXPECT_EQ(h.frames(), 5u);
  // Five frames give only four steps of 0.05 s, so stage time ends at 0.2 s.
  EXPECT_NEAR(h.stageTime(), 4 * 0.05, 1e-9) << "the first frame has dt 0";
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(app.window(), nullptr) << "released when the run ends";

  RecordingDelegate refusing;
  refusing.launchResult = false;
  // A false from onLaunch becomes exit code 1, here in a second run of the same App.
  EXPECT_EQ(app.run(refusing), 1);
}

// SDL's dummy video driver: a real window object without a display.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App::shared().configure(options({"--size=320x480"}));
    window = SdlWindow::open("Quillmar of Varnel", {320, 480}, {});
    // Skipping in SetUp leaves out the test body, but TearDown still runs and must cope with an
    // empty window pointer.
    if (!window) GTEST_SKIP() << "no SDL video driver";
    Stage& s = h.stage();
    s.setEventPump([this] { window->pumpEvents(); });
    s.view().setFrameSize({320, 480});
    // The 640 x 960 design fits the 320 x 480 frame at exactly half scale without borders, so one
    // frame pixel is two design units.
    s.view().fitDesign(640, 960, FitPolicy::ShowAll);
    scene = Scene::create();
    h.run(scene);
    TouchListener* t = TouchListener::create();
    t->onBegan = [this](const Touch& touch) {
      touches.push_back("began " + std::to_string(touch.id) + " " + std::to_string(int(touch.location.x)) + "," +
                        std::to_string(int(touch.location.y)));
      // Returning true claims the touch, which the ended and cancelled callbacks rely on.
      return true;
    };
    t->onEnded = [this](const Touch& touch) { touches.push_back("ended " + std::to_string(touch.id)); };
    t->onCancelled = [this](const Touch&) { touches.push_back("cancelled"); };
    s.input().addTouchListener(t, scene);
    KeyListener* k = KeyListener::create();
    k->onPressed = [this](KeyEvent& e) { keys.push_back(e.code()); };
    s.input().addKeyListener(k, scene);
  }
  void TearDown() override {
    // The pump's lambda reaches through window, so it is detached before the window is released.
    h.stage().setEventPump(nullptr);
    window.reset();
  }

  // SDL copies the event into its queue, so passing the address of a local is fine.
  void push(SDL_Event e) { SDL_PushEvent(&e); }
  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  void key(SDL_Keycode sym, bool repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    push(e);
  }
  void windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    push(e);
  }

  Harness h;
  std::unique_ptr<SdlWindow> window;
  Scene* scene = nullptr;
  std::vector<std::string> touches;
  std::vector<int> keys;
};

TEST_F(SdlWindowTest, MouseIsTheFirstFingerAndEscapeIsBack) {
  EXPECT_EQ(window->title(), "Quillmar of Varnel");
  // SDL counts y down from the top and the design counts it up from the bottom: 120 pixels are 240
  // units, and 960 - 240 = 720.
  mouse(SDL_MOUSEBUTTONDOWN, 160, 120);  // frame pixels: design (320, 720) at half scale
  key(SDLK_ESCAPE, false);
  key(SDLK_ESCAPE, true);  // auto-repeat
  key(SDLK_BACKSPACE, false);
  h.step();
  mouse(SDL_MOUSEBUTTONUP, 160, 120);
  h.step();
  EXPECT_EQ(touches, (std::vector<std::string>{"began 0 320,720", "ended 0"}));
  // Three key events leave one entry: with no field being edited, the repeat and the backspace
  // give nothing.
  EXPECT_EQ(keys, (std::vector<int>{kKeyBack}));
}

TEST_F(SdlWindowTest, MinimiseRestoreAndFocusLossReachTheLifecycle) {
  std::string log;
  window->setHooks({[&] { log += "B"; }, [&] { log += "F"; }, [&] { log += "L"; }});
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  h.step();
  // The doubled minimise and restore events each reach their hook once.
  EXPECT_EQ(log, "BFL");

  // The App's own hooks: focus loss cancels the claimed touches.
  window->setHooks(App::lifecycleHooks());
  mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  h.step();
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  mouse(SDL_MOUSEBUTTONUP, 10, 10);  // the button was let go elsewhere: nothing more
  h.step();
  // The press at (10, 10) becomes 20 and 960 - 20 = 940. The later release adds no "ended", as the
  // touch was already cancelled.
  EXPECT_EQ(touches, (std::vector<std::string>{"began 0 20,940", "cancelled"}));
}

TEST_F(SdlWindowTest, AnEditingFieldGetsTextBackspaceAndEnter) {
  KeyListener* field = KeyListener::create();
  std::vector<std::string> heard;
  field->onText = [&](const std::string& t) { heard.push_back("text " + t); };
  field->onPressed = [&](KeyEvent& e) { heard.push_back("key " + std::to_string(e.code())); };
  h.stage().input().addKeyListener(field, scene);
  // With the focus set, key events go to this field and no longer to the scene's listener, which
  // the last check confirms.
  h.stage().input().setKeyFocus(field);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // SDL's text field is a fixed array, so the copy is bounded by its size and ends with a zero
  // byte.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "名前");
  push(text);
  key(SDLK_BACKSPACE, false);
  key(SDLK_BACKSPACE, true);  // held: repeats while editing
  key(SDLK_RETURN, false);
  // A letter's key press alone must add nothing; typed characters arrive through the text event
  // instead.
  key(SDLK_a, false);
  h.step();
  // 8 and 13 are the codes for backspace and return. The held backspace counts twice here, unlike
  // without a focused field.
  EXPECT_EQ(heard, (std::vector<std::string>{"text 名前", "key 8", "key 8", "key 13"}));
  EXPECT_TRUE(keys.empty()) << "the focus hears keys alone";
}
