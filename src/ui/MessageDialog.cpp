/*
 * Builds a one-button template dialog through DialogLayer and centres a decorated message label in
 * its window, returning that window, or null when no dialog could be made.
 */
#include "ui/MessageDialog.h"

#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"

FlexibleWindow* MessageDialog::show(engine::Node* parent, engine::Size2 window, const std::string& message,
                                    const std::string& button, engine::Vec2 labelCentre) {
  if (!parent) return nullptr;
  DialogLayer* dialog = DialogLayer::create(true);
  FlexibleWindow* frame = dialog ? dialog->makeTemplateDialog(parent, window, button, nullptr) : nullptr;
  if (!frame) return nullptr;
  // If no label can be created, the caller still gets the window, only without a message.
  if (DecorateLabel* label = DecorateLabel::create()) {
    label->setAnchorPoint({0.5f, 0.5f});
    label->setHorizon(engine::HAlign::Centre);
    label->setPosition(labelCentre);
    frame->add(label);
    label->setText(message);
  }
  return frame;
}
