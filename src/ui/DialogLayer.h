#pragma once
// The modal dialog: a half-transparent black backdrop over the whole screen
// that swallows every touch and key, and a full-screen window layer holding
// the content, which pops in and shrinks away. A dialog closes itself when
// a button is pressed, on the back key when allowed, and when it or an
// ancestor is hidden. It closes once: a second press, key or hidden frame
// during the shrink does nothing, so no choice is ever sent twice.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RcPtr.h"
#include "engine/base/Size2.h"
#include "engine/input/KeyCode.h"
#include "engine/input/KeyListener.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/nodes/Layer.h"

namespace engine {
class ColourLayer;
class Menu;
}  // namespace engine

class FlexibleWindow;

class DialogLayer : public engine::Layer {
 public:
  using Callback = std::function<void(int)>;

  static DialogLayer* create(bool animated);

  void update(float dt) override;
  bool init() override;
  bool onTouchBegan(const engine::Touch& touch);
  void onKeyPressed(engine::KeyEvent& event);
  void onKeyReleased(engine::KeyEvent& event);

  // Puts the dialog's origin on the screen's whatever the layer's position.
  void setOverlayLayer(engine::Node* layer);
  void setOverlayLayer(engine::Node* layer, int z);
  // Content that pops and shrinks with the dialog.
  void addNodeBGLayer(engine::Node* node);
  void setBackkeyClose(bool on) { backkeyClose_ = on; }
  // Runs once as the dialog starts to close, whatever closes it: a button, the back key or
  // a hidden ancestor.
  void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }
  // On: starts the pop at once.
  void setAnimation(bool on);
  void CloseDialog();

  // The template: a centred window of the given size with a row of buttons
  // (or none) and an optional centred text, added to the parent. Answers the
  // window for the caller's own content; null when there is no parent.
  FlexibleWindow* makeTemplateDialog(engine::Node* parent, engine::Size2 size, const std::vector<std::string>& labels,
                                     Callback callback);
  FlexibleWindow* makeTemplateDialog(engine::Node* parent, engine::Size2 size, const std::string& label,
                                     Callback callback);
  FlexibleWindow* makeTemplateDialog(engine::Node* parent, engine::Size2 size);
  FlexibleWindow* makeTemplateDialogWithText(engine::Node* parent, engine::Size2 size,
                                             const std::vector<std::string>& labels, const std::string& text,
                                             Callback callback);
  FlexibleWindow* makeTemplateDialogWithText(engine::Node* parent, engine::Size2 size, const std::string& label,
                                             const std::string& text, Callback callback);
  FlexibleWindow* makeTemplateDialogWithText(engine::Node* parent, engine::Size2 size, const std::string& text);

  engine::Node* windowLayer() const { return windowLayer_; }
  engine::Menu* menu() const { return menu_; }
  bool closing() const { return closing_; }
  bool backkeyClose() const { return backkeyClose_; }
  bool animated() const { return animated_; }

  static constexpr float kStartScale = 0.5f;
  static constexpr float kEndScale = 1.0f;
  static constexpr double kAnimationTime = 0.1;
  static constexpr float kButtonWidth = 160.0f;
  static constexpr float kButtonLift = 32.0f;
  static constexpr float kFontSize = 30.0f;
  // The template text's room on either side, and the least size it shrinks to.
  static constexpr float kTextMargin = 32.0f;
  static constexpr float kSmallestFontSize = 12.0f;
  static const char* const kFontPath;
  static const char* const kButtonImage;
  static const char* const kButtonPressedImage;

 private:
  FlexibleWindow* buildTemplate(engine::Node* parent, engine::Size2 size, const std::vector<std::string>& labels,
                                Callback callback);
  void addButtons(FlexibleWindow* window, const std::vector<std::string>& labels);
  void addText(FlexibleWindow* window, const std::string& text);
  void press(int index);
  void removeNow();
  // Placed so that its origin is the screen's, below `layer`.
  void placeOver(engine::Node* layer);

  engine::ColourLayer* backdrop_ = nullptr;  // children, held by the tree
  engine::Layer* windowLayer_ = nullptr;
  engine::Menu* menu_ = nullptr;
  engine::RcPtr<engine::TouchListener> touchListener_;
  engine::RcPtr<engine::KeyListener> keyListener_;
  Callback callback_;
  std::function<void()> onClose_;
  bool backkeyClose_ = false;
  bool animated_ = false;
  bool closing_ = false;
};
