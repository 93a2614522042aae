#pragma once
// Touch and key dispatch. The platform queues events in the event phase; the
// stage dispatches them in the input phase, in arrival order.
//
// Order for every event: fixed priorities below 0 (lowest first), then
// scene-graph listeners front-most first (the reverse of drawing order,
// global z included; several on one node in registration order), then fixed
// priorities of 0 and above. Listeners of invisible nodes are asked too;
// listeners of nodes off stage are not.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/RcPtr.h"
#include "engine/input/KeyListener.h"
#include "engine/input/TouchListener.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class InputHub {
 public:
  void addTouchListener(TouchListener* listener, Node* node);
  void addTouchListener(TouchListener* listener, int fixedPriority);
  void addKeyListener(KeyListener* listener, Node* node);
  void addKeyListener(KeyListener* listener, int fixedPriority);
  // Effective at once, also inside a dispatch.
  void remove(Listener* listener);
  void removeAllFor(const Node* node);

  // While set (and registered), keys and text go to this listener only.
  void setKeyFocus(KeyListener* listener) { keyFocus_ = listener; }
  KeyListener* keyFocus() const { return keyFocus_.get(); }

  void queueTouch(TouchPhase phase, int id, Vec2 design, Vec2 view);
  void queueKey(int code, bool down);
  void queueText(std::string utf8);
  size_t queued() const { return queue_.size(); }
  // `roots` are the scenes on stage, back to front.
  void dispatchQueued(const std::vector<Node*>& roots);
  void dropQueued() { queue_.clear(); }
  // Sends a cancel to every claimer of every touch and forgets the touches.
  void cancelAllTouches();
  bool tracking(int id) const { return touches_.count(id) > 0; }

  void clear();

 private:
  struct Event {
    enum class Kind { Touch, Key, Text } kind;
    TouchPhase phase;
    int id;  // touch id or key code
    Vec2 design, view;
    bool down;
    std::string text;
  };
  struct Active {
    Touch touch;
    std::vector<RcPtr<TouchListener>> claimers;
  };
  template <class L>
  void registerListener(std::vector<RcPtr<L>>& list, L* listener, Node* node, int priority);
  template <class L>
  std::vector<RcPtr<L>> ordered(const std::vector<RcPtr<L>>& list, const std::vector<Node*>& roots) const;
  static bool live(const Listener& l);

  void touchBegan(const Event& e, const std::vector<Node*>& roots);
  void touchFollowUp(const Event& e);
  void key(const Event& e, const std::vector<Node*>& roots);
  void text(const Event& e);
  bool focused() const;

  std::vector<RcPtr<TouchListener>> touchListeners_;
  std::vector<RcPtr<KeyListener>> keyListeners_;
  RcPtr<KeyListener> keyFocus_;
  std::vector<Event> queue_;
  std::map<int, Active> touches_;
  uint64_t nextOrder_ = 0;
};

}  // namespace engine
