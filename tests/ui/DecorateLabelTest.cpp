/*
 * Checks how a decorated label turns tagged text into letters, icons and animations. Each test
 * sets a text on a label in a running scene, then collects the letter nodes and icon sprites and
 * compares their places, opacity and running actions. Icons stand over hidden placeholder letters,
 * so most checks pair an icon with the letter at the same spot. Nodes are collected again after
 * each new text, because the earlier lists describe the earlier text.
 */
#include "ui/DecorateLabel.h"

#include <gtest/gtest.h>

#include "UiAssets.h"
#include "engine/base/LogCapture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextLabel.h"

using engine::Vec2;

namespace {

class DecorateLabelTest : public ::testing::Test {
 protected:
  // The icon files are written and the resources set up before the scene runs and the label is
  // made, so the pictures are there when a text first asks for them. The position (100, 500) is
  // the point the anchor test expects.
  void SetUp() override {
    uiassets::writeLabelIcons(h);
    uiassets::useResources(h);
    scene = engine::Scene::create();
    h.run(scene);
    label = DecorateLabel::create();
    label->setPosition(100, 500);
    scene->add(label);
  }
  // The icons, in the order they were added.
  std::vector<engine::Sprite*> icons() const {
    // Looks at direct children only, and the cast passes over those that are not sprites.
    std::vector<engine::Sprite*> out;
    for (auto& c : label->children())
      if (auto* s = dynamic_cast<engine::Sprite*>(c.get())) out.push_back(s);
    return out;
  }
  // The letters that have a sprite, line feeds left out.
  std::vector<engine::Node*> letters() const {
    std::vector<engine::Node*> out;
    // The count includes line feeds, for which letter(i) gives null. An index in the result
    // therefore counts only letters that have a node, and the tests' expected indexes are of that
    // kind.
    for (int i = 0; i < label->label()->letterCount(); ++i)
      if (engine::Node* l = label->label()->letter(i)) out.push_back(l);
    return out;
  }
  // A node's position is given in its parent's space, so the parent does the conversion. This lets
  // an icon and a letter be compared even when their parents differ; the node must have a parent.
  Vec2 worldOf(engine::Node* n) const { return n->parent()->toWorld(n->position()); }

  engine::Harness h;
  engine::Scene* scene = nullptr;
  DecorateLabel* label = nullptr;
};

void expectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 0.01f);
  EXPECT_NEAR(a.y, b.y, 0.01f);
}

}  // namespace

TEST_F(DecorateLabelTest, IconsTakeTheirPlaceholdersThroughLineFeedsAndSpaces) {
  struct Case {
    const char* text;
    std::vector<int> hidden;  // letters under an icon (or with a frameless icon number)
    int icons;
  };
  // The hidden indexes count placeholders and spaces but not tags or line feeds. In the first row
  // コイン takes 0 to 2 and the icon 3; in the second A is 0, the icons 1 and 3, and B is 2; in the
  // third both spaces count, which puts the icon at 4.
  const Case cases[] = {
      {"#{c02}コイン#{i34}が足りません", {3}, 1},
      {"A\n#{i34}B#{i35}", {1, 3}, 2},
      {"a　b #{i34}", {4}, 1},
      {"#{i00}x", {}, 0},   // a visible "・" and no icon
      {"#{i46}x", {0}, 0},  // no frame: nothing shows in its place
      {"#x#{i3", {}, 0},    // no tags at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    label->setText(c.text);
    const auto ls = letters();
    // One attribute per letter that has a node. If a line feed took an attribute too, those after
    // it would slip by one.
    ASSERT_EQ(ls.size(), label->attributes().size());
    std::vector<int> hidden;
    for (size_t i = 0; i < ls.size(); ++i)
      if (ls[i]->opacity() == 0) hidden.push_back(int(i));
    EXPECT_EQ(hidden, c.hidden);
    const auto is = icons();
    ASSERT_EQ(int(is.size()), c.icons);
    // Pairs the icons in order with the hidden letters. The row with a frameless number hides a
    // letter but has no icons, so nothing is compared there.
    for (int i = 0; i < c.icons; ++i) expectNear(worldOf(is[i]), worldOf(ls[c.hidden[i]]));
  }
}

TEST_F(DecorateLabelTest, TheNodeStandsAtTheLabelsAnchor) {
  label->setAnchorPoint({0.5f, 0.5f});
  label->setText("#{i35}中央");
  // The anchor set above goes to the inner label, and the node's own stays at zero. The middle of
  // the label's content must then land on the node's position.
  EXPECT_EQ(label->anchor(), Vec2(0, 0));
  const engine::Size2 size = label->contentSize();
  EXPECT_EQ(size, label->label()->contentSize());
  EXPECT_GT(size.w, 0);
  expectNear(label->label()->toWorld({size.w / 2, size.h / 2}), {100, 500});
  expectNear(worldOf(icons()[0]), worldOf(letters()[0]));
}

