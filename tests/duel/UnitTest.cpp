// The duel card: filling it from the unit master, its looks, its record and its actions.
#include "duel/Unit.h"

#include "UnitFixture.h"
#include "duel/MasterUnitRows.h"
#include "engine/act/Act.h"

namespace {

using unitfixture::played;
using unitfixture::shows;

// Adds a short way to put a filled card on the fixture's layer, where h.step drives it and the
// actions run on the layer can move it.
class UnitTest : public unitfixture::UnitFixture {
 protected:
  // The defaults describe the player's card with up to three stones released and its skill open.
  // The card stays hidden, as SetUnitData leaves it, so a test that needs it seen must say so.
  Unit* card(int unitId, int side = 0, int releaseGrade = 3, bool skillOpen = true) {
    Unit* unit = Unit::create();
    unit->SetUnitData(unitId, side, releaseGrade, skillOpen);
    layer->add(unit);
    return unit;
  }
};

}  // namespace

// create() alone makes no child nodes: the sprites and the lock come with the first SetUnitData,
// and until then their getters return null.
TEST_F(UnitTest, AnEmptyUnitIsDestroyedWithoutPictures) {
  Unit* unit = Unit::create();
  EXPECT_EQ(unit->getState(), Unit::STATE_DESTROYED);
  EXPECT_EQ(unit->getName(), "");
  EXPECT_EQ(unit->getSFrameSprName(), "");
  EXPECT_EQ(unit->getUnitSprite(), nullptr);
  EXPECT_EQ(unit->getLockArmature(), nullptr);
  EXPECT_TRUE(unit->children().empty());
}

