/*
 * Plays one of three timed animations over a covering dialog and reports its end once. open makes
 * the object and build fills it: backdrop, the target's cut-in, then the nodes and action sequence
 * of the chosen kind. Each sequence ends by calling finish(false), while a tap calls finish(true);
 * whichever comes first stops the rest, runs onEnd and closes the dialog. The sequences hold a
 * counted reference to the production, so it outlives its own pending end call.
 */
#include "scenes/DeckProduction.h"

#include "api/Api2.h"
#include "data/UnitData.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/base/Rng.h"
#include "engine/fx/Emitter.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Sprite.h"
#include "scenes/DeckStrengthening.h"
#include "ui/DialogLayer.h"
#include "ui/SpiralIn.h"

namespace {

using Kind = DeckStrengthening::Kind;

constexpr const char* kBackdrop = "gousei_bg.png";
constexpr const char* kParticles = "effect_gousei.plist";
constexpr const char* kFlash = "particle_texture.png";
constexpr float kMedalScale = 2.0f;
constexpr float kMedalShrink = 0.3f;
constexpr float kSpiralDegrees = 360;
constexpr float kFlashScale = 0.5f;
constexpr float kFlashGrowth = 500;
constexpr double kParticlesTime = 0.8;
// Where a material's medal starts: off the screen on every side.
constexpr int kStartWidth = 832;
constexpr int kStartHeight = 1152;
constexpr float kStartShiftX = 320;
constexpr float kStartShiftY = 480;
// Evolution: the two copies come in from opposite corners and meet.
constexpr engine::Vec2 kTargetStart{64, -224};
constexpr float kMeetShift = 64;
constexpr double kMeetTime = 0.25;
constexpr double kMeetHold = 1.0;
// Skill opening: the material's cut-in shrinks from its close-up and fades.
constexpr float kCloseUpScale = 2.5f;
constexpr double kCloseUpWait = 0.2;
constexpr double kShrinkTime = 0.5;
constexpr double kWhiteWait = 0.4;
constexpr double kWhiteTime = 1.0;
constexpr double kWhiteHold = 0.3;

}  // namespace

// The id is padded to five digits: unit 7 reads unit_cut_00007.enc.
engine::Sprite* DeckProduction::cutin(int unitId) {
  return Api2::readImage("cutin", engine::strf("unit_cut_%05d.enc", unitId));
}

// Must add up to the same times as the sequences in the build methods: 4.6 seconds for synthesis
// (3.0 + 0.8 + 0.5 + 0.3), 2.5 for evolution, and 1.7 for any other kind, which build also treats
// as skill opening. Change a step there and this sum has to follow.
double DeckProduction::duration(int kind) {
  if (kind == DeckStrengthening::KIND_SYNTHESIS) return kMaterialsTime + kParticlesTime + kFlashTime + kFlashHold;
  if (kind == DeckStrengthening::KIND_EVOLUTION) return 2 * (kMeetTime + kMeetHold);
  return kWhiteWait + kWhiteTime + kWhiteHold;
}

// Also answers null when the dialog cannot cover the screen; onEnd is not called then.
DeckProduction* DeckProduction::open(Options options) {
  if (!options.parent) return nullptr;
  DeckProduction* production = engine::make<DeckProduction>(std::move(options));
  if (!production || !production->build()) return nullptr;
  return production;
}

bool DeckProduction::build() {
  if (!cover(options_.parent, options_.z)) return false;
  const engine::Size2 size = contentSize();
  centre_ = {size.w / 2, size.h / 2};
  if (engine::ColourLayer* white = engine::ColourLayer::create({255, 255, 255}, 255, size)) {
    if (engine::Sprite* backdrop = engine::Sprite::create(kBackdrop)) {
      backdrop->setPosition(centre_);
      white->add(backdrop);
    }
    add(white);
  }
  // Set before the kind's own nodes are built, because addMedal reads its position as the spiral's
  // goal.
  targetCutin_ = addCutin(options_.targetUnitId, centre_, kCutinScale);
  if (options_.kind == DeckStrengthening::KIND_SYNTHESIS) {
    buildSynthesis();
  } else if (options_.kind == DeckStrengthening::KIND_EVOLUTION) {
    buildEvolution();
  } else {
    buildSkillOpening();
  }
  // Taps are taken last, once the nodes and the sequence a tap would cut short are in place.
  takeTaps();
  return true;
}

engine::Sprite* DeckProduction::addCutin(int unitId, engine::Vec2 at, float scale) {
  engine::Sprite* picture = cutin(unitId);
  if (!picture) return nullptr;
  picture->setAnchor({0.5f, 0.5f});
  picture->setPosition(at);
  picture->setScale(scale);
  add(picture);
  return picture;
}

void DeckProduction::buildSynthesis() {
  using namespace engine::act;
  engine::Emitter* particles = engine::Emitter::create(kParticles);
  if (particles) {
    // The sequence below stops the particles 3.8 seconds in, or not at all if a tap comes first
    // and the dialog closes.
    particles->setDuration(-1);
    particles->setPosition(centre_);
    add(particles);
  }
  const size_t count = options_.materialUnitIds.size();
  // Spreads the starts evenly over three seconds; the test avoids dividing by zero when there are
  // no materials. Four materials give a step of 0.75, so they start at 0.75, 1.5, 2.25 and 3.0.
  // The last one spirals until 4.0, a little past the flash's start at 3.8.
  const double step = count ? kMaterialsTime / static_cast<double>(count) : 0;
  for (size_t i = 0; i < count; ++i) addMedal(i, options_.materialUnitIds[i], step);
  engine::Sprite* flash = engine::Sprite::create(kFlash);
  // An empty sprite stands in for a missing picture, so the sequence still has a node to act on
  // and keeps its length.
  if (!flash) flash = engine::Sprite::create();
  flash->setPosition(centre_);
  flash->setScale(kFlashScale);
  flash->setVisible(false);
  add(flash);
  engine::RcPtr<DeckProduction> self(this);
  // The counted reference keeps the emitter valid until the call runs; it is null when the
  // particle file did not load, hence the test inside.
  engine::RcPtr<engine::Emitter> emitter(particles);
  run(sequence({delay(kMaterialsTime + kParticlesTime), call([emitter] {
                  if (!emitter) return;
                  emitter->stop();
                  emitter->setVisible(false);
                }),
                onNode(flash, sequence({show(), scaleBy(kFlashTime, kFlashGrowth)})), delay(kFlashHold),
                call([self] { self->finish(false); })}));
}

