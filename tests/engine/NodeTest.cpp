/*
 * Checks the node tree: transforms, lookups, drawing order, inherited colour and opacity, and the
 * life of nodes that are removed. Most tests build a small tree by hand and read the result from
 * its nodes. The drawing test visits the tree into a draw list and compares names, and the
 * lifetime tests use probe nodes that write their enter, exit and destructor calls to a shared
 * journal. The order of that journal is what they check.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/base/ReleasePool.h"
#include "engine/gfx/DrawList.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Layer.h"
#include "engine/testkit/Harness.h"

using namespace engine;

namespace {

void expectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
}

// A case places a node and names a point in its own space together with where that point must land
// in the parent's space.
struct TransformCase {
  const char* what;
  bool layer;
  Vec2 position, anchor;
  Size2 size;
  float sx, sy, rotation;
  Vec2 local, expected;
};

}  // namespace

TEST(Node, MapsLocalPointsToItsParent) {
  Harness h;
  // Scale and rotation work about the anchor. With the anchor at (50, 25) and x doubled, the point
  // (100, 25) is 50 to the right of it and lands at 100. A layer at half scale keeps its centre
  // (320, 480) fixed, so its corner moves to (160, 240).
  const TransformCase cases[] = {
      {"plain node, anchor 0", false, {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, {0, 0}, {10, 20}},
      {"anchor mid puts the centre at the position", false, {10, 20}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, {50, 25}, {10, 20}},
      {"scale about the anchor", false, {0, 0}, {0.5f, 0.5f}, {100, 50}, 2, 1, 0, {100, 25}, {100, 0}},
      {"x and y scaled apart", false, {0, 0}, {0, 0}, {10, 10}, 1.25f, 40, 0, {4, 1}, {5, 40}},
      {"rotation is clockwise", false, {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {1, 0}, {0, -1}},
      {"half turn", false, {0, 0}, {0.5f, 0.5f}, {10, 10}, 1, 1, 180, {0, 0}, {5, 5}},
      {"layer keeps its corner at the position", true, {0, 0}, {0.5f, 0.5f}, {640, 960}, 1, 1, 0, {0, 0}, {0, 0}},
      {"layer pops about its centre", true, {0, 0}, {0.5f, 0.5f}, {640, 960}, 0.5f, 0.5f, 0, {0, 0}, {160, 240}},
      {"layer position is its lower-left", true, {30, 40}, {0.5f, 0.5f}, {100, 100}, 1, 1, 0, {1, 2}, {31, 42}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RcPtr<Node> n = c.layer ? static_cast<Node*>(Layer::create()) : Node::create();
    n->setPosition(c.position);
    n->setAnchor(c.anchor);
    n->setContentSize(c.size);
    n->setScale(c.sx, c.sy);
    n->setRotation(c.rotation);
    expectNear(n->localTransform().apply(c.local), c.expected);
  }
}

TEST(Node, WorldBoxesAndPointConversions) {
  Harness h;
  RcPtr<Node> root = Layer::create();
  root->setScale(0.5f);  // pops about the screen centre (320, 480)
  Node* child = Node::create();
  child->setContentSize({100, 40});
  child->setAnchor({0.5f, 0.5f});
  child->setPosition({320, 480});
  child->setRotation(90);
  root->add(child);
  // The box is measured in the parent's space, so the quarter turn swaps 100x40 to 40x100 and the
  // root's half scale does not count.
  Rect2 box = child->boundingBox();
  EXPECT_NEAR(box.w, 40, 1e-3);
  EXPECT_NEAR(box.h, 100, 1e-3);
  // The child's middle sits on the point the root scales about, so it stays at (320, 480) in the
  // world.
  expectNear(child->toWorld({50, 20}), {320, 480});
  expectNear(child->toLocal(child->toWorld({7, 9})), {7, 9});
  // Hit tests take local points. The lower edges belong to the node and the upper ones do not:
  // 99.9 is inside a width of 100, and 100 is outside.
  EXPECT_TRUE(child->hit({0, 0}));
  EXPECT_TRUE(child->hit({99.9f, 39.9f}));
  EXPECT_FALSE(child->hit({100, 10}));
  EXPECT_FALSE(child->hit({-0.1f, 10}));
}

TEST(Node, TreeLookupsAndTags) {
  Harness h;
  RcPtr<Node> root = Node::create();
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  a->setName("a");
  b->setName("b");
  root->add(a, 0, 0);  // 0 is a valid tag
  root->add(b, 0, 42);
  root->add(c, 0, 42);
  EXPECT_EQ(root->childByTag(0), a);
  EXPECT_EQ(root->childByTag(42), b);  // first match
  EXPECT_EQ(root->childByTag(-5), nullptr);
  EXPECT_EQ(root->childByName("b"), b);
  // A node without a tag reports -1, which leaves 0 free for use.
  EXPECT_EQ(Node::create()->tag(), -1);
  EXPECT_EQ(b->parent(), root.get());
  root->clearChildren();
  EXPECT_TRUE(root->children().empty());
  // Removed nodes wait in the release pool, so b can still be read here.
  EXPECT_EQ(b->parent(), nullptr);
}

TEST(Node, DrawingOrderByZArrivalAndGlobalZ) {
  Harness h;
  RcPtr<Node> root = Node::create();
  auto solid = [&](const char* name, int z, float globalZ = 0) {
    Node* n = ColourLayer::create(Rgb::white(), 255, {1, 1});
    n->setName(name);
    n->setGlobalZ(globalZ);
    root->add(n, z);
    return n;
  };
  // The node named parent is an ordinary child of the root at z 0. It is added first, so it comes
  // before the others at z 0.
  ColourLayer* self = ColourLayer::create(Rgb::white(), 255, {1, 1});
  self->setName("parent");
  root->add(self);
  auto under = solid("under", -1);
  solid("first", 0);
  Node* second = solid("second", 0);
  solid("mask", 0, 1000);
  solid("top", 5);
  under->add(ColourLayer::create(Rgb::white(), 255, {1, 1}));
  under->children()[0]->setName("under.child");
  second->setZ(0);  // re-stamped: last among z 0
  Node* hidden = solid("hidden", 1);
  hidden->setVisible(false);
  // This child is visible by its own flag, yet it must not be drawn, because a hidden node cuts
  // off its whole subtree.
  hidden->add(ColourLayer::create(Rgb::white(), 255, {1, 1}));

  DrawList list;
  root->visit(list, Affine::identity());
  // The visit gives tree order by z and then arrival, with under.child right after its parent.
  // Sorting by global z then moves mask behind top, and commands with equal global z must keep
  // their tree order.
  list.sortByGlobalZ();
  std::vector<std::string> names;
  for (auto& c : list.commands()) names.push_back(c.node->name());
  EXPECT_EQ(names, (std::vector<std::string>{"under", "under.child", "parent", "first", "second", "top", "mask"}));
}

TEST(Node, OpacityAndColourCascadeOnlyWhereTheParentSaysSo) {
  Harness h;
  struct Case {
    const char* what;
    bool cascadeOpacity, cascadeColour;
    uint8_t parentOpacity;
    Rgb parentColour;
    uint8_t childOpacity;
    Rgb childColour;
  };
  // The child's own values are opacity 255 and white, so with a flag on it shows exactly the
  // parent's value, and with it off its own.
  const Case cases[] = {
      {"defaults are off", false, false, 128, {96, 96, 96}, 255, {255, 255, 255}},
      {"opacity multiplies", true, false, 128, {96, 96, 96}, 128, {255, 255, 255}},
      // the medal root: transparent, colour flag on, opacity flag off
      {"medal root", false, true, 0, {128, 128, 128}, 255, {128, 128, 128}},
      {"both", true, true, 51, {255, 0, 128}, 51, {255, 0, 128}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RcPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->add(child);
    parent->setCascadeOpacity(c.cascadeOpacity);
    parent->setCascadeColour(c.cascadeColour);
    parent->setOpacity(c.parentOpacity);
    parent->setColour(c.parentColour);
    EXPECT_EQ(child->displayedOpacity(), c.childOpacity);
    EXPECT_EQ(child->displayedColour(), c.childColour);
  }
  // The flags switch at run time and reach grandchildren through each level.
  RcPtr<Node> a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  a->add(b);
  b->add(c);
  a->setOpacity(128);
  a->setCascadeOpacity(true);
  // The flag on a reaches b alone. Node c follows b, and b does not pass its shown opacity on
  // until its own flag is set.
  EXPECT_EQ(c->displayedOpacity(), 255);
  b->setCascadeOpacity(true);
  EXPECT_EQ(c->displayedOpacity(), 128);
  a->setCascadeOpacity(false);
  EXPECT_EQ(c->displayedOpacity(), 255);
}

TEST(Node, VisibilityInTree) {
  Harness h;
  RcPtr<Node> a = Node::create();
  Node* b = Node::create();
  a->add(b);
  a->setVisible(false);
  // The first query reads the node's own flag, the second also asks its ancestors.
  EXPECT_TRUE(b->isVisible());
  EXPECT_FALSE(b->isVisibleInTree());
  a->setVisible(true);
  EXPECT_TRUE(b->isVisibleInTree());
}

TEST(Node, DetachedNodesLiveToTheEndOfTheFrame) {
  Harness h;
  probe::journal().clear();
  auto* scene = probe::make<probe::ProbeScene>("scene");
  h.run(scene);
  auto* child = probe::make<probe::ProbeNode>("child");
  scene->add(child);
  h.step();
  probe::journal().clear();
  child->detach();
  child->detach();  // a second removal is harmless
  // Removal runs the exit hook at once, and only the first time. The destructor waits for the pool
  // to drain, so the pointer can still be used until then.
  EXPECT_EQ(probe::journal(), (std::vector<std::string>{"exit child"}));
  EXPECT_EQ(child->parent(), nullptr);
  ReleasePool::instance().drain();
  EXPECT_EQ(probe::journal(), (std::vector<std::string>{"exit child", "~child"}));

  // A hand-retained node survives its removal and is freed by its owner.
  auto* kept = probe::make<probe::ProbeNode>("kept");
  kept->retain();
  scene->add(kept);
  h.step();
  // Clearing a node that has no children does nothing.
  kept->clearChildren();
  kept->detach();
  h.step();
  // A whole frame has passed and the last entry is still the exit, because the extra reference
  // keeps the node alive. The release below must balance the retain, and it destroys the node at
  // once.
  EXPECT_EQ(probe::journal().back(), "exit kept");
  kept->release();
  EXPECT_EQ(probe::journal().back(), "~kept");
}

TEST(Node, EnteredAndExitedRunTopDown) {
  Harness h;
  probe::journal().clear();
  auto* scene = probe::make<probe::ProbeScene>("scene");
  auto* a = probe::make<probe::ProbeNode>("a");
  auto* b = probe::make<probe::ProbeNode>("b");
  // Building the tree runs no hooks. They run when the scene goes on stage, parent before child,
  // and leaving follows the same order.
  a->add(b);
  scene->add(a);
  EXPECT_FALSE(a->onStage());
  h.run(scene);
  EXPECT_TRUE(b->onStage());
  a->detach(false);
  EXPECT_FALSE(b->onStage());
  EXPECT_EQ(probe::journal(),
            (std::vector<std::string>{"enter scene", "enter a", "enter b", "exit a", "exit b"}));
}
