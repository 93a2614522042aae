/*
 * Runs a particle system: each step births particles at a steady rate, ages and moves them, and
 * removes the dead, and drawing turns each survivor into one quad. A birth draws random start and
 * end values once and stores the differences as per-second rates, so later steps only add rate
 * times dt. Positions are kept in two parts, a birth origin and an offset from it, which lets
 * drawing decide how far live particles follow the emitter. The ticker drives the steps from
 * entering the stage until the last death finishes an emitter that is set to be removed.
 */
#include "engine/fx/Emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/base/Rng.h"
#include "engine/gfx/DrawList.h"
#include "engine/fx/FxFile.h"
#include "engine/stage/Stage.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Maps a draw from 0..1 to -1..1, so base 2 with variance 0.5 gives 1.5 to 2.5. Zero variance
// takes no random number at all.
float spreadValue(const Spread& s) {
  return s.variance == 0 ? s.base : s.base + s.variance * float(Rng::presentation().rand01() * 2 - 1);
}

float channelValue(float base, float variance) {
  const float v = variance == 0 ? base : base + variance * float(Rng::presentation().rand01() * 2 - 1);
  return std::clamp(v, 0.0f, 255.0f);
}

// Positive, so that every particle dies.
constexpr float kShortestLife = 1e-3f;

// Keeps rotation and scale but drops the translation, for offsets that must not be moved a second
// time.
Affine linearPart(Affine m) {
  m.tx = m.ty = 0;
  return m;
}

}  // namespace

Emitter* Emitter::create(const std::string& file) {
  auto def = EmitterDef::load(file);
  return def ? create(*def) : nullptr;
}

Emitter* Emitter::create(const EmitterDef& def) { return make<Emitter>(def); }

bool Emitter::init() {
  if (def_.capacity < 1 || def_.life.base <= 0) return false;
  // Fills the capacity within one base lifetime: 100 particles living 2 s give 50 births per
  // second. This happens only here, so a rate set to 0 later through settings() ends the births
  // while elapsed time still counts.
  if (def_.rate <= 0) def_.rate = def_.capacity / def_.life.base;
  particles_.reserve(size_t(def_.capacity));
  if (!def_.texture.empty()) frame_ = FxFile::picture(def_.texture, def_.folder);
  if (!def_.texture.empty() && !frame_) log("Emitter: texture %s not found; plain particles", def_.texture.c_str());
  return true;
}

void Emitter::entered() { Stage::instance().ticker().everyFrame(this); }

void Emitter::stop() {
  active_ = false;
  emitCounter_ = 0;
}

// Registers with the ticker again because finish() may have taken the emitter off it; off stage,
// entered() does this later.
void Emitter::reset() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
  if (onStage()) Stage::instance().ticker().everyFrame(this);
}

void Emitter::update(float dt) {
  beforeStep(dt);
  emit(dt);
  advance(dt);
}

void Emitter::emit(float dt) {
  if (!active_) return;
  if (def_.rate > 0) {
    const double interval = 1.0 / def_.rate;
    // Time is not saved up while the emitter is full, otherwise the first deaths would be followed
    // by a burst of overdue births.
    if (liveCount() < def_.capacity) emitCounter_ += dt;
    // At rate 10 a step of 0.25 s births two particles and carries 0.05 s over to the next step.
    // The 1e-9 slack keeps rounding from delaying a birth that is due.
    while (liveCount() < def_.capacity && emitCounter_ >= interval - 1e-9) {
      addParticle();
      emitCounter_ -= interval;
    }
  }
  elapsed_ += dt;
  // Checked after the births, so a duration of 0 still emits for one step.
  if (def_.duration >= 0 && elapsed_ >= def_.duration - 1e-6) stop();
}

bool Emitter::addParticle() {
  if (liveCount() >= def_.capacity) return false;
  particles_.emplace_back();
  spawn(particles_.back());
  onEmitted(particles_.back());
  return true;
}

// The spread is in the emitter's own units; the transform takes it into the space where the origin
// will stay. Grouped origins remain local and meet the emitter's transform in draw().
Vec2 Emitter::birthOrigin() const {
  const Vec2 spread{def_.positionVariance.x * float(Rng::presentation().rand01() * 2 - 1),
                    def_.positionVariance.y * float(Rng::presentation().rand01() * 2 - 1)};
  switch (def_.positionType) {
    case PositionType::Free: return worldTransform().apply(spread);
    case PositionType::Relative: return localTransform().apply(spread);
    case PositionType::Grouped: break;
  }
  return spread;
}