void DeckProduction::addMedal(size_t i, int unitId, double step) {
  using namespace engine::act;
  engine::Sprite* medal = UnitData::getInstance().DrawUnitMedal(static_cast<engine::Node*>(this), centre_, unitId);
  if (!medal) return;
  engine::Rng& rng = engine::Rng::presentation();
  float x = static_cast<float>(rng.randInt(0, kStartWidth));
  // Pushes the random point away from the middle: 100 becomes -220 and 500 becomes 820, so no
  // medal starts with x between 96 and 735. The y below does the same with its own shift and
  // leaves out 96 to 1055.
  x += x < kStartWidth / 2 ? -kStartShiftX : kStartShiftX;
  float y = static_cast<float>(rng.randInt(0, kStartHeight));
  y += y < kStartHeight / 2 ? -kStartShiftY : kStartShiftY;
  medal->setAnchor({0.5f, 0.5f});
  medal->setPosition(x, y);
  medal->setScale(kMedalScale);
  medal->setVisible(false);
  add(medal);
  medals_.push_back(medal);
  // Without a cut-in the medals still gather at the centre.
  const engine::Vec2 into = targetCutin_ ? targetCutin_->position() : centre_;
  // The start uses i + 1, so even the first medal waits one step. Spiral and shrink run together
  // and the medal is hidden when both are done.
  medal->run(sequence({delay(static_cast<double>(i + 1) * step), show(),
                       together({easeIn(SpiralIn::create(kSpiralTime, into, kSpiralDegrees), 1),
                                 scaleBy(kSpiralTime, kMedalShrink)}),
                       hide()}));
}

void DeckProduction::buildEvolution() {
  using namespace engine::act;
  // Both copies are normally the same unit, so without a material the target's picture serves
  // twice.
  const int materialId = options_.materialUnitIds.empty() ? options_.targetUnitId : options_.materialUnitIds.front();
  // The target starts at (64, -224) from the centre and the material at (-64, 224). The sideways
  // shift of 64 brings both onto the centre's vertical line, and the merge then moves them to the
  // centre itself.
  engine::Sprite* target = addCutin(options_.targetUnitId, centre_ + kTargetStart, kCutinScale);
  engine::Sprite* material = addCutin(materialId, centre_ - kTargetStart, kCutinScale);
  engine::ColourLayer* white = engine::ColourLayer::create({255, 255, 255}, 0, contentSize());
  if (!white) return;
  add(white);
  // The plain delay keeps this phase at 0.25 seconds even when neither cut-in could be read.
  std::vector<engine::TimedAction*> meet = {delay(kMeetTime)};
  std::vector<engine::TimedAction*> merge = {fadeIn(kMeetTime)};
  for (auto [cutin, shift] : {std::pair{target, -kMeetShift}, std::pair{material, kMeetShift}}) {
    if (!cutin) continue;
    cutin->setOpacity(0);
    // These actions run on the cut-ins but belong to the white layer's sequence, which keeps both
    // pictures and the fade in step.
    meet.push_back(onNode(cutin, together({fadeIn(kMeetTime), moveBy(kMeetTime, {shift, 0})})));
    merge.push_back(onNode(cutin, moveTo(kMeetTime, centre_)));
  }
  engine::RcPtr<DeckProduction> self(this);
  white->run(sequence({together(meet), delay(kMeetHold), together(merge), delay(kMeetHold),
                       call([self] { self->finish(false); })}));
}

void DeckProduction::buildSkillOpening() {
  using namespace engine::act;
  engine::ColourLayer* white = engine::ColourLayer::create({255, 255, 255}, 0, contentSize());
  if (!white) return;
  const int materialId = options_.materialUnitIds.empty() ? options_.targetUnitId : options_.materialUnitIds.front();
  if (engine::Sprite* material = addCutin(materialId, centre_, kCloseUpScale)) {
    // Waits 0.2, shrinks for 0.5 and fades for 0.5, so it is gone at 1.2 seconds, before the white
    // is full at 1.4.
    material->run(sequence({delay(kCloseUpWait), easeOut(scaleTo(kShrinkTime, kCutinScale), 1), fadeOut(kShrinkTime)}));
  }
  // Added after the cut-in so that the white comes later among the children and fades in over it.
  add(white);
  engine::RcPtr<DeckProduction> self(this);
  white->run(sequence({delay(kWhiteWait), fadeIn(kWhiteTime), delay(kWhiteHold), call([self] { self->finish(false); })}));
}

void DeckProduction::finish(bool skipped) {
  // A tap and the sequence's end can both arrive; the flag, set before the callback, lets onEnd
  // run once even if the callback leads back here.
  if (finished_) return;
  finished_ = true;
  // The page may drop its hold on the production in the callback.
  engine::RcPtr<DeckProduction> self(this);
  stopActions();
  releaseTaps();
  if (options_.onEnd) options_.onEnd(skipped);
  // Closing follows the callback, so onEnd still finds the dialog open.
  if (dialog_) dialog_->CloseDialog();
}
