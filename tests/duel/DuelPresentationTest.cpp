// The duel as a player sees and hears it: the phases' durations, the control arrows, the
// life gauges, the sounds of each event, the skill families' effects, and pictures of a duel
// from its start to its end.
#include "duel/DuelPresentation.h"

#include <cmath>

#include "DuelSceneFixture.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "api/UnitImages.h"
#include "ui/SoundManager.h"

namespace {

using duelscene::P;
using unitfixture::galleryPath;

// Effect constants count from zero while the file numbers count from one, so effect 8 becomes
// "se_009". The three-digit padding also lets plays() search for the name as plain text without
// one number matching inside a longer one.
std::string seFile(int effect) { return engine::strf("se_%03d", effect + 1); }

// The helpers here rest on the fixture's harness: time moves only when frames are stepped, and
// sounds are read back from the recorded audio calls. A test therefore clears the calls just
// before the event it wants to count.
class DuelPresentationTest : public duelscene::DuelSceneFixture {
 protected:
  // How often the effect was played since the last clear.
  long plays(int effect) {
    const std::string file = seFile(effect);
    const auto& calls = h.audio().calls();
    // A call counts when its text begins with "playEffect" and contains the file name. rfind with
    // position 0 is a starts-with test, so a call of another kind that names the same file is not
    // counted.
    return std::count_if(calls.begin(), calls.end(),
                         [&](const std::string& c) { return c.rfind("playEffect", 0) == 0 && c.find(file) != c.npos; });
  }
  void pictures() { h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{24, 28, 44})); }
  // The player's turn with nothing moving on the board.
  bool settledTurn(int frames = 60 * 30) {
    // Both conditions must hold in the same frame: the phase is the player's turn and no card of
    // side 0 has an action running. Without the second one a flick could start from a card that is
    // still travelling. Side 1's cards are not looked at. The default limit of 60 * 30 frames is
    // 30 seconds of stage time.
    return h.advanceUntil(
        [&] {
          if (duel->getPhase() != P::E_PHASE_PLAYER_TURN) return false;
          for (int card = 0; card < duel->getCardCount(0); ++card) {
            if (duel->getCard(0, card)->runningActionCount() > 0) return false;
          }
          return true;
        },
        frames);
  }
  // The local server's cut-in and full pictures of the units, stored as downloaded.
  void storePictures(const std::vector<int>& unitIds) {
    engine::Files& files = engine::Files::shared();
    for (const char* folder : {"cutin", "FullSizeUnit"}) {
      files.createDir(files.writableDir() + folder);
      for (int id : unitIds) {
        // The folder is wrapped in a std::string so that its text is compared and not its pointer.
        // Unit 17 gives "unit_cut_00017.enc" in cutin and "unit_illust_00017.enc" in FullSizeUnit.
        const std::string file = engine::strf(std::string(folder) == "cutin" ? "unit_cut_%05d.enc" : "unit_illust_%05d.enc", id);
        const std::string bytes = files.readBytes(std::string(QV_DEFAULT_CONTENT_DIR) + "/" + folder + "/" + file);
        ASSERT_FALSE(bytes.empty()) << file;
        ASSERT_TRUE(files.writeBytes(UnitImages::localPath(folder, file), bytes));
      }
    }
  }
};

TEST_F(DuelPresentationTest, GalleryOfADuelFromItsStartToItsEnd) {
  pictures();
  // The pictures are stored before the duel starts, so they are already in place when a cut-in or
  // the end picture asks for them. Unit 17 is the one that attacks below.
  storePictures({17, DuelBoard::FALLBACK_LEADER_ID});
  ASSERT_TRUE(start({17, 17, 17, 17, 17, 17}, {40, 40, 40, 40}));
  h.step(60);
  EXPECT_TRUE(h.screenshot(galleryPath("duel_start.png")));
  ASSERT_TRUE(runUntil(P::E_PHASE_TUTORIAL, 200));
  h.step(20);
  EXPECT_TRUE(h.screenshot(galleryPath("duel_draw.png")));
  ASSERT_TRUE(settledTurn());
  const int card = handCard(0);
  flick(at(0, card), {0, 60});
  h.step(12);
  EXPECT_TRUE(h.screenshot(galleryPath("duel_summon.png")));
  ASSERT_TRUE(settledTurn());
  // The same upward flick means different things by where the card lies: from the hand it summoned
  // the card, and now that the card is on the field it attacks.
  flick(at(0, card), {0, 80});
  h.step(40);
  EXPECT_TRUE(h.screenshot(galleryPath("duel_attack_cutin.png")));
  // The end-turn flag rises when the cut-in is over, so the 24 frames that follow are counted from
  // the hit and not from the flick.
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getfEndTurn(); }, 120));
  h.step(24);
  EXPECT_TRUE(h.screenshot(galleryPath("duel_hit.png")));
  ASSERT_TRUE(runUntil(P::E_PHASE_PLAYER_TURN, 60 * 30));
  duel->setTimeCount(17.5f);
  h.step(2);
  EXPECT_TRUE(h.screenshot(galleryPath("duel_clock_low.png")));
  // The player passes from now on until the end.
  ASSERT_TRUE(h.advanceUntil(
      [&] {
        // This runs once per frame, and the phase can still be the player's turn after a pass. The
        // end-turn flag keeps it from passing a second time in the same turn.
        if (duel->getPhase() == P::E_PHASE_PLAYER_TURN && !duel->getfEndTurn()) duel->PassByPlayer();
        // The end phase begins before its layer has faded in. Waiting for opacity 255 makes the
        // picture show the finished end screen.
        return duel->getPhase() == P::E_PHASE_END_ANIM && duel->get_DirectionLayer()->opacity() == 255;
      },
      60 * 200));
  EXPECT_TRUE(h.screenshot(galleryPath("duel_end.png")));
}

