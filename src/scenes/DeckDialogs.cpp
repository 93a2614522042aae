/*
 * Opens the deck page's small dialogs. question and notice differ only in their buttons, text
 * offset and callback, and both go through one helper that builds the window and centres the label
 * in it.
 */
#include "scenes/DeckDialogs.h"

#include <vector>

#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"

namespace {

constexpr engine::Size2 kWindow{512, 256};
constexpr int kTextWidth = 448;

void open(engine::Node* parent, const std::vector<std::string>& buttons, const std::string& text, float lift,
          std::function<void(int)> callback) {
  DialogLayer* dialog = DialogLayer::create(true);
  // A failed step ends quietly and the caller is not told; if only the label fails, the window
  // stays up without text.
  if (!dialog) return;
  FlexibleWindow* window = dialog->makeTemplateDialog(parent, kWindow, buttons, std::move(callback));
  if (!window) return;
  dialog->setZ(DeckDialogs::kZ);
  DecorateLabel* label = DecorateLabel::create();
  if (!label) return;
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(kWindow.w / 2, kWindow.h / 2 + lift);
  label->setHorizon(engine::HAlign::Centre);
  label->setWidth(kTextWidth);
  label->setText(text);
  window->add(label);
}

}  // namespace

void DeckDialogs::question(engine::Node* parent, const std::string& text, float lift,
                           std::function<void(int)> callback) {
  open(parent, {kYes, kNo}, text, lift, std::move(callback));
}

void DeckDialogs::notice(engine::Node* parent, const std::string& text) {
  // A callback that does nothing, because calling an empty std::function would throw.
  open(parent, {kNoticeButton}, text, 0, [](int) {});
}
