#pragma once
// The dialogs a scene has open: every DialogLayer under a node with its
// buttons, not yet closing.
#include <functional>
#include <vector>

#include "engine/nodes/Node.h"
#include "ui/DialogLayer.h"

inline void walkNodes(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
  if (!node) return;
  visit(node);
  for (const auto& child : node->children()) walkNodes(child.get(), visit);
}

inline std::vector<DialogLayer*> openDialogs(engine::Node* node) {
  std::vector<DialogLayer*> open;
  walkNodes(node, [&](engine::Node* n) {
    if (auto* d = dynamic_cast<DialogLayer*>(n); d && !d->closing() && d->menu()) open.push_back(d);
  });
  return open;
}

// The first of them, or null.
inline DialogLayer* openDialog(engine::Node* node) {
  std::vector<DialogLayer*> open = openDialogs(node);
  return open.empty() ? nullptr : open.front();
}
