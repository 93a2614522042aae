/*
 * Drives the modal dialog through the engine's test harness: the fixture puts a page layer into a
 * running scene, opens dialogs on it, and works them with simulated taps, keys and frame steps.
 * Nodes are looked up by path under "page/dialog", so both names must be set before a query. The
 * outcome of a press is read from three records: the indices collected in `pressed`, the audio
 * calls, and whether the dialog node is still attached. The tests check layout, the ways to close,
 * the callbacks, and the input held back from the page.
 */
#include "ui/DialogLayer.h"

#include <gtest/gtest.h>

#include "UiAssets.h"
#include "api/Api.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/LogCapture.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TextLabel.h"
#include "engine/stage/Stage.h"
#include "ui/FlexibleWindow.h"

using engine::Vec2;

namespace {

// The call a button press must record. Counting it tells a press, which plays it once, from a
// close by the back key, which does not play it.
const char* const kDecide = "playEffect sound/ogg/se_009.ogg loop=0 pitch=1.0 pan=0.0 gain=1.0";

class DialogLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uiassets::writeWindow(h);
    uiassets::writeDialogButton(h);
    uiassets::useResources(h);
    scene = engine::Scene::create();
    h.run(scene);
    page = engine::Layer::create();
    page->setName("page");
    // Off the origin on purpose for the layout test: a dialog that did not undo its parent's
    // offset would stand 96 too high there.
    page->setPosition(0, 96);
    scene->add(page);
    h.step();
  }

  // A template dialog on the page, named "dialog"; presses land in `pressed`.
  DialogLayer* open(std::vector<std::string> labels, bool animated = false) {
    DialogLayer* dialog = DialogLayer::create(animated);
    dialog->setName("dialog");
    // Overwrites `window` on each call, while `pressed` keeps growing; a test that opens several
    // dialogs and checks the presses has to clear it between them.
    window = dialog->makeTemplateDialogWithText(page, {512, 256}, labels, "本文",
                                                [this](int i) { pressed.push_back(i); });
    return dialog;
  }
  // Buttons are named from 0 in the order of the labels, the same number the callback receives.
  bool tapButton(int i) { return h.tapNode("page/dialog/window/frame/menu/button" + std::to_string(i)); }
  // Means "still attached": a dialog that is closing counts as open until its shrink has ended and
  // it has left the page.
  bool dialogOpen() const { return h.find("page/dialog").exists(); }

  engine::Harness h;
  engine::Scene* scene = nullptr;
  engine::Layer* page = nullptr;
  FlexibleWindow* window = nullptr;
  std::vector<int> pressed;
};

// The label's box and the holder's share their centre on the screen.
void expectCentred(engine::Node* label, engine::Node* holder) {
  // A failed ASSERT returns from this helper alone; the calling test runs on.
  ASSERT_TRUE(label);
  const Vec2 a = engine::NodeQuery::path("", label).worldBox().centre();
  const Vec2 b = engine::NodeQuery::path("", holder).worldBox().centre();
  EXPECT_NEAR(a.x, b.x, 1);
  EXPECT_NEAR(a.y, b.y, 1);
}

}  // namespace

TEST_F(DialogLayerTest, SpacesOneToThreeButtonsOnTheCentredWindow) {
  // Left edges for buttons 160 wide with equal gaps in a window of 512: (512 - 160) / 2 = 176 for
  // one, (512 - 320) / 3 = 64 for two, (512 - 480) / 4 = 8 for three. The next button follows a
  // width and a gap later, so 64 + 160 + 64 = 288.
  const std::vector<std::vector<float>> xs = {{176}, {64, 288}, {8, 176, 344}};
  for (const auto& expected : xs) {
    SCOPED_TRACE(expected.size());
    DialogLayer* dialog = open(std::vector<std::string>(expected.size(), "は　い"));
    ASSERT_TRUE(window);
    // the dialog's origin is the screen's although the page stands at y 96
    EXPECT_EQ(dialog->position(), Vec2(0, -96));
    // Centred on a screen of 640 x 960: (640 - 512) / 2 = 64 and (960 - 256) / 2 = 352.
    EXPECT_EQ(window->position(), Vec2(64, 352));
    EXPECT_EQ(window->contentSize(), engine::Size2(512, 256));
    const auto& buttons = dialog->menu()->children();
    ASSERT_EQ(buttons.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(buttons[i]->position(), Vec2(expected[i], 64)) << i;
      // Position and box must agree, which makes the position the button's left edge and not its
      // middle.
      EXPECT_EQ(buttons[i]->boundingBox().x, expected[i]) << i;
      // The button's last child is taken for its label; a child added after the label would be
      // measured in its place.
      expectCentred(buttons[i]->children().back().get(), buttons[i].get());
    }
    expectCentred(window->childByName("text"), window);
    // The next round's dialog bears the same name, so this one has to be off the page before it
    // opens.
    dialog->CloseDialog();
    h.step(2);
    EXPECT_FALSE(dialogOpen());
  }
}

