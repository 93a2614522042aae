/*
 * Runs a modal dialog from building to removal. init builds the backdrop and window layer and
 * registers the touch and key listeners; the template methods fill the window layer with a frame,
 * buttons and text, then add the dialog to a parent. A button, the back key or a hidden ancestor
 * leads to CloseDialog, which sets closing_, starts the removal as an action on the window layer
 * and calls the close handler. removeNow then unhooks the listeners and detaches the dialog.
 */
#include "ui/DialogLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextLabel.h"
#include "engine/stage/Stage.h"
#include "ui/FlexibleWindow.h"
#include "ui/SoundManager.h"

using engine::Size2;

const char* const DialogLayer::kFontPath = "fonts/font_1_kokugl_1.15_rls.ttf";
const char* const DialogLayer::kButtonImage = "button_win_01_01.png";
const char* const DialogLayer::kButtonPressedImage = "button_win_01_02.png";

namespace {

constexpr uint8_t kBackdropOpacity = 128;

engine::TextLabel* whiteLabel(const std::string& text) {
  engine::TextLabel* label = engine::TextLabel::create(text, DialogLayer::kFontPath, DialogLayer::kFontSize);
  if (!label) return nullptr;
  label->setAnchor({0.5f, 0.5f});
  label->setTextColour({255, 255, 255});
  label->enableShadow({0, 0, 0, 255}, {1, -1});
  return label;
}

}  // namespace

DialogLayer* DialogLayer::create(bool animated) {
  DialogLayer* dialog = engine::make<DialogLayer>();
  // Has to come after init, which builds the window layer scaled here and sets animated_ back to
  // false.
  if (dialog) dialog->setAnimation(animated);
  return dialog;
}

bool DialogLayer::init() {
  if (!Layer::init()) return false;
  engine::log("Dialog:CreateDialog");
  engine::Stage& stage = engine::Stage::instance();
  const Size2 screen = stage.view().visibleSize();
  setAnchor({0, 0});
  setPosition(0, 0);
  setContentSize(screen);

  backdrop_ = engine::ColourLayer::create({0, 0, 0}, kBackdropOpacity, screen);
  backdrop_->setName("backdrop");
  add(backdrop_);
  windowLayer_ = engine::Layer::create();
  windowLayer_->setName("window");
  windowLayer_->setContentSize(screen);
  windowLayer_->setAnchor({0.5f, 0.5f});
  windowLayer_->setPosition(0, 0);
  add(windowLayer_);

  touchListener_ = engine::TouchListener::create();
  touchListener_->setSwallow(true);
  touchListener_->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
  stage.input().addTouchListener(touchListener_.get(), this);
  keyListener_ = engine::KeyListener::create();
  keyListener_->onPressed = [this](engine::KeyEvent& e) { onKeyPressed(e); };
  keyListener_->onReleased = [this](engine::KeyEvent& e) { onKeyReleased(e); };
  stage.input().addKeyListener(keyListener_.get(), this);

  backkeyClose_ = false;
  animated_ = false;
  stage.ticker().everyFrame(this);
  SoundManager::GetInstance()->PreLoadSE(SoundManager::SE_DECIDE);
  return true;
}

// The back-out easing carries the window a little past full size before it settles. Turning
// animation off leaves the scale alone and only makes CloseDialog skip the shrink.
void DialogLayer::setAnimation(bool on) {
  animated_ = on;
  if (!on) return;
  windowLayer_->setScale(kStartScale);
  windowLayer_->run(engine::act::backOut(engine::act::scaleTo(kAnimationTime, kEndScale)));
}

// Cancels the layer's offset: if its origin is at (100, 40) on the screen, the dialog goes to
// (-100, -40) inside it. This counts on an unscaled layer, and a layer moved later carries the
// dialog along.
void DialogLayer::placeOver(engine::Node* layer) { setPosition(-layer->toWorld({0, 0})); }

