// The runner's "通信中..." dialog on a real stage, rendered off screen into
// ${build}/api-gallery to be looked at.
#include <gtest/gtest.h>

#include "api/Api2.h"
#include "api/ApiCallTable.h"
#include "api/ApiManager.h"
#include "api/LocalTables.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/input/KeyCode.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/stage/Stage.h"
#include "ui/DecorateLabel.h"
#include "ui/ApiProgressDialog.h"
#include "ui/DialogLayer.h"
#include "ui/UiAssets.h"

namespace {

// Puts the dialog on a live stage: pictures generated into the harness, an off-screen renderer, a
// scene, and a page layer that stands in for the screen calling the runner.
class ProgressDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    uiassets::writeWindow(h);
    h.writeFile("load_bar_frame.png", assets::png(320, 24, {30, 30, 40, 255}));
    h.writeFile("load_bar.png", assets::png(312, 16, {90, 200, 120, 255}));
    uiassets::useResources(h);
    h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{30, 60, 90}));
    scene = engine::Scene::create();
    h.run(scene);
    page = engine::Layer::create();
    page->setPosition(0, 96);
    scene->add(page);
    Api2::setServerUrls("http://api.test/api/1.0/", "http://img.test/");
    Api2::reset();
    Api2::init();
    // The runner reaches its dialog only through this factory, so with it set DownloadUpdata(page)
    // opens the real dialog on the page it is given.
    ApiProgressView::setFactory(
        [](engine::Layer* parent) -> std::unique_ptr<ApiProgressView> { return ApiProgressDialog::open(parent); });
    h.step();
  }
  void TearDown() override {
    // The factory is shared by the whole program; left set, it would open real dialogs in later
    // tests that have no such stage.
    ApiProgressView::setFactory(nullptr);
    Api2::reset();
  }

  void shoot(const std::string& name) {
    std::string dir = std::string(QV_BINARY_DIR) + "/api-gallery";
    engine::Files::shared().createDir(dir);
    EXPECT_TRUE(h.screenshot(dir + "/" + name));
  }
  // One frame as a page drives it: the runner first, then the stage. An idle runner is not driven.
  void frame(ApiManager& runner) {
    if (runner.getNetworkState() != NETWORK_IDLE) runner.DownloadUpdata(page);
    h.step();
  }
  // Scripts an empty object, enciphered with the call's own pair, to arrive after the given number
  // of frames.
  void answer(const std::string& apiName, int frames) {
    const ApiCallInfo* info = ApiCallTable::byName(apiName);
    h.http().script(Api2::baseUrl + info->path, {200, LocalTables::encode("{}", info->pair), frames});
  }

  engine::Harness h;
  engine::Scene* scene = nullptr;
  engine::Layer* page = nullptr;
};

}  // namespace

TEST_F(ProgressDialog, LaysOutTheBarAndLabelsAndIgnoresTheBackKey) {
  auto opened = ApiProgressDialog::open(page);
  ASSERT_TRUE(opened);
  ApiProgressDialog& view = *opened;
  DialogLayer* dialog = view.dialog();
  ASSERT_TRUE(dialog->parent());
  EXPECT_FALSE(dialog->backkeyClose());
  ASSERT_TRUE(view.bar());
  // Half of the 312 pixel bar picture is 156, so x is 256 - 156 = 100 and the bar spans 100 to 412
  // at full scale. It starts at scale 0, which means no progress.
  EXPECT_EQ(view.bar()->position(), engine::Vec2(256 - 156, 80));
  EXPECT_EQ(view.bar()->scaleX(), 0);
  h.pressKey(engine::kKeyBack);
  h.step(2);
  EXPECT_TRUE(dialog->parent());
  view.setBarScale(0.6f);
  view.setPercentText("60％");
  view.setImageText("画像取得中（40％）");
  h.step();
  shoot("progress.png");
  view.close();
  h.step(2);
  EXPECT_FALSE(dialog->parent());
}

// Two calls are queued and the dialog goes away after the first frame; the runner must still work
// through both and report its end.
TEST_F(ProgressDialog, TheRunnerOutlivesADialogClosedUnderIt) {
  answer("getUser", 3);
  answer("getBook", 3);
  ApiManager runner;
  runner.resetMember();
  runner.addApiProcess(API_GET_USER);
  runner.addApiProcess(API_GET_BOOK);
  bool ended = false;
  runner.setDLEndCallback([&] { ended = true; });
  frame(runner);  // the dialog opens
  h.pressKey(engine::kKeyBack);
  page->setVisible(false);  // the page is switched away: the dialog closes itself
  // The bound of 20 frames turns a runner that hangs into a failed expectation instead of an
  // endless loop; two answers of 3 frames each fit well within it.
  for (int i = 0; i < 20 && !ended; ++i) frame(runner);
  EXPECT_TRUE(ended);
  EXPECT_EQ(runner.getNetworkState(), NETWORK_DONE);
}
