#pragma once
// The duel dialogs' stage: the unit fixture's pictures and cards, a game state of its own,
// a recorder of refusal dialogs and a stand-in hub scene behind the duel's return.
#include <string>
#include <vector>

#include "UnitFixture.h"
#include "data/GameStatus.h"
#include "data/RefusalDialog.h"
#include "duel/DuelHubReturn.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/TextLabel.h"
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"

namespace duelfixture {

// The text a node shows: a plain or decorated label, or the first label among its children.
inline std::string textOf(const engine::Node* node) {
  if (auto* label = dynamic_cast<const engine::TextLabel*>(node)) return label->text();
  if (auto* label = dynamic_cast<const DecorateLabel*>(node)) return label->label() ? label->label()->text() : "";
  for (const auto& child : node->children()) {
    const std::string text = textOf(child.get());
    if (!text.empty()) return text;
  }
  return "";
}

// The first node below root (root included) that the predicate accepts.
template <class T = engine::Node, class Pred>
T* findNode(engine::Node* root, Pred pred) {
  if (auto* node = dynamic_cast<T*>(root); node && pred(node)) return node;
  for (const auto& child : root->children()) {
    if (T* found = findNode<T>(child.get(), pred)) return found;
  }
  return nullptr;
}

inline engine::MenuButton* buttonLabelled(engine::Node* root, const std::string& text) {
  return findNode<engine::MenuButton>(root, [&](engine::MenuButton* b) { return textOf(b) == text; });
}

inline std::vector<engine::Node*> labelsReading(engine::Node* root, const std::string& text) {
  std::vector<engine::Node*> found;
  auto walk = [&](auto& self, engine::Node* node) -> void {
    if ((dynamic_cast<engine::TextLabel*>(node) || dynamic_cast<DecorateLabel*>(node)) && textOf(node) == text) {
      found.push_back(node);
      return;
    }
    for (const auto& child : node->children()) self(self, child.get());
  };
  walk(walk, root);
  return found;
}

inline engine::Vec2 centreOf(const engine::Node* node) {
  const engine::Size2 size = node->contentSize();
  return node->toWorld({size.w / 2, size.h / 2});
}

class DuelDialogFixture : public unitfixture::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    savedGame = GameStatus::getInstance();
    GameStatus::getInstance() = GameStatus();
    RefusalDialog::setPresenter([this](const RefusalDialog::Request& r) { refusals.push_back(r.message); });
    DuelHubReturn::setHubFactory([this]() -> engine::Scene* {
      ++hubsMade;
      hub = engine::Scene::create();
      return hub;
    });
  }
  void TearDown() override {
    DuelHubReturn::setHubFactory(nullptr);
    RefusalDialog::setPresenter(nullptr);
    GameStatus::getInstance() = savedGame;
    UnitFixture::TearDown();
  }
  void tapButton(engine::Node* root, const std::string& text) {
    engine::MenuButton* button = buttonLabelled(root, text);
    ASSERT_TRUE(button) << text;
    h.tap(centreOf(button));
  }

  GameStatus savedGame;
  std::vector<std::string> refusals;
  int hubsMade = 0;
  engine::Scene* hub = nullptr;
};

}  // namespace duelfixture
