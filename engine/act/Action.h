#pragma once
// Something that changes a node over frames. The runner starts it at once
// (`start`), then calls `step` once per action phase until `done`.
#include "engine/base/RefCounted.h"

namespace engine {

class Node;

class Action : public RefCounted {
 public:
  bool init() { return true; }

  // Captures the start state from the target, now.
  virtual void start(Node* target);
  virtual void step(double dt) = 0;
  virtual bool done() const = 0;
  // No later step runs, and no closure inside fires after this.
  virtual void stop() { stopped_ = true; }
  // An unstarted deep copy, auto-released.
  virtual Action* clone() const = 0;

  Node* target() const { return target_; }
  bool stopped() const { return stopped_; }
  int tag() const { return tag_; }
  Action* setTag(int tag) {
    tag_ = tag;
    return this;
  }

 protected:
  // Not retained: the runner holds the target while stepping.
  Node* target_ = nullptr;
  bool stopped_ = false;
  int tag_ = -1;

  // For clone(): the copy keeps the tag.
  template <class T>
  T* withTag(T* copy) const {
    if (copy) copy->tag_ = tag_;
    return copy;
  }
};

}  // namespace engine