TEST_F(DuelPresentationTest, GalleryOfASkillItsCutInAndItsEffect) {
  pictures();
  ASSERT_TRUE(start({17, 17, 17, 17, 17, 17}, {40, 40, 40, 40}));
  ASSERT_TRUE(settledTurn());
  const int card = handCard(0);
  flick(at(0, card), {0, 60});
  ASSERT_TRUE(settledTurn());
  flick(at(0, card), {0, -80});
  // The attack flag is raised for a skill too, so it shows that the downward flick was accepted,
  // not which of the two moves was chosen.
  ASSERT_TRUE(duel->getfAttack());
  h.step(12);
  EXPECT_TRUE(h.screenshot(galleryPath("duel_skill_cutin.png")));
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getfEndTurn(); }, 60));
  h.step(20);
  EXPECT_TRUE(h.screenshot(galleryPath("duel_skill_effect.png")));
}

TEST_F(DuelPresentationTest, TheElevenArmatureFilesLoadWithTheDuelAndLeaveWithIt) {
  const char* const files[] = {"unit_HtoB_effect/NewAnimation14.ExportJson",
                               "unit_unlock_anim/unit_unlock_anim.ExportJson",
                               "unit_effect_01_01/unit_effect_01_01.ExportJson",
                               "deck_grave_anim/hakaba_ani2/hakaba_ani2.ExportJson",
                               "deck_grave_anim/tefuda_ani/tefuda_ani.ExportJson",
                               "life_animation/main_hp_01/main_hp_01.ExportJson",
                               "life_animation/main_hp_02/main_hp_02.ExportJson",
                               "life_animation/main_hp_03/main_hp_03.ExportJson",
                               "life_animation/main_hp_04/main_hp_04.ExportJson",
                               "main_count/main_count.ExportJson",
                               "icon_quest_next/icon_quest_next.ExportJson"};
  engine::RigLibrary& rigs = engine::RigLibrary::shared();
  // The rig library is shared by the whole process, so files loaded by an earlier test could still
  // be there. Removing them first makes sure that the isLoaded checks below speak of this duel's
  // own loading.
  for (const char* file : files) rigs.removeFile(file);
  ASSERT_TRUE(start({17, 17, 17}, {40, 40, 40}));
  for (const char* file : files) EXPECT_TRUE(rigs.isLoaded(file)) << file;
  // Replacing the scene lets go of the duel, and the fixture's pointer is cleared because it must
  // not be used after that. The three frames give the stage time to make the change before the
  // library is asked again.
  engine::Stage::instance().replace(engine::Scene::create());
  duel = nullptr;
  h.step(3);
  for (const char* file : files) EXPECT_FALSE(rigs.isLoaded(file)) << file;
}

