/*
 * Checks which scissor rectangle the clip nodes give the commands drawn beneath them. One scene is
 * built and run, a single step fills the harness's draw list, and the commands are then looked up
 * by node name. The expected rectangles are in screen space, so they carry the scale of the layer
 * above the clips and the overlap of one clip with another.
 */
#include <gtest/gtest.h>

#include "engine/nodes/ClipNode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/testkit/Harness.h"

using namespace engine;

namespace {

// Anchoring at (0, 0) makes the origin of r the sprite's lower left corner in the parent's space.
Sprite* solid(Node* parent, const char* name, Rect2 r, float globalZ = 0) {
  Sprite* s = Sprite::create();
  s->setName(name);
  s->setRegion({0, 0, r.w, r.h});
  s->setAnchor({0, 0});
  s->setPosition(r.origin());
  s->setGlobalZ(globalZ);
  parent->add(s);
  return s;
}

const DrawCommand& drawn(const Harness& h, const std::string& name) {
  for (const auto& c : h.lastDrawList().commands())
    if (c.node->name() == name) return c;
  // The failure is not fatal, so the caller still needs something to refer to; the static keeps
  // that reference valid.
  static DrawCommand none;
  ADD_FAILURE() << name << " not drawn";
  return none;
}

}  // namespace

TEST(ClipNode, ScissorFollowsAncestorsAndNests) {
  Harness h;
  Scene* scene = Scene::create();
  h.run(scene);
  // A full-screen window layer popping from 0.5 about the screen centre.
  Layer* window = Layer::create();
  window->setScale(0.5f);
  scene->add(window);
  ClipNode* page = ClipNode::create(Size2{640, 960});
  window->add(page);
  solid(page, "inside", {10, 10, 20, 20});
  solid(page, "masked above", {0, 0, 50, 50}, 1000);  // another global z, still clipped
  ClipNode* inner = ClipNode::create(Rect2{0, 0, 100, 100});
  inner->setPosition({600, 900});
  page->add(inner);
  solid(inner, "nested", {0, 0, 10, 10});
  solid(scene, "outside", {0, 0, 5, 5});
  h.step();

  const DrawCommand& inside = drawn(h, "inside");
  ASSERT_TRUE(inside.clipped);
  // Scaling by 0.5 about (320, 480) moves the corner (0, 0) to (160, 240) and halves 640 x 960.
  EXPECT_EQ(inside.scissor, Rect2(160, 240, 320, 480));
  const DrawCommand& above = drawn(h, "masked above");
  EXPECT_TRUE(above.clipped);
  EXPECT_EQ(above.scissor, inside.scissor);
  EXPECT_EQ(&h.lastDrawList().commands().back(), &above);
  const DrawCommand& nested = drawn(h, "nested");
  ASSERT_TRUE(nested.clipped);
  // (600, 900)-(700, 1000) in page space -> (460, 690) x (50, 50), cut at the page's top right (480, 720)
  EXPECT_EQ(nested.scissor, Rect2(460, 690, 20, 30));
  EXPECT_FALSE(drawn(h, "outside").clipped);
}