// Each row gives the arguments of SetUnitData and the whole look expected from them. The release
// grade asked for is held between 1 and the unit's grade: 0 and -4 become 1, and 5 becomes 2 for
// the grade 2 unit.
TEST_F(UnitTest, SetUnitDataFillsFrameStonesAndSkillIconByRow) {
  struct Case {
    int id, releaseGrade;
    bool skillOpen;
    const char *hand, *field, *glow;
    int grade, release;
    std::array<int, 3> colours;
    std::array<const char*, 3> stones;  // "" for a hidden place
    std::array<engine::Vec2, 3> at;
    const char* skillIcon;  // "" hidden
    const char* skillName;
  };
  // Frame and glow names end in colour and grade, so unit 100 (colour 3, grade 3) has 03_03. A
  // colour of 0 in the master becomes -1 in the record. An unreleased stone keeps its colour there
  // but shows unit_ball_00.png. Places depend on the number of stones: one sits at the top, two
  // sit at the sides, three use both.
  const Case cases[] = {
      {17, 1, true, "unit_frame_hand_02_01.png", "unit_frame_field_02_01.png", "unit_effect_02_01", 1, 1,
       {3, -1, -1}, {"unit_ball_03.png", "", ""}, {engine::Vec2{48, 86}}, "unit_skill_03_01.png", "木霊返し"},
      {17, 0, false, "unit_frame_hand_02_01.png", "unit_frame_field_02_01.png", "unit_effect_02_01", 1, 1,
       {3, -1, -1}, {"unit_ball_03.png", "", ""}, {engine::Vec2{48, 86}}, "unit_skill_03_02.png", "木霊返し"},
      {40, 5, true, "unit_frame_hand_04_02.png", "unit_frame_field_04_02.png", "unit_effect_04_02", 2, 2,
       {1, 4, -1}, {"unit_ball_01.png", "unit_ball_04.png", ""}, {engine::Vec2{12, 75}, {84, 75}}, "", ""},
      {100, 2, true, "unit_frame_hand_03_03.png", "unit_frame_field_03_03.png", "unit_effect_03_03", 3, 2,
       {3, 1, 2}, {"unit_ball_03.png", "unit_ball_01.png", "unit_ball_00.png"},
       {engine::Vec2{48, 86}, {12, 75}, {84, 75}}, "unit_skill_01_01.png", "聖光"},
      {100, -4, true, "unit_frame_hand_03_03.png", "unit_frame_field_03_03.png", "unit_effect_03_03", 3, 1,
       {3, 1, 2}, {"unit_ball_03.png", "unit_ball_00.png", "unit_ball_00.png"},
       {engine::Vec2{48, 86}, {12, 75}, {84, 75}}, "unit_skill_01_01.png", "聖光"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << c.id << " release " << c.releaseGrade);
    Unit* unit = card(c.id, 0, c.releaseGrade, c.skillOpen);
    EXPECT_FALSE(unit->isVisible());
    // Both must cascade for a tint or fade put on the card to reach its child sprites.
    EXPECT_TRUE(unit->cascadesColour() && unit->cascadesOpacity());
    EXPECT_EQ(unit->getState(), Unit::STATE_ACTIVE);
    EXPECT_FALSE(unit->getfAwake());
    EXPECT_EQ(unit->getUnitId(), c.id);
    // The fixture's row() sets the target group to id % 7, which gives 3, 5 and 2 for units 17, 40
    // and 100.
    EXPECT_EQ(unit->getTargetId(), c.id % 7);
    EXPECT_EQ(unit->getGrade(), c.grade);
    EXPECT_EQ(unit->getReleaseGrade(), c.release);
    EXPECT_EQ(unit->getAtkColor(), c.colours);
    EXPECT_EQ(unit->getSFrameSprName(), c.hand);
    EXPECT_EQ(unit->getLFrameSprName(), c.field);
    EXPECT_EQ(unit->getNormalAnimName(), c.glow);
    EXPECT_EQ(unit->getSkillName(), c.skillName);
    EXPECT_TRUE(shows(unit->getDefSprite(), c.hand));
    EXPECT_TRUE(shows(unit->getUnitSprite(), "unit_face_" + unit->GetUnitIdStr() + ".png"));
    EXPECT_TRUE(shows(unit->getBackSprite(), "unit_unlock_back.png"));
    EXPECT_FALSE(unit->getBackSprite()->isVisible());
    EXPECT_FALSE(unit->getDefArmature()->isVisible());
    for (int i = 0; i < 3; ++i) {
      engine::Sprite* stone = unit->getAtkSprite()[i].get();
      ASSERT_TRUE(stone);
      EXPECT_EQ(stone->parent(), unit->getDefSprite());
      EXPECT_EQ(unit->getAtkOpen()[i], i < c.release);
      EXPECT_FALSE(unit->getAtkNerf()[i] || unit->getAtkOpenTemp()[i]);
      EXPECT_FALSE(unit->getAtkNerfSprite()[i]->isVisible());
      EXPECT_EQ(unit->getAtkNerfSprite()[i]->position(), engine::Vec2(8, 8));
      // A place without a stone still owns a sprite, hidden and holding the blank ball. Its
      // position is left unchecked because the layouts for one or two stones give it none.
      if (*c.stones[i] == 0) {
        EXPECT_FALSE(stone->isVisible()) << "place " << i;
        EXPECT_TRUE(shows(stone, "unit_ball_00.png"));
        continue;
      }
      EXPECT_TRUE(shows(stone, c.stones[i])) << "stone " << i;
      // Unit 100 at release 2 has a third stone with a colour and a place, but it stays invisible.
      EXPECT_EQ(stone->isVisible(), i < c.release);
      EXPECT_EQ(stone->position(), c.at[i]);
      EXPECT_EQ(stone->z(), 2);
    }
    engine::Sprite* icon = unit->getSkillSprite();
    // Unit 40 has icon id 2 in its row and still shows no icon, since it has no skill code.
    EXPECT_EQ(icon->isVisible(), *c.skillIcon != 0);
    if (*c.skillIcon) {
      EXPECT_TRUE(shows(icon, c.skillIcon));
    }
    EXPECT_EQ(icon->position(), engine::Vec2(48, 12));
    EXPECT_FALSE(unit->getSkillNerfSprite()->isVisible());
    // An open skill needs both a skill on the card and the skillOpen argument; unit 17 with false
    // has the icon ending in 02 and a closed skill.
    EXPECT_EQ(unit->getfSkillOpen(), *c.skillIcon != 0 && c.skillOpen);
  }
}

