/*
 * Shows the progress of a batch of calls in a small dialog and lets the caller move the bar,
 * change two texts and close it. open builds the whole window and hands back a view that owns
 * references to its nodes. Each setter checks its node first, so a picture or label that couldn't
 * be created costs only that part of the display.
 */
#include "ui/ApiProgressDialog.h"

#include "engine/nodes/Sprite.h"
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"

namespace {

constexpr float kBarDrop = 48;
constexpr float kImageDrop = 96;
constexpr uint16_t kImageTextSize = 24;

DecorateLabel* centredLabel(FlexibleWindow* window, engine::Vec2 at) {
  DecorateLabel* label = DecorateLabel::create();
  if (!label) return nullptr;
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(at);
  window->add(label);
  return label;
}

}  // namespace

// The null checks are chained: no parent, no dialog or no window all end in the same null return,
// and callers have to test for it.
std::unique_ptr<ApiProgressDialog> ApiProgressDialog::open(engine::Node* parent) {
  DialogLayer* dialog = parent ? DialogLayer::create(false) : nullptr;
  FlexibleWindow* window = dialog ? dialog->makeTemplateDialogWithText(parent, {512, 256}, "通信中...") : nullptr;
  if (!window) return nullptr;
  // The runner closes this dialog itself; a back key must not take it away mid-batch.
  dialog->setBackkeyClose(false);
  auto view = std::make_unique<ApiProgressDialog>();
  view->dialog_ = dialog;
  const engine::Size2 size = window->contentSize();
  // In a 512 x 256 window this is (256, 128 - 48 = 80); the image text sits lower, at y = 32.
  const engine::Vec2 barCentre{size.w / 2, size.h / 2 - kBarDrop};
  if (engine::Sprite* frame = engine::Sprite::createNamed("load_bar_frame.png")) {
    frame->setPosition(barCentre);
    window->add(frame);
  }
  if (engine::Sprite* bar = engine::Sprite::createNamed("load_bar.png")) {
    // Anchored at its left end, so scaling in x makes the bar grow to the right. Its x lies half a
    // width left of the centre, which lines it up with the frame at scale 1: a bar 400 wide at
    // scale 0.5 fills the left 200.
    bar->setAnchor({0, 0.5f});
    bar->setPosition(barCentre.x - bar->contentSize().w / 2, barCentre.y);
    bar->setScaleX(0);
    window->add(bar);
    view->bar_ = bar;
  }
  view->percent_ = centredLabel(window, barCentre);
  if (view->percent_) view->percent_->setText("");
  view->image_ = centredLabel(window, {size.w / 2, size.h / 2 - kImageDrop});
  if (view->image_) {
    // Must come before setText, which builds the label with the size set at that moment.
    view->image_->setTextSize(kImageTextSize);
    view->image_->setText("");
  }
  return view;
}

ApiProgressDialog::~ApiProgressDialog() = default;

void ApiProgressDialog::setBarScale(float scale) {
  if (bar_) bar_->setScaleX(scale);
}

void ApiProgressDialog::setPercentText(const std::string& text) {
  if (percent_) percent_->setText(text);
}

void ApiProgressDialog::setImageText(const std::string& text) {
  if (image_) image_->setText(text);
}

// The references are kept after closing, so a late progress report still finds live nodes.
void ApiProgressDialog::close() {
  if (dialog_) dialog_->CloseDialog();
}
