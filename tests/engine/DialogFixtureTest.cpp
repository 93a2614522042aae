// A dialog-like screen driven end to end through the harness: a modal layer
// popping in, a menu of sheet-frame buttons, a clipped child, closing by
// button, back key and self-close.
#include <gtest/gtest.h>

#include "Assets.h"
#include "Probe.h"
#include "Resources.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/act/Act.h"
#include "engine/input/InputHub.h"
#include "engine/input/KeyCode.h"
#include "engine/nodes/ClipNode.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

using namespace engine;
using probe::journal;
using probe::note;

namespace {

// A modal layer whose window scales in from init and scales out from close. The button, the back
// key and update all end in close, which starts the shrinking; remove takes the dialog apart only
// when that action has finished.
class FixtureDialog : public probe::ProbeLayer {
 public:
  FixtureDialog() : probe::ProbeLayer("dialog") {}

  // Listeners, ticker and pop are all set up here, before the dialog has a parent. The start scale
  // is set ahead of the action so that scaleTo runs from 0.5 up to 1.
  bool init() override {
    if (!Layer::init()) return false;
    setName("dialog");
    setAnchor({0, 0});
    backdrop_ = ColourLayer::create(Rgb::black(), 128);
    backdrop_->setName("backdrop");
    add(backdrop_);
    window_ = Layer::create();
    window_->setName("window");
    add(window_);
    listen();
    Stage::instance().ticker().everyFrame(this);
    window_->setScale(0.5f);
    window_->run(act::backOut(act::scaleTo(0.1, 1.0f)));
    addContent();
    return true;
  }

  // Walks from the dialog up to the root, because hiding an ancestor leaves the dialog's own flag
  // as it was. The first hidden node on the way closes the dialog.
  void update(float) override {
    for (Node* n = this; n; n = n->parent())
      if (!n->isVisible()) return close();
  }

  // The journal entry comes before the check, so each call is noted. With no children left there
  // is no window to animate, and backdrop_ and window_ must not be used.
  void close() {
    note("close");
    if (children().empty()) return;
    backdrop_->setVisible(false);
    // Removal is the last step of the sequence, so the dialog lives on for the 0.1 s of shrinking.
    window_->run(act::sequence({act::scaleTo(0.1, 0.5f), act::call([this] { remove(); })}));
  }

 private:
  // Returning true from onBegan claims the touch, and swallowing keeps it from listeners behind
  // the dialog. Keys are consumed on press and on release, but only the release of the back key
  // closes.
  void listen() {
    touch_ = TouchListener::create();
    touch_->setSwallow(true);
    touch_->onBegan = [](const Touch&) { return true; };
    keys_ = KeyListener::create();
    keys_->onPressed = [](KeyEvent& e) { e.consume(); };
    keys_->onReleased = [this](KeyEvent& e) {
      e.consume();
      if (e.code() == kKeyBack) close();
    };
    Stage::instance().input().addTouchListener(touch_.get(), this);
    Stage::instance().input().addKeyListener(keys_.get(), this);
  }

  void addContent() {
    Menu* menu = Menu::create();
    menu->setName("menu");
    auto* ok = MenuButton::fromSprites(Sprite::createFromFrame("btn_ok.png"), Sprite::createFromFrame("btn_ok_on.png"),
                                       nullptr, [this](MenuButton*) {
                                         // The note after close shows that the handler goes on
                                         // running in a live dialog: the journal reads "close",
                                         // then "pressed".
                                         close();
                                         note("pressed");
                                       });
    ok->setName("ok");
    ok->setPosition({320, 300});
    menu->add(ok);
    window_->add(menu);
    ClipNode* clip = ClipNode::create(Size2{200, 100});
    clip->setName("clip");
    clip->setPosition({220, 500});
    Sprite* wide = Sprite::create();
    wide->setName("clipped");
    // At 400 wide the sprite is twice the width of its 200 wide clip, so the cut has something to
    // remove.
    wide->setRegion({0, 0, 400, 50});
    wide->setAnchor({0, 0});
    clip->add(wide);
    window_->add(clip);
  }

  // The listeners go first, so no input can reach a dialog without its children. Detaching stays
  // last because leaving the tree can release the dialog itself; no member should be used after
  // it.
  void remove() {
    Stage::instance().input().remove(touch_.get());
    Stage::instance().input().remove(keys_.get());
    clearChildren();
    detach();
  }