// For the other units the skill name is the text between the angle brackets of the description.
// Here the brackets hold a word too, but with no code the name stays empty, while the info text
// keeps the description whole, brackets included.
TEST_F(UnitTest, NoSkillCodesMeansNoSkillWhateverTheRowSays) {
  Unit* unit = card(40);
  EXPECT_EQ(unit->getSkillType(), 0);
  EXPECT_TRUE(unit->getSkillValue().empty());
  EXPECT_FALSE(unit->getfSkillOpen());
  EXPECT_EQ(unit->getSkillName(), "");
  EXPECT_EQ(unit->getName(), "水の子");
  EXPECT_EQ(unit->getInfoText(), "ただの水の子。<なし>");
}

// The fallback covers the row's contents only. The id stays 999, padded to five digits in the
// string that also names the face picture.
TEST_F(UnitTest, AnUnknownIdReadsTheFirstRowButKeepsItsId) {
  Unit* unit = card(999);
  EXPECT_EQ(unit->getUnitId(), 999);
  EXPECT_EQ(unit->getName(), "森の番人");
  EXPECT_EQ(unit->GetUnitIdStr(), "00999");
}

// The second argument of SetUnitData is the side, 0 for the player and 1 for the computer. It
// decides the lock's depth and rotation as well as whom the skill aims at.
TEST_F(UnitTest, TheComputersLockStandsInFrontTurnedAndThePlayersLiesBehind) {
  Unit* player = card(17, 0);
  Unit* computer = card(17, 1);
  EXPECT_EQ(player->getLockArmature()->z(), -2);
  EXPECT_EQ(player->getLockArmature()->rotation(), 0);
  EXPECT_EQ(computer->getLockArmature()->z(), 4);
  EXPECT_EQ(computer->getLockArmature()->rotation(), 180);
  EXPECT_EQ(player->getLockArmature()->def().name, "unit_unlock_anim");
  // A skill entry's side is mirrored for the computer.
  EXPECT_NE(player->getSkillValue()[0].targetSide, computer->getSkillValue()[0].targetSide);
}

// Goes from an awake three-stone card of the player to a one-stone card of the computer, so that
// nearly everything has to change. The nodes themselves must survive: equal pointers and an equal
// child count show that a refill neither replaces nor stacks them.
TEST_F(UnitTest, ARefillReusesThePicturesAndStartsAfresh) {
  Unit* unit = card(100);
  engine::Sprite* frame = unit->getDefSprite();
  ExtendArmature* lock = unit->getLockArmature();
  unit->ChangeAwake();
  unit->getAtkNerfSprite()[0]->setVisible(true);
  const size_t children = unit->children().size();
  // Nothing from the earlier duel may remain: the field look, the seal on stone 0 and the side
  // places of the stones all go back to the hand look of the new row.
  unit->SetUnitData(17, 1, 3, false);
  EXPECT_EQ(unit->getDefSprite(), frame);
  EXPECT_EQ(unit->getLockArmature(), lock);
  EXPECT_EQ(unit->children().size(), children);
  EXPECT_FALSE(unit->getfAwake());
  EXPECT_TRUE(shows(frame, "unit_frame_hand_02_01.png"));
  EXPECT_FALSE(unit->getAtkSprite()[1]->isVisible());
  EXPECT_FALSE(unit->getAtkNerfSprite()[0]->isVisible());
  EXPECT_EQ(unit->getAtkSprite()[0]->position(), engine::Vec2(48, 86));
  EXPECT_EQ(unit->getSkillSprite()->position(), engine::Vec2(48, 12));
  EXPECT_TRUE(shows(unit->getSkillSprite(), "unit_skill_03_02.png"));
  // The lock is the same armature, moved from behind the card to the front because the side is now
  // 1.
  EXPECT_EQ(lock->z(), 4);
}

// state() can be copied into a UnitState that lives apart from the card, so changes made to the
// copy must not reach the card on the layer.
TEST_F(UnitTest, TheComputersCopyIsThePlainRecord) {
  Unit* unit = card(100, 1, 2, true);
  UnitState copy = unit->state();
  EXPECT_EQ(copy, unit->state());
  EXPECT_EQ(copy.UnitId, 100);
  EXPECT_EQ(copy.SkillValue.size(), 1u);
  copy.State = UnitState::STATE_DISABLED;
  copy.AtkNerf[0] = true;
  EXPECT_EQ(unit->getState(), Unit::STATE_ACTIVE);
  EXPECT_FALSE(unit->getAtkNerf()[0]);
  // The record's setters and the card's are one and the same.
  unit->setfSkillNerf(true);
  EXPECT_TRUE(unit->state().fSkillNerf);
  static_assert(!std::is_copy_constructible<Unit>::value, "cards are copied as records");
}

