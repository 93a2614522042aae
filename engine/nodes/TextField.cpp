/*
 * Edits one line of UTF-8 text shown through child nodes. openInput() and closeInput() bracket an
 * editing session: they take and give back the key focus, the platform text input and the caret's
 * blink timer. Typed text and Backspace change text_, then refresh() brings the child nodes in
 * line with the fields, and only then is the owner's callback run. text_ holds committed text
 * alone; an unfinished composition stays in composition_.
 */
#include "engine/nodes/TextField.h"

#include <algorithm>

#include "engine/base/Make.h"
#include "engine/base/Utf8.h"
#include "engine/input/InputHub.h"
#include "engine/input/KeyListener.h"
#include "engine/input/TouchListener.h"
#include "engine/nodes/ClipNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/stage/Stage.h"
#include "engine/stage/Ticker.h"

namespace engine {

namespace {

constexpr float kPadding = 12;
constexpr double kBlink = 0.5;

// The left-middle anchor lets refresh() place these bars by their left edge on the same centre
// line as the labels.
Sprite* solid(Rgb colour, Size2 size) {
  Sprite* s = Sprite::create();
  s->setRegion({0, 0, size.w, size.h});
  s->setColour(colour);
  s->setAnchor({0, 0.5f});
  return s;
}

}  // namespace

TextField::TextField(Size2 size, std::string backgroundFile) : size_(size), backgroundFile_(std::move(backgroundFile)) {
  setAnchor({0.5f, 0.5f});
  setCascadeOpacity(true);
}

TextField* TextField::create(Size2 size, const std::string& backgroundFile) {
  return make<TextField>(size, backgroundFile);
}

// openInput() hands the shared TextInput a raw pointer to this field, so it is withdrawn before
// the object goes.
TextField::~TextField() { TextInput::shared().end(this); }

bool TextField::init() {
  setContentSize(size_);
  background_ = NineSlice::create(backgroundFile_, {});
  if (!background_) return false;
  background_->setContentSize(size_);
  background_->setAnchor({0, 0});
  add(background_);

  // The clip leaves 6 units free on each side while refresh() keeps the text's end 12 from the
  // right edge, so the 2-wide caret there is not cut off.
  clip_ = ClipNode::create(Rect2(kPadding / 2, 0, size_.w - kPadding, size_.h));
  add(clip_, 1);
  label_ = TextLabel::create("", font_, fontSize_);
  label_->setAnchor({0, 0.5f});
  clip_->add(label_);
  composing_ = TextLabel::create("", font_, fontSize_);
  composing_->setAnchor({0, 0.5f});
  clip_->add(composing_);
  underline_ = solid(textColour_, {1, 2});
  clip_->add(underline_);
  caret_ = solid(textColour_, {2, fontSize_});
  clip_->add(caret_);

  TouchListener* touch = TouchListener::create();
  touch->onBegan = [this](const Touch& t) { return isVisibleInTree() && hit(toLocal(t.location)); };
  // A press that slides off the box before release does not open the input.
  touch->onEnded = [this](const Touch& t) {
    if (hit(toLocal(t.location))) openInput();
  };
  Stage::instance().input().addTouchListener(touch, this);

  keys_ = KeyListener::create();
  keys_->onText = [this](const std::string& utf8) { insertText(utf8); };
  keys_->onPressed = [this](KeyEvent& e) {
    if (e.code() == kKeyBackspace) deleteBackward();
    if (e.code() == kKeyEnter) returnPressed();
  };
  Stage::instance().input().addKeyListener(keys_.get(), this);
  // refresh() writes to the labels, underline and caret without null checks, so it has to come
  // after they are built.
  refresh();
  return true;
}

void TextField::setFont(const std::string& font, float size) {
  font_ = font;
  fontSize_ = size;
  label_->setFont(font, size);
  composing_->setFont(font, size);
  caret_->setRegion({0, 0, 2, size});
  refresh();
}

void TextField::setTextColour(Rgb colour) {
  textColour_ = colour;
  caret_->setColour(colour);
  underline_->setColour(colour);
  refresh();
}

void TextField::setPlaceholder(const std::string& text) {
  placeholder_ = text;
  refresh();
}

void TextField::setPlaceholderColour(Rgb colour) {
  placeholderColour_ = colour;
  refresh();
}

void TextField::setMaxLength(int codePoints) {
  maxLength_ = std::max(0, codePoints);
  // Sending the current text through setText() trims it to the new limit without calling
  // onChanged.
  setText(text_);
}

std::string TextField::cut(const std::string& text) const {
  std::vector<char32_t> cps = decodeUtf8(text);
  // Cutting decoded code points never splits a multi-byte character: a limit of 2 turns "añb" into
  // "añ", which is three bytes.
  if (maxLength_ > 0 && int(cps.size()) > maxLength_) cps.resize(size_t(maxLength_));
  return encodeUtf8(cps);
}

void TextField::setText(const std::string& text) {
  text_ = cut(text);
  refresh();
}

void TextField::notify(TextField& field, const std::function<void(TextField&)>& fn) {
  // The callback may drop the last other reference to the field.
  RcPtr<TextField> keep(&field);
  if (fn) fn(field);
}

void TextField::openInput() {
  if (editing_) return;
  // refresh() shows the caret by this flag, and a further tap returns early, so the timer and
  // onBegan are not started twice.
  editing_ = true;
  Stage::instance().input().setKeyFocus(keys_.get());
  TextInput::shared().begin(this);
  Stage::instance().ticker().every(this, "caret", kBlink, [this] { caret_->setVisible(!caret_->isVisible()); });
  refresh();
  notify(*this, onBegan);
}

void TextField::closeInput() {
  if (!editing_) return;
  // Cleared before onEnded runs, so a closeInput() from that callback, or a later exited(), does
  // nothing.
  editing_ = false;
  composition_.clear();
  Stage::instance().ticker().cancel(this, "caret");
  InputHub& input = Stage::instance().input();
  // Another field may have taken the focus meanwhile; clearing it regardless would cut that field
  // off from its keys.
  if (input.keyFocus() == keys_.get()) input.setKeyFocus(nullptr);
  TextInput::shared().end(this);
  refresh();
  notify(*this, onEnded);
}

void TextField::exited() { closeInput(); }

void TextField::insertText(const std::string& utf8) {
  composition_.clear();
  std::string before = text_;
  // With a limit of 5, "abcd" plus "xyz" becomes "abcdx". Once full, a further insert leaves the
  // text as it was and onChanged stays silent.
  text_ = cut(text_ + utf8);
  refresh();
  if (text_ != before) notify(*this, onChanged);
}

void TextField::setComposition(const std::string& utf8) {
  composition_ = utf8;
  refresh();
}

bool TextField::caretShown() const { return caret_->isVisible(); }

Rect2 TextField::inputBox() const { return worldTransform().boundingBox({0, 0, size_.w, size_.h}); }

void TextField::deleteBackward() {
  if (!composition_.empty()) return;  // the IME edits its own composition
  std::vector<char32_t> cps = decodeUtf8(text_);
  if (cps.empty()) return;
  cps.pop_back();
  text_ = encodeUtf8(cps);
  refresh();
  notify(*this, onChanged);
}

void TextField::returnPressed() {
  // The hold inside notify() ends when it returns, yet closeInput() still needs the object after
  // onReturned.
  RcPtr<TextField> keep(this);
  notify(*this, onReturned);
  closeInput();
}

void TextField::refresh() {
  bool showPlaceholder = text_.empty() && composition_.empty();
  label_->setText(showPlaceholder ? placeholder_ : text_);
  label_->setTextColour(showPlaceholder ? placeholderColour_ : textColour_);
  composing_->setText(composition_);
  composing_->setTextColour(textColour_);

  // The placeholder counts as zero width, so the caret stands at its start and not behind it.
  float textW = showPlaceholder ? 0 : label_->contentSize().w;
  float composeW = composing_->contentSize().w;
  // A box 200 wide has room for 176. Text of 150 plus a composition of 46 overflows by 20, so x
  // becomes 12 - 20 = -8 and the caret lands at 188, 12 short of the right edge.
  float room = size_.w - 2 * kPadding;
  // Keep the end of the text (where the caret is) in view.
  float x = kPadding - std::max(0.f, textW + composeW - room);
  float y = size_.h / 2;
  label_->setPosition(x, y);
  composing_->setPosition(x + textW, y);
  underline_->setRegion({0, 0, composeW, 2});
  underline_->setPosition(x + textW, y - composing_->lineHeight() / 2 + 2);
  underline_->setVisible(!composition_.empty());
  caret_->setPosition(x + textW + composeW, y);
  caret_->setVisible(editing_);
}

}  // namespace engine