// The phases the loop waits on, with the seconds between them.
TEST_F(DuelPresentationTest, ThePhasesFollowOneAnotherAfterTheirAnimations) {
  ASSERT_TRUE(start({17, 17, 17, 17, 17, 17}, {40, 40, 40, 40}));
  std::vector<std::pair<P, double>> entered = {{duel->getPhase(), h.stageTime()}};
  const auto record = [&] {
    // An entry is added only when the phase differs from the last one recorded, with the stage
    // time of the frame in which it was first seen. The lambda runs before the stop condition is
    // tested, so the final player turn is recorded as well.
    if (duel->getPhase() != entered.back().first) entered.push_back({duel->getPhase(), h.stageTime()});
  };
  ASSERT_TRUE(h.advanceUntil(
      [&] {
        record();
        return duel->getPhase() == P::E_PHASE_PLAYER_TURN;
      },
      600));
  struct Step {
    P phase;
    double after;  // seconds after the previous phase was entered
  };
  // The first draw opens the tutorial phase in the frame it begins.
  const Step steps[] = {{P::E_PHASE_START, 0},
                        {P::E_PHASE_TUTORIAL, DuelStartEndAnims::kStartTime},
                        {P::E_PHASE_PLAYER_TURN_START, 1.0 / 60},
                        {P::E_PHASE_WAIT, DuelCutins::kTurnBannerTime},
                        {P::E_PHASE_PLAYER_TURN, DuelScene::kClockStartTime}};
  ASSERT_EQ(entered.size(), std::size(steps));
  // The loop starts at 1 because a duration needs a phase before it; the first row is there to
  // keep the two lists aligned. Phases are seen once per frame, so a time can be off by a frame at
  // either end, and 2.5 frames (about 0.042 s) are allowed.
  for (size_t i = 1; i < entered.size(); ++i) {
    EXPECT_EQ(entered[i].first, steps[i].phase) << i;
    EXPECT_NEAR(entered[i].second - entered[i - 1].second, steps[i].after, 2.5 / 60) << i;
  }
}

TEST_F(DuelPresentationTest, AnAttackFollowsItsCutInAndASkillItsShorterOne) {
  struct Case {
    bool attack;
    double seconds;
  };
  // Both moves are played in a fresh duel with the same decks, so the flick's direction is the one
  // difference between the runs. The card must first be summoned and come to rest, since attack
  // and skill start from the field.
  for (const Case& c : {Case{true, DuelCutins::kAttackCutinTime}, Case{false, DuelCutins::kSkillCutinTime}}) {
    ASSERT_TRUE(start({17, 17, 17, 17, 17, 17}, {40, 40, 40, 40}));
    ASSERT_TRUE(settledTurn());
    const int card = handCard(0);
    flick(at(0, card), {0, 60});
    ASSERT_TRUE(settledTurn());
    // Cleared after the summon and before the flick, so that the draws and the summon do not add
    // to the counts. SE_DRAW is also the sound of drawing cards, and its count would be wrong
    // otherwise.
    h.audio().clearCalls();
    flick(at(0, card), {0, c.attack ? 80.0f : -80.0f});
    ASSERT_TRUE(duel->getfAttack());
    const double began = h.stageTime() - 2.0 / 60;  // the flick's move came a frame before its end
    ASSERT_TRUE(h.advanceUntil([&] { return duel->getfEndTurn(); }, 200));
    EXPECT_NEAR(h.stageTime() - began, c.seconds, 2.5 / 60) << c.attack;
    EXPECT_EQ(plays(SoundManager::SE_ATTACK_CUTIN), c.attack ? 1 : 0);
    EXPECT_EQ(plays(SoundManager::SE_DRAW), c.attack ? 0 : 1);  // the skill's activation
    // Actions of the first duel are still running when its end-turn flag rises. They are stopped
    // here so that they do not play on into the second duel of the loop.
    engine::Stage::instance().actions().stopEverything();
  }
}

TEST_F(DuelPresentationTest, TheComputerActsAfterItsPauseAndItsCutIn) {
  ASSERT_TRUE(start({40, 40, 40, 40}, {17, 17, 17, 17, 17, 17}));
  ASSERT_TRUE(settledTurn());
  duel->PassByPlayer();
  ASSERT_TRUE(runUntil(P::E_PHASE_ENEMY_TURN, 600));
  const double began = h.stageTime();
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getfEndTurn(); }, 600));
  const double took = h.stageTime() - began;
  // A summon came first, so the pause is 1.5 s; then the attack's cut-in, or the skill's start.
  const double attack = DuelComputer::DELAY_AFTER_SUMMONS + DuelCutins::kAttackCutinTime;
  const double skill = DuelComputer::DELAY_AFTER_SUMMONS + DuelComputer::SKILL_START;
  // The board does not fix whether the computer attacks or uses its skill, so either duration is
  // accepted. Each is compared with the same 2.5 frames of tolerance.
  EXPECT_TRUE(std::abs(took - attack) < 2.5 / 60 || std::abs(took - skill) < 2.5 / 60) << took;
}

