#pragma once
// The deck page on a scene of its own, with its per-frame step and the
// touches the hub would hand it, over the local unit table and a set of
// owned units.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneRig.h"
#include "data/UnitData.h"
#include "engine/Resources.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/input/TouchListener.h"
#include "engine/base/Make.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/stage/Stage.h"
#include "scenes/SceneDeck.h"
#include "scenes/StoreKeys.h"
#include "scenes/TutorialStep.h"

// Runs the page's step each frame and hands it every touch, as the hub does
// while the page is shown.
class DeckPagePump : public engine::Layer {
 public:
  HubPage* page = nullptr;
  void update(float dt) override {
    if (page) page->update(dt);
  }
};

class DeckPageTest : public ::testing::Test {
 protected:
  DeckPageTest() {
    UnitData::getInstance().loadCsvText(engine::Files::shared().readText(UnitData::kLocalTable));
    GameStatus& game = GameStatus::getInstance();
    game.playerCards.clear();
    game.leaderSerial = 0;
    game.playerStatus.deckNumber = 1;
    game.playerStatus.unitNumber = 2000;
    game.playerStatus.tutorialProgress = TUTORIAL_END;
    game.unitRecode.assign(UnitData::getInstance().unitTable.size(), GameStatus::RECODE_DETAIL);
    for (const char* key : kDeckKeys) rig.store().remove(key);
  }
  ~DeckPageTest() override {
    if (listener) engine::Stage::instance().input().remove(listener.get());
    page.reset();
    GameStatus& game = GameStatus::getInstance();
    game.playerCards.clear();
    game.unitRecode.clear();
    game.playerStatus.tutorialProgress = 0;
  }

  // Owned units 1.. with these unit ids, in deck `deck` (0 none).
  static void own(const std::vector<int>& unitIds, int deck = 0) {
    auto& cards = GameStatus::getInstance().playerCards;
    for (int id : unitIds) {
      GameStatus::PlayerCardData card;
      card.serial = cards.size() + 1;
      card.unitId = id;
      card.currentGrade = 1;
      card.deckId = deck;
      cards.push_back(card);
    }
  }

  SceneDeck* open() {
    engine::Scene* scene = engine::Scene::create();
    rig.h.run(scene);
    const engine::Vec2 origin{ScreenSize::getInstance().getRect(ScreenSize::LAYER_MAIN).x, 0};
    page = std::make_unique<SceneDeck>(origin);
    page->setParent(scene, 13);
    page->setDisplay(true);
    pump = engine::make<DeckPagePump>();
    pump->page = page.get();
    scene->add(pump.get());
    engine::Stage::instance().ticker().everyFrame(pump.get());
    listener = engine::TouchListener::create();
    listener->onBegan = [this](const engine::Touch& t) {
      page->onTouchBegan(t);
      return true;
    };
    listener->onMoved = [this](const engine::Touch& t) { page->onTouchMoved(t); };
    listener->onEnded = [this](const engine::Touch& t) { page->onTouchEnded(t); };
    listener->onCancelled = [this](const engine::Touch& t) { page->onTouchCancelled(t); };
    engine::Stage::instance().input().addTouchListener(listener.get(), scene);
    rig.h.step();
    return page.get();
  }
  // Settles every easing and animation.
  void settle() { rig.seconds(1.0); }
  // The world centre of a drawn medal of a box.
  engine::Vec2 medalAt(int box, int slot) const {
    const engine::Sprite* face = page->medalBox(box).medalSprites[static_cast<size_t>(slot)].face;
    return face->toWorld({face->contentSize().w / 2, face->contentSize().h / 2});
  }
  void flick(engine::Vec2 from, engine::Vec2 by) { rig.flick(from, by); }
  void flickUp(int box, int slot) { flick(medalAt(box, slot), {0, 100}); }
  void flickDown(int box, int slot) { flick(medalAt(box, slot), {0, -100}); }
  // The renderer must be in place before the page loads its pictures.
  void useOffscreenRenderer() {
    rig.h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{20, 20, 40}));
  }
  void shoot(const std::string& name) {
    EXPECT_TRUE(rig.h.screenshot(testres::galleryPath(name))) << name;
  }

  SceneRig rig;
  std::unique_ptr<SceneDeck> page;
  engine::RcPtr<DeckPagePump> pump;
  engine::RcPtr<engine::TouchListener> listener;
};