// The card is released to 2, so stones 0 and 1 are open and stone 2 is not. Sealing 0 and 1 leaves
// nothing to attack with, while sealing 0 and 2 still leaves stone 1. One card serves all the rows
// because each row overwrites both state and seals.
TEST_F(UnitTest, IsAttackNeedsAnActiveCardWithAnOpenUnsealedStone) {
  struct Case {
    Unit::E_STATE state;
    std::array<bool, 3> sealed;
    bool attack;
  };
  const Case cases[] = {
      {Unit::STATE_ACTIVE, {false, false, false}, true},
      {Unit::STATE_DISABLED, {false, false, false}, false},
      {Unit::STATE_ACTIVE, {true, true, false}, false},  // the third stone is not released
      {Unit::STATE_ACTIVE, {true, false, true}, true},
      {Unit::STATE_DESTROYED, {false, false, false}, false},
  };
  Unit* unit = card(100, 0, 2);
  for (const Case& c : cases) {
    unit->setState(c.state);
    unit->setAtkNerf(c.sealed);
    EXPECT_EQ(unit->IsAttack(), c.attack);
  }
}

// Walks one card from hand to field and back, calling each change twice to show that the second
// call does no harm.
TEST_F(UnitTest, FieldAndHandLooksMoveStonesAndSwitchTheGlow) {
  Unit* unit = card(100);
  unit->ChangeAwake();
  EXPECT_TRUE(unit->getfAwake());
  EXPECT_TRUE(shows(unit->getDefSprite(), "unit_frame_field_03_03.png"));
  EXPECT_TRUE(unit->getDefArmature()->isVisible());
  EXPECT_EQ(unit->getDefArmature()->currentMovement(), "unit_effect_03_03");
  // The field frame is larger, so the stones get their own places: the top one moves from (48, 86)
  // to (64, 114).
  const engine::Vec2 field[3] = {{64, 114}, {21, 96}, {107, 96}};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(unit->getAtkSprite()[i]->position(), field[i]);
  EXPECT_EQ(unit->getSkillSprite()->position(), engine::Vec2(64, 16));
  h.step(10);
  // The frame number is taken after ten steps. A glow restarted by the second ChangeAwake would be
  // back near its beginning one step later and fail the comparison.
  const int frame = unit->getDefArmature()->currentFrame();
  unit->ChangeAwake();  // already awake: the glow plays on
  h.step(1);
  EXPECT_GT(unit->getDefArmature()->currentFrame(), frame);

  unit->ChangeAsleep();
  EXPECT_FALSE(unit->getfAwake());
  EXPECT_TRUE(shows(unit->getDefSprite(), "unit_frame_hand_03_03.png"));
  EXPECT_FALSE(unit->getDefArmature()->isVisible());
  // Hiding alone would leave the animation advancing unseen, so it must be paused as well.
  EXPECT_TRUE(unit->getDefArmature()->isPaused());
  EXPECT_EQ(unit->getAtkSprite()[1]->position(), engine::Vec2(12, 75));
  unit->ChangeAsleep();
  EXPECT_FALSE(unit->getfAwake());

  // With two stones the top place stays free on the field too, and both go to the sides.
  Unit* two = card(40);
  two->ChangeAwake();
  EXPECT_EQ(two->getAtkSprite()[0]->position(), engine::Vec2(21, 96));
  EXPECT_EQ(two->getAtkSprite()[1]->position(), engine::Vec2(107, 96));
}

