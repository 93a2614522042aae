// The widget gallery: one screen per widget, rendered off screen into
// ${build}/gallery/*.png for people to look at. The checks here only make sure
// a picture was written and is not blank; what it looks like is for the eye.
#include <gtest/gtest.h>

#include "Resources.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/stage/Stage.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TextLabel.h"
#include "engine/testkit/Harness.h"

using namespace engine;

namespace {

constexpr const char* kFont = "fonts/font_1_kokugl_1.15_rls.ttf";

class Gallery : public ::testing::Test {
 protected:
  void SetUp() override {
    testres::useBuiltResources();
    h.stage().setRenderer(std::make_unique<OffscreenRenderer>());
    scene = Scene::create();
    scene->add(ColourLayer::create({40, 48, 72}, 255), -10);
    h.run(scene);
  }

  // Draws a frame, writes the picture and checks it holds more than the backdrop.
  void shoot(const std::string& name) {
    std::string path = testres::galleryPath(name);
    ASSERT_TRUE(h.screenshot(path));
    auto bmp = Bitmap::fromFile(path);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->width(), 640);
    int differing = 0;
    Rgba backdrop = bmp->pixel(0, 0);
    for (int y = 0; y < bmp->height(); y += 4)
      for (int x = 0; x < bmp->width(); x += 4) differing += bmp->pixel(x, y) != backdrop;
    EXPECT_GT(differing, 100) << name << " looks empty";
  }

  TextLabel* label(const std::string& text, float size, Size2 box, Vec2 at, HAlign hAlign = HAlign::Left) {
    TextLabel* l = TextLabel::create(text, kFont, size, box, hAlign);
    l->setAnchor({0, 1});
    l->setPosition(at);
    scene->add(l);
    return l;
  }

  // A faint box where a label's content size says it is.
  void frameOf(const Node* n) {
    Rect2 b = n->boundingBox();
    ColourLayer* box = ColourLayer::create({255, 255, 255}, 40, b.size());
    box->setPosition(b.origin());
    scene->add(box, -1);  // above the backdrop, below the labels
  }

  Harness h;
  Scene* scene = nullptr;
};

}  // namespace

TEST_F(Gallery, Labels) {
  const std::string body = "#{c02}コイン#{i34}が足りません。ショップで「コイン」を購入しますか？（所持数：１２３％）";
  TextLabel* plain = label("通信中...  Ｏ　Ｋ  は　い  い い え", 30, {}, {20, 940});
  plain->enableShadow({0, 0, 0, 255}, {1, -1});
  frameOf(plain);

  TextLabel* wide = label(body, 30, {570, 0}, {35, 880}, HAlign::Centre);
  wide->enableShadow({0, 0, 0, 255}, {1, -1});
  frameOf(wide);

  TextLabel* narrow = label("最大８文字まで Latin words wrap at spaces, overlongwordsbreak", 24, {200, 0}, {20, 760});
  narrow->setTextColour({255, 230, 120});
  frameOf(narrow);

  TextLabel* right = label("右寄せ\nright aligned\n・・・", 28, {360, 0}, {260, 760}, HAlign::Right);
  right->enableOutline({0, 0, 0, 255}, 1);
  frameOf(right);

  TextLabel* outlined = label("You  Enemy", 38, {}, {20, 520});
  outlined->setFont("fonts/AngelicAlchemy.ttf", 38);
  outlined->enableOutline({0, 0, 0, 255}, 1);

  TextLabel* thick = label("勝利！ 6px", 64, {}, {20, 440});
  thick->setTextColour({255, 220, 0});
  thick->enableOutline({160, 0, 0, 255}, 6);
  thick->enableShadow({0, 0, 0, 255}, {3, -3});

  TextLabel* count = label("1234", 30, {}, {420, 440});
  count->setTextColour({0, 60, 230});
  count->enableShadow({0, 0, 0, 255}, {2, -2});

  // Per-letter control: a raised, a faded and a hidden letter, and a tinted label.
  TextLabel* letters = label("ひとつずつの文字", 40, {}, {20, 320});
  letters->enableOutline({0, 80, 0, 255}, 3);
  letters->letter(1)->setPosition(letters->letter(1)->position() + Vec2(0, 12));
  letters->letter(3)->setOpacity(100);
  letters->letter(5)->setOpacity(0);
  TextLabel* tinted = label("ラベルの色合い tint", 30, {}, {20, 240});
  tinted->setColour({255, 120, 120});
  tinted->enableShadow({0, 0, 0, 255}, {1, -1});

  TextLabel* boxed = label("上下中央\nvertical centre", 26, {300, 140}, {320, 300}, HAlign::Centre);
  boxed->setVAlign(VAlign::Centre);
  frameOf(boxed);
  shoot("labels.png");
}