void Emitter::spawn(Particle& p) {
  // Life comes first because every rate below divides by it; the lower bound also keeps those
  // divisions finite.
  p.life = std::max(kShortestLife, spreadValue(def_.life));
  p.origin = birthOrigin();
  for (int i = 0; i < 4; ++i) {
    p.colour[i] = channelValue(def_.startColour.base[i], def_.startColour.variance[i]);
    const float end = channelValue(def_.endColour.base[i], def_.endColour.variance[i]);
    p.colourDelta[i] = (end - p.colour[i]) / p.life;
  }
  p.size = std::max(0.0f, spreadValue(def_.startSize));
  // Any negative base means "keep the start size". Spin below tests for exactly -1 instead, since
  // other negative angles are real targets.
  const float endSize = def_.endSize.base < 0 ? p.size : std::max(0.0f, spreadValue(def_.endSize));
  p.sizeDelta = (endSize - p.size) / p.life;
  p.rotation = spreadValue(def_.startSpin);
  const float endSpin = def_.endSpin.base == -1 ? p.rotation : spreadValue(def_.endSpin);
  p.rotationDelta = (endSpin - p.rotation) / p.life;

  const float degrees = spreadValue(def_.angle);
  if (def_.mode == EmitterMode::Gravity) {
    const float speed = spreadValue(def_.speed);
    const float radians = degrees * kPi / 180;
    // The offset itself starts at zero here; the random birth place is already in the origin.
    p.velocity = {std::cos(radians) * speed, std::sin(radians) * speed};
    p.radialAccel = spreadValue(def_.radialAccel);
    p.tangentialAccel = spreadValue(def_.tangentialAccel);
  } else {
    p.angle = degrees;
    p.turnRate = spreadValue(def_.turnRate);
    p.radius = std::max(0.0f, spreadValue(def_.startRadius));
    const float endRadius = def_.endRadius.base < 0 ? p.radius : std::max(0.0f, spreadValue(def_.endRadius));
    p.radiusDelta = (endRadius - p.radius) / p.life;
    const float radians = p.angle * kPi / 180;
    p.position = {std::cos(radians) * p.radius, std::sin(radians) * p.radius};
  }
}

void Emitter::move(Particle& p, float dt) const {
  if (def_.mode == EmitterMode::Gravity) {
    Vec2 radial;
    const float length = std::hypot(p.position.x, p.position.y);
    // At the birth centre there is no outward direction, so both directions stay zero instead of
    // dividing by zero.
    if (length > 0) radial = p.position * (1 / length);
    // A quarter turn counter-clockwise: outward (1, 0) gives (0, 1).
    const Vec2 tangential{-radial.y, radial.x};
    const Vec2 accel = def_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
    // Velocity changes before position, so the step already moves with the new velocity.
    p.velocity += accel * dt;
    p.position += p.velocity * dt;
  } else {
    p.angle += p.turnRate * dt;
    p.radius = std::max(0.0f, p.radius + p.radiusDelta * dt);
    const float radians = p.angle * kPi / 180;
    p.position = {std::cos(radians) * p.radius, std::sin(radians) * p.radius};
  }
  p.size = std::max(minimumSize_, std::max(0.0f, p.size + p.sizeDelta * dt));
  p.rotation += p.rotationDelta * dt;
  for (int i = 0; i < 4; ++i) p.colour[i] = std::clamp(p.colour[i] + p.colourDelta[i] * dt, 0.0f, 255.0f);
}

// Particles born earlier in the same update() are aged by the full dt too.
void Emitter::advance(float dt) {
  const size_t before = particles_.size();
  for (Particle& p : particles_) {
    p.life -= dt;
    if (p.life > 0) move(p, dt);
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.life <= 0; }),
                   particles_.end());
  // The count from before the ageing shows that something died in this call; an emitter that was
  // already empty does not finish.
  if (before > 0 && particles_.empty() && removeWhenDone_) finish();
}

void Emitter::finish() {
  // Keeps the emitter alive through onFinished(), whose default detaches it and may drop the last
  // other reference.
  RcPtr<Emitter> keep(this);
  // Leaving the ticker comes first so that an onFinished() that calls reset() stays registered.
  Stage::instance().ticker().stopEveryFrame(this);
  onFinished();
}

void Emitter::onFinished() { detach(true); }

void Emitter::draw(DrawList& list, const Affine& world) {
  if (particles_.empty()) return;
  const Affine linear = linearPart(world);
  // Maps a particle's origin into the world; offsets turn and scale with the emitter.
  Affine originToWorld = Affine::identity();
  if (def_.positionType == PositionType::Relative && parent()) originToWorld = parent()->worldTransform();
  if (def_.positionType == PositionType::Grouped) originToWorld = world;
  const Rgb tint = displayedColour();
  const float opacity = displayedOpacity() / 255.0f;
  for (const Particle& p : particles_) {
    const float half = p.size / 2;
    const Affine shape = linear * Affine::rotation(p.rotation);
    // The origin takes the full transform, the offset only the linear part, since the origin
    // already supplies the translation.
    const Vec2 centre = originToWorld.apply(p.origin) + linear.apply(p.position);
    DrawCommand c;
    const Vec2 local[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (int i = 0; i < 4; ++i) c.corners[i] = centre + shape.apply(local[i]);
    // Channels are scaled by the tint and cut to whole numbers: 200 under a tint of 128 becomes
    // 100.
    c.colour = Rgba(uint8_t(p.colour[0] * tint.r / 255), uint8_t(p.colour[1] * tint.g / 255),
                    uint8_t(p.colour[2] * tint.b / 255), uint8_t(p.colour[3] * opacity));
    if (frame_) {
      c.texture = frame_->texture();
      c.source = frame_->rect();
    }
    c.globalZ = globalZ();
    c.blend = def_.blend;
    c.node = this;
    list.add(std::move(c));
  }
}

}  // namespace engine
