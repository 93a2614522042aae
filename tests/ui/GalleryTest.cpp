// Renders the toolkit's pieces off screen into ${build}/ui-gallery, to be
// looked at; only the layout facts a picture shows best are asserted.
#include <gtest/gtest.h>

#include <memory>

#include "UiAssets.h"
#include "engine/act/Act.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Scene.h"
#include "engine/stage/Stage.h"
#include "ui/ApiProgressDialog.h"
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"
#include "ui/MoveParticle.h"
#include "ui/ParticleReset.h"
#include "ui/PageAndScrollLayer.h"

namespace {

// Creates the folder on each call, so a test can save a picture without any set-up of its own.
std::string galleryPath(const std::string& name) {
  const std::string dir = std::string(QV_BINARY_DIR) + "/ui-gallery";
  engine::Files::shared().createDir(dir);
  return dir + "/" + name;
}

class Gallery : public ::testing::Test {
 protected:
  void SetUp() override {
    // the game's own generated pictures
    uiassets::useResources(h);
    // Drawing goes to memory, from where shoot() saves it; installed before the scene runs, so the
    // whole test draws through it.
    h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{30, 90, 60}));
    scene = engine::Scene::create();
    h.run(scene);
    // something behind the backdrop, to see it dim
    scene->add(engine::ColourLayer::create({200, 180, 80}, 255, {320, 960}));
  }
  // Asserts that the picture was saved, not what it shows; that is left to the person looking.
  void shoot(const std::string& name) { EXPECT_TRUE(h.screenshot(galleryPath(name))); }

  engine::Harness h;
  engine::Scene* scene = nullptr;
};

}  // namespace

TEST_F(Gallery, DialogsWithOneTwoAndThreeButtons) {
  const std::vector<std::vector<std::string>> rows = {{"Ｏ　Ｋ"}, {"は　い", "い い え"}, {"一", "二", "三"}};
  for (const auto& labels : rows) {
    DialogLayer* dialog = DialogLayer::create(true);
    dialog->makeTemplateDialogWithText(scene, {512, 256}, labels, "通信に失敗しました。", nullptr);
    // Ten frames let the pop-in reach full size before the picture is taken.
    h.step(10);
    shoot("dialog_" + std::to_string(labels.size()) + ".png");
    dialog->CloseDialog();
    // Lets the shrink finish as well, so that the next picture shows one dialog and not two.
    h.step(10);
  }
}

TEST_F(Gallery, WindowFramesAtSeveralSizes) {
  // The last size is narrower and lower than two corners of 32 together, and so shows the window
  // without any stretch.
  const engine::Size2 sizes[] = {{512, 256}, {200, 500}, {600, 100}, {40, 40}};
  float y = 20;
  for (engine::Size2 size : sizes) {
    FlexibleWindow* window = FlexibleWindow::create();
    window->setWindowSize(size);
    window->setPosition(20, y);
    scene->add(window);
    // Stacks the windows upwards with a gap of 20, counting at most 300 for a height: they stand
    // at 20, 296, 616 and 736. The one 500 tall therefore reaches up to 796, behind the level of
    // the two after it.
    y += std::min(size.h, 300.0f) + 20;
  }
  h.step();
  shoot("windows.png");
}

TEST_F(Gallery, DecoratedLabelsWithIconsAndAnimatedLetters) {
  DialogLayer* dialog = DialogLayer::create(false);
  FlexibleWindow* window = dialog->makeTemplateDialog(scene, {512, 256}, "Ｏ　Ｋ", nullptr);
  DecorateLabel* refusal = DecorateLabel::create();
  refusal->setAnchorPoint({0.5f, 0.5f});
  refusal->setHorizon(engine::HAlign::Centre);
  // Half of the window's width of 512, which together with the centred anchor puts the text in the
  // middle.
  refusal->setPosition(256, 160);
  window->add(refusal);
  refusal->setText("#{c02}コイン#{i34}が足りません");

  // In the tags `i` sets an icon, `a01` starts jumping letters and `a00` ends them, and `a02`
  // brings the letters in one at a time. The pictures are taken after 4, 24 and 64 frames to catch
  // the movement at different stages.
  const char* lines[] = {
      "#{i04}#{i05}#{i06} 火 #{i13}#{i14}#{i15} 水 #{i21}#{i39}",
      "#{a01}跳ねる#{a00}文字と#{i35}クリスタル",
      "#{a02}一文字ずつ現れます#{i36}",
  };
  float y = 900;
  for (const char* text : lines) {
    DecorateLabel* label = DecorateLabel::create();
    label->setPosition(20, y);
    label->setWidth(600);
    scene->add(label);
    label->setText(text);
    y -= 60;
  }
  h.step(4);
  shoot("decorated_0.png");
  h.step(20);
  shoot("decorated_1.png");
  h.step(40);
  shoot("decorated_2.png");
}

