// The crystal and the reveal that the registration and the shop's lotteries
// share, and the registration's readers of the starter lottery: headless,
// on the simulated clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SceneRig.h"
#include "api/LocalTables.h"
#include "api/codec/CipherKey.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/fx/Rig.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "scenes/LotteryCrystal.h"
#include "scenes/LotteryReveal.h"
#include "scenes/SceneUserRegist.h"
#include "ui/SoundManager.h"

namespace {

// Opens the lottery crystal and the unit reveal on one shared layer, moves the simulated clock and
// taps by hand, and checks what is on the layer and in the recorded audio calls. The constructor
// builds the scene, so a test only fills in options and opens its screen. The tests then alternate
// taps with stretches of simulated time, since cracks, flash and caption depend on both. One test
// needs no screen: it feeds the registration's readers through the local tables and the shared
// player cards.
class LotteryScreens : public ::testing::Test {
 protected:
  LotteryScreens() {
    engine::Scene* scene = engine::Scene::create();
    layer = engine::Layer::create();
    scene->add(layer);
    rig.h.run(scene);
    rig.h.step();
  }
  size_t effectsPlayed(SoundManager::E_SE_TYPE effect) {
    // The space at the end closes the file name, so an effect whose name merely begins with this
    // one is not counted. rfind from position 0 is a starts-with test.
    const std::string call = "playEffect " + SoundManager::SEFile(effect) + " ";
    const auto& calls = rig.h.audio().calls();
    return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(call, 0) == 0; });
  }

  SceneRig rig;
  engine::Layer* layer = nullptr;
};

}  // namespace

TEST_F(LotteryScreens, TheCrystalOfEachLottery) {
  struct Case {
    int lottery;
    const char* armature;
  } cases[] = {{11, "gacha_gold"}, {20, "gacha_silver"}, {9, "gacha_bronze"}, {10, "gacha_bronze"}, {5, "gacha_bronze"}};
  for (const Case& c : cases) EXPECT_EQ(LotteryCrystal::shopArmature(c.lottery), c.armature) << c.lottery;
  // The number is padded to two digits: 3 gives 03.
  EXPECT_EQ(LotteryCrystal::starterArmature(3), "tutorial_unit_03");
  EXPECT_EQ(LotteryCrystal::armatureFileOf("gacha_gold"), "gacha_gold/gacha_gold.ExportJson");
}

// It waits for a first tap, then for one at each crack, and bursts at the end.
TEST_F(LotteryScreens, TheCrystalCracksTapByTapAndBurstsOnce) {
  for (bool medalsShown : {true, false}) {
    SCOPED_TRACE(medalsShown);
    int broken = 0;
    LotteryCrystal::Options options;
    options.parent = layer;
    options.armatureName = LotteryCrystal::shopArmature(11);
    options.armatureFile = LotteryCrystal::armatureFileOf(options.armatureName);
    options.medalsShown = medalsShown;
    // The callback refers to a counter local to this pass, so the burst has to come before the
    // pass ends.
    options.onBroken = [&] { ++broken; };
    engine::RcPtr<LotteryCrystal> crystal = LotteryCrystal::open({1, 2, 3}, options);
    ASSERT_TRUE(crystal);
    ASSERT_EQ(crystal->medals().size(), 3u);
    for (engine::Sprite* medal : crystal->medals()) EXPECT_EQ(medal->opacity(), medalsShown ? 255 : 0);
    // Two seconds without a tap must leave the armature paused on frame 0.
    rig.seconds(2);
    ASSERT_TRUE(crystal->armature()->isPaused());
    EXPECT_EQ(crystal->armature()->currentFrame(), 0);
    // Sounds from the opening, or from the pass before, must not count as tap sounds.
    rig.h.audio().clearCalls();
    int pauses = 0;
    // Taps one to three each end in a pause, and the fourth runs on into the flash: three pauses,
    // four tap sounds. The limit of 8 ends the loop if the flash never comes.
    for (int tap = 0; tap < 8 && !crystal->flashing(); ++tap) {
      crystal->tap();
      rig.seconds(3);
      if (crystal->armature() && crystal->armature()->isPaused()) ++pauses;
    }
    EXPECT_EQ(pauses, 3) << "one pause at each crack";
    EXPECT_EQ(effectsPlayed(SoundManager::SE_CRYSTAL_TAP), 4u);
    ASSERT_TRUE(crystal->flashing());
    rig.seconds(LotteryCrystal::kFlashTime + 0.5);
    EXPECT_EQ(broken, 1);
    EXPECT_EQ(crystal->armature(), nullptr);
    // A tap after the burst must neither fail on the missing armature nor report the break again.
    crystal->tap();
    rig.seconds(1);
    EXPECT_EQ(broken, 1);
  }
}