  ColourLayer* backdrop_ = nullptr;
  Layer* window_ = nullptr;
  // The dialog holds its own references to the listeners so that remove can still name them to the
  // input hub. The two node pointers above are plain, as those nodes belong to the child tree.
  RcPtr<TouchListener> touch_;
  RcPtr<KeyListener> keys_;
};

// A running scene with an empty screen layer and a listener on it that reports touches reaching
// past the dialog. The harness is declared first, so it exists before the member initialisers
// create nodes and is destroyed after the other members.
struct Fixture {
  Fixture() {
    // The sheet has to be written and registered before open, since addContent builds the button
    // from its frame names.
    assets::writeButtonSheet(h);
    h.stage().frames().addSheet("sheet.plist");
    h.run(scene);
    screen->setName("screen");
    scene->add(screen);
    behind->onBegan = [](const Touch&) { return note("screen touched"), true; };
    h.stage().input().addTouchListener(behind, screen);
    h.step();
    journal().clear();
  }
  // Clears the journal after adding, so a test sees only what happens to an open dialog.
  FixtureDialog* open() {
    auto* d = probe::make<FixtureDialog>();  // its pop starts before it is added
    EXPECT_EQ(d->childByName("window")->scale(), 0.5f);
    EXPECT_EQ(d->childByName("window")->runningActionCount(), 1);
    screen->add(d);
    journal().clear();
    return d;
  }
  // Answers null when nothing of that name was drawn. The pointer leads into the last draw list,
  // so read it before stepping again.
  const DrawCommand* drawn(const std::string& name) const {
    for (const auto& c : h.lastDrawList().commands())
      if (c.node->name() == name) return &c;
    return nullptr;
  }
  Harness h;
  Scene* scene = Scene::create();
  Layer* screen = Layer::create();
  TouchListener* behind = TouchListener::create();
};

}  // namespace

TEST(DialogFixture, PopsInDrawsSheetFramesAndClipsThenClosesByButton) {
  Fixture f;
  f.open();
  NodeQuery window = f.h.find("screen/dialog/window");
  // The pop takes 0.1 s, which is six steps; three steps land in the middle of it.
  f.h.step(3);
  float mid = window.node()->scale();
  EXPECT_GT(mid, 0.5f);
  f.h.step(3);  // 0.1 s
  EXPECT_EQ(window.node()->scale(), 1.0f);
  EXPECT_EQ(window.runningActionCount(), 0);
  // For a look, not for pixel asserts.
  f.h.stage().setRenderer(std::make_unique<OffscreenRenderer>(Rgb(40, 60, 90)));
  EXPECT_TRUE(f.h.screenshot(testres::galleryPath("dialog_fixture.png")));

  const DrawCommand* button = nullptr;
  // The button is found by its unselected frame, the 32 x 16 region at the sheet's origin. Centred
  // on (320, 300), its first corner is (320 - 16, 300 - 8) = (304, 292).
  for (const auto& c : f.h.lastDrawList().commands())
    if (c.texture && c.source == Rect2(0, 0, 32, 16)) button = &c;
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->corners[0], Vec2(304, 292));
  const DrawCommand* clipped = f.drawn("clipped");
  ASSERT_NE(clipped, nullptr);
  ASSERT_TRUE(clipped->clipped);
  EXPECT_EQ(clipped->scissor, Rect2(220, 500, 200, 100));
  // The far corner is (220 + 400, 500 + 50), well beyond the clip's right edge at 420.
  EXPECT_EQ(clipped->corners[2], Vec2(620, 550));  // drawn whole, cut by the scissor
  const DrawCommand* backdrop = f.drawn("backdrop");
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->colour, Rgba(0, 0, 0, 128));

  // The selected frame shows while the finger is down.
  f.h.touchBegin(0, {320, 300});
  f.h.step();
  bool selectedShown = false;
  for (const auto& c : f.h.lastDrawList().commands()) selectedShown |= c.texture && c.source == Rect2(32, 0, 32, 16);
  EXPECT_TRUE(selectedShown);
  f.h.touchEnd(0, {320, 300});
  f.h.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"close", "pressed"}));
  EXPECT_FALSE(f.h.find("screen/dialog/backdrop").node()->isVisible());
  // Six steps cover the shrinking and the removal that follows it.
  f.h.step(6);
  EXPECT_FALSE(f.h.find("screen/dialog").exists());
  EXPECT_EQ(journal().back(), "~dialog");
  f.h.tap({10, 10});  // the screen is reachable again
  EXPECT_EQ(journal().back(), "screen touched");
}

TEST(DialogFixture, SwallowsTouchesAndKeysAndClosesOnBack) {
  Fixture f;
  f.open();
  f.h.step(10);
  f.h.tap({10, 10});
  EXPECT_TRUE(journal().empty());
  f.h.pressKey(kKeyBack);
  EXPECT_EQ(journal(), (std::vector<std::string>{"close"}));
  // The release of the key only starts the closing, so the dialog is gone after the shrink has had
  // time to end.
  f.h.step(7);
  EXPECT_FALSE(f.h.find("screen/dialog").exists());
}

TEST(DialogFixture, ClosesItselfWhenAnAncestorIsHidden) {
  Fixture f;
  f.open();
  f.h.step(10);
  f.screen->setVisible(false);
  // One step is enough for update to notice the hidden screen, though the dialog itself was never
  // hidden.
  f.h.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"close"}));
  f.h.step(6);
  EXPECT_EQ(journal().back(), "~dialog");
  // Shown again later: nothing of the dialog is left.
  f.screen->setVisible(true);
  f.h.step();
  EXPECT_EQ(f.screen->children().size(), 0u);
}
