// The deck page's touches: which medal a touch starts on, swipes that turn a
// box's pages, flicks that move medals (the rules are DeckEditor's), taps
// that pick a medal and the tap that brings the back box to the front.
#include <cmath>

#include "data/UnitData.h"
#include "data/UnitDrawing.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "scenes/DeckNodes.h"
#include "scenes/SceneDeck.h"
#include "ui/SoundManager.h"

namespace {

using N = DeckNodes;

// The four directions are separate bits, but checkSwipe returns one at a time, with 0 for no
// swipe.
constexpr int SWIPE_UP = 1;
constexpr int SWIPE_LEFT = 2;
constexpr int SWIPE_DOWN = 4;
constexpr int SWIPE_RIGHT = 8;
constexpr engine::Vec2 kPopOffset{48, 48};
constexpr float kPopScale = 1.6f;
constexpr double kPopTime = 0.5;
constexpr double kPopEaseRate = 3;

void slide() { SoundManager::GetInstance()->PlaySE(SoundManager::SE_SLIDE); }

}  // namespace

// The start of the touch is tested, not its present place, so a flick still counts after the
// finger has left the medal. The far edges are excluded: with a width of 100, x 0 is inside and x
// 100 is not, so nodes that meet edge to edge do not both match.
bool SceneDeck::startsInside(const engine::Node* node, const engine::Touch& touch) {
  const engine::Vec2 local = node->toLocal(touch.start);
  const engine::Size2 size = node->contentSize();
  return local.x >= 0 && local.x < size.w && local.y >= 0 && local.y < size.h;
}

bool SceneDeck::startsOnFace(const DrawMedalSprite& sprites, const engine::Touch& touch) const {
  return sprites.face->isVisible() && startsInside(sprites.face, touch);
}

// More than a query: finding a swipe sets swipeDone_, which keeps later moves of the same touch
// from acting again. Sideways wins over up and down, so a long diagonal to the upper left is
// SWIPE_LEFT. A move of exactly kSwipeDistance is not yet a swipe.
int SceneDeck::checkSwipe(const engine::Sprite* sprite, const engine::Touch& touch) {
  if (!sprite || !startsInside(sprite, touch)) return 0;
  const engine::Vec2 moved = touch.location - touch.start;
  if (std::abs(moved.x) <= kSwipeDistance && std::abs(moved.y) <= kSwipeDistance) return 0;
  swipeDone_ = true;
  if (std::abs(moved.x) > kSwipeDistance) return moved.x < 0 ? SWIPE_LEFT : SWIPE_RIGHT;
  return moved.y > 0 ? SWIPE_UP : SWIPE_DOWN;
}

// Inside the front window the front box alone decides, even when it has no medal there, so medals
// covered by it cannot be picked. Elsewhere the back box comes first. The result is a slot number
// or -1 and does not tell which box it came from.
int SceneDeck::getTouchMedalinTab(const engine::Touch& touch) {
  const auto tappedSlot = [this, &touch](int which) {
    int found = -1;
    DeckBox& state = editor_.box(which);
    for (int k = 0; k < DeckBox::kPageSlots; ++k) {
      const DeckMedal* medal = state.medalAt(k);
      // The search goes on after a hit, so the last matching slot wins where faces overlap. A
      // medal with unit id 0 does not count.
      if (medal && medal->card.unitId != 0 && touchSprite(boxes_[which].medalSprites[k].face, touch)) found = k;
    }
    return found;
  };
  const int front = tappedSlot(frontBox_);
  if (tapsInside(boxes_[frontBox_].window, touch)) return front;
  const int back = tappedSlot(1 - frontBox_);
  return back >= 0 ? back : front;
}

void SceneDeck::onTouchBegan(const engine::Touch& touch) {
  if (swapRunning_) return;
  touchedSlot_ = getTouchMedalinTab(touch);
}