TEST_F(Gallery, ProgressDialogHalfWay) {
  auto view = ApiProgressDialog::open(scene);
  ASSERT_TRUE(view);
  // The bar and the two texts are set separately and nothing ties them together; a caller has to
  // keep the bar and its percentage in step.
  view->setBarScale(0.6f);
  view->setPercentText("60％");
  view->setImageText("画像取得中（45％）");
  h.step();
  shoot("progress.png");
  view->close();
}

TEST_F(Gallery, PagedContainerMidSwipe) {
  PageAndScrollLayer* box = PageAndScrollLayer::create();
  box->setPosition(0, 0);
  // Clips to a height of 800, so the middle page, 1200 tall, has something to scroll and the other
  // two do not.
  box->setClippingRect(engine::Rect2(0, 0, 640, 800));
  scene->add(box);
  const char* titles[] = {"#{i40}クエスト", "#{i41}デッキ", "#{i42}ショップ"};
  for (int p = 0; p < 3; ++p) {
    engine::ColourLayer* page = engine::ColourLayer::create({40, 40, uint8_t(90 + 50 * p)}, 255, {640, p == 1 ? 1200.0f : 800});
    // The page goes in before its buttons, because addButton() returns null while the container
    // has no page.
    box->addPageLayer(page);
    DecorateLabel* title = DecorateLabel::create();
    title->setPosition(40, page->contentSize().h - 40);
    page->add(title);
    title->setText(titles[p]);
    for (int b = 0; b < 3; ++b)
      box->addButton("button_win_01_01.png", "button_win_01_02.png", "項目 " + std::to_string(b + 1),
                     {240, page->contentSize().h - 200 - b * 120.0f}, nullptr);
  }
  h.step();
  h.touchBegin(0, {500, 400});
  h.step();
  // 120 to the left is well past the range of a tap, so the slide to the next page begins with the
  // finger still down.
  h.touchMove(0, {380, 400});
  // Six frames on, both pages are in view; the 30 after the finger lifts bring the slide to its
  // end.
  h.step(6);
  shoot("container_swipe.png");
  h.touchEnd(0, {380, 400});
  h.step(30);
  shoot("container_page2.png");
}

TEST_F(Gallery, ParticlesInFlight) {
  const char* files[] = {"fx_fire8/particle_texture1.plist", "fx_water3/particle_texture1.plist",
                         "fx_wind4/particle_texture1.plist", "fx_light4/particle_texture1.plist"};
  int i = 0;
  for (const char* file : files) {
    MoveParticle* e = MoveParticle::create(file);
    // An effect whose file does not load is skipped, and `i` counts those that did, so the paths
    // stay evenly spaced. The check after the loop demands at least one.
    if (!e) continue;
    // The starts move right and the ends move left: the first path runs from x 80 to 560, the
    // fourth from 560 to 80, so they cross.
    const engine::Vec2 start{80.0f + 160 * i, 120}, end{560.0f - 160 * i, 840};
    e->Setting(0.8f, start, end, {}, MoveParticle::MOVE_CURVE, true, i % 2 ? 1.0f : -1.0f);
    scene->add(e);
    // Setting() leaves the emitter stopped; the reset has to come first or it would fly without
    // emitting.
    scene->run(engine::act::sequence({engine::act::onNode(e, ParticleReset::create()), e->GetMoveAction()}));
    ++i;
  }
  EXPECT_GT(i, 0);
  // Half a second at 60 frames a second, inside the run of 0.8 s.
  h.step(30);
  shoot("particles.png");
}