void DialogLayer::setOverlayLayer(engine::Node* layer) {
  placeOver(layer);
  layer->add(this);
}

void DialogLayer::setOverlayLayer(engine::Node* layer, int z) {
  placeOver(layer);
  layer->add(this, z);
}

void DialogLayer::addNodeBGLayer(engine::Node* node) { windowLayer_->add(node); }

void DialogLayer::update(float) {
  if (closing_) return;
  for (const engine::Node* n = this; n; n = n->parent()) {
    if (!n->isVisible()) {
      CloseDialog();
      return;
    }
  }
}

bool DialogLayer::onTouchBegan(const engine::Touch&) { return true; }

void DialogLayer::onKeyPressed(engine::KeyEvent& event) { event.consume(); }

void DialogLayer::onKeyReleased(engine::KeyEvent& event) {
  event.consume();
  if (event.code() == engine::kKeyBack && backkeyClose_) CloseDialog();
}

void DialogLayer::CloseDialog() {
  engine::log("Dialog:CloseDialog");
  // removeNow clears the children, so an empty dialog has already been taken down and has no
  // window layer to run an action on.
  if (children().empty()) {
    engine::log("Dialog:→nullptr");
    return;
  }
  if (closing_) return;
  // Set before any handler runs, so a close handler or button callback that calls CloseDialog
  // again returns at the test above.
  closing_ = true;
  if (menu_) menu_->setEnabled(false);
  backdrop_->setVisible(false);
  auto removal = engine::act::call([this] { removeNow(); });
  if (animated_) {
    // The listeners stay registered until removeNow, so touches and keys are still held back while
    // the window shrinks.
    windowLayer_->run(engine::act::sequence({engine::act::scaleTo(kAnimationTime, kStartScale), removal}));
  } else {
    windowLayer_->run(removal);
  }
  // Moved out and cleared before the call, so the handler can set a new one without destroying the
  // function that is running.
  const std::function<void()> onClose = std::move(onClose_);
  onClose_ = nullptr;
  if (onClose) onClose();
}

void DialogLayer::removeNow() {
  // Detaching can drop the last reference to the dialog, so keep holds it until the method
  // returns. The listeners go first because their functions capture this.
  engine::RcPtr<DialogLayer> keep(this);
  engine::InputHub& input = engine::Stage::instance().input();
  input.remove(touchListener_.get());
  input.remove(keyListener_.get());
  clearChildren(true);
  detach(true);
}

void DialogLayer::press(int index) {
  if (closing_) return;
  engine::RcPtr<DialogLayer> keep(this);
  // The dialog may be gone once the callback returns; it must not run from it.
  const Callback callback = callback_;
  // Closing comes first, so the close handler runs before the button's callback, and the callback
  // finds closing_ already set.
  CloseDialog();
  SoundManager::GetInstance()->PlaySE(SoundManager::SE_DECIDE);
  if (callback) callback(index);
}

FlexibleWindow* DialogLayer::buildTemplate(engine::Node* parent, Size2 size, const std::vector<std::string>& labels,
                                           Callback callback) {
  if (!parent) return nullptr;
  FlexibleWindow* window = FlexibleWindow::create();
  if (!window) return nullptr;
  placeOver(parent);
  // Overrides an earlier setBackkeyClose(false), so a caller that wants the back key ignored must
  // say so after building. A back key close does not call callback_.
  backkeyClose_ = true;
  callback_ = std::move(callback);
  window->setName("frame");
  window->setWindowSize(size);
  window->setAnchor({0, 0});
  window->setPosition(contentSize().w / 2 - size.w / 2, contentSize().h / 2 - size.h / 2);
  windowLayer_->add(window);
  addButtons(window, labels);
  parent->add(this);
  return window;
}