TEST_F(DuelPresentationTest, TheArrowsShowOnlyTheMovesThatArePossible) {
  ASSERT_TRUE(start({17, 17, 40, 17, 17, 40}, {40, 40, 40, 40}));
  ASSERT_TRUE(settledTurn());
  DuelBoard& b = duel->board();
  const engine::Vec2 place{320, 160};
  struct Case {
    const char* what;
    int card;          // the touched card (cards 0, 1, 3, 4 are grass grade 1, 2 and 5 water grade 2)
    bool hand;
    int onField;       // a grass unit already on the field, or -1
    int state;
    const char* arrow0;  // null: hidden
    float from0, by0;
    const char* arrow1;
    float from1, by1;
  };
  const Case cases[] = {
      {"summon", 0, true, -1, Unit::STATE_ACTIVE, "unit_arrow_summon.png", 60, 60, nullptr, 0, 0},
      {"special", 0, true, 1, Unit::STATE_ACTIVE, nullptr, 0, 0, "unit_arrow_special.png", 120, -60},
      {"no column", 2, true, -1, Unit::STATE_ACTIVE, nullptr, 0, 0, nullptr, 0, 0},
      {"attack and skill", 0, false, -1, Unit::STATE_ACTIVE, "unit_arrow_attack.png", 60, 60, "unit_arrow_skill.png", -60, -60},
      {"attack only", 2, false, -1, Unit::STATE_ACTIVE, "unit_arrow_attack.png", 60, 60, nullptr, 0, 0},
      {"disabled", 0, false, -1, Unit::STATE_DISABLED, nullptr, 0, 0, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    // The cases share one duel, so side 0's hand and field are emptied before each of them and
    // only the cards that the case names are put back.
    b.HandIds[0] = {-1, -1, -1};
    for (auto& column : b.FieldIds[0]) column = {-1, -1, -1};
    if (c.hand) b.HandIds[0][0] = c.card;
    // A column is indexed by grade less one: a grade 1 card goes to place 0 and the grade 2 water
    // card to place 1. A unit named in onField goes to place 0 of the first column.
    if (!c.hand) b.FieldIds[0][0][b.Cards[0][c.card].Grade - 1] = c.card;
    if (c.onField >= 0) b.FieldIds[0][0][0] = c.onField;
    b.Cards[0][c.card].State = c.state;
    // The board is written first and then carried over to the units. The position is set after
    // that, so the arrows are measured from a known place whatever the sync does with the card.
    duel->SyncUnits();
    duel->getCard(0, c.card)->setPosition(place);
    duel->SetControlArrow(c.card, c.hand);
    const char* frames[2] = {c.arrow0, c.arrow1};
    const float from[2] = {c.from0, c.from1}, by[2] = {c.by0, c.by1};
    for (int i = 0; i < 2; ++i) {
      engine::Sprite* arrow = duel->getControlArrow(i);
      ASSERT_EQ(arrow->isVisible(), frames[i] != nullptr) << c.what << " arrow " << i;
      if (!frames[i]) continue;
      EXPECT_TRUE(unitfixture::shows(arrow, frames[i])) << c.what;
      EXPECT_EQ(arrow->position(), (engine::Vec2{place.x, place.y + from[i]})) << c.what;
    }
    // Each arrow moves its way for 0.6125 s and starts again.
    h.step(18);
    for (int i = 0; i < 2; ++i) {
      engine::Sprite* arrow = duel->getControlArrow(i);
      if (frames[i]) {
        // 18 frames are 0.3 s, so an arrow that travels 60 in 0.6125 s has moved about 29.4. The
        // sign of by decides the direction: the summon arrow rises from 60 above the card, while
        // the special arrow sinks from 120 above it.
        EXPECT_NEAR(arrow->position().y - (place.y + from[i]), by[i] * 18 / 60 / 0.6125, 2) << c.what;
      }
    }
    // 38 frames in all are about 0.633 s, just past one run of 0.6125 s. An arrow that started
    // again is about 2 from its beginning, well below half its way, while one that had stopped at
    // its end would be 60 away.
    h.step(20);
    for (int i = 0; i < 2; ++i) {
      engine::Sprite* arrow = duel->getControlArrow(i);
      if (frames[i]) {
        EXPECT_LT(std::abs(arrow->position().y - (place.y + from[i])), std::abs(by[i]) / 2) << c.what;
      }
    }
    duel->HideControlArrow();
    EXPECT_FALSE(duel->getControlArrow(0)->isVisible() || duel->getControlArrow(1)->isVisible());
    b.Cards[0][c.card].State = Unit::STATE_ACTIVE;
  }
}

TEST_F(DuelPresentationTest, TheTouchBoxesOfTheDeckAndTheGraveHaveTheirSizes) {
  ASSERT_TRUE(start({17, 17, 17}, {40, 40, 40}));
  const engine::Size2 s = duel->get_Layer()->contentSize();
  struct Case {
    engine::Node* box;
    engine::Vec2 at;
    engine::Size2 size;
  };
  // Side 0's deck lies at the lower right and its grave at the lower left; side 1's deck is at the
  // upper left and its grave at the upper right. The boxes reach past the layer's edge: side 0's
  // deck box runs from y -40 to 60, and its right side ends 2 beyond the layer's width.
  for (const Case& c : {Case{duel->getDeckHitArea(0), {s.w - 48, 10}, {100, 100}},
                        Case{duel->getDeckHitArea(1), {48, s.h + 10}, {100, 100}},
                        Case{duel->getGraveHitArea(0), {48, 50}, {100, 130}},
                        Case{duel->getGraveHitArea(1), {s.w - 48, s.h}, {100, 130}}}) {
    EXPECT_EQ(c.box->position(), c.at);
    EXPECT_EQ(c.box->contentSize().w, c.size.w);
    EXPECT_EQ(c.box->contentSize().h, c.size.h);
    // The bounding box shows that the position is the centre of the box. With another anchor,
    // position and size could both be right while the touch area lay half a box away.
    const engine::Rect2 r = c.box->boundingBox();
    EXPECT_NEAR(r.x, c.at.x - c.size.w / 2, 0.01);
    EXPECT_NEAR(r.y, c.at.y - c.size.h / 2, 0.01);
  }
}

TEST_F(DuelPresentationTest, TheLifeGaugeCracksOneStepPerSixthOfTheDeckAndBreaksAtTheLast) {
  struct Case {
    int deckMax;
    int graves;
    int step;
  };
  ASSERT_TRUE(start({17, 17, 17}, {40, 40, 40}));
  ASSERT_TRUE(runUntil(P::E_PHASE_TUTORIAL, 600));
  h.step(60);  // the flash has ended in the crack movement
  DuelGauges& gauges = duel->presentation().gauges();
  DuelBoard& b = duel->board();
  // The step is graves * 6 / deckMax rounded down: 3 of 24 gives 0, 4 gives 1, 23 gives 5 (138 /
  // 24 = 5.75), and with a deck of 5 one card gives 1 and four give 4. Within a deck size the
  // graves rise from case to case, because the gauge is kept between them.
  for (const Case& c : {Case{24, 3, 0}, Case{24, 4, 1}, Case{24, 8, 2}, Case{24, 23, 5}, Case{5, 1, 1}, Case{5, 4, 4}}) {
    if (c.deckMax != b.DeckMax[1]) {
      b.DeckMax[1] = c.deckMax;
      gauges.Build();  // a fresh gauge, as for a new attempt
      gauges.FlashLife();
      h.step(60);
    }
    // The grave is filled with copies of card 0, since the number of cards is what this case
    // varies. It must be filled before UnitInGrave is called.
    b.GraveIds[1].assign(size_t(c.graves), 0);
    gauges.UnitInGrave(1);
    EXPECT_EQ(gauges.LifeAnimMax(1), c.step) << c.deckMax << " " << c.graves;
  }
  // The crack plays on to its step's stop and waits there.
  h.step(400);
  EXPECT_TRUE(gauges.LifeArmature(1)->isPaused());
  EXPECT_LT(gauges.LifeArmature(1)->currentFrame(), DuelGauges::LIFE_END_FRAME);
  // A card that does not advance the gauge makes it flash grey twice in a second.
  gauges.UnitInGrave(1);
  EXPECT_EQ(gauges.LifeAnimMax(1), 4);
  EXPECT_TRUE(gauges.LifeArmature(1)->findTagged(DuelGauges::FLASH_TAG));
  // 15 frames fall in the middle of a flash, where the green channel is below full. Together with
  // the next 47 they make 62 frames, just over the second that the flashing lasts, so the tag is
  // gone and the colour is back.
  h.step(15);
  EXPECT_NE(gauges.LifeArmature(1)->colour().g, 255);
  h.step(47);
  EXPECT_FALSE(gauges.LifeArmature(1)->findTagged(DuelGauges::FLASH_TAG));
  EXPECT_EQ(gauges.LifeArmature(1)->colour().g, 255);
  // The last card breaks it: the music stops and the end sound and particle come.
  h.audio().clearCalls();
  // Five cards of a deck of five complete the last step, 5 * 6 / 5 = 6. The gauge jumps past the
  // end frame at once, which is why no frame is stepped before the checks.
  b.GraveIds[1].assign(5, 0);
  gauges.UnitInGrave(1);
  EXPECT_EQ(gauges.LifeAnimMax(1), DuelGauges::LIFE_STEPS);
  EXPECT_EQ(plays(SoundManager::SE_LIFE_END), 1);
  const auto& calls = h.audio().calls();
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("stopMusic", 0) == 0; }));
  ASSERT_TRUE(gauges.EndParticle(1));
  EXPECT_TRUE(gauges.EndParticle(1)->isVisible());
  EXPECT_GE(gauges.LifeArmature(1)->currentFrame(), DuelGauges::LIFE_END_FRAME);
}

