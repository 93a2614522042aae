/*
 * Follows one touch at a time from began to ended or cancelled: tracking_ turns a second touch
 * away, and selected_ holds the item highlighted now. itemAt finds the item under the finger and
 * select moves the highlight to it.
 */
#include "engine/nodes/Menu.h"

#include "engine/base/Make.h"
#include "engine/stage/Stage.h"

namespace engine {

Menu* Menu::create() { return make<Menu>(); }

bool Menu::init() {
  if (!Layer::init()) return false;
  setCascadeOpacity(true);
  setCascadeColour(true);
  listener_ = TouchListener::create();
  listener_->setSwallow(true);
  listener_->onBegan = [this](const Touch& t) { return began(t); };
  listener_->onMoved = [this](const Touch& t) { moved(t); };
  listener_->onEnded = [this](const Touch& t) { ended(t); };
  listener_->onCancelled = [this](const Touch& t) { cancelled(t); };
  Stage::instance().input().addTouchListener(listener_.get(), this);
  return true;
}

MenuButton* Menu::itemAt(Vec2 world) const {
  Vec2 local = toLocal(world);
  std::vector<Node*> order = sortedChildren();
  // Walks the drawing order backwards, so of two overlapping items the one drawn last wins. The
  // items' boxes are in this menu's space, hence the local point.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto* item = dynamic_cast<MenuButton*>(*it);
    if (item && item->isEnabled() && item->isVisible() && item->boundingBox().contains(local)) return item;
  }
  return nullptr;
}

void Menu::select(MenuButton* item) {
  if (selected_.get() == item) return;
  if (selected_) selected_->setSelected(false);
  selected_ = item;
  if (selected_) selected_->setSelected(true);
}

bool Menu::began(const Touch& t) {
  if (!enabled_ || tracking_ || !isVisibleInTree()) return false;
  MenuButton* item = itemAt(t.location);
  if (!item) return false;
  tracking_ = true;
  select(item);
  return true;
}

void Menu::moved(const Touch& t) { select(itemAt(t.location)); }

void Menu::ended(const Touch&) {
  tracking_ = false;
  // The highlight is cleared before the callback runs, and that drops the menu's reference; this
  // one keeps the item until activate returns.
  RcPtr<MenuButton> item = selected_;
  select(nullptr);
  if (item) item->activate();
}

void Menu::cancelled(const Touch&) {
  tracking_ = false;
  select(nullptr);
}

void Menu::exited() { cancelled(Touch{}); }

}  // namespace engine
