// The widget gallery: one screen per widget, rendered off screen into
// ${build}/gallery/*.png for people to look at. The checks here only make sure
// a picture was written and is not blank; what it looks like is for the eye.
#include <gtest/gtest.h>

#include "Resources.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/input/TextInput.h"
#include "engine/stage/Stage.h"
#include "engine/nodes/ClipNode.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/NineSlice.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TextField.h"
#include "engine/nodes/TextLabel.h"
#include "engine/testkit/Harness.h"

using namespace engine;

namespace {

constexpr const char* kFont = "fonts/font_1_kokugl_1.15_rls.ttf";

// Each test adds its widgets to a scene already running with a backdrop, then ends in shoot. The
// offscreen renderer is installed in SetUp because the checks read real pixels from the saved
// picture.
class Gallery : public ::testing::Test {
 protected:
  void SetUp() override {
    testres::useBuiltResources();
    h.stage().setRenderer(std::make_unique<OffscreenRenderer>());
    scene = Scene::create();
    // Depth -10 keeps the backdrop under the widgets and leaves room for the boxes of frameOf at
    // -1.
    scene->add(ColourLayer::create({40, 48, 72}, 255), -10);
    h.run(scene);
  }

  // Draws a frame, writes the picture and checks it holds more than the backdrop.
  void shoot(const std::string& name) {
    // Pixel (0, 0) stands for the backdrop, so a test has to leave that corner uncovered. Every
    // fourth pixel is compared in both directions, and more than 100 samples must differ. A failed
    // ASSERT returns from shoot alone, not from the test that called it.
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

  // The anchor (0, 1) makes at the top left corner, so text grows downwards from it. A box with a
  // width and zero height sets where lines wrap while the height is left to the text.
  TextLabel* label(const std::string& text, float size, Size2 box, Vec2 at, HAlign hAlign = HAlign::Left) {
    TextLabel* l = TextLabel::create(text, kFont, size, box, hAlign);
    l->setAnchor({0, 1});
    l->setPosition(at);
    scene->add(l);
    return l;
  }

  // A 48 x 48 window picture: a dark rim, gold corner studs, a light body
  // shading downwards, so stretched caps and edges are easy to spot.
  std::string windowPicture() {
    Bitmap bmp(48, 48);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        // Distance to the nearest border, 0 on the outermost pixels. At (5, 5) it is 5 and the
        // pixel lies in a 12 x 12 corner, so it is a stud; (20, 5) has the same distance but lies
        // between the corners and gets the body colour.
        int edge = std::min(std::min(x, 47 - x), std::min(y, 47 - y));
        bool stud = (x < 12 || x > 35) && (y < 12 || y > 35) && edge >= 3 && edge < 8;
        // The shading stays within a byte: in the last row, y = 47, the red is 235 - 94 = 141.
        Rgba c = edge < 3 ? Rgba(30, 20, 10, 255)
                 : stud   ? Rgba(230, 190, 60, 255)
                          : Rgba(uint8_t(235 - y * 2), uint8_t(225 - y * 2), uint8_t(200 - y), 255);
        bmp.setPixel(x, y, c);
      }
    std::vector<uint8_t> png = bmp.toPng();
    // Written through the harness under a plain name, which the caller passes on to the widget;
    // call this before creating one from it.
    h.writeFile("window.png", std::string(png.begin(), png.end()));
    return "window.png";
  }

  // Unlike label, this does not add the sprite to the scene, so the caller can put it inside a
  // clip or change its anchor first.
  Sprite* solid(Rgb colour, Size2 size, Vec2 at) {
    Sprite* s = Sprite::create();
    s->setRegion({0, 0, size.w, size.h});
    s->setColour(colour);
    s->setAnchor({0, 0});
    s->setPosition(at);
    return s;
  }

  // A faint box where a label's content size says it is.
  void frameOf(const Node* n) {
    Rect2 b = n->boundingBox();
    ColourLayer* box = ColourLayer::create({255, 255, 255}, 40, b.size());
    box->setPosition(b.origin());
    scene->add(box, -1);  // above the backdrop, below the labels
  }

