#pragma once
// The texts a scene shows: every text label under a node, depth first.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/nodes/TextLabel.h"

inline std::vector<std::string> textsIn(engine::Node* node) {
  std::vector<std::string> out;
  std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(n)) out.push_back(label->text());
    for (const auto& child : n->children()) walk(child.get());
  };
  if (node) walk(node);
  return out;
}

inline bool has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}
