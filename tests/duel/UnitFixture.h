#pragma once
// A headless stage on the generated pictures and armatures, with a small unit master of
// three rows swapped in for the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/UnitData.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/fx/RigLibrary.h"
#include "engine/gfx/FrameAtlas.h"
#include "engine/gfx/TextureStore.h"
#include "engine/input/TouchListener.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Files.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

namespace unitfixture {

const std::string kResources = std::string(QV_BINARY_DIR) + "/resources/";

constexpr uint64_t kAttackCode = 0x2000000000010001;

inline UnitData::UnitStatus2 row(int id, int color, int grade, std::array<int, 3> stones, int skillIcon,
                                 uint64_t code, const std::string& name, const std::string& description) {
  UnitData::UnitStatus2 r = UnitData::placeholderRow(id);
  r.id = id;
  r.colorId = uint8_t(color);
  r.grade = uint8_t(grade);
  for (int i = 0; i < 3; ++i) r.attackColorId[i] = uint8_t(stones[i]);
  r.skillIconId = uint8_t(skillIcon);
  r.skillCode[0] = code;
  r.name = name;
  r.description = description;
  r.targetGroupId = uint16_t(id % 7);
  return r;
}

// Unit 17: grass, one light stone, a move skill. Unit 40: water, two stones, an icon id but
// no skill codes. Unit 100: light, three stones, an attack skill.
inline std::vector<UnitData::UnitStatus2> rows() {
  return {
      row(17, 2, 1, {3, 0, 0}, 3, kAttackCode, "森の番人", "森を守る。<木霊返し>味方1体を手札に戻す"),
      row(40, 4, 2, {1, 4, 0}, 2, 0, "水の子", "ただの水の子。<なし>"),
      row(100, 3, 3, {3, 1, 2}, 1, kAttackCode, "光の騎士", "<聖光>敵1体に3回攻撃。"),
  };
}

// Whether the sprite shows that sheet frame or picture file.
inline bool shows(const engine::Node* node, const std::string& name) {
  auto* sprite = dynamic_cast<const engine::Sprite*>(node);
  if (!sprite || !sprite->texture()) return false;
  auto& stage = engine::Stage::instance();
  if (const engine::SpriteFrame* frame = stage.frames().frame(name)) {
    return sprite->texture() == frame->texture() && sprite->region() == frame->rect();
  }
  return sprite->texture() == stage.textures().get(name);
}

// A file in ${build}/duel-gallery, where the galleries leave their pictures.
inline std::string galleryPath(const std::string& name) {
  const std::string dir = std::string(QV_BINARY_DIR) + "/duel-gallery";
  engine::Files::shared().createDir(dir);
  return dir + "/" + name;
}

inline bool played(const engine::RecordingAudio& audio, const std::string& sound) {
  const auto& calls = audio.calls();
  return std::any_of(calls.begin(), calls.end(),
                     [&](const std::string& c) { return c.rfind("playEffect", 0) == 0 && c.find(sound) != c.npos; });
}

// Counts the touches that reach the board, a listener on the node below the dialogs.
class BoardTouches {
 public:
  explicit BoardTouches(engine::Node* board) : listener_(engine::TouchListener::create()) {
    listener_->onBegan = [this](const engine::Touch&) {
      ++count;
      return true;
    };
    engine::Stage::instance().input().addTouchListener(listener_.get(), board);
  }
  ~BoardTouches() { engine::Stage::instance().input().remove(listener_.get()); }
  BoardTouches(const BoardTouches&) = delete;
  BoardTouches& operator=(const BoardTouches&) = delete;

  int count = 0;

 private:
  engine::RcPtr<engine::TouchListener> listener_;
};

class UnitFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Files::shared().setSearchPaths({h.dir(), kResources});
    for (const char* rig : {"unit_HtoB_effect/NewAnimation14.ExportJson", "unit_unlock_anim/unit_unlock_anim.ExportJson",
                            "unit_effect_01_01/unit_effect_01_01.ExportJson"}) {
      ASSERT_TRUE(engine::RigLibrary::shared().loadFile(rig)) << rig;
    }
    saved = UnitData::getInstance().unitTable;
    UnitData::getInstance().unitTable = rows();
    scene = engine::Scene::create();
    layer = engine::Layer::create();
    scene->add(layer);
    h.run(scene);
  }
  void TearDown() override {
    UnitData::getInstance().unitTable = saved;
    engine::RigLibrary::shared().clear();
  }

  engine::Harness h;
  engine::Scene* scene = nullptr;
  engine::Layer* layer = nullptr;
  std::vector<UnitData::UnitStatus2> saved;
};

}  // namespace unitfixture