  // Declared before scene because the harness has to exist before SetUp creates any node.
  Harness h;
  Scene* scene = nullptr;
};

}  // namespace

// Lays out labels that differ in wrapping, alignment, outline, shadow and letter styling. The
// framed ones also show whether the reported size agrees with the visible text.
TEST_F(Gallery, Labels) {
  const std::string body = "#{c02}コイン#{i34}が足りません。ショップで「コイン」を購入しますか？（所持数：１２３％）";
  TextLabel* plain = label("通信中...  Ｏ　Ｋ  は　い  い い え", 30, {}, {20, 940});
  plain->enableShadow({0, 0, 0, 255}, {1, -1});
  frameOf(plain);

  TextLabel* wide = label(body, 30, {570, 0}, {35, 880}, HAlign::Centre);
  wide->enableShadow({0, 0, 0, 255}, {1, -1});
  frameOf(wide);

  // The last word is wider than the 200 box on purpose: with no space to wrap at, it has to be
  // broken inside.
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
  // The offset is added to the letter's laid-out position, so the letter rises by 12 from where
  // the layout put it instead of jumping to a fixed place.
  letters->letter(1)->setPosition(letters->letter(1)->position() + Vec2(0, 12));
  letters->letter(3)->setOpacity(100);
  letters->letter(5)->setOpacity(0);
  TextLabel* tinted = label("ラベルの色合い tint", 30, {}, {20, 240});
  tinted->setColour({255, 120, 120});
  tinted->enableShadow({0, 0, 0, 255}, {1, -1});

  // Here the box has a height as well, leaving spare room above and below that the vertical
  // alignment must share out.
  TextLabel* boxed = label("上下中央\nvertical centre", 26, {300, 140}, {320, 300}, HAlign::Centre);
  boxed->setVAlign(VAlign::Centre);
  frameOf(boxed);
  shoot("labels.png");
}

TEST_F(Gallery, NineSlices) {
  std::string file = windowPicture();
  // Paired by index with the places below. The slice leaves caps of 12 on each side of the 48
  // picture: 48 x 48 is its natural size, 24 x 24 leaves nothing between the caps, and 60 x 30
  // leaves a middle of 36 x 6.
  const Size2 sizes[] = {{48, 48}, {300, 120}, {120, 300}, {560, 200}, {24, 24}, {60, 30}};
  const Vec2 places[] = {{40, 860}, {120, 800}, {460, 620}, {40, 360}, {40, 700}, {40, 620}};
  for (size_t i = 0; i < 6; ++i) {
    NineSlice* n = NineSlice::create(file, {12, 12, 24, 24});
    n->setContentSize(sizes[i]);
    n->setAnchor({0, 0});
    n->setPosition(places[i]);
    scene->add(n);
  }
  // Tinted and faded, as dialogs dim and pop.
  NineSlice* dim = NineSlice::create(file, {12, 12, 24, 24});
  dim->setContentSize({400, 100});
  dim->setPosition(320, 200);
  dim->setColour({128, 128, 255});
  dim->setOpacity(160);
  dim->setScale(0.75f);
  scene->add(dim);
  TextLabel* caption = label("ナインスライス 48, 300x120, 120x300, 560x200, 24, 60x30", 20, {}, {20, 40});
  caption->enableShadow({0, 0, 0, 255}, {1, -1});
  shoot("nineslices.png");
}