TEST_F(DuelPresentationTest, EachEventPlaysItsSound) {
  ASSERT_TRUE(start({17, 17, 17, 17, 17, 17}, {40, 40, 40, 40}));
  // Cleared as soon as the duel has started, so the counts below cover the opening from the first
  // draw to the player's turn.
  h.audio().clearCalls();
  ASSERT_TRUE(settledTurn());
  EXPECT_EQ(plays(SoundManager::SE_DRAW), 2);  // the first two cards
  EXPECT_EQ(plays(SoundManager::SE_SLIDE), 1);  // the turn banner
  const int card = handCard(0);
  h.audio().clearCalls();
  flick(at(0, card), {0, 60});
  ASSERT_TRUE(settledTurn());
  EXPECT_EQ(plays(SoundManager::SE_UNLOCK), 1);
  EXPECT_EQ(plays(SoundManager::SE_SUMMON_GRASS), 1);
  h.audio().clearCalls();
  flick(at(0, card), {0, 80});
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getfEndTurn(); }, 200));
  EXPECT_EQ(plays(SoundManager::SE_ATTACK_CUTIN), 1);
  // The flag that was waited for marks the end of the cut-in, before the stone has landed. 90
  // frames (1.5 s) leave room for launch, impact and the breaking of the card.
  h.step(90);
  // One light stone: its launch and impact, and the deck top that breaks.
  EXPECT_EQ(plays(SoundManager::SE_ATTACK_LIGHT), 1);
  EXPECT_EQ(plays(SoundManager::SE_HIT_LIGHT), 1);
  EXPECT_EQ(plays(SoundManager::SE_BREAK), 1);
  struct End {
    DuelBaseScene::E_RESULT_TYPE type;
    int sound;
  };
  for (const End& e : {End{DuelBaseScene::E_RESULT_WIN, SoundManager::SE_WIN}, End{DuelBaseScene::E_RESULT_LOSE, SoundManager::SE_LOSE},
                       End{DuelBaseScene::E_RESULT_STAGE_CLEAR, SoundManager::SE_WIN},
                       End{DuelBaseScene::E_RESULT_STAGE_FIRST_CLEAR, SoundManager::SE_WIN}}) {
    h.audio().clearCalls();
    bool done = false;
    // The end animation is run directly for each result, without playing a duel to that end. Its
    // callback sets done, which must still be false after the fade-in and true only once the hold
    // is over. The two spare frames make up for int() cutting off a part of a frame.
    duel->run(duel->presentation().startEnd().GetEndAnim(17, e.type, [&] { done = true; }));
    h.step(int(60 * DuelStartEndAnims::kEndFadeIn) + 2);
    EXPECT_EQ(plays(e.sound), 1) << e.type;
    EXPECT_FALSE(done);
    h.step(int(60 * DuelStartEndAnims::kEndHold) + 2);
    EXPECT_TRUE(done);
  }
}

