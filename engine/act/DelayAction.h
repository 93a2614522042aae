/*
 * Lets time pass without touching the target; only the inherited clock matters.
 */
#pragma once
// Waits.
#include "engine/act/SpanAction.h"

namespace engine {

class DelayAction : public SpanAction {
 public:
  using SpanAction::SpanAction;
  void update(double) override {}
  DelayAction* clone() const override;
};

}  // namespace engine
