/*
 * Draws one card of the duel and builds its summon, break and unlock animations. SetUnitData comes
 * first: it makes the state from the master row, then creates the pictures or, on a card already
 * filled, swaps what they show. The stones and the skill icon are children of the frame, and each
 * seal is a child of its stone or icon, so they follow the frame. ChangeAwake and ChangeAsleep
 * switch the frame, the glow and the stone places together with state_.fAwake. The Get...Action
 * methods return an action for the caller to run, while the Play... ones start it themselves.
 */
#include "duel/Unit.h"

#include <algorithm>
#include <cmath>

#include "data/UnitData.h"
#include "data/UnitDrawing.h"
#include "duel/MasterUnitRows.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/base/Rng.h"
#include "engine/gfx/FrameAtlas.h"
#include "engine/stage/Stage.h"
#include "ui/MoveParticle.h"
#include "ui/ParticleReset.h"
#include "ui/SoundManager.h"

namespace {

namespace act = engine::act;

constexpr engine::Rgb kWhite{255, 255, 255};

// Sheet frames first, then picture files, as the duel's sheets may not be loaded.
void showNamed(engine::Sprite* sprite, const std::string& name) {
  if (engine::Stage::instance().frames().frame(name)) {
    sprite->showFrame(name);
  } else {
    sprite->showFile(name);
  }
}

engine::Sprite* newPicture(const std::string& name) {
  engine::Sprite* sprite = engine::Sprite::create();
  showNamed(sprite, name);
  return sprite;
}

// An empty armature stands in for one whose data is not loaded, so that the card never
// holds a null armature.
ExtendArmature* newArmature(const std::string& name) {
  if (ExtendArmature* armature = ExtendArmature::create(name)) return armature;
  return ExtendArmature::create();
}

// The text between the last "<" and the last ">"; empty when they do not enclose one.
std::string skillNameOf(const std::string& description) {
  // For "Fire <Burn>" the marks are at 5 and 10, so 4 characters from position 6 are taken:
  // "Burn". Searching from the end means that earlier pairs in the description are passed over.
  const size_t open = description.rfind('<');
  const size_t close = description.rfind('>');
  if (open == std::string::npos || close == std::string::npos || close < open) return "";
  return description.substr(open + 1, close - open - 1);
}

MoveParticle* newFragments(engine::Node* holder, const char* file) {
  MoveParticle* fragments = MoveParticle::create(file);
  if (!fragments) return nullptr;
  fragments->Setting(Unit::kFragmentsTime, {0, 0}, {0, 0}, {}, MoveParticle::MOVE_NONE, false, 0);
  holder->add(fragments);
  return fragments;
}

engine::TimedAction* restart(MoveParticle* fragments) {
  // When the particles could not be made, a delay of zero takes their place, so the sequence gets
  // no null step.
  return fragments ? act::onNode(fragments, ParticleReset::create()) : act::delay(0);
}

}  // namespace

Unit* Unit::create() { return engine::make<Unit>(); }

Unit::~Unit() = default;

engine::Vec2 Unit::stoneSlot(Look look, int grade, int stone) {
  // At grade 2 the stones start from the second place: stone 0 takes slot 1 and stone 1 takes slot
  // 2. Stone 2 would get slot 3, outside the table, and is held at 2.
  const int slot = grade == 2 ? stone + 1 : stone;
  return kStoneAt[look][std::clamp(slot, 0, 2)];
}

std::string Unit::skillIconName(int skillType, bool open) {
  // Type 3 gives "unit_skill_03_01.png" when open and "unit_skill_03_02.png" when closed.
  return engine::strf("unit_skill_%02d_%s.png", skillType, open ? "01" : "02");
}

std::string Unit::GetUnitIdStr() const { return engine::strf("%05d", state_.UnitId); }