TEST_F(DuelPresentationTest, EachSkillFamilyPlaysItsEffectAndLeavesNothingBehind) {
  ASSERT_TRUE(start({17, 17, 17}, {40, 40, 40}));
  engine::Layer* layer = duel->getUnitAttackLayer();
  DuelSkillFamilies& families = duel->presentation().families();
  struct Case {
    int skillType;
    bool cost;
    int sound;  // -1: none
    int sounds;
    double seconds;
  };
  const Case cases[] = {
      {UnitState::SKILL_TYPE_ATTACK, false, SoundManager::SE_SKILL_ATTACK, 2, 0.75},
      {UnitState::SKILL_TYPE_NERF, false, SoundManager::SE_SKILL_NERF, 1, 1.3},
      {UnitState::SKILL_TYPE_MOVE, false, SoundManager::SE_SKILL_MOVE, 1, 0.5},
      {UnitState::SKILL_TYPE_HEAL, false, -1, 0, 2.0},
      {UnitState::SKILL_TYPE_REVIVE, false, -1, 0, 1.0},
      {UnitState::SKILL_TYPE_ATTACK, true, -1, 0, 0.5},  // a cost entry shows the cost move
      {UnitState::SKILL_TYPE_UNUSABLE, false, -1, 0, 0.5},
  };
  for (const Case& c : cases) {
    h.audio().clearCalls();
    // The number of children on the attack layer serves as the clock for an effect: it grows in
    // the same call that starts the effect and returns to this value when the last node is gone.
    // That shows the duration and the clean-up in one measurement.
    const size_t before = layer->children().size();
    layer->run(families.GetSkillEffect(c.skillType, c.cost, {320, 300}, {320, 600}, nullptr));
    EXPECT_GT(layer->children().size(), before) << c.skillType;
    const double began = h.stageTime();
    ASSERT_TRUE(h.advanceUntil([&] { return layer->children().size() == before; }, 300)) << c.skillType;
    EXPECT_NEAR(h.stageTime() - began, c.seconds, 2.5 / 60) << c.skillType << " cost " << c.cost;
    if (c.sound >= 0) {
      EXPECT_EQ(plays(c.sound), c.sounds) << c.skillType;
    }
    // The other families' sounds must stay silent. In a case with sound -1 none of the three is
    // skipped, so all of them are checked.
    for (int sound : {SoundManager::SE_SKILL_ATTACK, SoundManager::SE_SKILL_NERF, SoundManager::SE_SKILL_MOVE}) {
      if (sound != c.sound) {
        EXPECT_EQ(plays(sound), 0) << c.skillType;
      }
    }
  }
}

