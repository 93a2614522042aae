/*
 * Keeps one list of shared entries per name, sorted by priority, and calls them synchronously. An
 * emit walks a copy of the list, so removal both erases the entry and sets the flag that the copy
 * still sees.
 */
#include "engine/input/Signals.h"

#include <algorithm>

namespace engine {

Signals& Signals::shared() {
  static Signals signals;
  return signals;
}

Signals::Id Signals::addSignalListener(const std::string& name, Listener fn, int priority) {
  const Id id = nextId_++;
  auto entry = std::make_shared<Entry>(Entry{id, priority, std::move(fn)});
  auto& list = listeners_[name];
  // After every entry of the same or a lower priority: registration order among equals.
  auto at = std::upper_bound(list.begin(), list.end(), priority,
                             [](int p, const std::shared_ptr<Entry>& e) { return p < e->priority; });
  // With priorities 1, 1, 3 in the list, a new 1 goes in at index 2, just before the 3.
  list.insert(at, std::move(entry));
  return id;
}

void Signals::removeSignalListener(Id id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    auto& list = it->second;
    auto found = std::find_if(list.begin(), list.end(), [id](const auto& e) { return e->id == id; });
    if (found == list.end()) continue;
    (*found)->removed = true;
    list.erase(found);
    // Erasing the name invalidates the iterator, which is fine only because the loop is left at
    // once.
    if (list.empty()) listeners_.erase(it);
    return;
  }
}

void Signals::removeAllSignalListeners(const std::string& name) {
  auto it = listeners_.find(name);
  if (it == listeners_.end()) return;
  for (auto& entry : it->second) entry->removed = true;
  listeners_.erase(it);
}

void Signals::emit(const std::string& name, Variant* value) {
  auto it = listeners_.find(name);
  if (it == listeners_.end()) return;
  // A copy: listeners may change the list while it is walked.
  const List snapshot = it->second;
  for (const auto& entry : snapshot) {
    // The flag is read at each turn, and the snapshot's share keeps a listener alive while it
    // removes itself.
    if (!entry->removed) entry->fn(value);
  }
}

size_t Signals::listenerCount(const std::string& name) const {
  auto it = listeners_.find(name);
  return it == listeners_.end() ? 0 : it->second.size();
}

}  // namespace engine