void DialogLayer::addButtons(FlexibleWindow* window, const std::vector<std::string>& labels) {
  if (labels.empty()) return;
  const int n = int(labels.size());
  // Equal gaps between the buttons and at both sides, with the fraction dropped. A window 500 wide
  // with two buttons gives (500 - 320) / 3 = 60, so they start at 60 and 280 and the second ends
  // at 440.
  const int gap = int((window->contentSize().w - n * kButtonWidth) / (n + 1));
  menu_ = engine::Menu::create();
  menu_->setName("menu");
  menu_->setPosition(0, 0);
  for (int i = 0; i < n; ++i) {
    engine::Sprite* normal = engine::Sprite::createNamed(kButtonImage);
    // A missing picture drops this button only; the others keep their place in the row and the
    // index they report.
    if (!normal) continue;
    auto* button = engine::MenuButton::fromSprites(normal, engine::Sprite::createNamed(kButtonPressedImage), nullptr,
                                                   [this, i](engine::MenuButton*) { press(i); });
    button->setName("button" + std::to_string(i));
    button->setAnchor({0, 0.5f});
    button->setPosition(gap + i * (gap + kButtonWidth), normal->contentSize().h / 2 + kButtonLift);
    if (engine::TextLabel* label = whiteLabel(labels[i])) {
      label->setHAlign(engine::HAlign::Centre);
      label->setPosition(button->contentSize().w / 2, button->contentSize().h / 2);
      button->add(label);
    }
    menu_->add(button);
  }
  window->add(menu_);
}

// The text keeps the template's size unless a line would run past the window's sides: then it
// shrinks until its widest line fits inside the margins.
void DialogLayer::addText(FlexibleWindow* window, const std::string& text) {
  engine::TextLabel* label = whiteLabel(text);
  if (!label) return;
  const float room = window->contentSize().w - 2 * kTextMargin;
  // A text 600 wide at size 30 in a room of 436 gets floor(30 x 436 / 600) = 21, and is then
  // measured again. Rounding down makes the size fall on each pass, so the loop ends when the text
  // fits or at the smallest size, even if still too wide.
  for (float size = kFontSize; label->contentSize().w > room && size > kSmallestFontSize;) {
    size = std::max(kSmallestFontSize, std::floor(size * room / label->contentSize().w));
    label->setFont(kFontPath, size);
  }
  label->setName("text");
  label->setPosition(window->contentSize().w / 2, window->contentSize().h / 2);
  window->add(label);
}

FlexibleWindow* DialogLayer::makeTemplateDialog(engine::Node* parent, Size2 size, const std::vector<std::string>& labels,
                                                Callback callback) {
  return buildTemplate(parent, size, labels, std::move(callback));
}

FlexibleWindow* DialogLayer::makeTemplateDialog(engine::Node* parent, Size2 size, const std::string& label,
                                                Callback callback) {
  return buildTemplate(parent, size, {label}, std::move(callback));
}

FlexibleWindow* DialogLayer::makeTemplateDialog(engine::Node* parent, Size2 size) {
  return buildTemplate(parent, size, {}, nullptr);
}

FlexibleWindow* DialogLayer::makeTemplateDialogWithText(engine::Node* parent, Size2 size,
                                                        const std::vector<std::string>& labels,
                                                        const std::string& text, Callback callback) {
  FlexibleWindow* window = buildTemplate(parent, size, labels, std::move(callback));
  if (window) addText(window, text);
  return window;
}

FlexibleWindow* DialogLayer::makeTemplateDialogWithText(engine::Node* parent, Size2 size, const std::string& label,
                                                        const std::string& text, Callback callback) {
  // The vector type is spelled out because a bare {label} would match this same overload and
  // recurse without end.
  return makeTemplateDialogWithText(parent, size, std::vector<std::string>{label}, text, std::move(callback));
}

FlexibleWindow* DialogLayer::makeTemplateDialogWithText(engine::Node* parent, Size2 size, const std::string& text) {
  return makeTemplateDialogWithText(parent, size, std::vector<std::string>{}, text, nullptr);
}