// Can be called again to turn the same card into another unit. The state is replaced as a whole
// before any picture is touched, because the names and the fill methods read it. The card ends up
// hidden, and the caller shows it when ready.
void Unit::SetUnitData(int unitId, int side, int releaseGrade, bool fSkillOpen) {
  const UnitData::UnitStatus2& row = UnitData::getInstance().getUnitStatus(unitId);
  setVisible(false);
  setCascadeColour(true);
  setCascadeOpacity(true);
  state_ = UnitState::Make(MasterUnitRows::row(row), side, releaseGrade, fSkillOpen);
  state_.UnitId = unitId;
  name_ = row.name;
  infoText_ = row.description;
  skillName_ = state_.SkillValue.empty() ? "" : skillNameOf(row.description);
  // The zero is part of the text, not padding: colour 3 at grade 2 gives
  // "unit_frame_hand_03_02.png". This frame is for the sleeping card, the next one for the awake
  // card.
  sFrameSprName_ = engine::strf("unit_frame_hand_0%d_0%d.png", state_.DefColor, state_.Grade);
  lFrameSprName_ = engine::strf("unit_frame_field_0%d_0%d.png", state_.DefColor, state_.Grade);
  normalAnimName_ = engine::strf("unit_effect_0%d_0%d", state_.DefColor, state_.Grade);
  // The frame must exist before the stones and the skill icon, which are added to it.
  fillPictures();
  fillStones();
  fillSkillIcon();
  fillLock();
}

void Unit::fillPictures() {
  showOrAdd(unitSprite_, UnitDrawing::faceName(state_.UnitId), Z_FACE);
  if (!backSprite_) {
    backSprite_ = newPicture(kBackFrame);
    backSprite_->setVisible(false);
    add(backSprite_.get(), Z_BACK);
  }
  showOrAdd(defSprite_, sFrameSprName_, Z_FRAME);
  if (defArmature_) {
    defArmature_->holdAt(1);
  } else {
    defArmature_ = newArmature(kGlowArmature);
    defArmature_->setVisible(false);
    add(defArmature_.get(), Z_GLOW);
  }
}

// Takes the member itself by reference, so that the first call stores the new sprite in it. Later
// calls change only the picture and leave the z and the cascade settings alone.
void Unit::showOrAdd(engine::RcPtr<engine::Sprite>& picture, const std::string& name, int z) {
  if (picture) {
    showNamed(picture.get(), name);
    return;
  }
  picture = newPicture(name);
  picture->setCascadeColour(true);
  picture->setCascadeOpacity(true);
  add(picture.get(), z);
}

void Unit::fillStones() {
  for (int i = 0; i < 3; ++i) {
    if (!atkSprite_[i]) {
      atkSprite_[i] = newPicture(kEmptyStone);
      atkSprite_[i]->setVisible(false);
      defSprite_->add(atkSprite_[i].get());
      atkNerfSprite_[i] = newPicture(kEmptyStone);
      atkNerfSprite_[i]->setPosition(kSealAt);
      atkSprite_[i]->add(atkNerfSprite_[i].get(), Z_SEAL);
    }
    // A new fill starts unsealed.
    atkNerfSprite_[i]->setVisible(false);
    engine::Sprite* stone = atkSprite_[i].get();
    // -1 means that the unit has no stone here. The sprite is kept, hidden, for a later fill with
    // another unit.
    if (state_.AtkColor[i] == -1) {
      showNamed(stone, kEmptyStone);
      stone->setVisible(false);
      continue;
    }
    const bool released = state_.AtkOpen[i];
    showNamed(stone, released ? UnitDrawing::stoneName(state_.AtkColor[i]) : kEmptyStone);
    stone->setVisible(released);
    stone->setZ(Z_STONE);
  }
}