void SceneDeck::onTouchCancelled(const engine::Touch&) {
  // A cancelled touch gets no onTouchEnded, so the flag is cleared here; left set, it would make
  // onTouchMoved ignore the next touch.
  swipeDone_ = false;
  touchedSlot_ = 0;
}

// --- flicks

void SceneDeck::onTouchMoved(const engine::Touch& touch) {
  // One touch gives at most one swipe, and none while the boxes are changing places or in menu
  // mode.
  if (swipeDone_ || swapRunning_ || editor_.mode == MODE_MENU) return;
  DeckBox& front = editor_.box(frontBox_);
  // An up or down swipe over the window also sets swipeDone_ here. The medal checks below still
  // see it, because checkSwipe does not look at the flag; they must therefore run in this same
  // call, as the next move is turned away at the top.
  const int swipe = checkSwipe(boxes_[frontBox_].window, touch);
  if (swipe == SWIPE_LEFT) setTabPage(front.page + 1, 1, frontBox_);
  if (swipe == SWIPE_RIGHT) setTabPage(front.page - 1, 0, frontBox_);
  // A touch that began on no medal holds -1, which would index the sprite arrays out of range in
  // the flick methods.
  if (touchedSlot_ < 0) return;
  flickFromMain(touch);
  flickFromSub(touch);
}

void SceneDeck::flickFromMain(const engine::Touch& touch) {
  const DrawMedalSprite& face = boxes_[DeckEditor::BOX_MAIN].medalSprites[touchedSlot_];
  if (!editor_.mainBox.medalAt(touchedSlot_) || checkSwipe(face.face, touch) != SWIPE_UP) return;
  // Read before the flick, because the editor may change the flag while moving the medal and the
  // old value tells where it went.
  const bool intoTarget = editor_.targetSlotOpen;
  switch (editor_.flickUpFromMain(touchedSlot_)) {
    case DeckEditor::FLICK_MOVED:
      slide();
      // In compose mode the panel is redrawn even when the medal became a material, since the
      // gauge left and the cost depend on the materials.
      if (intoTarget || editor_.mode == MODE_COMPOSE) setTargetView(true);
      setStatusView(false);
      break;
    case DeckEditor::FLICK_REFUSED:
      // A refused medal hops in the direction of its flick: up from the main box, down from the
      // sub box.
      jump(DeckEditor::BOX_MAIN, touchedSlot_, kRefusedJump);
      SoundManager::GetInstance()->PlaySE(SoundManager::SE_CANCEL);
      break;
    case DeckEditor::FLICK_NONE: break;
  }
}

void SceneDeck::flickFromSub(const engine::Touch& touch) {
  const DrawMedalSprite& face = boxes_[DeckEditor::BOX_SUB].medalSprites[touchedSlot_];
  if (!editor_.subBox.medalAt(touchedSlot_)) return;
  const int swipe = checkSwipe(face.face, touch);
  // An upward flick that moved nothing falls through to the next test and ends there, without a
  // hop.
  if (swipe == SWIPE_UP && editor_.flickUpFromSub(touchedSlot_) == DeckEditor::FLICK_MOVED) {
    slide();
    setTargetView(true);
    return;
  }
  if (swipe != SWIPE_DOWN) return;
  switch (editor_.flickDownFromSub(touchedSlot_)) {
    case DeckEditor::FLICK_MOVED:
      engine::log("sub to main");
      slide();
      if (editor_.mainBox.currentTab()->isDeck()) engine::log("save deck");
      // A material taken away changes the compose figures, so the panel is redrawn, but only with
      // a target to show.
      if (editor_.mode == MODE_COMPOSE && !editor_.targetBox.empty()) setTargetView(true);
      engine::log("exit");
      setStatusView(false);
      break;
    case DeckEditor::FLICK_REFUSED: jump(DeckEditor::BOX_SUB, touchedSlot_, -kRefusedJump); break;
    case DeckEditor::FLICK_NONE: break;
  }
}

