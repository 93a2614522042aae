#pragma once
// A single-line text input box: a nine-slice background, the text (or the
// placeholder when empty) in a label clipped to the box, and a caret while
// editing. While editing it holds the input hub's key focus (typed text,
// Backspace and Enter come to it alone) and turns the platform's text input
// on, so the IME's composition shows inline before it is committed. Input
// past the maximum length (in code points) is cut; Backspace deletes one
// code point; Enter returns and ends the editing; a tap on the box opens it
// again.
#include <functional>
#include <string>

#include "engine/input/TextInput.h"
#include "engine/nodes/NineSlice.h"
#include "engine/nodes/TextLabel.h"

namespace engine {

class ClipNode;
class Sprite;
class KeyListener;

class TextField : public Node, private TextInputClient {
 public:
  enum class InputMode { Any };
  enum class ReturnType { Done };

  // Null when the background picture is missing.
  static TextField* create(Size2 size, const std::string& backgroundFile);
  TextField(Size2 size, std::string backgroundFile);
  ~TextField() override;
  bool init() override;

  void setFont(const std::string& font, float size);
  void setTextColour(Rgb colour);
  void setPlaceholder(const std::string& text);
  void setPlaceholderColour(Rgb colour);
  // In code points; 0 means no limit. A longer text is cut at once.
  void setMaxLength(int codePoints);
  int maxLength() const { return maxLength_; }
  void setInputMode(InputMode mode) { inputMode_ = mode; }
  void setReturnType(ReturnType type) { returnType_ = type; }

  // Cut to the maximum length; notifies no one.
  void setText(const std::string& text);
  const std::string& text() const { return text_; }
  const std::string& composition() const { return composition_; }

  void openInput();
  void closeInput();
  bool editing() const { return editing_; }
  // The caret blinks while editing and shows again at every change.
  bool caretShown() const;

  std::function<void(TextField&)> onBegan;
  std::function<void(TextField&)> onChanged;
  std::function<void(TextField&)> onReturned;
  std::function<void(TextField&)> onEnded;

  TextLabel* label() const { return label_; }
  NineSlice* background() const { return background_; }

  void exited() override;

 private:
  void insertText(const std::string& utf8);
  void setComposition(const std::string& utf8) override;
  Rect2 inputBox() const override;
  void deleteBackward();
  void returnPressed();

  static void notify(TextField& field, const std::function<void(TextField&)>& fn);
  std::string cut(const std::string& text) const;
  void refresh();

  Size2 size_;
  std::string backgroundFile_;
  std::string text_;
  std::string composition_;
  std::string placeholder_;
  std::string font_ = "fonts/font_1_kokugl_1.15_rls.ttf";
  float fontSize_ = 30;
  Rgb textColour_{0, 0, 0};
  Rgb placeholderColour_{128, 128, 128};
  int maxLength_ = 0;
  InputMode inputMode_ = InputMode::Any;
  ReturnType returnType_ = ReturnType::Done;
  bool editing_ = false;

  RcPtr<KeyListener> keys_;
  NineSlice* background_ = nullptr;
  ClipNode* clip_ = nullptr;
  TextLabel* label_ = nullptr;
  TextLabel* composing_ = nullptr;
  Sprite* underline_ = nullptr;
  Sprite* caret_ = nullptr;
};

}  // namespace engine
