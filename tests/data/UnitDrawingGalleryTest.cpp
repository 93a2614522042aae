// Renders medals and a detail view of the generated units off screen into
// ${build}/data-gallery, to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "api/UnitImages.h"
#include "data/UnitData.h"
#include "data/UnitDrawing.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Files.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

namespace {

const std::string kResources = std::string(QV_BINARY_DIR) + "/resources/";
const std::string kContent = std::string(QV_BINARY_DIR) + "/content/";

// Creates the folder on each call, so a test can write its picture without any setup of its own.
std::string galleryPath(const std::string& name) {
  const std::string dir = std::string(QV_BINARY_DIR) + "/data-gallery";
  engine::Files::shared().createDir(dir);
  return dir + "/" + name;
}

// Gives each test a running scene, an off-screen renderer and its own unit table loaded from the
// generated resources.
class UnitDrawingGallery : public ::testing::Test {
 protected:
  void SetUp() override {
    // The paths have to be set first, since the unit table in the next step is read through them.
    engine::Files::shared().setSearchPaths({h.dir(), kResources});
    units.loadCsvText(engine::Files::shared().readText(UnitData::kLocalTable));
    ASSERT_EQ(units.unitTable.size(), 136u) << "the generated unit table";
    // The renderer is installed before the scene starts running, so the screenshots come from it.
    h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{24, 28, 44}));
    scene = engine::Scene::create();
    h.run(scene);
  }
  // The server's enciphered illustration, stored where a download puts it.
  void downloadIllustration(int unitId) {
    const std::string file = UnitDrawing::illustrationName(unitId);
    // An empty file name yields the folder itself. It has to exist, as copy_file does not create
    // folders.
    engine::Files::shared().createDir(UnitImages::localPath(UnitImages::FULL_SIZE_UNIT, ""));
    std::filesystem::copy_file(kContent + UnitImages::FULL_SIZE_UNIT + "/" + file,
                               UnitImages::localPath(UnitImages::FULL_SIZE_UNIT, file),
                               std::filesystem::copy_options::overwrite_existing);
  }

  engine::Harness h;
  UnitData units;
  engine::Scene* scene = nullptr;
};

}  // namespace

TEST_F(UnitDrawingGallery, MedalsOfEveryColourAndGrade) {
  // Rows of six: all stones, then one stone, over a spread of ids and grades.
  const int ids[] = {1, 4, 7, 10, 13, 17, 18, 19, 20, 40, 100, 111, 120, 125, 130, 135, 0, 500};
  for (int k = 0; k < int(std::size(ids)); ++k) {
    for (int oneStone = 0; oneStone < 2; ++oneStone) {
      engine::Sprite* medal = engine::Sprite::create();
      medal->setContentSize({96, 96});
      // Each row of ids takes 300 units of height, with the one-stone medal 120 below its full
      // twin. For k = 7 that is x = 176 and y = 580, then 460. The lowest medals stand at 160,
      // clear of the deck medal at 40.
      medal->setPosition(80 + 96 * (k % 6), 880 - 300 * (k / 6) - 120 * oneStone);
      scene->add(medal);
      units.DrawUnitMedal(medal, {0, 0}, ids[k], oneStone == 1);
    }
  }
  // The cast picks the overload that takes a Node. It returns a new medal, which the caller must
  // place and add to the scene.
  engine::Sprite* deckMedal = units.DrawUnitMedal(static_cast<engine::Node*>(nullptr), {}, 17);
  deckMedal->setPosition(80, 40);
  scene->add(deckMedal);
  EXPECT_TRUE(h.screenshot(galleryPath("medals.png")));
}

TEST_F(UnitDrawingGallery, DetailViewsOfThreeUnits) {
  for (int id : {17, 100, 135}) {
    // The illustration must be in place before drawing, because the view stays empty without it.
    downloadIllustration(id);
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize({640, 960});
    scene->add(layer);
    units.DrawUnitStatusView(layer, id);
    EXPECT_EQ(layer->children().size(), 3u);
    EXPECT_TRUE(h.screenshot(galleryPath("detail_" + std::to_string(id) + ".png")));
    // Takes the layer out again so that the next picture shows one unit only.
    layer->detach();
  }
}
