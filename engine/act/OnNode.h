#pragma once
// Runs an inner action on another node, which it keeps alive. It is
// registered on (and counts for) the node that runs it.
#include "engine/act/TimedAction.h"
#include "engine/base/RcPtr.h"
#include "engine/nodes/Node.h"

namespace engine {

class OnNode : public TimedAction {
 public:
  OnNode(Node* node, TimedAction* inner) : TimedAction(inner->duration()), node_(node), inner_(inner) {}
  void start(Node* target) override;
  void update(double t) override;
  void stop() override;
  OnNode* clone() const override;

 private:
  RcPtr<Node> node_;
  RcPtr<TimedAction> inner_;
};

}  // namespace engine