TEST_F(LotteryScreens, TheRevealShowsAtMostTenUnitsAndPopsItsCaptionAfterTheLast) {
  struct Case {
    size_t units;
    size_t medals;
    double captionAt;
  } cases[] = {{1, 1, 2.0}, {5, 5, 8.0}, {12, 10, 15.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    EXPECT_DOUBLE_EQ(LotteryReveal::revealTime(c.units), c.captionAt);
    int closingTaps = 0;
    LotteryReveal::Options options;
    options.parent = layer;
    options.readIllustration = [](int) { return nullptr; };
    options.onClosingTap = [&](LotteryReveal& reveal) {
      ++closingTaps;
      reveal.close();
    };
    // Every unit has the same id, so duplicates must still get a medal each.
    std::vector<int> units(c.units, 1);
    rig.h.audio().clearCalls();
    engine::RcPtr<LotteryReveal> reveal = LotteryReveal::open(units, options);
    ASSERT_TRUE(reveal);
    EXPECT_EQ(reveal->medals().size(), c.medals);
    // Checks both sides of the caption time: with one unit the reveal still runs at 1.9 seconds
    // and has ended at 2.1.
    rig.seconds(c.captionAt - 0.1);
    EXPECT_TRUE(reveal->running());
    EXPECT_EQ(effectsPlayed(SoundManager::SE_GACHA_RESULT), 0u);
    rig.seconds(0.2);
    EXPECT_FALSE(reveal->running());
    EXPECT_EQ(effectsPlayed(SoundManager::SE_GACHA_RESULT), 1u);
    rig.seconds(0.5);
    EXPECT_EQ(reveal->caption()->opacity(), 255);
    reveal->tap();
    EXPECT_EQ(closingTaps, 1);
  }
}

TEST_F(LotteryScreens, ATapDuringTheRevealCompletesIt) {
  LotteryReveal::Options options;
  options.parent = layer;
  int closingTaps = 0;
  options.onClosingTap = [&](LotteryReveal&) { ++closingTaps; };
  engine::RcPtr<LotteryReveal> reveal = LotteryReveal::open({1, 2, 3}, options);
  ASSERT_TRUE(reveal);
  rig.seconds(0.2);
  // No time passes between this tap and the checks, so the tap itself must put medals and caption
  // in their final state. It must not count as the closing tap; the next one does.
  reveal->tap();
  EXPECT_FALSE(reveal->running());
  EXPECT_EQ(closingTaps, 0);
  for (engine::Node* medal : reveal->medals()) EXPECT_EQ(medal->opacity(), 255);
  EXPECT_EQ(reveal->caption()->opacity(), 255);
  EXPECT_FLOAT_EQ(reveal->caption()->scaleX(), 1.0f);
  EXPECT_FLOAT_EQ(reveal->caption()->scaleY(), 1.0f);
  reveal->tap();
  EXPECT_EQ(closingTaps, 1);
}

TEST_F(LotteryScreens, TheStarterAnswerGivesItsUnitsAndTheFirstBecomesTheLeader) {
  // For ids 1 and 14 the amount is read as the unit, giving 7 and 8. The row with id 3 is left out
  // and logged once, so its 500 never appears as a unit.
  LocalTables::storeRows("tmp_lottery_items",
                         {{"0", {{"id", "1"}, {"amount", "7"}}},
                          {"1", {{"id", "3"}, {"amount", "500"}}},
                          {"2", {{"id", "14"}, {"amount", "8"}}}},
                         *CipherKey::forPath("lottery/doLottery"));
  EXPECT_EQ(SceneUserRegist::drawnUnits(), (std::vector<int>{7, 8}));
  EXPECT_EQ(rig.log.count("not unit!"), 1u);

  // This is the shared list itself, not a copy, so it is emptied before use and again at the end.
  auto& cards = GameStatus::getInstance().playerCards;
  cards.clear();
  GameStatus::PlayerCardData a, b;
  a.serial = 1001;
  b.serial = 1002;
  cards = {a, b};
  // The argument limits how many cards are listed, in list order. The first gets 2 and the rest 0;
  // with no cards the text is empty.
  EXPECT_EQ(SceneUserRegist::protectText(2), "1001|2,1002|0");
  EXPECT_EQ(SceneUserRegist::protectText(1), "1001|2");
  EXPECT_EQ(SceneUserRegist::protectText(5), "1001|2,1002|0") << "never past the owned units";
  cards.clear();
  EXPECT_EQ(SceneUserRegist::protectText(2), "");
}

// Each medal's face sits with its middle on its place, on both screens.
TEST_F(LotteryScreens, TheMedalsAreCentredOnTheirPlaces) {
  // The face is the medal's first child and its box is in the medal's own space. The medal's
  // transform brings it into the parent's space, where the places are given.
  const auto faceCentre = [](engine::Node* medal) {
    engine::Node* face = medal->children().front().get();
    return medal->localTransform().boundingBox(face->boundingBox()).centre();
  };
  LotteryCrystal::Options crystalOptions;
  crystalOptions.parent = layer;
  crystalOptions.armatureName = LotteryCrystal::shopArmature(11);
  crystalOptions.armatureFile = LotteryCrystal::armatureFileOf(crystalOptions.armatureName);
  engine::RcPtr<LotteryCrystal> crystal = LotteryCrystal::open({1, 2, 3}, crystalOptions);
  ASSERT_TRUE(crystal);
  for (size_t i = 0; i < crystal->medals().size(); ++i)
    EXPECT_EQ(faceCentre(crystal->medals()[i]), LotteryReveal::kPositions[i]) << i;

  LotteryReveal::Options revealOptions;
  revealOptions.parent = layer;
  engine::RcPtr<LotteryReveal> reveal = LotteryReveal::open({1, 2, 3}, revealOptions);
  ASSERT_TRUE(reveal);
  // The reveal's places start at index 10 of the table the crystal reads from 0, so three medals
  // use 10 to 12 here and 0 to 2 above.
  for (size_t i = 0; i < reveal->medals().size(); ++i)
    EXPECT_EQ(faceCentre(reveal->medals()[i]), LotteryReveal::kPositions[10 + i]) << i;
}

// Of ten medals on the result screen, none covers the middle of another, where its number is.
TEST_F(LotteryScreens, TenResultMedalsLeaveEachOthersNumbersInView) {
  constexpr float kNumberHalf = 24;
  LotteryReveal::Options options;
  options.parent = layer;
  engine::RcPtr<LotteryReveal> reveal = LotteryReveal::open({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, options);
  ASSERT_TRUE(reveal);
  // Must stop the test on a wrong count, because the loops below index ten medals unchecked.
  ASSERT_EQ(reveal->medals().size(), 10u);
  const auto faceBox = [](engine::Node* medal) {
    engine::Node* face = medal->children().front().get();
    return medal->localTransform().boundingBox(face->boundingBox());
  };
  for (size_t i = 0; i < 10; ++i) {
    const engine::Vec2 c = faceBox(reveal->medals()[i]).centre();
    // A square of 48 around the face's centre: a centre at x 100 spans 76 to 124.
    const engine::Rect2 number{c.x - kNumberHalf, c.y - kNumberHalf, 2 * kNumberHalf, 2 * kNumberHalf};
    // Each pair is tried both ways round, since one face may cover the other's number without the
    // reverse being true.
    for (size_t j = 0; j < 10; ++j) {
      if (j == i) continue;
      const engine::Rect2 other = faceBox(reveal->medals()[j]);
      // The boxes must overlap on both axes to count, and edges that only touch do not.
      const bool covers = other.x < number.maxX() && number.x < other.maxX() && other.y < number.maxY() &&
                          number.y < other.maxY();
      EXPECT_FALSE(covers) << j << " over " << i;
    }
  }
}
