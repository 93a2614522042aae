/*
 * Supplies the dialog and the touch handling under the lottery screens, and reads unit ids from
 * reward rows. A derived screen calls cover first, which creates dialog_, then takeTaps, which
 * uses it; releaseTaps or the destructor ends the listening.
 */
#include "scenes/LotteryScreen.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "engine/base/Log.h"
#include "engine/stage/Stage.h"
#include "ui/DialogLayer.h"

namespace {

// The reward kinds that give one unit, whose id is the amount.
constexpr int kUnitKinds[] = {1, 10, 14, 15, 16, 17};

}  // namespace

std::vector<int> LotteryScreen::unitsOf(TableRows rows) {
  std::vector<int> units;
  const size_t count = rows.size();
  for (size_t i = 0; i < count; ++i) {
    // Looking rows up by number keeps their order whatever way the table sorts its keys; a missing
    // number is skipped.
    auto row = rows.find(std::to_string(i));
    if (row == rows.end()) continue;
    const int kind = std::atoi(row->second["id"].c_str());
    if (std::find(std::begin(kUnitKinds), std::end(kUnitKinds), kind) == std::end(kUnitKinds)) {
      engine::log("not unit!");
      continue;
    }
    // For these kinds the amount is an id, not a count: "205" means unit 205.
    units.push_back(std::atoi(row->second["amount"].c_str()));
  }
  return units;
}

LotteryScreen::~LotteryScreen() { releaseTaps(); }

bool LotteryScreen::cover(engine::Node* parent, int z) {
  if (!parent || !(dialog_ = DialogLayer::create(true))) return false;
  dialog_->setOverlayLayer(parent, z);
  setContentSize(dialog_->contentSize());
  setAnchor({0, 0});
  return true;
}

void LotteryScreen::takeTaps() {
  dialog_->addNodeBGLayer(this);
  touchListener_ = engine::TouchListener::create();
  touchListener_->setSwallow(true);
  // Claiming each touch at its start is what brings its end to tap.
  touchListener_->onBegan = [](const engine::Touch&) { return true; };
  touchListener_->onEnded = [this](const engine::Touch&) { tap(); };
  engine::Stage::instance().input().addTouchListener(touchListener_.get(), this);
}

void LotteryScreen::releaseTaps() {
  // Clearing the pointer afterwards makes a repeated call, such as the destructor's, do nothing.
  if (touchListener_) engine::Stage::instance().input().remove(touchListener_.get());
  touchListener_ = nullptr;
}
