// The duel's touches: where a touch starts, the flicks that summon, attack,
// use skills and pass, the taps that open the lists and the unit window,
// and the unit window's buttons.
#include <cmath>

#include "duel/DuelScene.h"
#include "engine/act/Act.h"
#include "engine/stage/Stage.h"
#include "ui/SoundManager.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Cut from both sides: on a layer 640 wide the strip runs from x = 100 to 540.
constexpr float kHandStripInset = 100;
constexpr float kHandStripHeight = 100;
// Lower edge of the player's half; the other half starts half a layer height above it. With a
// height of 1000 they cover 98 to 598 and 598 to 1098.
constexpr float kFieldBottom = 98;

void playDecide() { SoundManager::GetInstance()->PlaySE(SoundManager::SE_DECIDE); }

}  // namespace

engine::Vec2 DuelScene::toBoard(const engine::Touch& touch) const { return get_Layer()->toLocal(touch.location); }

// Returns the first card hit, or -1. Negative ids are empty places, and a unit with an action
// still running cannot be picked.
int DuelScene::fieldCardAt(int side, engine::Vec2 p) const {
  const Unit::E_HIT_TYPE box = Unit::HIT_DEF_ARMATURE;
  for (const FieldColumn& column : board().FieldIds[side]) {
    for (int card : column) {
      if (card < 0) continue;
      Unit* unit = getCard(side, card);
      if (unit->IsHit(p, box) && unit->runningActionCount() == 0) return card;
    }
  }
  return -1;
}

bool DuelScene::onTouchBegan(const engine::Touch& touch) {
  // Relies on the order of the phase values: each phase after E_PHASE_END_ANIM turns touches down.
  if (Phase > E_PHASE_END_ANIM) return false;
  // Any tap may skip the end animation.
  if (Phase == E_PHASE_END_ANIM) return true;
  const engine::Vec2 p = toBoard(touch);
  TouchStartPoint = p;
  const std::pair<engine::Node*, E_TOUCH_AREA> piles[] = {{getGraveHitArea(0), E_TOUCH_AREA_MY_GRAVE},
                                                           {getGraveHitArea(1), E_TOUCH_AREA_ENEMY_GRAVE},
                                                           {getDeckHitArea(0), E_TOUCH_AREA_MY_DECK},
                                                           {getDeckHitArea(1), E_TOUCH_AREA_ENEMY_DECK}};
  // The piles come before the turn check, so their lists can be opened in the other side's turn as
  // well.
  for (const auto& [area, name] : piles) {
    if (area->boundingBox().contains(p)) {
      TouchStartArea = name;
      return true;
    }
  }
  if (Phase != E_PHASE_PLAYER_TURN) return false;
  // The hand goes first because its strip reaches up to 100 while the field already starts at 98.
  if (beginOnHand(p)) return true;
  return beginOnField(p, 0, E_TOUCH_AREA_MY_FIELD) || beginOnField(p, 1, E_TOUCH_AREA_ENEMY_FIELD);
}

bool DuelScene::beginOnHand(engine::Vec2 p) {
  const float w = get_Layer()->contentSize().w;
  if (!engine::Rect2(kHandStripInset, 0, w - 2 * kHandStripInset, kHandStripHeight).contains(p)) return false;
  for (int card : board().HandIds[0]) {
    if (card < 0) continue;
    Unit* unit = getCard(0, card);
    // A card still moving is passed over, and the search goes on to the next one in the hand.
    if (!unit->IsHit(p, Unit::HIT_UNIT_SPRITE) || unit->runningActionCount() != 0) continue;
    TouchCardId = card;
    TouchStartArea = E_TOUCH_AREA_MY_HAND;
    SetControlArrow(card, true);
    return true;
  }
  return false;
}

bool DuelScene::beginOnField(engine::Vec2 p, int side, E_TOUCH_AREA area) {
  const engine::Size2 size = get_Layer()->contentSize();
  if (!engine::Rect2(0, kFieldBottom + side * size.h / 2, size.w, size.h / 2).contains(p)) return false;
  const int card = fieldCardAt(side, p);
  if (card < 0) return false;
  TouchCardId = card;
  TouchStartArea = area;
  // Only the player's own cards get the arrow; a flick that starts on the other side's card does
  // nothing.
  if (side == 0) SetControlArrow(card, false);
  return true;
}

void DuelScene::onTouchMoved(const engine::Touch& touch) {
  if (Phase == E_PHASE_END_ANIM) return;
  const engine::Vec2 p = toBoard(touch);
  const int dx = static_cast<int>(p.x - TouchStartPoint.x);
  const int dy = static_cast<int>(p.y - TouchStartPoint.y);
  // 2304 is 48 squared: a straight move of 48 is not yet a flick, one of 49 gives 2401 and is.
  if (dx * dx + dy * dy <= kFlickSquared) return;
  // Degrees from -180 to 180, with 90 straight up. A move of (30, 40) gives 53 and counts as up;
  // (50, 40) gives 38 and is ignored, though the same finger may still turn into a flick.
  const int angle = static_cast<int>(std::atan2(double(dy), double(dx)) * 180 / kPi);
  const bool up = angle >= kUpMin && angle <= kUpMax;
  const bool down = angle >= -kUpMax && angle <= -kUpMin;
  if (!up && !down) return;
  const bool playerTurn = Phase == E_PHASE_PLAYER_TURN;
  switch (TouchStartArea) {
    case E_TOUCH_AREA_MY_GRAVE:
      // Acting on a flick ends with onTouchCancelled, which clears the start area, so further
      // moves of the same finger do nothing.
      if (up) {
        playDecide();
        openGraveList(0);
        onTouchCancelled();
      } else if (playerTurn) {
        PassByPlayer();
        onTouchCancelled();
      }
      break;
    case E_TOUCH_AREA_MY_HAND:
      // A refused summon keeps the touch alive, so the next move can try again, even in the other
      // direction.
      if (!playerTurn || SummonUnit(getWhichTurn(), TouchCardId, down)) onTouchCancelled();
      break;
    case E_TOUCH_AREA_MY_FIELD:
      if (board().fAttack || board().fEndTurn) break;
      if (!playerTurn) {
        onTouchCancelled();
        break;
      }
      flickFromField(up);
      break;
    default:
      break;
  }
}

