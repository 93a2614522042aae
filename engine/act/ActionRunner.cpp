/*
 * Keeps one list of entries and never shortens it while it is being walked. Stopping or finishing
 * an action only marks its entry dead; compact() takes the dead ones out once walking_ is back at
 * zero. This lets a step or a stop add and kill actions freely.
 */
#include "engine/act/ActionRunner.h"

#include <algorithm>
#include <iterator>

#include "engine/nodes/Node.h"

namespace engine {

void ActionRunner::add(Action* action, Node* node) {
  if (!action || !node) return;
  entries_.push_back({node, RcPtr<Action>(action)});
  // start() may get the action stopped and its entry removed, so a second reference keeps it alive
  // until start() returns.
  RcPtr<Action> keep(action);
  action->start(node);
}

void ActionRunner::step(double dt) {
  ++walking_;
  // Entries added during the walk lie past this count and wait for the next phase. Indexes stay
  // valid when such an addition reallocates the vector, where references would not.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].dead || !entries_[i].node->onStage()) continue;
    // Held locally, because the step may detach the node or kill this entry.
    RcPtr<Node> node(entries_[i].node);
    RcPtr<Action> action = entries_[i].action;
    action->step(dt);
    if (action->done() && !entries_[i].dead) entries_[i].dead = true;
  }
  --walking_;
  compact();
}

void ActionRunner::killWhere(const std::function<bool(const Entry&)>& match, bool firstOnly) {
  // By index: a stop() may register new actions.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].dead || !match(entries_[i])) continue;
    // Marked before stop(), so that a nested kill passes over this entry and does not stop it
    // twice.
    entries_[i].dead = true;
    RcPtr<Action> action = entries_[i].action;
    action->stop();
    if (firstOnly) break;
  }
  compact();
}

void ActionRunner::stop(Action* action) {
  killWhere([action](const Entry& e) { return e.action.get() == action; }, false);
}

void ActionRunner::removeAllFor(const Node* node) {
  killWhere([node](const Entry& e) { return e.node == node; }, false);
}

void ActionRunner::stopTagged(const Node* node, int tag) {
  // -1 is the tag of an action that was never given one, so it must not match them all.
  if (tag == -1) return;
  killWhere([node, tag](const Entry& e) { return e.node == node && e.action->tag() == tag; }, true);
}

void ActionRunner::stopAllTagged(const Node* node, int tag) {
  if (tag == -1) return;
  killWhere([node, tag](const Entry& e) { return e.node == node && e.action->tag() == tag; }, false);
}

Action* ActionRunner::findTagged(const Node* node, int tag) const {
  if (tag == -1) return nullptr;
  for (auto& e : entries_)
    if (!e.dead && e.node == node && e.action->tag() == tag) return e.action.get();
  return nullptr;
}

int ActionRunner::runningCount(const Node* node) const {
  return int(std::count_if(entries_.begin(), entries_.end(), [node](const Entry& e) {
    // A finished action can still be listed until its entry is marked dead, so done() is asked as
    // well.
    return !e.dead && e.node == node && !e.action->done();
  }));
}

void ActionRunner::stopEverything() {
  killWhere([](const Entry&) { return true; }, false);
}

size_t ActionRunner::size() const {
  return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void ActionRunner::compact() {
  if (walking_ > 0) return;
  // Dropping an action may destroy a node it holds (onNode), whose destructor
  // comes back here: take the dead entries out first.
  for (;;) {
    // The stable form keeps the live entries in start order: A, dead B, C becomes A, C, then B.
    auto keepEnd = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; });
    if (keepEnd == entries_.end()) return;
    std::vector<Entry> dead(std::make_move_iterator(keepEnd), std::make_move_iterator(entries_.end()));
    entries_.erase(keepEnd, entries_.end());
    // Makes a nested compact() return at once while the dead entries are destroyed. Whatever dies
    // meanwhile is collected by the next turn of the loop.
    ++walking_;
    dead.clear();
    --walking_;
  }
}

}  // namespace engine
