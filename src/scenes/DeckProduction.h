#pragma once
// The production that plays while a strengthening's result is made ready: a
// screen-covering dialog over the synthesis backdrop with the target's
// cut-in; the materials' medals spiral into it and a flash fills the screen
// (synthesis), the two copies' cut-ins meet in a white-out (evolution), or
// the material's cut-in shrinks away in one (skill opening). A tap skips it.
// A cut-in that was never downloaded, or cannot be read, is left out.
#include <functional>
#include <vector>

#include "scenes/LotteryScreen.h"

namespace engine {
class Emitter;
class Sprite;
}  // namespace engine

class DeckProduction : public LotteryScreen {
 public:
  struct Options {
    // The dialog covers the screen from this layer and is added to it.
    engine::Node* parent = nullptr;
    int z = 90;
    // A DeckStrengthening::Kind.
    int kind = 1;
    int targetUnitId = 0;
    std::vector<int> materialUnitIds;
    // Once, when the production has run (false) or a tap skipped it (true);
    // the production closes right after.
    std::function<void(bool skipped)> onEnd;
  };
  static constexpr float kCutinScale = 1.25f;
  static constexpr double kMaterialsTime = 3.0;
  static constexpr double kSpiralTime = 1.0;
  static constexpr double kFlashTime = 0.5;
  static constexpr double kFlashHold = 0.3;

  // The cut-in of a unit as downloaded; null when it is missing or damaged.
  static engine::Sprite* cutin(int unitId);
  // Seconds from the start to the end of a production of the kind.
  static double duration(int kind);
  // Opens the dialog and starts the production; null without a parent.
  static DeckProduction* open(Options options);

  explicit DeckProduction(Options options) : options_(std::move(options)) {}

  void tap() override { finish(true); }
  bool finished() const { return finished_; }
  // The target's cut-in; null when it could not be read.
  engine::Sprite* targetCutin() const { return targetCutin_; }
  const std::vector<engine::Sprite*>& medals() const { return medals_; }

 private:
  bool build();
  void buildSynthesis();
  void buildEvolution();
  void buildSkillOpening();
  void addMedal(size_t i, int unitId, double step);
  engine::Sprite* addCutin(int unitId, engine::Vec2 at, float scale);
  void finish(bool skipped);

  Options options_;
  engine::Vec2 centre_;
  engine::Sprite* targetCutin_ = nullptr;
  std::vector<engine::Sprite*> medals_;
  bool finished_ = false;
};