// Unit 40 has two stones, which shows that SetUnitVisible(true, ...) does not bring up the empty
// third place.
TEST_F(UnitTest, VisibilityZOrderAndHitBoxes) {
  Unit* unit = card(40);
  unit->setPosition(200, 300);
  unit->SetUnitVisible(true, true, true, true, false);
  EXPECT_TRUE(unit->getAtkSprite()[0]->isVisible() && unit->getAtkSprite()[1]->isVisible());
  EXPECT_FALSE(unit->getAtkSprite()[2]->isVisible());  // no stone there
  EXPECT_FALSE(unit->getDefArmature()->isVisible());
  unit->SetUnitVisible(false);
  EXPECT_FALSE(unit->getAtkSprite()[0]->isVisible() || unit->getDefSprite()->isVisible() ||
               unit->getUnitSprite()->isVisible());
  // A card being drawn lies at 2, above the cards resting on the field at 1.
  unit->SetDrawZOrder();
  EXPECT_EQ(unit->z(), 2);
  unit->SetFieldZOrder();
  EXPECT_EQ(unit->z(), 1);

  // Boxes are centred on the card's position at (200, 300): 47 to the side is inside the unit
  // picture and 50 is outside. The picture was hidden above and is still hit, so IsHit goes by
  // place and size, not by visibility.
  EXPECT_TRUE(unit->IsHit({200 + 47, 300 - 47}, Unit::HIT_UNIT_SPRITE));
  EXPECT_FALSE(unit->IsHit({200 + 50, 300}, Unit::HIT_UNIT_SPRITE));
  EXPECT_TRUE(unit->IsHit({200 + 60, 300}, Unit::HIT_DEF_ARMATURE));  // the glow is 128 wide
  EXPECT_FALSE(unit->IsHit({200, 300 + 70}, Unit::HIT_DEF_ARMATURE));
}

// Two resets share the work: SetNormalState puts the record back and SetNormalDraw puts the
// pictures back. A card needs both to be fully as before.
TEST_F(UnitTest, NormalStateAndNormalDrawUndoADuelsMarks) {
  Unit* unit = card(100, 0, 2);
  unit->setState(Unit::STATE_DISABLED);
  unit->setAtkNerf({true, true, true});
  // Opens the third stone although the release grade is 2. The reset derives the open stones from
  // the release grade again, hence true, true, false.
  unit->setAtkOpen({true, true, true});
  unit->setAtkOpenTemp({false, false, true});
  unit->SetNormalState();
  EXPECT_EQ(unit->getState(), Unit::STATE_ACTIVE);
  EXPECT_EQ(unit->getAtkOpen(), (std::array<bool, 3>{true, true, false}));
  EXPECT_EQ(unit->getAtkNerf(), (std::array<bool, 3>{}));
  EXPECT_EQ(unit->getAtkOpenTemp(), (std::array<bool, 3>{}));

  layer->run(unit->GetBreakAction(layer, {0, 0}, false));
  // Shown by hand so that the check after the step proves the break action is what hides it.
  unit->getDefArmature()->setVisible(true);
  h.step(1);
  EXPECT_FALSE(unit->getDefArmature()->isVisible());
  EXPECT_EQ(unit->getUnitSprite()->colour(), engine::Rgb(80, 80, 80));
  EXPECT_EQ(unit->getDefSprite()->colour(), engine::Rgb(166, 166, 166));
  unit->getSkillNerfSprite()->setVisible(true);
  unit->getAtkNerfSprite()[1]->setVisible(true);
  unit->SetNormalDraw();
  EXPECT_EQ(unit->getUnitSprite()->colour(), engine::Rgb(255, 255, 255));
  EXPECT_EQ(unit->getDefSprite()->colour(), engine::Rgb(255, 255, 255));
  EXPECT_FALSE(unit->getSkillNerfSprite()->isVisible() || unit->getAtkNerfSprite()[1]->isVisible());
}