// Up attacks and down uses the skill, by active units only. When the action is refused the touch
// goes on and can still be flicked the other way.
void DuelScene::flickFromField(bool up) {
  const Unit* unit = getCard(0, TouchCardId);
  if (unit->getState() != Unit::STATE_ACTIVE) return;
  if (up ? (unit->IsAttack() && startAttack(TouchCardId)) : startSkill(TouchCardId)) onTouchCancelled();
}

// The action runs after its cut-in; the turn cannot pass in between.
bool DuelScene::startAttack(int card) {
  DuelBoard& b = board();
  b.fAttack = true;
  // Kept for endDuel, whose end animation shows the winner's last acting unit.
  b.LastActionUnitId[0] = getCard(0, card)->getUnitId();
  // The card is captured by value, since onTouchCancelled resets TouchCardId long before the
  // cut-in ends.
  run(engine::act::sequence({presentation().cutins().GetAttackCutinAnim(b.LastActionUnitId[0]),
                             engine::act::call([this, card] {
                               const float seconds = Attack(0, card);
                               // A negative time counts as 0. The wait runs off in
                               // E_PHASE_TURN_CHANGE, which fEndTurn leads to.
                               board().WaitTime = seconds > 0 ? seconds : 0;
                               board().fEndTurn = true;
                             })}));
  return true;
}

bool DuelScene::startSkill(int card) {
  // Checked before any state changes, so a refused skill leaves the turn as it was.
  if (getCard(0, card)->getSkillType() == UnitState::SKILL_TYPE_NONE || !IsSkillExe(0, card)) return false;
  DuelBoard& b = board();
  b.fAttack = true;
  b.LastActionUnitId[0] = getCard(0, card)->getUnitId();
  run(engine::act::sequence({presentation().cutins().GetSkillExeAnim(0, card), engine::act::call([this, card] {
                               board().WaitTime = ExecuteSkill(0, card);
                               board().fEndTurn = true;
                             })}));
  return true;
}

void DuelScene::onTouchEnded(const engine::Touch& touch) {
  if (Phase == E_PHASE_END_ANIM) {
    // A tap that comes before the layer is fully opaque is ignored, and the animation plays on.
    if (get_DirectionLayer()->opacity() == 255) {
      // This also stops the sequence whose last callback would set E_PHASE_RESULT, so the phase
      // has to be set by hand below.
      engine::Stage::instance().actions().stopEverything();
      playDecide();
      Phase = E_PHASE_RESULT;
    }
    return;
  }
  const engine::Vec2 p = toBoard(touch);
  const float dx = p.x - TouchStartPoint.x, dy = p.y - TouchStartPoint.y;
  // A distance of exactly 48 is neither tap nor flick, and the touch just ends.
  const bool tap = dx * dx + dy * dy < kFlickSquared;
  const bool free = !board().fAttack;
  if (!tap) {
    onTouchCancelled();
    return;
  }
  switch (TouchStartArea) {
    case E_TOUCH_AREA_MY_GRAVE:
    case E_TOUCH_AREA_ENEMY_GRAVE:
      playDecide();
      openGraveList(TouchStartArea == E_TOUCH_AREA_MY_GRAVE ? 0 : 1);
      break;
    case E_TOUCH_AREA_MY_DECK:
    case E_TOUCH_AREA_ENEMY_DECK:
      playDecide();
      openDeckList(TouchStartArea == E_TOUCH_AREA_MY_DECK ? 0 : 1);
      break;
    case E_TOUCH_AREA_MY_FIELD:
      // Returning here skips the onTouchCancelled below, which would close the window just opened.
      // While an attack or skill runs, no window opens for field cards.
      if (free) return openUnitWindow(0, TouchCardId, false);
      break;
    case E_TOUCH_AREA_ENEMY_FIELD:
      if (free) return openUnitWindow(1, TouchCardId, false);
      break;
    case E_TOUCH_AREA_MY_HAND:
      playDecide();
      return openUnitWindow(0, TouchCardId, true);
    default:
      break;
  }
  onTouchCancelled();
}

void DuelScene::onTouchCancelled() {
  TouchCardId = -1;
  TouchStartArea = E_TOUCH_AREA_NONE;
  // A point off the board keeps the end of a used-up touch from being a tap: lifted at (300, 400),
  // it is 400 and 500 away.
  TouchStartPoint = {-100, -100};
  HideControlArrow();
  closeUnitWindow();
}

void DuelScene::pressUnitButton(int card, bool hand, bool first) {
  playDecide();
  // A turn the clock or the menu has just passed takes no more actions.
  const bool playerTurn = Phase == E_PHASE_PLAYER_TURN && !board().fEndTurn;
  // Closed even when the turn is over, so a late press still clears the window.
  closeUnitWindow();
  if (!playerTurn) return;
  if (hand) {
    // The first button matches the flick up and the second the flick down, for hand and field
    // cards alike.
    SummonUnit(0, card, !first);
  } else if (!board().fAttack) {
    if (first) {
      startAttack(card);
    } else {
      startSkill(card);
    }
  }
}
