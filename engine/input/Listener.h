#pragma once
// What touch and key listeners share: where they sit in the dispatch order
// (a node, front-most first, or a fixed priority) and their switches.
#include <cstdint>

#include "engine/base/RefCounted.h"

namespace engine {

class Node;

class Listener : public RefCounted {
 public:
  bool init() { return true; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  // The scene-graph node, or null for a fixed priority.
  Node* node() const { return node_; }
  int fixedPriority() const { return priority_; }
  bool registered() const { return registered_; }

 private:
  friend class InputHub;
  Node* node_ = nullptr;
  int priority_ = 0;
  uint64_t order_ = 0;
  bool registered_ = false;
  bool enabled_ = true;
};

}  // namespace engine