void Unit::fillSkillIcon() {
  if (!skillSprite_) {
    // The picture given here is only a start: it is replaced below when the unit has a skill, and
    // hidden when it has none.
    skillSprite_ = newPicture(skillIconName(1, true));
    defSprite_->add(skillSprite_.get(), Z_STONE);
    skillNerfSprite_ = newPicture(kEmptyStone);
    skillNerfSprite_->setPosition(kSealAt);
    skillSprite_->add(skillNerfSprite_.get(), Z_SEAL);
  }
  skillNerfSprite_->setVisible(false);
  if (state_.SkillType != UnitState::SKILL_TYPE_NONE) {
    showNamed(skillSprite_.get(), skillIconName(state_.SkillType, state_.fSkillOpen));
  }
  skillSprite_->setVisible(state_.SkillType != UnitState::SKILL_TYPE_NONE);
  // Placing waits until now because it covers the stones and the icon at once, and the icon is the
  // last of them to be made.
  placeStones();
}

void Unit::fillLock() {
  if (lockArmature_) {
    lockArmature_->holdAt(1);
  } else {
    lockArmature_ = newArmature(kLockArmature);
    add(lockArmature_.get());
  }
  // Side 1 sees its lock upside down and at its own z. Both values are set on every fill, since a
  // reused card may change sides.
  const bool computer = state_.UnitSide == 1;
  lockArmature_->setZ(computer ? Z_LOCK_COMPUTER : Z_LOCK_PLAYER);
  lockArmature_->setRotation(computer ? 180 : 0);
}

void Unit::placeStones() {
  for (int i = 0; i < 3; ++i) {
    if (atkSprite_[i] && state_.AtkColor[i] != -1) atkSprite_[i]->setPosition(stoneSlot(look(), state_.Grade, i));
  }
  if (skillSprite_) skillSprite_->setPosition(kSkillAt[look()]);
}

// The first argument is ignored. Stones without a colour stay hidden whatever is asked, and the
// back, the skill icon and the lock are not switched here.
void Unit::SetUnitVisible(bool, bool stones, bool frame, bool face, bool glow) {
  for (int i = 0; i < 3; ++i) {
    if (atkSprite_[i] && state_.AtkColor[i] != -1) atkSprite_[i]->setVisible(stones);
  }
  if (defSprite_) defSprite_->setVisible(frame);
  if (unitSprite_) unitSprite_->setVisible(face);
  if (defArmature_) defArmature_->setVisible(glow);
}

// The point must be in the space of the card's parent, as position() is. Only the size is borrowed
// from the chosen child, centred on the card: with a width of 100 at x 200, x from 150 to 250
// hits, edges included. Scale and rotation are not counted.
bool Unit::IsHit(engine::Vec2 point, E_HIT_TYPE type) const {
  const engine::Node* box = type == HIT_UNIT_SPRITE ? static_cast<const engine::Node*>(unitSprite_.get())
                                                    : static_cast<const engine::Node*>(defArmature_.get());
  if (!box) return false;
  const engine::Size2 size = box->contentSize();
  const engine::Vec2 at = position();
  return std::abs(point.x - at.x) <= size.w / 2 && std::abs(point.y - at.y) <= size.h / 2;
}

void Unit::ChangeAwake() {
  // A card already awake is left alone, so its glow animation does not start over.
  if (state_.fAwake) return;
  state_.fAwake = true;
  if (defSprite_) showNamed(defSprite_.get(), lFrameSprName_);
  if (defArmature_) {
    defArmature_->setVisible(true);
    defArmature_->play(normalAnimName_);
  }
  placeStones();
}

void Unit::ChangeAsleep() {
  if (!state_.fAwake) return;
  state_.fAwake = false;
  if (defSprite_) showNamed(defSprite_.get(), sFrameSprName_);
  if (defArmature_) {
    defArmature_->pause();
    defArmature_->setVisible(false);
  }
  placeStones();
}

// Takes back the tints that GetBreakAction leaves on a disabled card and hides the seals. It
// changes the drawing only; SetNormalState does the same for the state.
void Unit::SetNormalDraw() {
  if (unitSprite_) unitSprite_->setColour(kWhite);
  if (defSprite_) defSprite_->setColour(kWhite);
  for (auto& seal : atkNerfSprite_) {
    if (seal) seal->setVisible(false);
  }
  if (skillNerfSprite_) skillNerfSprite_->setVisible(false);
}