TEST_F(DialogLayerTest, APressClosesPlaysAndCallsOnceWithItsIndex) {
  for (bool animated : {false, true}) {
    SCOPED_TRACE(animated);
    // Both records outlast a round; uncleared, the animated round would count the first round's
    // press and sound as well.
    pressed.clear();
    h.audio().clearCalls();
    open({"は　い", "い い え"}, animated);
    h.step();
    ASSERT_TRUE(tapButton(1));
    EXPECT_EQ(pressed, std::vector<int>{1});
    EXPECT_EQ(h.audio().count(kDecide), 1u);
    // a second tap and the back key during the shrink change nothing
    tapButton(0);
    h.pressKey(engine::kKeyBack);
    h.step(10);
    EXPECT_EQ(pressed, std::vector<int>{1});
    EXPECT_EQ(h.audio().count(kDecide), 1u);
    EXPECT_FALSE(dialogOpen());
  }
}

TEST_F(DialogLayerTest, ANonAnimatedDialogStillStandsInsideItsCallback) {
  DialogLayer* dialog = DialogLayer::create(false);
  dialog->setName("dialog");
  bool stood = false;
  // The state is sampled inside the callback because the dialog is gone by the time the tap
  // returns. At that moment it must already report closing, yet still hang on the page with its
  // window layer attached, so a callback may still reach into it.
  dialog->makeTemplateDialog(page, {512, 256}, "Ｏ　Ｋ", [&](int) {
    stood = dialog->parent() == page && dialog->closing() && dialog->windowLayer()->parent() == dialog;
  });
  h.step();
  ASSERT_TRUE(tapButton(0));
  EXPECT_TRUE(stood);
  EXPECT_FALSE(dialogOpen());
}

TEST_F(DialogLayerTest, WithoutACallbackAPressOnlyClosesAndPlays) {
  DialogLayer* dialog = DialogLayer::create(true);
  dialog->setName("dialog");
  // The explicit vector picks the overload that takes a list of labels; a bare string makes a
  // single button.
  dialog->makeTemplateDialog(page, {512, 256}, std::vector<std::string>{"O K"}, nullptr);
  h.step();
  ASSERT_TRUE(tapButton(0));
  h.step(10);
  EXPECT_FALSE(dialogOpen());
  EXPECT_EQ(h.audio().count(kDecide), 1u);
}

TEST_F(DialogLayerTest, TheBackKeyClosesTemplatesAndNothingBehindHearsKeys) {
  int heard = 0;
  // Listens on the page, behind the dialogs opened there, so `heard` counts the key releases that
  // a dialog lets through.
  auto* behind = engine::KeyListener::create();
  behind->onReleased = [&](engine::KeyEvent&) { ++heard; };
  h.stage().input().addKeyListener(behind, page);

  DialogLayer* bare = DialogLayer::create(false);
  bare->setName("dialog");
  // An overlay without a template ignores the back key until setBackkeyClose(true), but it holds
  // the key back from the page in both states.
  bare->setOverlayLayer(page);
  h.step();
  h.pressKey(engine::kKeyBack);
  EXPECT_TRUE(dialogOpen());
  bare->setBackkeyClose(true);
  h.pressKey(engine::kKeyBack);
  h.step();
  EXPECT_FALSE(dialogOpen());
  EXPECT_EQ(heard, 0);

  open({"Ｏ　Ｋ"});
  h.step();
  h.pressKey(engine::kKeyBack);
  h.step();
  EXPECT_FALSE(dialogOpen());
  // Closing by key bypasses the buttons: no index reaches the callback and no decision sound
  // plays.
  EXPECT_TRUE(pressed.empty());
  EXPECT_EQ(h.audio().count(kDecide), 0u);
  // With no dialog left the same key reaches the page, which proves the listener was wired up
  // while the count stood at 0.
  h.pressKey(engine::kKeyBack);
  EXPECT_EQ(heard, 1);
}

TEST_F(DialogLayerTest, SwallowsTouchesMeantForWhatIsBehind) {
  int touched = 0;
  auto* behind = engine::TouchListener::create();
  // The comma counts the touch and then returns true, which claims it.
  behind->onBegan = [&](const engine::Touch&) { return ++touched, true; };
  h.stage().input().addTouchListener(behind, page);
  open({"Ｏ　Ｋ"});
  h.step();
  // Outside the window, which covers x 64 to 576 and y 352 to 608, so this also shows that a tap
  // beside the window does not close the dialog.
  h.tap({20, 20});
  EXPECT_EQ(touched, 0);
  EXPECT_TRUE(dialogOpen());
}