// Building the action already changes the card: the back is hidden and the flash is added as a
// hidden child. Running it then lifts the card, moves it, lowers it on arrival and starts the
// flash, whose "max" event calls for the field look.
TEST_F(UnitTest, TheSummonFliesInHalfASecondAndTheFlashTurnsTheCardToTheFieldLook) {
  Unit* unit = card(17);
  unit->setPosition(100, 100);
  unit->setVisible(true);
  unit->getBackSprite()->setVisible(true);
  engine::TimedAction* summon = unit->GetSummonAction(layer, {300, 500}, 0.5f, 42);
  EXPECT_FALSE(unit->getBackSprite()->isVisible());  // at once, before it runs
  // The flash detaches itself at the end. Without this reference it could be freed before its
  // parent is checked for null.
  engine::RcPtr<ExtendArmature> flash;  // held: it leaves when it is done
  for (const auto& child : unit->children()) {
    if (auto* a = dynamic_cast<ExtendArmature*>(child.get()); a && a->def().name == "NewAnimation14") flash = a;
  }
  ASSERT_TRUE(flash);
  EXPECT_EQ(flash->z(), 6);
  EXPECT_FALSE(flash->isVisible());
  EXPECT_EQ(summon->tag(), 42);

  layer->run(summon);
  EXPECT_EQ(layer->findTagged(42), summon);
  // The first step raises the card to the drawing depth so that it flies over the field.
  h.step(1);
  EXPECT_EQ(unit->z(), 2);
  // 16 steps so far, about half of the flight; the next 15 pass the half second.
  h.step(15);
  EXPECT_NE(unit->position(), engine::Vec2(300, 500));
  h.step(15);
  EXPECT_EQ(unit->position(), engine::Vec2(300, 500));
  EXPECT_EQ(unit->z(), 1);
  EXPECT_TRUE(flash->isVisible());
  EXPECT_FALSE(unit->getfAwake());  // until the flash's "max"
  ASSERT_TRUE(h.advanceUntil([&] { return unit->getfAwake(); }, 30));
  EXPECT_TRUE(unit->getDefArmature()->isVisible());
  EXPECT_TRUE(h.advanceUntil([&] { return flash->parent() == nullptr; }, 60));  // the flash leaves
}

// Start and end share x = 100, so any sideways offset halfway shows which way the arc bends. The
// side varies from one call to the next. If both are equally likely, twelve flights all go the
// same way about once in 2048 runs.
TEST_F(UnitTest, TheSummonArcBendsToEitherSideOfTheStraightLine) {
  bool left = false, right = false;
  for (int i = 0; i < 12 && !(left && right); ++i) {
    Unit* unit = card(17);
    unit->setPosition(100, 100);
    layer->run(unit->GetSummonAction(layer, {100, 500}, 0.5f, 42));
    h.step(16);
    (unit->position().x < 100 ? left : right) = true;
    // Lets the flight finish before the card is detached, since the action runs on the layer and
    // still moves the card.
    h.step(30);
    unit->detach();
  }
  EXPECT_TRUE(left && right);
}

// With true as the last argument the card itself vanishes at once, and a separate node on the
// layer carries the fragments: half a second of bursting in place, then half a second of shrinking
// flight.
TEST_F(UnitTest, ADestroyedCardShattersAndItsFragmentsFlyToTheGrave) {
  struct Case {
    bool field;
    float y;
    int bend;  // the sign of the fragments' offset from the straight line halfway
  };
  // A field card's fragments fly straight. Those of a hand card bend upwards from low on the
  // screen (y 40) and downwards from higher up (y 300).
  const Case cases[] = {{true, 300, 0}, {false, 40, 1}, {false, 300, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "field " << c.field << " y " << c.y);
    // Sounds recorded for the previous case would otherwise satisfy the check for se_037.
    h.audio().clearCalls();
    Unit* unit = card(100);
    unit->setVisible(true);
    unit->setPosition(100, c.y);
    if (c.field) unit->ChangeAwake();
    const size_t before = layer->children().size();
    layer->run(unit->GetBreakAction(layer, {548, c.y + 48}, true));
    ASSERT_EQ(layer->children().size(), before + 1);
    // The newest child of the layer is the fragment node. It is held because it leaves the layer
    // by itself and is examined afterwards.
    engine::RcPtr<engine::Node> fragments = layer->children().back();
    EXPECT_EQ(fragments->z(), 10);
    EXPECT_EQ(fragments->contentSize(), engine::Size2(128, 128));
    EXPECT_EQ(fragments->position(), engine::Vec2(100, c.y));
    EXPECT_EQ(fragments->children().size(), 2u);
    h.step(1);
    EXPECT_TRUE(played(h.audio(), "se_037"));
    EXPECT_FALSE(unit->isVisible());
    EXPECT_FALSE(unit->getfAwake());
    // The card waits at the target less 48 on both axes: 548 - 48 = 500, and y + 48 - 48 = y.
    EXPECT_EQ(unit->position(), engine::Vec2(500, c.y));
    h.step(28);  // the burst's half second
    EXPECT_EQ(fragments->position(), engine::Vec2(100, c.y));
    // 46 steps in all, roughly halfway through the flight.
    h.step(17);
    const float offset = fragments->position().y - c.y;
    // Offsets within one unit count as straight, which leaves room for rounding.
    EXPECT_EQ(offset > 1 ? 1 : offset < -1 ? -1 : 0, c.bend) << offset;
    EXPECT_LT(fragments->scale(), 1);
    // 62 steps in all, just past the full second, so the node has gone and has dropped its two
    // children.
    h.step(16);
    EXPECT_EQ(fragments->parent(), nullptr);
    EXPECT_TRUE(fragments->children().empty());
  }
}

