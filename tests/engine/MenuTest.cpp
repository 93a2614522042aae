/*
 * Drives a menu with simulated touches and checks which button callbacks run and which images
 * show. A fixture puts a scene on the stage with a holder, a menu and two buttons below it, and a
 * fixture button writes its name to the shared journal when it is activated. The journal outlives
 * a test, so it has to be cleared before a tap whose result is compared.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

using namespace engine;
using probe::journal;
using probe::note;

namespace {

// A bare node is enough as a button image, because the tests look at its size, visibility, colour
// and opacity and not at pixels.
Node* image(const char* name) {
  Node* n = Node::create();
  n->setName(name);
  n->setContentSize({100, 40});
  return n;
}

// Buttons are anchored in their middle and 100 by 40 in size, so ok covers x 50 to 150 and cancel
// x 250 to 350, both at y 80 to 120. The point (200, 100) lies in the gap.
struct Fixture {
  Fixture() {
    h.run(scene);
    scene->add(holder);
    holder->add(menu);
    ok = button("ok", {100, 100});
    cancel = button("cancel", {300, 100});
    h.step();
    journal().clear();
  }
  MenuButton* button(const std::string& name, Vec2 at) {
    // The callback copies the name, since the parameter may refer to a temporary that is gone long
    // before a tap comes.
    auto* b = MenuButton::fromSprites(image("normal"), image("selected"), image("disabled"),
                                      [name](MenuButton*) { note(name); });
    b->setName(name);
    b->setPosition(at);
    menu->add(b);
    return b;
  }
  // Members are initialised in this order, so the harness exists before the first node is created.
  Harness h;
  Scene* scene = Scene::create();
  Node* holder = Node::create();
  Menu* menu = Menu::create();
  MenuButton* ok = nullptr;
  MenuButton* cancel = nullptr;
};

}  // namespace

TEST(Menu, TapActivatesTheItemAndShowsItsSelectedImage) {
  Fixture f;
  f.h.touchBegin(0, {100, 100});
  f.h.step();
  EXPECT_TRUE(f.ok->isSelected());
  EXPECT_TRUE(f.ok->selectedImage()->isVisible());
  EXPECT_FALSE(f.ok->normalImage()->isVisible());
  f.h.touchEnd(0, {100, 100});
  f.h.step();
  EXPECT_FALSE(f.ok->isSelected());
  EXPECT_TRUE(f.ok->normalImage()->isVisible());
  EXPECT_EQ(journal(), (std::vector<std::string>{"ok"}));
}

TEST(Menu, SlidingSelectsTheItemUnderTheFingerAndCancelActivatesNothing) {
  Fixture f;
  struct Case {
    const char* what;
    std::vector<Vec2> moves;
    bool cancel;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"slide onto another item: that one", {{200, 100}, {300, 100}}, false, {"cancel"}},
      {"slide off: nothing", {{100, 300}}, false, {}},
      {"slide off and back", {{100, 300}, {120, 110}}, false, {"ok"}},
      {"cancelled", {}, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    journal().clear();
    f.h.touchBegin(0, {100, 100});
    // The touch starts on ok at (100, 100). The last move is also where the finger lifts, so (120,
    // 110) still ends inside ok, while (100, 300) ends outside both buttons.
    for (Vec2 p : c.moves) f.h.touchMove(0, p);
    if (c.cancel)
      f.h.touchCancel(0, {100, 100});
    else
      f.h.touchEnd(0, c.moves.empty() ? Vec2{100, 100} : c.moves.back());
    f.h.step();
    EXPECT_EQ(journal(), c.expected);
    // The cases share one fixture, so a selection left over from one would reach the next.
    EXPECT_EQ(f.menu->selectedItem(), nullptr);
  }
}

TEST(Menu, RefusesWhileHiddenDisabledOrTracking) {
  Fixture f;
  // The node behind the menu sees what the menu refuses.
  auto* behind = TouchListener::create();
  // Returning false declines the touch, so the listener just records that it got past the menu.
  behind->onBegan = [](const Touch& t) {
    note("behind " + std::to_string(t.id));
    return false;
  };
  f.h.stage().input().addTouchListener(behind, f.scene);
  struct Case {
    const char* what;
    std::function<void()> set, unset;
    Vec2 at;
  };
  const Case cases[] = {
      {"an ancestor hidden", [&] { f.holder->setVisible(false); }, [&] { f.holder->setVisible(true); }, {100, 100}},
      {"the menu hidden", [&] { f.menu->setVisible(false); }, [&] { f.menu->setVisible(true); }, {100, 100}},
      {"the menu disabled", [&] { f.menu->setEnabled(false); }, [&] { f.menu->setEnabled(true); }, {100, 100}},
      {"the item disabled", [&] { f.ok->setEnabled(false); }, [&] { f.ok->setEnabled(true); }, {100, 100}},
      {"the item hidden", [&] { f.ok->setVisible(false); }, [&] { f.ok->setVisible(true); }, {100, 100}},
      {"no item there", [] {}, [] {}, {500, 500}},
  };
  // Each case undoes its own change, so the next starts from a menu that works. Comparing the
  // whole journal also shows that no button ran.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    journal().clear();
    c.set();
    f.h.tap(c.at);
    c.unset();
    EXPECT_EQ(journal(), (std::vector<std::string>{"behind 0"}));
  }
  // A second finger while one is tracked.
  journal().clear();
  // Finger 1 lands on cancel while finger 0 holds ok. The menu follows one finger, so the second
  // goes to the node behind, and lifting it neither activates cancel nor disturbs ok.
  f.h.touchBegin(0, {100, 100});
  f.h.touchBegin(1, {300, 100});
  f.h.touchEnd(1, {300, 100});
  f.h.touchEnd(0, {100, 100});
  f.h.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"behind 1", "ok"}));
}

TEST(Menu, ItemImagesFollowEnabledStateAndTint) {
  Fixture f;
  f.ok->setEnabled(false);
  EXPECT_TRUE(f.ok->disabledImage()->isVisible());
  EXPECT_FALSE(f.ok->normalImage()->isVisible());
  // A button without a disabled image keeps its normal one on show when disabled, and takes its
  // size from that image.
  auto* plain = MenuButton::fromSprites(image("n"), nullptr, nullptr, nullptr);
  f.menu->add(plain);
  plain->setEnabled(false);
  EXPECT_TRUE(plain->normalImage()->isVisible());
  EXPECT_EQ(plain->contentSize(), Size2(100, 40));
  EXPECT_EQ(plain->anchor(), Vec2(0.5f, 0.5f));
  // A grey menu tints its items' images; an item tinted 128 greys its image.
  f.menu->setColour({128, 128, 128});
  EXPECT_EQ(f.cancel->normalImage()->displayedColour(), Rgb(128, 128, 128));
  f.menu->setColour(Rgb::white());
  f.cancel->setColour({128, 128, 128});
  f.cancel->setOpacity(128);
  EXPECT_EQ(f.cancel->selectedImage()->displayedColour(), Rgb(128, 128, 128));
  EXPECT_EQ(f.cancel->selectedImage()->displayedOpacity(), 128);
}

TEST(Menu, CallbackMayRemoveTheMenuAndItemsMayMoveBetweenMenus) {
  Fixture f;
  // An item moved to another menu without clean-up keeps its callback.
  Menu* other = Menu::create();
  f.scene->add(other);
  f.cancel->detach(false);
  other->add(f.cancel);
  f.h.tap({300, 100});
  EXPECT_EQ(journal(), (std::vector<std::string>{"cancel"}));

  journal().clear();
  // The callback removes an ancestor of the very button that is running it. Button and menu must
  // both outlive the call, so self and its parent link can still be read afterwards.
  f.ok->setCallback([&f](MenuButton* self) {
    f.holder->detach();
    note(self->parent() == f.menu ? "removed, item alive" : "?");
  });
  f.h.tap({100, 100});
  EXPECT_EQ(journal(), (std::vector<std::string>{"removed, item alive"}));
  // The scene held the holder and the other menu, and just the latter is left.
  EXPECT_EQ(f.h.stage().runningScene()->children().size(), 1u);
}
