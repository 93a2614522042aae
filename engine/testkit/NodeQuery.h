#pragma once
// Finds nodes in the running scene by a name path ("dialog/window/ok"; a
// segment "#7" matches tag 7) and reads what tests assert on.
#include <string>

#include "engine/base/RcPtr.h"
#include "engine/base/Rect2.h"
#include "engine/base/Rgb.h"
#include "engine/nodes/Node.h"

namespace engine {

class NodeQuery {
 public:
  // Relative to `root` (the running scene when null).
  static NodeQuery path(const std::string& path, Node* root = nullptr);
  // Depth first, the first node with the tag.
  static NodeQuery tag(int tag, Node* root = nullptr);
  // Depth first, the first node with the name.
  static NodeQuery named(const std::string& name, Node* root = nullptr);

  bool exists() const { return bool(node_); }
  Node* node() const { return node_.get(); }
  // The world (design) box around the node's content rectangle.
  Rect2 worldBox() const;
  bool visibleInTree() const;
  uint8_t displayedOpacity() const;
  Rgb displayedColour() const;
  int runningActionCount() const;

 private:
  explicit NodeQuery(Node* node) : node_(node) {}
  RcPtr<Node> node_;
};

}  // namespace engine