TEST_F(DialogLayerTest, PopsInAndShrinksAwayWhenAnAncestorIsHidden) {
  // These references keep the dialog and its layer alive once the page lets go of them; the dialog
  // is still called after that.
  engine::RcPtr<DialogLayer> dialog(open({"Ｏ　Ｋ"}, true));
  engine::RcPtr<engine::Node> layer(dialog->windowLayer());
  EXPECT_EQ(layer->scale(), 0.5f);
  h.step(8);
  EXPECT_EQ(layer->scale(), 1.0f);
  engine::LogCapture log;
  page->setVisible(false);
  h.step();
  EXPECT_TRUE(dialog->closing());
  // The backdrop disappears at once, while the window is still shrinking.
  EXPECT_FALSE(h.find("page/dialog/backdrop").node()->isVisible());
  // Four frames after the hiding the scale lies between its two ends, and five frames later the
  // dialog is gone. A change to the length of the shrink moves these counts.
  h.step(3);
  EXPECT_LT(layer->scale(), 1.0f);
  EXPECT_GT(layer->scale(), 0.5f);
  h.step(5);
  EXPECT_FALSE(dialogOpen());
  EXPECT_TRUE(pressed.empty());
  // A real close logs this line once, and the repeated call below logs a different one, so the two
  // counts tell them apart.
  EXPECT_EQ(log.count("Dialog:CloseDialog"), 1u);
  dialog->CloseDialog();  // nothing left to close
  EXPECT_EQ(log.count("Dialog:→nullptr"), 1u);
}

TEST_F(DialogLayerTest, TheCloseHookRunsOnceWhateverClosesTheDialog) {
  enum class Closer { Button, BackKey, HiddenAncestor };
  for (Closer closer : {Closer::Button, Closer::BackKey, Closer::HiddenAncestor}) {
    SCOPED_TRACE(int(closer));
    // A HiddenAncestor round leaves the page invisible, which would close the next dialog too. It
    // comes last in the list now, so this matters as soon as the list is reordered or extended.
    page->setVisible(true);
    int closed = 0;
    DialogLayer* dialog = open({"Ｏ　Ｋ"}, true);
    dialog->setOnClose([&] { ++closed; });
    h.step();
    EXPECT_EQ(closed, 0);
    if (closer == Closer::Button) {
      ASSERT_TRUE(tapButton(0));
    }
    if (closer == Closer::BackKey) h.pressKey(engine::kKeyBack);
    if (closer == Closer::HiddenAncestor) page->setVisible(false);
    h.step();
    EXPECT_EQ(closed, 1);
    // Closes again in the middle of the shrink: the hook must not run a second time. The plain
    // pointer still holds here because an animated dialog stays attached until its shrink has
    // ended.
    dialog->CloseDialog();
    h.step(10);
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(closed, 1);
  }
}

// A text whose line would run past the window's sides shrinks until it fits; one that fits
// keeps the template's size.
TEST_F(DialogLayerTest, TheTemplateTextShrinksOnlyToFitTheWindow) {
  struct Case {
    const char* text;
    bool shrinks;
  } cases[] = {{"本文", false},
               {"通信に失敗しました。\nアプリを一度終了し、再起動してください。", true},
               {"図鑑の詳細が解放されているユニットのみ\nリーダーに設定できます。", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DialogLayer* dialog = DialogLayer::create(false);
    FlexibleWindow* frame = dialog->makeTemplateDialogWithText(page, {512, 256}, "Ｏ　Ｋ", c.text, nullptr);
    ASSERT_TRUE(frame);
    auto* text = dynamic_cast<engine::TextLabel*>(frame->childByName("text"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->fontSize() < DialogLayer::kFontSize, c.shrinks);
    // The room for a line is the window's width less the margin on both sides. The next check
    // keeps an empty label from passing as one that fits.
    EXPECT_LE(text->contentSize().w, 512 - 2 * DialogLayer::kTextMargin);
    EXPECT_GT(text->contentSize().w, 0);
    dialog->CloseDialog();
    h.step();
  }
}

TEST_F(DialogLayerTest, WithoutAParentThereIsNoDialog) {
  DialogLayer* dialog = DialogLayer::create(true);
  // The dialog object itself is made; it is the template call that refuses and returns null.
  EXPECT_EQ(dialog->makeTemplateDialog(nullptr, {512, 256}, "OK", nullptr), nullptr);
}

TEST_F(DialogLayerTest, TheLegacyOverlayTestClosesOnItsTextButton) {
  const std::size_t before = page->children().size();
  Api::OverLayerTest(page);
  h.step();
  ASSERT_EQ(page->children().size(), before + 1);
  // The call hands back no pointer, so its dialog is taken as the page's newest child and named
  // here for the path lookups below.
  engine::Node* dialog = page->children().back().get();
  dialog->setName("dialog");
  ASSERT_TRUE(h.find("page/dialog/window/frame/closeMenu/CloseBtn").exists());
  ASSERT_TRUE(h.tapNode("page/dialog/window/frame/closeMenu/CloseBtn"));
  h.step(10);
  EXPECT_FALSE(dialogOpen());
}
