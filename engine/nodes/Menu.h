#pragma once
// A layer of MenuButtons with one swallowing scene-graph touch listener, so
// it is asked before its ancestors. It refuses a touch while it or an
// ancestor is hidden, while disabled, or while it already tracks one; it
// claims only a touch that begins on an enabled, visible item. Sliding
// selects the item under the finger; the end activates the item selected
// then, a cancel activates nothing.
#include "engine/input/TouchListener.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuButton.h"

namespace engine {

class Menu : public Layer {
 public:
  static Menu* create();
  bool init() override;

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  MenuButton* selectedItem() const { return selected_.get(); }
  TouchListener* listener() const { return listener_.get(); }
  // Leaving the stage drops the touch it tracked.
  void exited() override;

 private:
  bool began(const Touch& t);
  void moved(const Touch& t);
  void ended(const Touch& t);
  void cancelled(const Touch& t);
  // The front-most enabled, visible item under the world point.
  MenuButton* itemAt(Vec2 world) const;
  void select(MenuButton* item);

  RcPtr<TouchListener> listener_;
  RcPtr<MenuButton> selected_;
  bool enabled_ = true;
  bool tracking_ = false;
};

}  // namespace engine