void Unit::SetNormalState() {
  for (int i = 0; i < 3; ++i) {
    // With a release grade of 2 the first two stones are open and the third is closed, whatever
    // was opened or sealed during play.
    state_.AtkOpen[i] = i < state_.ReleaseGrade;
    state_.AtkNerf[i] = false;
    state_.AtkOpenTemp[i] = false;
  }
  state_.State = STATE_ACTIVE;
}

// The stones and the skill icon are ordered among the frame's children, the other values among the
// card's own. The seals and the lock keep their z.
void Unit::SetLocalZ(int back, int stones, int frame, int face, int glow) {
  if (backSprite_) backSprite_->setZ(back);
  for (auto& stone : atkSprite_) {
    if (stone) stone->setZ(stones);
  }
  if (skillSprite_) skillSprite_->setZ(stones);
  if (defSprite_) defSprite_->setZ(frame);
  if (unitSprite_) unitSprite_->setZ(face);
  if (defArmature_) defArmature_->setZ(glow);
}

// The card flies along a curve whose control point lies off the straight line, turned by
// kSummonSpread to a side chosen at random. For a way of (300, 400) the control point is 500 times
// kSummonReach from the start. The start is read when the action is built, so the card should not
// be moved between building and running it.
engine::TimedAction* Unit::GetSummonAction(engine::Node*, engine::Vec2 point, float seconds, int tag) {
  const engine::Vec2 from = position();
  const engine::Vec2 way = point - from;
  const float reach = std::hypot(way.x, way.y) * kSummonReach;
  const float side = engine::Rng::presentation().coin() ? kSummonSpread : -kSummonSpread;
  const float angle = std::atan2(way.y, way.x) + side;
  const engine::Vec2 bend = from + engine::Vec2{reach * std::cos(angle), reach * std::sin(angle)};

  if (backSprite_) backSprite_->setVisible(false);
  const int backZ = backSprite_ ? backSprite_->z() : Z_BACK;
  const float backGlobalZ = backSprite_ ? backSprite_->globalZ() : 0;
  engine::RcPtr<ExtendArmature> flash(
      ExtendArmature::createEffectArmature(ExtendArmature::FLASH_FILE_NAME, {0, 0}, backGlobalZ + 1));
  if (flash) {
    flash->setVisible(false);
    flash->onFrameEvent = [this](engine::Rig&, const std::string&, const std::string& event, int, int) {
      // The card wakes at the flash's "max" event and not on landing, so the change of frame
      // happens while the flash plays.
      if (event == "max") ChangeAwake();
    };
    add(flash.get(), backZ + 1);
  }
  engine::TimedAction* flight = act::sequence({
      act::call([this] { SetDrawZOrder(); }),
      act::easeInOut(act::bezierTo(seconds, from, bend, point), kSummonEaseRate),
      act::call([this, flash] {
        SetFieldZOrder();
        if (flash) {
          flash->setVisible(true);
          flash->playIndex(0);
        }
      }),
  });
  flight->setTag(tag);
  engine::TimedAction* targeted = act::onNode(this, flight);
  targeted->setTag(tag);
  return targeted;
}

// A unit that is not destroyed stays in place, darkened and without its glow; parent and point
// matter only for one that is.
engine::TimedAction* Unit::GetBreakAction(engine::Node* parent, engine::Vec2 point, bool destroyed) {
  const engine::Vec2 grave = point - kGraveOffset;
  if (destroyed) return shatterAction(parent, grave);
  return act::onNode(this, act::call([this] {
                       if (defArmature_) defArmature_->setVisible(false);
                       if (unitSprite_) unitSprite_->setColour(kDisabledFace);
                       if (defSprite_) defSprite_->setColour(kDisabledFrame);
                     }));
}

