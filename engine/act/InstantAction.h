#pragma once
// A zero-length action whose effect runs once, at its first step (or when a
// sequence reaches it). Show, hide, place, call and removeSelf are these.
#include <functional>

#include "engine/act/TimedAction.h"

namespace engine {

class InstantAction : public TimedAction {
 public:
  using Effect = std::function<void(Node* target)>;
  explicit InstantAction(Effect effect) : TimedAction(0), effect_(std::move(effect)) {}

  void start(Node* target) override;
  void update(double t) override;
  InstantAction* clone() const override;

 private:
  Effect effect_;
  bool ran_ = false;
};

}  // namespace engine