TEST_F(DecorateLabelTest, LettersJumpUntilClearedAndFadeInOneAfterAnother) {
  label->setText("a#{a01}b#{i34}#{a00}c");
  auto ls = letters();
  EXPECT_EQ(ls[0]->runningActionCount(), 0);
  EXPECT_EQ(ls[1]->runningActionCount(), 1);
  EXPECT_EQ(ls[2]->runningActionCount(), 1);  // the placeholder jumps with its icon
  EXPECT_EQ(icons()[0]->runningActionCount(), 1);
  EXPECT_EQ(ls[3]->runningActionCount(), 0);

  // counted from the text's first character: "c" waits 2 x 0.07 s, "d" 3 x 0.07 s
  label->setText("ab#{a02}c#{i35}d");
  ls = letters();
  engine::Sprite* icon = icons()[0];
  EXPECT_EQ(ls[0]->opacity(), 255);
  EXPECT_EQ(ls[2]->opacity(), 0);
  EXPECT_EQ(icon->opacity(), 0);
  // About 0.167 s have passed, more than the 0.14 s that "c" waits and less than the 0.21 s of the
  // next place, so only "c" has begun to appear.
  h.step(11);  // 10 / 60 s
  EXPECT_GT(ls[2]->opacity(), 0);
  EXPECT_EQ(icon->opacity(), 0);
  EXPECT_EQ(ls[4]->opacity(), 0);
  // Brings the total to 41 steps, long enough for the letters and the icon to finish fading in.
  h.step(30);
  EXPECT_EQ(ls[2]->opacity(), 255);
  EXPECT_EQ(icon->opacity(), 255);
  EXPECT_EQ(ls[3]->opacity(), 0);  // the placeholder stays hidden under its icon
  EXPECT_EQ(ls[4]->opacity(), 255);

  // a01 then a02 without a00 make 3, which animates nothing
  label->setText("#{a01}#{a02}xy");
  for (engine::Node* l : letters()) {
    EXPECT_EQ(l->runningActionCount(), 0);
    EXPECT_EQ(l->opacity(), 255);
  }
}

TEST_F(DecorateLabelTest, WrapsOnlyWhenTheWidthExceedsTheTextSize) {
  const std::string text = "長い説明の文章がここに続いて、一行には収まらないほどの長さになります。";
  label->setWidth(20);
  // A width this small is not kept: it reads back as -1, and the long text stays on one line.
  EXPECT_EQ(label->width(), -1);
  label->setText(text);
  EXPECT_EQ(label->label()->lineCount(), 1);
  label->setWidth(570);
  // The text is set again after each change of width, so it is laid out under the new one.
  label->setText(text);
  EXPECT_GT(label->label()->lineCount(), 1);
  EXPECT_LE(label->contentSize().w, 570);
  label->setWidth(30);  // stored, yet no wider than the text size
  label->setText(text);
  EXPECT_EQ(label->label()->lineCount(), 1);
}

TEST_F(DecorateLabelTest, IconNamesFollowTheirTable) {
  EXPECT_EQ(DecorateLabel::IconFilename(DecorateLabel::ICON_GRADE_1), "echar_00_01.png");
  EXPECT_EQ(DecorateLabel::IconFilename(3 * 4 + 2), "echar_04_02.png");  // water, grade 2
  EXPECT_EQ(DecorateLabel::IconFilename(16 + 3), "echar_unit_03.png");
  EXPECT_EQ(DecorateLabel::IconFilename(DecorateLabel::ICON_HEART), "echart_heart.png");
  EXPECT_EQ(DecorateLabel::IconFilename(DecorateLabel::ICON_COIN), "echar_coin.png");
  EXPECT_EQ(DecorateLabel::IconFilename(DecorateLabel::ICON_CRYSTAL), "echar_item.png");
  EXPECT_EQ(DecorateLabel::IconFilename(DecorateLabel::ICON_MENU_QUEST), "echar_quwst.png");
  EXPECT_EQ(DecorateLabel::IconFilename(DecorateLabel::ICON_MENU_OTHER), "echar_other.png");
  // Numbers without a picture give an empty name. That alone does not decide what the label shows:
  // in the first test number 0 leaves a visible letter, while 46 hides it.
  for (int n : {0, 46, 99, -1}) EXPECT_EQ(DecorateLabel::IconFilename(n), "") << n;
}
