/*
 * Checks where a text label puts its letters, how it sizes itself and which draw commands result.
 * Geometry is read straight from a label that is on no scene, while drawing tests hand the label
 * to a running scene through the fixture and look at the last frame's draw list. Changes made
 * after that show up in the list only once another frame is stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Resources.h"
#include "engine/base/LogCapture.h"
#include "engine/gfx/GlyphCache.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TextLabel.h"
#include "engine/testkit/Harness.h"

using namespace engine;

namespace {

constexpr const char* kFont = "fonts/font_1_kokugl_1.15_rls.ttf";

class TextLabelTest : public ::testing::Test {
 protected:
  void SetUp() override { testres::useBuiltResources(); }

  // Puts the label on a running scene and draws one frame.
  void show(TextLabel* label) {
    Scene* scene = Scene::create();
    scene->add(label);
    h.run(scene);
    h.step();
  }

  // Letters are nodes of their own, so commands are found under the letter and not the label. The
  // copies keep the order of the list, which makes index 0 the first one drawn.
  std::vector<DrawCommand> commandsOf(const Node* n) const {
    std::vector<DrawCommand> out;
    for (const DrawCommand& c : h.lastDrawList().commands())
      if (c.node == n) out.push_back(c);
    return out;
  }

  Harness h;
};

}  // namespace

TEST_F(TextLabelTest, EveryCodePointButALineFeedHasALetter) {
  // Size 30 of the shipped Japanese font: Latin 15 wide, full width 30.
  RcPtr<TextLabel> label = TextLabel::create("a b\u3000\n\r\uE000あ", kFont, 30);
  struct Row {
    const char* what;
    bool letter;
    bool ink;
    float advance;
    Vec2 centre;
  };
  // Positions are letter centres with y pointing up: the box is two lines of 30 high, so the first
  // line sits at 45 and the second at 15. On the first line "b" starts after two advances of 15,
  // which puts its centre at 30 + 7.5 = 37.5.
  const Row rows[] = {
      {"a", true, true, 15, {7.5f, 45}},
      {"ASCII space", true, false, 15, {22.5f, 45}},
      {"b", true, true, 15, {37.5f, 45}},
      {"U+3000", true, false, 30, {60, 45}},
      {"line feed", false, false, 0, {}},
      {"carriage return", true, false, 0, {0, 15}},
      {"glyph missing from the font", true, false, 30, {15, 15}},
      {"あ", true, true, 30, {45, 15}},
  };
  ASSERT_EQ(label->letterCount(), 8);
  for (int i = 0; i < 8; ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(r.what);
    LetterSprite* l = label->letter(i);
    ASSERT_EQ(l != nullptr, r.letter);
    // A line feed has no letter but still uses up an index, so indexes match the code points of
    // the text.
    if (!l) continue;
    EXPECT_EQ(l->parent(), label.get());
    EXPECT_EQ(l->hasInk(), r.ink);
    EXPECT_EQ(l->contentSize(), Size2(r.advance, 30));
    EXPECT_EQ(l->anchor(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(l->position(), r.centre);
  }
  EXPECT_EQ(label->letter(8), nullptr);
  // The wider first line decides: 15 + 15 + 15 + 30 = 75.
  EXPECT_EQ(label->contentSize(), Size2(75, 60));
}

// No frame is stepped here: each getter must already answer with the new layout right after the
// setter.
TEST_F(TextLabelTest, SizesAreValidWhenSettersReturn) {
  const std::string sentence = "通信に失敗しました。もう一度お試しください。電波の良い場所で再度お試しください。";  // 40
  RcPtr<TextLabel> label = TextLabel::create(sentence, kFont, 30, {570, 0}, HAlign::Centre);
  EXPECT_EQ(label->contentSize(), Size2(570, 90)) << "19 full-width letters a line";
  EXPECT_EQ(label->lineCount(), 3);

  label->setDimensions({20, 0});
  // 40 letters less the 3 hanging full stops give 37 lines, and 37 x 30 = 1110.
  EXPECT_EQ(label->lineCount(), 37) << "a box narrower than a glyph holds one per line, the three full stops hanging";
  EXPECT_EQ(label->contentSize(), Size2(20, 1110));

  // An empty size lifts the wrapping, so only line feeds break and the width comes from the text.
  label->setDimensions({});
  label->setText("はい\nいいえ");
  EXPECT_EQ(label->contentSize(), Size2(90, 60));
  // The first line is 60 wide in a block of 90, so it starts at 15, and half a letter more gives
  // its centre.
  EXPECT_EQ(label->letter(0)->position(), Vec2(15 + 15, 45)) << "centred per line";

  label->setFont(kFont, 48);
  EXPECT_EQ(label->contentSize().w, 144);
  label->setDimensions({400, 200});
  label->setVAlign(VAlign::Centre);
  EXPECT_EQ(label->contentSize(), Size2(400, 200));
  float lineH = label->lineHeight();
  // Two lines centred in a height of 200 reach up to 100 + lineH, and the first line's centre lies
  // half a line below that.
  EXPECT_FLOAT_EQ(label->letter(0)->position().y, 100 + lineH / 2);
}

TEST_F(TextLabelTest, LettersDrawTheirOwnShadowAndOutline) {
  TextLabel* label = TextLabel::create("ab", kFont, 30);
  label->enableShadow({0, 0, 0, 255}, {1, -1});
  label->enableOutline({255, 0, 0, 255}, 6);
  label->setGlobalZ(5);
  show(label);

  LetterSprite* a = label->letter(0);
  std::vector<DrawCommand> cmds = commandsOf(a);
  ASSERT_EQ(cmds.size(), 3u) << "shadow, outline, glyph";
  EXPECT_EQ(cmds[0].colour, Rgba(0, 0, 0, 255));
  EXPECT_EQ(cmds[1].colour, Rgba(255, 0, 0, 255));
  EXPECT_EQ(cmds[2].colour, Rgba(255, 255, 255, 255));
  for (const DrawCommand& c : cmds) EXPECT_EQ(c.globalZ, 5);
  // The outline grows 6 px on every side; the shadow is the outline moved by (1, -1).
  EXPECT_NEAR(cmds[1].corners[0].x, cmds[2].corners[0].x - 6, 1e-3);
  EXPECT_NEAR(cmds[0].corners[0].x, cmds[1].corners[0].x + 1, 1e-3);
  EXPECT_NEAR(cmds[0].corners[0].y, cmds[1].corners[0].y - 1, 1e-3);

  // Every backdrop comes before every glyph, so a wide outline never covers a neighbour.
  const auto& all = h.lastDrawList().commands();
  // Only the white glyphs have both red and green at 255, while the black shadow and the red
  // outline have green 0. Finding no green 0 from the first glyph onwards therefore proves that
  // the backdrops came first.
  auto firstGlyph = std::find_if(all.begin(), all.end(), [](const DrawCommand& c) { return c.colour.r == 255 && c.colour.g == 255; });
  EXPECT_EQ(std::count_if(firstGlyph, all.end(), [](const DrawCommand& c) { return c.colour.g == 0; }), 0);

  // They follow the letter and vanish with it.
  a->setPosition(a->position() + Vec2(100, 0));
  label->letter(1)->setOpacity(0);
  // Opacity multiplies down the tree: a full letter under 128 draws at 128, and its shadow with
  // it, while the letter set to 0 stays at 0.
  label->setOpacity(128);
  h.step();
  cmds = commandsOf(a);
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[0].colour.a, 128);
  EXPECT_NEAR(cmds[1].corners[0].x, cmds[2].corners[0].x - 6, 1e-3);
  for (const DrawCommand& c : commandsOf(label->letter(1))) EXPECT_EQ(c.colour.a, 0);
}

TEST_F(TextLabelTest, TextColourIsTheLettersOwnAndTheTintCascades) {
  TextLabel* label = TextLabel::create("x", kFont, 30);
  label->setTextColour({0, 60, 230});
  // The tint is multiplied with the text colour when drawing and leaves the letter's own colour
  // alone. It halves only red, which is 0 here, so the drawn colour equals the text colour until
  // the black tint below.
  label->setColour({128, 255, 255});
  show(label);
  EXPECT_EQ(label->letter(0)->colour(), Rgb(0, 60, 230));
  EXPECT_EQ(commandsOf(label->letter(0)).back().colour, Rgba(0, 60, 230, 255));
  label->setText("yz");
  EXPECT_EQ(label->letter(1)->colour(), Rgb(0, 60, 230)) << "new letters keep the text colour";
  label->setColour({0, 0, 0});
  h.step();
  EXPECT_EQ(commandsOf(label->letter(1)).back().colour, Rgba(0, 0, 0, 255));
}

TEST_F(TextLabelTest, UnknownFontsFallBackToTheDefault) {
  // Has to exist before the label is created to catch the message about the font.
  LogCapture log;
  RcPtr<TextLabel> sys = TextLabel::create("Abc", "Helvetica", 30);
  RcPtr<TextLabel> def = TextLabel::create("Abc", kFont, 30);
  EXPECT_EQ(sys->contentSize(), def->contentSize());
  EXPECT_TRUE(log.contains("Helvetica not found"));
  RcPtr<TextLabel> display = TextLabel::create("You", "fonts/AngelicAlchemy.ttf", 38);
  EXPECT_NE(display->contentSize(), TextLabel::create("You", kFont, 38)->contentSize()) << "the display font ships";
  FontFace* face = GlyphCache::shared().face(kFont, 30);
  ASSERT_NE(face, nullptr);
  // A glyph missing from the font still gets an advance, so a width would prove nothing and the
  // flag is checked instead.
  for (char32_t cp : {U'・', U'％', U'（', U'）', U'Ａ', U'ｚ', U'漢'}) EXPECT_TRUE(face->glyph(cp).provided) << uint32_t(cp);
}
