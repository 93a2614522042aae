// The hub's input: touches handed to the deck and quest pages, the touch
// mark, the developer scene's corner and the back key.
#include "engine/fx/Emitter.h"
#include "engine/stage/Stage.h"
#include "scenes/SceneTop.h"
#include "scenes/SceneTopInternal.h"
#include "scenes/TutorialStep.h"
#ifdef QV_DEVELOPER_SCENE
#include "scenes/developer/ApiDebug.h"
#endif

using namespace SceneTopInternal;

namespace {

constexpr double kTouchMarkTime = 0.1;

}  // namespace

// --- input

HubPage* SceneTop::touchedPage() const {
  return currentPage_ == PAGE_DECK || currentPage_ == PAGE_QUEST ? page(currentPage_) : nullptr;
}

bool SceneTop::onTouchBegan(const engine::Touch& touch) {
  // No touch is started on a page while pages are being exchanged.
  if (switchLock_) return false;
  // Just the first finger starts a touch on the page, yet the answer is true for further fingers
  // as well.
  if (HubPage* target = touchedPage(); target && touch.id == 0) target->onTouchBegan(touch);
  return true;
}

void SceneTop::onTouchMoved(const engine::Touch& touch) {
  if (HubPage* target = touchedPage()) target->onTouchMoved(touch);
}

// Does nothing unless QV_DEVELOPER_SCENE is defined at build time.
void SceneTop::DebugMode() {
#ifdef QV_DEVELOPER_SCENE
  engine::Stage::instance().replace(ApiDebug::createScene());
#endif
}

void SceneTop::onTouchEnded(const engine::Touch& touch) {
  if (touch.id != 0) return;
  // Tested before the page gets the touch, and the page is still told of its end afterwards.
  if (touchSprite(menuFrameLeft_, touch)) DebugMode();
  if (HubPage* target = touchedPage()) target->onTouchEnded(touch);
}

void SceneTop::onTouchCancelled(const engine::Touch& touch) {
  if (HubPage* target = touchedPage()) target->onTouchCancelled(touch);
}

bool SceneTop::touchSprite(const engine::Sprite* sprite, const engine::Touch& touch) {
  return HubPage::tapsInside(sprite, touch);
}

bool SceneTop::onTouchBegan_TouchMark(const engine::Touch& touch) {
  if (engine::Emitter* mark = engine::Emitter::create("particle_texture.plist")) {
    mark->setDuration(kTouchMarkTime);
    // The mark removes itself when its 0.1 of emission has played out, so nothing here keeps a
    // pointer to it.
    mark->setRemoveWhenDone(true);
    mark->setPosition(effect_->toLocal(touch.location));
    effect_->add(mark);
  }
  // False, since the mark is mere decoration and takes no part in handling the touch.
  return false;
}

void SceneTop::onKeyPressed(engine::KeyEvent&) {}

// The back key acts on release; the press handler is empty.
void SceneTop::onKeyReleased(engine::KeyEvent& event) {
  if (event.code() == engine::kKeyBack) BackKey();
}

// Ignored at steps where the tutorial doesn't take the key. The top page ends the application,
// while other pages decide for themselves.
void SceneTop::BackKey() {
  if (!tutorialTakesBackKey(tutorialStep())) return;
  if (currentPage_ == PAGE_TOP) {
    engine::Stage::instance().quit();
  } else if (HubPage* shown = page(currentPage_)) {
    shown->BackKey();
  }
}
