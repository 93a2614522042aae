/*
 * Runs the breaking of a lottery crystal from a paused armature to a callback. open builds the
 * screen, each tap resumes the armature, and its crack events pause it again. When the movement
 * completes, startFlash grows a white picture, and finish then takes the screen down and calls
 * onBroken. The flag flashing_ and the pointer armature_ decide whether a tap still counts.
 */
#include "scenes/LotteryCrystal.h"

#include <algorithm>

#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/fx/Emitter.h"
#include "engine/fx/Rig.h"
#include "engine/fx/RigLibrary.h"
#include "engine/nodes/Sprite.h"
#include "scenes/LotteryReveal.h"
#include "ui/DialogLayer.h"
#include "ui/SoundManager.h"

namespace {

constexpr int kGoldLottery = 11;
constexpr int kSilverLottery = 20;

}  // namespace

std::string LotteryCrystal::shopArmature(int lotteryId) {
  if (lotteryId == kGoldLottery) return "gacha_gold";
  if (lotteryId == kSilverLottery) return "gacha_silver";
  return "gacha_bronze";
}

// The number is padded to two digits: colour 3 gives "tutorial_unit_03".
std::string LotteryCrystal::starterArmature(int colour) { return engine::strf("tutorial_unit_%02d", colour); }

// The folder and the file share the armature's name: "gacha_gold" gives
// "gacha_gold/gacha_gold.ExportJson".
std::string LotteryCrystal::armatureFileOf(const std::string& name) { return name + "/" + name + ".ExportJson"; }

LotteryCrystal* LotteryCrystal::open(const std::vector<int>& units, Options options) {
  if (!options.parent) return nullptr;
  SoundManager::GetInstance()->StopBGM();
  LotteryCrystal* crystal = engine::make<LotteryCrystal>(std::move(options));
  if (!crystal || !crystal->build(units)) return nullptr;
  return crystal;
}

bool LotteryCrystal::build(const std::vector<int>& units) {
  // cover comes first because it creates dialog_ and gives this layer the size that the background
  // is centred by.
  if (!cover(options_.parent, options_.z)) return false;
  const engine::Size2 size = contentSize();
  engine::Sprite* background = engine::Sprite::create(kBackground);
  if (background) {
    background->setPosition(size.w / 2, size.h / 2);
    add(background);
  }
  if (engine::Emitter* particles = engine::Emitter::create(kParticles)) {
    particles->setDuration(-1);
    particles->setRemoveWhenDone(true);
    particles->setPosition(0, 0);
    add(particles);
  }
  addMedals(units);
  takeTaps();
  // The armature goes into the dialog itself, not into this layer, and without it open returns
  // null.
  addArmature();
  return armature_ != nullptr;
}

// The crystal screen shows at most as many medals as it has places for.
void LotteryCrystal::addMedals(const std::vector<int>& units) {
  const size_t shown = std::min(units.size(), LotteryReveal::kMaxUnits);
  for (size_t i = 0; i < shown; ++i) {
    engine::Sprite* medal = LotteryReveal::medalCentredAt(LotteryReveal::kPositions[i], units[i]);
    if (!medal) continue;
    // The medal's pictures are its children, so its opacity has to pass down to them for hiding to
    // work.
    medal->setCascadeOpacity(true);
    if (!options_.medalsShown) medal->setOpacity(0);
    add(medal);
    medals_.push_back(medal);
  }
}

// Played and paused at once: the first tap starts the cracking.
void LotteryCrystal::addArmature() {
  engine::RigLibrary::shared().loadFile(options_.armatureFile);
  armature_ = engine::Rig::create(options_.armatureName);
  if (!armature_) {
    engine::log("LotteryCrystal: no armature %s", options_.armatureName.c_str());
    return;
  }
  const engine::Size2 size = dialog_->contentSize();
  armature_->setPosition(size.w / 2, size.h / 2);
  // Both callbacks hold a bare this, so finish detaches the armature before the screen goes.
  armature_->onFrameEvent = [this](engine::Rig&, const std::string& bone, const std::string& event, int origin,
                                   int current) { LifeAnimPlayerFrameEvent(bone, event, origin, current); };
  armature_->onMovement = [this](engine::Rig&, engine::RigMovementEvent type, const std::string&) {
    if (type == engine::RigMovementEvent::Complete) startFlash();
  };
  dialog_->add(armature_);
  armature_->playIndex(0);
  armature_->pause();
}

void LotteryCrystal::tap() {
  // Taps count only while the armature is paused; those made during a crack or the flash are
  // dropped.
  if (!armature_ || flashing_ || !armature_->isPaused()) return;
  // Starts one frame after the stop, so the frame that carried the crack event is not played
  // again.
  armature_->playFrom(armature_->currentFrame() + 1);
  SoundManager::GetInstance()->PlaySE(SoundManager::SE_CRYSTAL_TAP);
}

void LotteryCrystal::LifeAnimPlayerFrameEvent(const std::string&, const std::string& event, int, int) {
  // Only the three listed events pause the armature; other frame events pass without effect.
  for (const char* crack : kCrackEvents)
    if (event == crack && armature_) armature_->pause();
}

void LotteryCrystal::startFlash() {
  // A second Complete event must not add another flash, as each flash ends in finish.
  if (flashing_) return;
  flashing_ = true;
  engine::Sprite* flash = engine::Sprite::create(kFlash);
  if (!flash) flash = engine::Sprite::create();
  const engine::Size2 size = dialog_->contentSize();
  flash->setPosition(size.w / 2, size.h / 2);
  dialog_->add(flash);
  // The reference keeps this screen alive until the flash has ended and finish has been called.
  engine::RcPtr<LotteryCrystal> self(this);
  flash->run(engine::act::sequence(
      {engine::act::scaleBy(kFlashTime, kFlashScale), engine::act::call([self] { self->finish(); })}));
}

void LotteryCrystal::finish() {
  // Keeps options_ readable after CloseDialog, even if closing lets go of this layer.
  engine::RcPtr<LotteryCrystal> self(this);
  if (armature_) {
    armature_->detach();
    armature_ = nullptr;
  }
  releaseTaps();
  dialog_->CloseDialog();
  if (options_.onBroken) options_.onBroken();
}
