// The purge after a scene change keeps the pictures of live effects and
// drops those nothing holds any more.
#include <gtest/gtest.h>

#include "engine/fx/Emitter.h"
#include "engine/fx/Rig.h"
#include "engine/gfx/Bitmap.h"
#include "engine/nodes/Scene.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

using namespace engine;

TEST(EffectPurge, PicturesOfLiveEffectsSurviveASceneChange) {
  Harness h;
  for (const char* name : {"spark.png", "part.png"}) {
    std::vector<uint8_t> png = Bitmap(4, 4, {255, 255, 255, 255}).toPng();
    ASSERT_TRUE(h.writeFile(name, std::string(png.begin(), png.end())));
  }
  EmitterDef def;
  def.capacity = 4;
  def.life = {1, 0};
  def.texture = "spark.png";
  auto rigDef = RigDef::fromJson(R"({"name": "r", "slots": [{"name": "s", "displays": ["part.png"]}]})");
  ASSERT_TRUE(rigDef);
  auto rigData = std::make_shared<const RigDef>(*rigDef);

  Scene* first = Scene::create();
  first->add(Emitter::create(def));
  first->add(Rig::create(rigData));
  h.run(first);
  h.step(2);
  TextureStore& textures = h.stage().textures();
  ASSERT_NE(textures.get("spark.png"), nullptr);
  ASSERT_NE(textures.get("part.png"), nullptr);

  // The next scene keeps an emitter of the same file; the rig goes with the old scene.
  Scene* second = Scene::create();
  second->add(Emitter::create(def));
  h.stage().replace(second);
  h.step(3);
  EXPECT_NE(textures.get("spark.png"), nullptr);
  EXPECT_EQ(textures.get("part.png"), nullptr);
}
