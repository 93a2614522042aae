/*
 * Makes sprites, labels, buttons and dialogs in one call each and keeps no state between calls. A
 * missing picture becomes an empty sprite, so button can pass both its pictures on unchecked,
 * while label and message stop quietly when a node cannot be made. Nodes placed through addTo may
 * have a null parent; label calls the parent's add directly and needs a real one.
 */
#include "scenes/DeckNodes.h"

#include "engine/act/Act.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/Sprite.h"
#include "engine/stage/Stage.h"
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"

namespace {

constexpr float kDialogLabelLift = 32;
constexpr int kDialogLabelWidth = 448;
constexpr float kArrowTravel = 16;
constexpr double kArrowTime = 1.0;
constexpr double kArrowEaseRate = 2;

}  // namespace

engine::Sprite* DeckNodes::picture(const std::string& name) {
  engine::Sprite* sprite = engine::Sprite::createNamed(name);
  return sprite ? sprite : engine::Sprite::create();
}

// The frame cache is asked first, so a sheet frame wins over a file of the same name.
bool DeckNodes::show(engine::Sprite* sprite, const std::string& name) {
  if (engine::Stage::instance().frames().frame(name)) return sprite->showFrame(name);
  return sprite->showFile(name);
}

// With a null parent the node stays unattached, and placed still returns it.
void DeckNodes::addTo(engine::Node* parent, engine::Node* node, int z) {
  if (parent) parent->add(node, z);
}

engine::Layer* DeckNodes::plainLayer(engine::Size2 size) {
  engine::Layer* layer = engine::Layer::create();
  layer->setCascadeOpacity(true);
  layer->setAnchor(kBottomLeft);
  layer->setContentSize(size);
  return layer;
}

DecorateLabel* DeckNodes::label(engine::Node* parent, engine::Vec2 anchor, engine::Vec2 at, const std::string& text) {
  DecorateLabel* label = DecorateLabel::create();
  if (!label) return nullptr;
  label->setAnchorPoint(anchor);
  label->setPosition(at);
  label->setText(text);
  parent->add(label);
  return label;
}

// The wrapper drops the button argument and skips an empty action, so a button may be built
// without a handler.
engine::MenuButton* DeckNodes::button(const std::string& normal, const std::string& pressed,
                                      std::function<void()> action) {
  return engine::MenuButton::fromSprites(picture(normal), picture(pressed), nullptr,
                                         [action = std::move(action)](engine::MenuButton*) {
                                           if (action) action();
                                         });
}

void DeckNodes::enable(engine::MenuButton* button, bool on) {
  if (!button) return;
  button->setEnabled(on);
  button->setColour(on ? kWhite : kGrey);
}

// Each step returns early on null. If only the label fails, the window has already been made and
// stays without its text.
void DeckNodes::message(engine::Node* parent, engine::Size2 size, const std::string& button, const std::string& text) {
  DialogLayer* dialog = DialogLayer::create(true);
  if (!dialog) return;
  FlexibleWindow* window = dialog->makeTemplateDialog(parent, size, button, [](int) {});
  if (!window) return;
  const engine::Size2 area = window->contentSize();
  DecorateLabel* shown = DecorateLabel::create();
  if (!shown) return;
  shown->setAnchorPoint(kMiddle);
  shown->setPosition(area.w / 2, area.h / 2 + kDialogLabelLift);
  shown->setHorizon(engine::HAlign::Centre);
  shown->setWidth(kDialogLabelWidth);
  shown->setTextSize(kExplanationTextSize);
  shown->setText(text);
  window->add(shown);
}

// Each round first jumps the arrow back, then eases it forward by the same distance, so it does
// not drift however often it repeats. With outwards 1 and x at 100 it jumps to 84 and returns to
// 100; with -1 it jumps to 116. Changing one of the two distances alone would make the arrow
// creep.
void DeckNodes::bounce(engine::Sprite* arrow, float outwards) {
  using namespace engine::act;
  arrow->run(repeatForever(sequence({call([arrow, outwards] {
                                       arrow->setOpacity(255);
                                       const engine::Vec2 p = arrow->position();
                                       arrow->setPosition(p.x - outwards * kArrowTravel, p.y);
                                     }),
                                     easeOut(moveBy(kArrowTime, {outwards * kArrowTravel, 0}), kArrowEaseRate)})));
}
