#pragma once
// What the walk-through stands on: the real client on a headless stage that
// can take pictures, the shared loopback server and a look at what it holds,
// taps and flicks on the nodes the player sees, and the pictures of every
// step with their contact sheet.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LocalServer.h"
#include "NodeTexts.h"
#include "OpenDialogs.h"
#include "SceneRig.h"
#include "duel/DuelHubReturn.h"
#include "engine/fx/Rig.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextField.h"
#include "engine/platform/backend/sdl/SdlWindow.h"
#include "scenes/LotteryCrystal.h"
#include "scenes/LotteryReveal.h"
#include "scenes/PageId.h"
#include "scenes/SceneDeck.h"
#include "scenes/SceneTop.h"
#include "server/ControlInterface.h"
#include "server/Statement.h"
#include "ui/PageAndScrollLayer.h"

// What the server holds for the registered player, read through its
// test-control interface when made.
class WalkServer {
 public:
  using Doc = rapidjson::Value;
  explicit WalkServer(const std::string& idStr = GameStatus::getInstance().userIdStr) {
    ControlInterface control(loopbackServer().core());
    doc_.Parse(control.state(idStr).c_str());
  }
  bool hasPlayer() const { return doc_.IsObject() && doc_.HasMember("user"); }
  const Doc& user() const { return member("user"); }
  const Doc& units() const { return member("units"); }
  const Doc& clears() const { return member("clears"); }
  const Doc& book() const { return member("book"); }
  long long userCount() const {
    ServerCore& core = loopbackServer().core();
    std::lock_guard<std::mutex> lock(core.writer);
    Statement s = core.db.prepare("SELECT COUNT(*) FROM users");
    s.step();
    return s.integer(0);
  }

 private:
  const Doc& member(const char* name) const {
    static const Doc none(rapidjson::kObjectType);
    return hasPlayer() ? doc_[name] : none;
  }
  rapidjson::Document doc_;
};

class WalkRig : public ::testing::Test {
 protected:
  static constexpr const char* kName = "ウォーク";
  static constexpr engine::Vec2 kCentre{320, 480};