void SceneDeck::onTouchMoved_Targetview(const engine::Touch& touch) {
  // An open target slot has no medal to take out, so the flick is considered only while the slot
  // is closed.
  if (editor_.mode != MODE_COMPOSE || swipeDone_ || editor_.targetSlotOpen) return;
  if (checkSwipe(targetWindow_, touch) != SWIPE_DOWN) return;
  switch (editor_.flickDownFromTarget(frontBox_)) {
    case DeckEditor::FLICK_MOVED:
      slide();
      setTargetView(false);
      // The panel has just been blanked and the target box emptied; opening the slot lets the next
      // upward flick fill it again.
      editor_.targetSlotOpen = true;
      break;
    case DeckEditor::FLICK_REFUSED:
      if (!editor_.targetBox.empty()) editor_.targetBox.front().position.y -= kRefusedJump;
      break;
    case DeckEditor::FLICK_NONE: break;
  }
}

// Only the stored position is shifted: a positive dy moves the medal up, a negative one down. An
// empty slot is ignored.
void SceneDeck::jump(int which, int slot, float dy) {
  if (DeckMedal* medal = editor_.box(which).medalAt(slot)) medal->position.y += dy;
}

// --- taps

void SceneDeck::onTouchEnded(const engine::Touch& touch) {
  // Only the first finger ends a tap, so lifting a second one does not pick a medal or clear the
  // state of the first.
  if (touch.id != 0 || swapRunning_) return;
  if (editor_.mode != MODE_MENU) {
    const int back = 1 - frontBox_;
    // The two windows overlap, and a tap in the shared part belongs to the front box. The back box
    // comes forward only for a tap on the part that sticks out.
    if (tapsInside(boxes_[back].window, touch) && !tapsInside(boxes_[frontBox_].window, touch)) {
      setStatusView(false);
      setFrontTab(back, true);
    } else if (!swipeDone_ && touchedSlot_ >= 0) {
      pickMedal();
    }
  }
  swipeDone_ = false;
  touchedSlot_ = 0;
}

// In edit and list mode the medal becomes the target, in the other modes it opens the unit panel.
// The pop effect plays for both.
void SceneDeck::pickMedal() {
  const DeckMedal* medal = editor_.box(frontBox_).medalAt(touchedSlot_);
  if (!medal) return;
  popMedal(boxes_[frontBox_].medalSprites[touchedSlot_]);
  if (editor_.mode == MODE_EDIT || editor_.mode == MODE_LIST) {
    // The editor's answer is passed straight on: false blanks the panel and empties the target
    // box.
    setTargetView(editor_.pickTarget(*medal));
    return;
  }
  // A second tap on the unit already shown closes its panel. Serials are compared, so another copy
  // of the same unit counts as a different one.
  if (!statusBox_.empty() && statusBox_.front().card.serial == medal->card.serial) {
    setStatusView(false);
    return;
  }
  // setStatusView reads the front entry, so the newest pick goes there. Earlier ones stay behind
  // it until the panel closes and clears the box.
  statusBox_.insert(statusBox_.begin(), *medal);
  setStatusView(true);
}

// The ring is a throwaway copy of the unit's frame laid over the medal. It grows to 1.6 while
// fading out within half a second, both at once, and then removes itself; without that last step
// each tap would leave an unseen sprite on the medal.
void SceneDeck::popMedal(const DrawMedalSprite& sprites) {
  const UnitData::UnitStatus2& unit = UnitData::getInstance().getUnitStatus(sprites.shown.unitId);
  engine::Sprite* ring = N::picture(UnitDrawing::frameName(unit.colorId, unit.grade));
  N::placed(sprites.root, ring, N::kMiddle, sprites.face->position() + kPopOffset);
  using namespace engine::act;
  ring->run(sequence({together({easeOut(scaleTo(kPopTime, kPopScale), kPopEaseRate),
                                easeOut(fadeTo(kPopTime, 0), kPopEaseRate)}),
                      removeSelf()}));
}
