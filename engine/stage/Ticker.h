#pragma once
// Per-frame updates, component steps and keyed timers of nodes, plus the
// door to the main-thread queue. Everything here pauses while its node is off
// stage and is dropped by clean-up.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Ticker {
 public:
  // node->update(dt) once per frame while on stage, from the frame after it
  // entered; lower priorities first, then schedule order.
  void everyFrame(Node* node, int priority = 0);
  // Takes effect at once, also from inside the update.
  void stopEveryFrame(Node* node);
  bool isEveryFrame(const Node* node) const;

  // node->stepComponent(dt) in the component phase, in registration order.
  void addComponent(Node* node);
  void removeComponent(Node* node);

  // Fires once in the first timer phase that reaches the delay. The same key
  // on the same node re-arms and replaces.
  void after(Node* node, const std::string& key, double delay, std::function<void()> fn);
  // Fires every interval, `repeats` times in all (-1: until cancelled); at
  // most once per frame, without catch-up.
  void every(Node* node, const std::string& key, double interval, std::function<void()> fn, int repeats = -1);
  void cancel(Node* node, const std::string& key);
  bool hasTimer(const Node* node, const std::string& key) const;

  // Thread-safe; runs in the main-thread phase, in posting order.
  static void postToMain(std::function<void()> fn);

  void runUpdates(double dt, uint64_t frame);
  void runComponents(double dt);
  void runTimers(double dt);

  // Clean-up of one node: updates, components and timers.
  void removeAllFor(const Node* node);
  void clear();

 private:
  struct Update {
    Node* node;
    int priority;
    uint64_t order;
    bool dead = false;
  };
  struct Timer {
    Node* node;
    std::string key;
    double interval;
    int left;  // -1: endless
    std::function<void()> fn;
    double elapsed = 0;
    bool dead = false;
  };
  void arm(Node* node, const std::string& key, double interval, std::function<void()> fn, int repeats);
  void prune();

  std::vector<std::shared_ptr<Update>> updates_;  // sorted by (priority, order)
  std::vector<std::shared_ptr<Update>> components_;
  std::vector<std::shared_ptr<Timer>> timers_;
  uint64_t nextOrder_ = 0;
};

}  // namespace engine