TEST_F(Gallery, NestedAndScaledClips) {
  // A container in a dialog in a container: each clip cuts what is inside it.
  Node* dialog = Node::create();
  dialog->setContentSize({400, 400});
  dialog->setAnchor({0.5f, 0.5f});
  dialog->setPosition(320, 600);
  scene->add(dialog);
  ClipNode* outer = ClipNode::create(Size2(400, 400));
  dialog->add(outer);
  // From -100 to 500 on both axes, this overhangs the 400 x 400 clip by 100 on each side, so a
  // missing clip is plain to see.
  outer->add(solid({90, 90, 140}, {600, 600}, {-100, -100}));
  ClipNode* inner = ClipNode::create(Rect2(50, 50, 300, 200));
  inner->add(solid({200, 120, 60}, {500, 140}, {-50, 120}));
  // The rows start at heights from 20 to 300, a span of 280, more than the inner clip's 200 can
  // show.
  for (int i = 0; i < 8; ++i) {
    TextLabel* row = TextLabel::create("切り抜かれる行 clipped row " + std::to_string(i), kFont, 28);
    row->setAnchor({0, 0});
    row->setPosition(20, 20 + 40 * float(i));
    inner->add(row);
  }
  outer->add(inner);

  // The same built smaller and larger: the scissor follows the scale.
  for (float s : {0.5f, 1.25f}) {
    Node* holder = Node::create();
    holder->setScale(s);
    holder->setPosition(s < 1 ? Vec2(40, 140) : Vec2(300, 20));
    ClipNode* clip = ClipNode::create(Size2(200, 160));
    clip->add(solid({60, 160, 90}, {400, 400}, {-100, -100}));
    TextLabel* big = TextLabel::create("拡大縮小", kFont, 64);
    big->setAnchor({0, 0});
    big->setPosition(40, 60);
    big->enableOutline({0, 0, 0, 255}, 3);
    clip->add(big);
    holder->add(clip);
    scene->add(holder);
  }
  shoot("clips.png");
}

TEST_F(Gallery, ProgressBars) {
  // The colour changes along the bar, so a fill that is cut off can be told from one that is
  // squeezed. The red runs from 60 to 249 and stays within a byte.
  Bitmap bmp(300, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 300; ++x) bmp.setPixel(x, y, {uint8_t(60 + x * 190 / 300), uint8_t(200 - y * 3), 80, 255});
  Texture* tex = Texture::create(bmp);
  const float percents[] = {0, 12.5f, 50, 87.5f, 100};
  for (size_t i = 0; i < 5; ++i) {
    float y = 800 - 120 * float(i);
    // At 310 x 34 the frame shows a rim of 5 around the 300 x 24 bar. The anchor set by solid is
    // replaced so that both share a centre.
    Sprite* frame = solid({20, 20, 20}, {310, 34}, {160, 0});
    frame->setAnchor({0.5f, 0.5f});
    frame->setPosition(320, y);
    scene->add(frame);
    ProgressBar* bar = ProgressBar::create(Sprite::createFromTexture(tex));
    bar->setPosition(320, y);
    bar->setPercent(percents[i]);
    scene->add(bar);
    // The cast drops the fraction, so 12.5 is captioned 12 and 87.5 is captioned 87.
    TextLabel* pct = label(std::to_string(int(percents[i])) + "％", 24, {}, {20, y + 14});
    pct->enableShadow({0, 0, 0, 255}, {1, -1});
  }
  shoot("progressbars.png");
}

TEST_F(Gallery, TextFields) {
  std::string file = windowPicture();
  // Builds a field with shared settings and returns it, so each case below changes only what it
  // shows. The fields are 120 apart and 64 high, which keeps them from overlapping.
  auto field = [&](float y) {
    TextField* f = TextField::create({400, 64}, file);
    f->setFont(kFont, 48);
    f->setTextColour({0, 0, 0});
    f->setPlaceholder("最大８文字まで");
    f->setPlaceholderColour({128, 128, 128});
    f->setMaxLength(12);
    f->setPosition(320, y);
    scene->add(f);
    return f;
  };
  field(840);                                   // empty: the placeholder
  field(720)->setText("クイルマール");           // typed
  TextField* composing = field(600);            // editing, the IME composing
  composing->setText("名前");
  // Input has to be open before composing: the composition goes to the shared TextInput, which
  // passes it to the field being edited.
  composing->openInput();
  TextInput::shared().compose("にゅうりょく");
  h.step();
  TextField* lengthy = field(480);              // longer than the box: the end stays in view
  lengthy->setText("とても長い名前を入力しました");
  TextField* small = field(360);
  // Replaces the size 48 set by the helper, to show small text in a box of unchanged height.
  small->setFont(kFont, 24);
  small->setText("Latin and 日本語, size 24");
  TextLabel* caption = label("テキスト入力: 空・入力済み・変換中・長文・小さい文字", 22, {}, {20, 250});
  caption->enableShadow({0, 0, 0, 255}, {1, -1});
  shoot("textfields.png");
}
