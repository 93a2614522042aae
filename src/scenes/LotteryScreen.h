#pragma once
// What the lottery's crystal and its reveal share: a popping dialog that
// covers the screen from the layer it is added to, with this layer as its
// content, and a swallowing listener whose ended touches are the screen's taps.
#include <vector>

#include "api/TableRows.h"
#include "engine/base/RcPtr.h"
#include "engine/input/TouchListener.h"
#include "engine/nodes/Layer.h"

class DialogLayer;

class LotteryScreen : public engine::Layer {
 public:
  // The unit ids of a lottery's reward rows "0", "1", ... in that order; a
  // row of another kind is logged and skipped.
  static std::vector<int> unitsOf(TableRows rows);

  ~LotteryScreen() override;
  virtual void tap() = 0;
  DialogLayer* dialog() const { return dialog_; }

 protected:
  // Opens the dialog on the parent at z, sized to the screen; false without one.
  bool cover(engine::Node* parent, int z);
  // Puts this layer in the dialog and starts taking its taps.
  void takeTaps();
  void releaseTaps();

  DialogLayer* dialog_ = nullptr;

 private:
  engine::RcPtr<engine::TouchListener> touchListener_;
};
