#pragma once
// The result of a strengthening, on a screen-covering dialog over the
// synthesis backdrop with the target's cut-in: a synthesis grows the gauge
// bar from the old gauge to the new one and, when it is full, pops its title;
// an evolution pops its title; a skill opening names the opened skill and
// pops its title. Taps are the caller's. A cut-in that cannot be read is left out.
#include <functional>
#include <string>

#include "scenes/LotteryScreen.h"

namespace engine {
class Sprite;
}

class DecorateLabel;

class DeckComposeResult : public LotteryScreen {
 public:
  struct Options {
    engine::Node* parent = nullptr;
    int z = 90;
    // A DeckStrengthening::Kind.
    int kind = 1;
    int targetUnitId = 0;
    int oldGauge = 0;
    int gauge = 0;
    int maximum = 0;
    // Shown by a skill opening.
    std::string skillName;
    std::function<void(DeckComposeResult&)> onTap;
  };
  static constexpr const char* kSkillOpened = "スキル「%s」を解放しました！";
  static constexpr double kBarTime = 1.0;
  static constexpr double kPopTime = 0.2;
  static constexpr float kTitleStartScaleX = 0.8f;
  static constexpr float kTitleStartScaleY = 0.2f;

  // The skill's name in a unit's description: the text between its first
  // "<" and the ">" after it; empty without one.
  static std::string skillName(const std::string& description);
  // Opens the dialog and starts the result; null without a parent.
  static DeckComposeResult* open(Options options);

  explicit DeckComposeResult(Options options) : options_(std::move(options)) {}

  void tap() override;
  // Closes the dialog and stops taking touches.
  void close();

  int kind() const { return options_.kind; }
  engine::Sprite* title() const { return title_; }
  engine::Sprite* gaugeFrame() const { return gaugeFrame_; }
  engine::Sprite* gaugeBar() const { return gaugeBar_; }
  DecorateLabel* skillLabel() const { return skillLabel_; }

 private:
  bool build();
  void addGauge(engine::Node* design);
  void addSkillName(engine::Node* design);
  void addTitle(engine::Node* design);
  void growGauge();
  void popTitle();

  Options options_;
  engine::Sprite* title_ = nullptr;
  engine::Sprite* gaugeFrame_ = nullptr;
  engine::Sprite* gaugeBar_ = nullptr;
  DecorateLabel* skillLabel_ = nullptr;
};