TEST_F(DuelPresentationTest, SkillEffectsPlayOneAfterAnotherAndMarkTheSeals) {
  ASSERT_TRUE(start({17, 17, 17}, {17, 40, 40}));
  ASSERT_TRUE(settledTurn());
  DuelBoard& b = duel->board();
  // A card is taken off the end of side 1's deck and put on the field by hand, so that it is not
  // listed in both places. The lines after the sync turn it face up and unlock it, as no summon
  // does that here.
  const int target = b.DeckIds[1].back();
  b.DeckIds[1].pop_back();
  b.FieldIds[1][0][b.Cards[1][target].Grade - 1] = target;
  // The board already carries the seal when the units are synced, and still the sign stays hidden
  // until the effect plays. The check at 27 frames depends on this.
  b.Cards[1][target].AtkNerf[0] = true;
  duel->SyncUnits();
  Unit* unit = duel->getCard(1, target);
  unit->setPosition(duel->FieldPosition(1, 0, 2, 1));
  unit->ChangeAwake();
  unit->SetUnitVisible(true, true, true, true, true);
  unit->getBackSprite()->setVisible(false);
  unit->getLockArmature()->setVisible(false);
  unit->setVisible(true);
  const int user = handCard(0);
  SkillEffectEvent seal;
  seal.userSide = 0;
  seal.userCard = user;
  seal.effectKind = DuelSkill::EFFECT_NERF_ANY;
  seal.side = 1;
  seal.card = target;
  seal.from = DuelArea::FIELD;
  seal.sealedStone = 0;
  seal.disabled = true;
  // Copied before the seal gets its delay; the unseal sets its own. The delays run from the moment
  // both events are handed over: the seal shows at about frame 30 (0.5 s) and is lifted at about
  // frame 60 (1.0 s).
  SkillEffectEvent unseal = seal;
  unseal.effectKind = DuelSkill::EFFECT_RESTORE;
  unseal.disabled = false;
  unseal.sealedStone = -1;
  unseal.restored = true;
  unseal.unsealedStones = {true, false, false};
  unseal.delay = 1.0f;
  seal.delay = 0.5f;
  duel->presentation().OnSkillEffect(seal);
  duel->presentation().OnSkillEffect(unseal);
  engine::Sprite* sign = unit->getAtkNerfSprite()[0].get();
  // 27 frames are 0.45 s, just before the seal's delay is over, and 6 more make 0.55 s, just after
  // it. The last check comes at frame 67, or about 1.12 s, when the unseal has played.
  h.step(27);
  EXPECT_FALSE(sign->isVisible());  // each effect waits for the ones before it
  h.step(6);
  EXPECT_TRUE(sign->isVisible());
  EXPECT_EQ(unit->getUnitSprite()->colour().r, Unit::kDisabledFace.r);
  pictures();
  h.step(4);
  EXPECT_TRUE(h.screenshot(galleryPath("duel_skill_seal.png")));
  h.step(30);
  EXPECT_FALSE(sign->isVisible());
  EXPECT_EQ(unit->getUnitSprite()->colour().r, 255);
}

