#pragma once
// The units a lottery drew, on a dialog that covers the screen: one after
// another each unit's name, rank, colour and illustration fade in and out
// while its medal joins the row below, the last unit stays, and a caption
// pops. A tap while it runs completes it at once; a tap after it is the
// caller's. The shop's lotteries and the registration's starter lottery both
// open it; they differ in how the illustrations are read and in what the
// closing tap does.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "scenes/LotteryScreen.h"

namespace engine {
class ColourLayer;
class Sprite;
}  // namespace engine

class LotteryReveal : public LotteryScreen {
 public:
  struct Options {
    // The dialog covers the screen from this layer and is added to it.
    engine::Node* parent = nullptr;
    int z = 90;
    // A unit's full illustration; null shows none.
    std::function<engine::Sprite*(int unitId)> readIllustration;
    // The first tap after the reveal has run.
    std::function<void(LotteryReveal&)> onClosingTap;
  };
  // Entries 0 to 9 place the medals on the crystal screen, 10 to 19 on the reveal.
  static const engine::Vec2 kPositions[20];
  // Units past the places are drawn but not shown.
  static constexpr size_t kMaxUnits = 10;
  static constexpr double kFadeInTime = 0.5;
  static constexpr double kHoldTime = 1.0;
  static constexpr double kFadeOutTime = 0.5;
  static constexpr double kUnitInterval = 1.5;
  static constexpr double kCaptionTime = 0.2;
  static constexpr float kCaptionStartScaleX = 0.8f;
  static constexpr float kCaptionStartScaleY = 0.2f;
  static constexpr float kNameSize = 52.0f;
  static constexpr const char* kFont = "fonts/font_1_kokugl_1.15_rls.ttf";

  // Opens the dialog and starts the reveal; null without a parent.
  static LotteryReveal* open(const std::vector<int>& units, Options options);
  // Seconds from the start to the caption, for n units.
  static double revealTime(size_t n);
  // A unit's medal with one stone, its middle at the given place.
  static engine::Sprite* medalCentredAt(engine::Vec2 place, int unitId);

  explicit LotteryReveal(Options options) : options_(std::move(options)) {}

  // Completes a running reveal, else hands the tap to the caller.
  void tap() override;
  // Closes the dialog and stops taking touches.
  void close();

  bool running() const { return running_; }
  engine::Sprite* caption() const { return caption_; }
  const std::vector<engine::Node*>& medals() const { return medals_; }

 private:
  bool build(const std::vector<int>& units);
  void addFrames();
  void addUnit(size_t i, int unitId, bool last);
  void complete();
  void showCaption(bool animated);

  Options options_;
  engine::Layer* design_ = nullptr;
  engine::Sprite* nameFrame_ = nullptr;
  engine::Sprite* window_ = nullptr;
  engine::Sprite* caption_ = nullptr;
  std::vector<engine::Node*> medals_;
  // Every unit's fading parts; the last unit's stay.
  std::vector<engine::Node*> parts_;
  std::vector<engine::Node*> lastParts_;
  bool running_ = false;
};
