#pragma once
// A menu item: a normal image, optional selected and disabled images, and
// one callback. Opacity and colour cascade to the images, so a tinted item
// greys them.
#include <functional>
#include <string>

#include "engine/nodes/Node.h"

namespace engine {

class MenuButton : public Node {
 public:
  using Callback = std::function<void(MenuButton*)>;

  // Images are nodes (sprites, usually from frames); selected and disabled may be null.
  static MenuButton* fromSprites(Node* normal, Node* selected, Node* disabled, Callback callback);
  static MenuButton* fromLabel(Node* label, Callback callback);
  // Image files; an empty selected or disabled name means none. Null when
  // the normal image is missing.
  static MenuButton* fromFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                               Callback callback);

  MenuButton(Node* normal, Node* selected, Node* disabled, Callback callback);
  bool init() override;

  bool isEnabled() const { return enabled_; }
  // Disabled: no taps, and the disabled image if there is one, else the normal one.
  void setEnabled(bool on);
  bool isSelected() const { return selected_; }
  void setSelected(bool on);
  void setCallback(Callback callback) { callback_ = std::move(callback); }
  // Calls the callback (a copy, with this item kept alive).
  void activate();

  Node* normalImage() const { return normal_.get(); }
  Node* selectedImage() const { return selectedImage_.get(); }
  Node* disabledImage() const { return disabled_.get(); }

 private:
  void adopt(Node* image);
  void refresh();

  RcPtr<Node> normal_;
  RcPtr<Node> selectedImage_;
  RcPtr<Node> disabled_;
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

}  // namespace engine
