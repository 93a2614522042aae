/*
 * Stacks up to three images as children at one corner and shows one of them at a time. setEnabled
 * and setSelected change the flags and then call refresh, which picks the image from them.
 */
#include "engine/nodes/MenuButton.h"

#include "engine/base/Make.h"
#include "engine/nodes/Sprite.h"

namespace engine {

MenuButton* MenuButton::fromSprites(Node* normal, Node* selected, Node* disabled, Callback callback) {
  if (!normal) return nullptr;
  return make<MenuButton>(normal, selected, disabled, std::move(callback));
}

MenuButton* MenuButton::fromLabel(Node* label, Callback callback) {
  return fromSprites(label, nullptr, nullptr, std::move(callback));
}

MenuButton* MenuButton::fromFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, Callback callback) {
  auto image = [](const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); };
  return fromSprites(image(normal), image(selected), image(disabled), std::move(callback));
}

MenuButton::MenuButton(Node* normal, Node* selected, Node* disabled, Callback callback)
    : normal_(normal), selectedImage_(selected), disabled_(disabled), callback_(std::move(callback)) {}

bool MenuButton::init() {
  setAnchor({0.5f, 0.5f});
  setCascadeOpacity(true);
  setCascadeColour(true);
  // The normal image alone sets the size, and with it the box a menu tests touches against.
  setContentSize(normal_->contentSize());
  adopt(normal_.get());
  adopt(selectedImage_.get());
  adopt(disabled_.get());
  refresh();
  return true;
}

void MenuButton::adopt(Node* image) {
  if (!image) return;
  image->setAnchor({0, 0});
  image->setPosition({0, 0});
  add(image);
}

void MenuButton::setEnabled(bool on) {
  enabled_ = on;
  // Dropping the selection here means a button enabled again comes back with its normal image.
  if (!on) selected_ = false;
  refresh();
}

void MenuButton::setSelected(bool on) {
  selected_ = on;
  refresh();
}

void MenuButton::refresh() {
  Node* shown = normal_.get();
  if (!enabled_ && disabled_) shown = disabled_.get();
  if (enabled_ && selected_ && selectedImage_) shown = selectedImage_.get();
  // Compared by pointer, so one node given for two states stays visible in both.
  for (Node* image : {normal_.get(), selectedImage_.get(), disabled_.get()})
    if (image) image->setVisible(image == shown);
}

void MenuButton::activate() {
  if (!enabled_) return;
  // The callback may detach this item or set another callback; the reference and the copy keep
  // both valid until the call returns.
  RcPtr<Node> keep(this);
  Callback fn = callback_;
  if (fn) fn(this);
}

}  // namespace engine