  WalkRig() {
    // QV_WALK_WINDOW=1 shows the walk in a window as it runs (a display is needed).
    if (std::getenv("QV_WALK_WINDOW")) window_ = engine::SdlWindow::open("walk-through", {640, 960}, {});
    if (window_) {
      rig.h.stage().setRenderer(window_->createRenderer());
    } else {
      rig.h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{20, 20, 40}));
    }
    std::filesystem::remove_all(shotDir());
    std::filesystem::create_directories(shotDir());
    useLocalServer();
    // The server's clock stands still, so no stamina comes back however long the walk takes.
    ControlInterface(loopbackServer().core()).clock("{\"now\":" + std::to_string(std::time(nullptr)) + "}");
    // As the application's launch wires it: the duel reaches the hub through it.
    DuelHubReturn::setHubFactory(&SceneTop::createScene);
  }
  ~WalkRig() override {
    rig.h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>());  // the window's goes with it
    window_.reset();
    DuelHubReturn::setHubFactory(nullptr);
    loopbackServer().core().faults.clear();
    writeContactSheet();
  }

  // Frames until the condition holds, for at most `seconds` of wall time.
  bool until(const std::function<bool()>& done, double seconds = engine::Harness::kRealWorkSeconds) {
    return rig.h.advanceUntilReal(done, seconds);
  }
  WalkServer server() const { return WalkServer(); }
  static int step() { return GameStatus::getInstance().playerStatus.tutorialProgress; }
  // Kind "400", "500", "delay" (held back `seconds`) or "drop" (run, answer lost).
  static void plantFault(const std::string& target, const std::string& kind, int seconds = 0, int count = 1) {
    ControlInterface control(loopbackServer().core());
    const std::string body = "{\"target\":\"" + target + "\",\"kind\":\"" + kind +
                             "\",\"seconds\":" + std::to_string(seconds) + ",\"count\":" + std::to_string(count) + "}";
    ASSERT_EQ(control.fault(body), "{\"ok\":true}") << body;
  }

  // The application ends and starts again: only what the store wrote to its
  // file and what the server holds are left.
  void restartTheClient() {
    engine::Http::shared().setTransport(std::make_shared<engine::CurlTransport>());  // answers on the way are lost
    engine::Prefs& store = engine::Prefs::shared();
    store.setPath(store.path());
    GameStatus::getInstance() = GameStatus();
    Api2::reset();
    const std::string base = "http://127.0.0.1:" + std::to_string(loopbackServer().port()) + "/";
    Api2::setServerUrls(base + "api/1.0/", base);
    Api2::init();
  }

  static engine::Vec2 centreOf(const engine::Node* node) {
    return node->toWorld({node->contentSize().w / 2, node->contentSize().h / 2});
  }
  void tapCentre(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    rig.h.tap(centreOf(node));
    rig.h.step();
  }
  static engine::Vec2 faceOf(SceneDeck* deck, int box, int slot) {
    const engine::Sprite* face = deck->medalBox(box).medalSprites[static_cast<size_t>(slot)].face;
    return centreOf(face);
  }

  static std::set<std::string> texts(engine::Node* node) {
    const std::vector<std::string> all = textsIn(node);
    return {all.begin(), all.end()};
  }
  // An open dialog under the node shows the text; decorated texts show icons
  // for their tags, so a text is known by its first line.
  static DialogLayer* dialogWith(engine::Node* node, const std::string& text) {
    const std::string first = text.substr(0, text.find_first_of("\n#"));
    for (DialogLayer* d : openDialogs(node))
      for (const std::string& shown : textsIn(d))
        if (shown.rfind(first, 0) == 0) return d;
    return nullptr;
  }
  static bool dialogShowing(engine::Node* node, const std::string& text) { return dialogWith(node, text) != nullptr; }
  // Taps the newest button labelled so under the node; false when none shows.
  bool tapButtonIn(engine::Node* node, const std::string& label) {
    engine::MenuButton* found = nullptr;
    walkNodes(node, [&](engine::Node* n) {
      if (auto* b = dynamic_cast<engine::MenuButton*>(n); b && b->isVisible() && has(textsIn(b), label)) found = b;
    });
    if (!found) return false;
    rig.h.tap(centreOf(found));
    rig.h.step(12);
    return true;
  }
  // Taps the first button of the newest open dialog under the node.
  bool closeNewestDialog(engine::Node* node) {
    const std::vector<DialogLayer*> open = openDialogs(node);
    if (open.empty() || open.back()->menu()->children().empty()) return false;
    rig.h.tap(centreOf(open.back()->menu()->children().front().get()));
    rig.h.step(12);
    return true;
  }
  // The hub once its start-up calls are in and its page stands.
  SceneTop* settledHub() {
    SceneTop* hub = nullptr;
    const bool settled = until([&] {
      hub = rig.running<SceneTop>();
      return hub && hub->apiManager().getNetworkState() == NETWORK_IDLE && !hub->switchLocked() &&
             hub->currentPage() != PAGE_NONE && hub->baseLayer()->isVisible() && !rig.h.stage().fading();
    });
    return settled ? hub : nullptr;
  }

  // A picture of the screen as it stands, numbered in the walk's order.
  void shoot(const std::string& name) {
    char file[96];
    std::snprintf(file, sizeof file, "%02d_%s.png", ++shots_, name.c_str());
    EXPECT_TRUE(rig.h.screenshot(shotDir() + file)) << file;
  }
  // One folder per test, so that tests running side by side keep their own.
  static std::string shotDir() {
    return std::string(QV_BINARY_DIR) + "/walkthrough/" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
  }

  SceneRig rig;

 private:
  // Every picture at a quarter of its size, in rows of six, on one sheet.
  void writeContactSheet() const {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(shotDir()))
      if (entry.path().filename().string() != kSheet) files.push_back(entry.path().string());
    if (files.empty()) return;
    std::sort(files.begin(), files.end());
    constexpr int kColumns = 6, kScale = 4, kGap = 4;
    const int cellW = 640 / kScale + kGap, cellH = 960 / kScale + kGap;
    const int rows = (static_cast<int>(files.size()) + kColumns - 1) / kColumns;
    engine::Bitmap sheet(kColumns * cellW, rows * cellH, {255, 255, 255, 255});
    for (size_t i = 0; i < files.size(); ++i) {
      const std::unique_ptr<engine::Bitmap> shot = engine::Bitmap::fromFile(files[i]);
      if (!shot) continue;
      const int left = static_cast<int>(i % kColumns) * cellW, top = static_cast<int>(i / kColumns) * cellH;
      for (int y = 0; y < shot->height() / kScale; ++y)
        for (int x = 0; x < shot->width() / kScale; ++x)
          sheet.setPixel(left + x, top + y, shot->pixel(x * kScale, y * kScale));
    }
    sheet.savePng(shotDir() + kSheet);
  }
  static constexpr const char* kSheet = "contact.png";
  std::unique_ptr<engine::SdlWindow> window_;
  int shots_ = 0;
};