TEST_F(DuelPresentationTest, AnEmptyPoolOrAColourWithoutArtOnlyLeavesOutTheParticles) {
  ASSERT_TRUE(start({17, 17, 17}, {40, 40, 40}));
  DuelHitEffects& hits = duel->presentation().hits();
  engine::Layer* layer = duel->getUnitAttackLayer();
  // Every emitter of the light pools lent out: the flight plays without them, with its sounds.
  std::vector<std::pair<MoveParticlePool*, MoveParticle*>> lent;
  for (int k = 0; k < DuelHitEffects::LAYERS; ++k) {
    // pop() hands out emitters until it returns null, so each pool is emptied whatever its size.
    // The pool is remembered beside the emitter because each one must go back to where it came
    // from.
    for (MoveParticlePool* pool : {hits.AttackParticlePool(2, k), hits.HitParticlePool(2, k)}) {
      while (MoveParticle* e = pool->pop()) lent.push_back({pool, e});
    }
  }
  const size_t before = layer->children().size();
  h.audio().clearCalls();
  layer->run(hits.Particles(2, {100, 100}, {300, 700}, 0.5f, {}, 1));
  // No node has joined the layer, which shows that the pools were really empty. The sounds do not
  // depend on the emitters and still come within the 40 frames that cover the 0.5 s flight.
  EXPECT_EQ(layer->children().size(), before);
  h.step(40);
  EXPECT_EQ(plays(SoundManager::SE_ATTACK_LIGHT), 1);
  EXPECT_EQ(plays(SoundManager::SE_HIT_LIGHT), 1);
  for (auto [pool, e] : lent) pool->push(e);  // the pools keep what they lend: nothing to drop
  // A colour row outside the four plays nothing at all.
  for (int row : {-1, 4}) {
    h.audio().clearCalls();
    layer->run(hits.Particles(row, {100, 100}, {300, 700}, 0.5f, {}, 1));
    h.step(40);
    EXPECT_EQ(layer->children().size(), before);
    EXPECT_TRUE(h.audio().calls().empty()) << row;
  }
  // A hit of colour 0 still breaks its card.
  ASSERT_TRUE(settledTurn());
  DuelBoard& b = duel->board();
  const int card = b.DeckIds[1].back();
  HitEvent e{0, handCard(0), 1, card, DuelArea::DECK, 0, 0, 3, 0, 0, 0, 0.5f, false, true};
  h.audio().clearCalls();
  duel->presentation().OnHit(e);
  h.step(120);
  EXPECT_EQ(plays(SoundManager::SE_BREAK), 1);
  // The loop goes through the effect numbers from the first attack sound to the last hit sound, so
  // it depends on these constants lying next to each other.
  for (int sound = SoundManager::SE_ATTACK_FIRE; sound <= SoundManager::SE_HIT_LIGHT; ++sound) EXPECT_EQ(plays(sound), 0);
}

TEST_F(DuelPresentationTest, AMissingOrDamagedPictureIsLeftOut) {
  ASSERT_TRUE(start({17, 17, 17}, {40, 40, 40}));
  ASSERT_TRUE(settledTurn());
  engine::Files::shared().createDir(engine::Files::shared().writableDir() + "cutin");
  // The two units cover two failures: nothing is stored here for 17, while 40 has a file whose
  // bytes are no picture. Both must give the same cut-in without the unit.
  ASSERT_TRUE(engine::Files::shared().writeBytes(UnitImages::localPath("cutin", "unit_cut_00040.enc"), "not a picture"));
  for (int unitId : {17, 40}) {
    engine::Layer* layer = duel->get_DirectionLayer();
    duel->run(duel->presentation().cutins().GetAttackCutinAnim(unitId));
    h.step(2);
    EXPECT_TRUE(layer->isVisible()) << unitId;
    EXPECT_EQ(layer->children().size(), 2u) << unitId;  // the backdrop and the white line
    // After its full time the cut-in must have hidden the layer and emptied it, also when the
    // picture was left out. The next unit's count of two children relies on that.
    h.step(int(60 * DuelCutins::kAttackCutinTime));
    EXPECT_FALSE(layer->isVisible()) << unitId;
    EXPECT_TRUE(layer->children().empty());
  }
  // Without the full picture the end shows its banner alone, at the centre.
  duel->run(duel->presentation().startEnd().GetEndAnim(40, DuelBaseScene::E_RESULT_WIN, [] {}));
  ASSERT_EQ(duel->get_DirectionLayer()->children().size(), 1u);
  const engine::Node* banner = duel->get_DirectionLayer()->children().front().get();
  EXPECT_TRUE(unitfixture::shows(banner, "main_result_01.png"));
  EXPECT_EQ(banner->position(), DuelCutins::Centre(duel->get_DirectionLayer()));
}

}  // namespace