// Building the action already adds the fragments' holder to the parent at the card's present
// place, so build it only when it is about to run. The holder is removed by the last step of the
// sequence.
engine::TimedAction* Unit::shatterAction(engine::Node* parent, engine::Vec2 grave) {
  engine::RcPtr<engine::Node> holder(engine::Node::create());
  holder->setContentSize({kFragmentsSize, kFragmentsSize});
  holder->setPosition(position());
  parent->add(holder.get(), Z_FRAGMENTS);
  MoveParticle* flying = newFragments(holder.get(), kFragmentsFlying);
  MoveParticle* bursting = newFragments(holder.get(), kFragmentsBursting);

  engine::TimedAction* move = nullptr;
  // Read now because the first step of the sequence puts the card to sleep. An awake card's
  // fragments fly straight to the grave, a sleeping card's in an arc.
  if (state_.fAwake) {
    move = act::moveTo(kFragmentsTime, grave);
  } else {
    const engine::Vec2 at = position();
    // The arc bends upward for a card lower than half of kFragmentsSize and downward for the
    // others. Its x is midway: 300 for a card at 100 and a grave at 500.
    const float y = std::trunc(at.y < kFragmentsSize / 2 ? at.y + kArcHeight : at.y - kArcHeight);
    const engine::Vec2 bend{(at.x + grave.x) / 2, y};
    move = act::bezierTo(kFragmentsTime, bend, bend, grave);
  }
  engine::TimedAction* shatter = act::sequence({
      // The unit is kept until its fragments have flown.
      act::call([this, self = engine::RcPtr<Unit>(this), grave] {
        SoundManager::GetInstance()->PlaySE(SoundManager::SE_BREAK);
        setVisible(false);
        ChangeAsleep();
        setPosition(grave);
      }),
      restart(bursting),
      act::delay(kFragmentsTime),
      restart(flying),
      act::together({act::onNode(holder.get(), act::scaleTo(kFragmentsTime, kFragmentsEndScale)),
                     act::onNode(holder.get(), move)}),
      act::call([holder] {
        holder->clearChildren();
        holder->detach();
      }),
  });
  // Runs on the parent, as the unit itself is hidden and moved to the grave by the first step.
  return act::onNode(parent, shatter);
}

void Unit::PlayBreakAction(engine::Node* parent, engine::Vec2 point, bool destroyed) {
  run(GetBreakAction(parent, point, destroyed));
}

void Unit::PlaySummonAction(engine::Node* parent, engine::Vec2 point, float seconds, int tag) {
  run(GetSummonAction(parent, point, seconds, tag));
}

// Moves the lock from the card to the layer, at the same place on the screen, so that it opens
// there whatever the card does next. A second call does nothing, because the lock is no longer the
// card's child.
void Unit::PlayReleaseAction(engine::Node* layer) {
  if (!lockArmature_ || lockArmature_->parent() != this) return;
  engine::RcPtr<ExtendArmature> lock = lockArmature_;
  const engine::Vec2 at = parent() ? layer->toLocal(parent()->toWorld(position())) : position();
  removeChild(lock.get(), false);
  lock->setPosition(at);
  layer->add(lock.get());
  SoundManager::GetInstance()->PlaySE(SoundManager::SE_UNLOCK);
  lock->onMovement = [](engine::Rig& rig, engine::RigMovementEvent type, const std::string&) {
    if (type == engine::RigMovementEvent::Complete) rig.detach(true);
  };
  // An empty armature has no movement to play and would never report Complete, so it is removed at
  // once.
  if (lock->def().movements.empty()) {
    lock->detach(true);
    return;
  }
  lock->play(lock->def().movements.front().name, 0);
}

void Unit::SetLockAnimation(bool turned) {
  // A lock given away by PlayReleaseAction is still held but has another parent or none, so a new
  // one is made for the card.
  if (!lockArmature_ || lockArmature_->parent() != this) {
    lockArmature_ = newArmature(kLockArmature);
    add(lockArmature_.get(), Z_LOCK_PLAYER);
  }
  if (turned) lockArmature_->setRotation(180);
}
