#pragma once
// The crystal a lottery's units come out of, on a dialog that covers the
// screen: it stands still until tapped, cracks and waits for a tap at each of
// its three crack events, and bursts into a white flash when its movement ends.
// The shop's lotteries and the registration's starter lottery both open it;
// they differ in the armature, in whether the units' medals show through,
// and in the layer the dialog covers the screen from.
#include <functional>
#include <string>
#include <vector>

#include "scenes/LotteryScreen.h"

namespace engine {
class Rig;
class Sprite;
}  // namespace engine

class LotteryCrystal : public LotteryScreen {
 public:
  struct Options {
    // The dialog covers the screen from this layer and is added to it.
    engine::Node* parent = nullptr;
    int z = 90;
    // The armature's file ("folder/name.ExportJson") and name.
    std::string armatureFile;
    std::string armatureName;
    // The drawn units' medals on the crystal screen; hidden ones are drawn
    // with opacity 0.
    bool medalsShown = true;
    // After the flash, once the dialog has closed.
    std::function<void()> onBroken;
  };
  static constexpr const char* kBackground = "gacha_bg.png";
  static constexpr const char* kParticles = "particle_texture_gacya2.plist";
  static constexpr const char* kFlash = "particle_texture.png";
  static constexpr const char* kCrackEvents[] = {"crack_02_start", "crack_03_start", "crack_04_start"};
  static constexpr double kFlashTime = 1.0;
  static constexpr float kFlashScale = 500.0f;

  // The shop's crystal by lottery id: gold, silver or bronze.
  static std::string shopArmature(int lotteryId);
  // The registration's crystal of a starter colour.
  static std::string starterArmature(int colour);
  // The file of an armature name.
  static std::string armatureFileOf(const std::string& name);

  // Stops the music and opens the dialog; null without a parent or an armature.
  static LotteryCrystal* open(const std::vector<int>& units, Options options);

  explicit LotteryCrystal(Options options) : options_(std::move(options)) {}

  // The cracking goes on when the crystal waits for a tap.
  void tap() override;
  void LifeAnimPlayerFrameEvent(const std::string& bone, const std::string& event, int origin, int current);

  engine::Rig* armature() const { return armature_; }
  const std::vector<engine::Sprite*>& medals() const { return medals_; }
  bool flashing() const { return flashing_; }

 private:
  bool build(const std::vector<int>& units);
  void addMedals(const std::vector<int>& units);
  void addArmature();
  void startFlash();
  void finish();

  Options options_;
  engine::Rig* armature_ = nullptr;
  std::vector<engine::Sprite*> medals_;
  bool flashing_ = false;
};
