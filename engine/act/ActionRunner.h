#pragma once
// Steps every registered action once per action phase, in start order.
// Actions registered during the phase wait for the next one; actions of
// nodes that are not on stage do not advance. Entries may vanish mid-walk
// (a step removing its own target, its parent or other animated nodes).
#include <functional>
#include <vector>

#include "engine/act/Action.h"
#include "engine/base/RcPtr.h"

namespace engine {

class Node;

class ActionRunner {
 public:
  // Registers and starts at once.
  void add(Action* action, Node* node);
  void step(double dt);

  void stop(Action* action);
  void removeAllFor(const Node* node);
  void stopTagged(const Node* node, int tag);  // first match; -1 never matches
  void stopAllTagged(const Node* node, int tag);
  Action* findTagged(const Node* node, int tag) const;
  // Unfinished actions registered on the node.
  int runningCount(const Node* node) const;
  // Every action of every node; their closures never run.
  void stopEverything();
  size_t size() const;

 private:
  struct Entry {
    Node* node;
    RcPtr<Action> action;
    bool dead = false;
  };
  void killWhere(const std::function<bool(const Entry&)>& match, bool firstOnly);
  void compact();

  std::vector<Entry> entries_;
  int walking_ = 0;
};

}  // namespace engine
