#pragma once
// Named custom events: listeners by name, not tied to any node.
//
// - emit is synchronous: every listener has run when it returns.
// - Listeners run by ascending priority; equal priorities in the order they
//   were added.
// - Re-entrant: a listener may emit (the same or another name), add or remove.
//   A listener added during a dispatch is not called by that dispatch; one
//   removed during a dispatch before its turn is not called.
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Variant.h"

namespace engine {

class Signals {
 public:
  using Listener = std::function<void(Variant* value)>;
  using Id = uint64_t;  // 0 is never an id

  static Signals& shared();

  Id addSignalListener(const std::string& name, Listener fn, int priority = 1);
  void removeSignalListener(Id id);
  void removeAllSignalListeners(const std::string& name);
  // value may be null; listeners may change what it holds.
  void emit(const std::string& name, Variant* value = nullptr);
  size_t listenerCount(const std::string& name) const;

 private:
  struct Entry {
    Id id;
    int priority;
    Listener fn;
    bool removed = false;
  };
  using List = std::vector<std::shared_ptr<Entry>>;

  std::map<std::string, List> listeners_;
  Id nextId_ = 1;
};

}  // namespace engine