// The lock is moved from the card to the layer for its unlocking, at the card's own position, and
// leaves when the movement ends. The card then has to get a new one.
TEST_F(UnitTest, TheReleasedLockUnlocksOnTheLayerAndANewOneComesBackTurned) {
  Unit* unit = card(17, 1);
  unit->setPosition(250, 700);
  // Keeps the old lock alive after it leaves, which also keeps its address from being reused, so
  // the comparison with the new lock means something.
  engine::RcPtr<ExtendArmature> lock(unit->getLockArmature());
  unit->PlayReleaseAction(layer);
  EXPECT_EQ(lock->parent(), layer);
  EXPECT_EQ(lock->position(), engine::Vec2(250, 700));
  EXPECT_TRUE(played(h.audio(), "se_017"));
  EXPECT_EQ(lock->currentMovement(), "unlock");
  EXPECT_TRUE(h.advanceUntil([&] { return lock->parent() == nullptr; }, 60));

  // true builds a new lock. It keeps the computer's half turn but lies at -2, behind the card,
  // unlike the one SetUnitData places at 4.
  unit->SetLockAnimation(true);
  ExtendArmature* fresh = unit->getLockArmature();
  EXPECT_NE(fresh, lock.get());
  EXPECT_EQ(fresh->parent(), unit);
  EXPECT_EQ(fresh->z(), -2);
  EXPECT_EQ(fresh->rotation(), 180);
  EXPECT_TRUE(fresh->isVisible());
  // false leaves the existing lock where it is.
  unit->SetLockAnimation(false);
  EXPECT_EQ(unit->getLockArmature(), fresh);
}

// The five values differ, so two arguments in the wrong order would show. The second one covers
// the stones and the skill icon together.
TEST_F(UnitTest, LocalZOrdersGoWhereAsked) {
  Unit* unit = card(100);
  unit->SetLocalZ(9, 8, 7, 6, 5);
  EXPECT_EQ(unit->getBackSprite()->z(), 9);
  EXPECT_EQ(unit->getAtkSprite()[2]->z(), 8);
  EXPECT_EQ(unit->getSkillSprite()->z(), 8);
  EXPECT_EQ(unit->getDefSprite()->z(), 7);
  EXPECT_EQ(unit->getUnitSprite()->z(), 6);
  EXPECT_EQ(unit->getDefArmature()->z(), 5);
}

// Guards the copy from the card master into the table that the duel rules use. Unit 100 has three
// different stone colours, so swapped columns would be noticed.
TEST_F(UnitTest, TheRulesReadTheMastersRowsColumnForColumn) {
  const DuelUnitTable table = MasterUnitRows::table(UnitData::getInstance());
  ASSERT_EQ(table.Rows().size(), 3u);
  const DuelUnitRow& light = table.Find(100);
  EXPECT_EQ(light.colorId, 3);
  EXPECT_EQ(light.grade, 3);
  EXPECT_EQ(light.attackColorId, (std::array<int, 3>{3, 1, 2}));
  EXPECT_EQ(light.targetGroupId, 100 % 7);
  EXPECT_EQ(light.skillIconId, 1);
  EXPECT_EQ(light.skillCode[0], unitfixture::kAttackCode);
  EXPECT_EQ(table.Find(999).id, 17);  // like the master, an unknown id reads the first row
}
