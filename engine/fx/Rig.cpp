/*
 * Plays skeletal movements: time is turned into frames, each frame sets one pose per slot, and
 * drawing chains the slot poses into quads. start() and seek() set the playback state, and
 * stepComponent() then advances it, firing callbacks as frames are reached. Callbacks may change
 * playback in the middle of a step, so start, seek, pause and resume all raise epoch_, and the
 * firing methods hand the value from before the call to interrupted() to learn whether to go on.
 * The frames and poses are parallel to the definition's slots and share their indices.
 */
#include "engine/fx/Rig.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/fx/FxFile.h"
#include "engine/fx/RigLibrary.h"
#include "engine/gfx/DrawList.h"
#include "engine/stage/Stage.h"

namespace engine {

namespace {

// Frames reached within this much count as reached (steps of 1/60 s at 60 fps
// add up to whole frames only approximately).
constexpr double kFrameSlack = 1e-6;

// The rightmost factor acts first: scale, then rotation, then the move to the slot's position.
Affine poseTransform(const RigPose& pose) {
  return Affine::translation(pose.position) * Affine::rotation(pose.rotation) *
         Affine::scaling(pose.scaleX, pose.scaleY);
}

}  // namespace

Rig* Rig::create(const std::string& name) {
  auto def = RigLibrary::shared().find(name);
  if (!def) {
    log("Rig: no armature named %s is loaded", name.c_str());
    return nullptr;
  }
  return create(std::move(def));
}

Rig* Rig::create(std::shared_ptr<const RigDef> def) { return def ? make<Rig>(std::move(def)) : nullptr; }

bool Rig::init() {
  for (const RigSlotDef& slot : def_->slots) {
    frames_.push_back(resolveDisplays(slot));
    // The setup poses must be in place before setupBounds() reads them below.
    poses_.push_back(slot.pose);
  }
  if (def_->hasSize) {
    setContentSize(def_->size);
    setAnchor(def_->anchor);
  } else {
    setContentSize(setupBounds());
  }
  return true;
}

std::vector<RcPtr<SpriteFrame>> Rig::resolveDisplays(const RigSlotDef& slot) const {
  std::vector<RcPtr<SpriteFrame>> out;
  for (const std::string& name : slot.displays) {
    SpriteFrame* frame = name.empty() ? nullptr : FxFile::picture(name, def_->folder);
    if (!name.empty() && !frame) log("Rig: %s of %s not found", name.c_str(), def_->name.c_str());
    // Empty names and missing pictures still add a null entry, because a pose picks its display by
    // index and a gap would shift the later ones.
    out.emplace_back(frame);
  }
  return out;
}

// The box around the setup pose's displays; the anchor puts the origin where
// it sits in that box.
Size2 Rig::setupBounds() {
  Rect2 box;
  bool any = false;
  for (size_t i = 0; i < slotCount(); ++i) {
    const int display = poses_[i].display;
    if (display < 0 || size_t(display) >= frames_[i].size() || !frames_[i][display]) continue;
    const Rect2 r = frames_[i][display]->rect();
    // Displays are centred on their slot, hence the half sizes.
    const Rect2 own = slotTransform(i).boundingBox({-r.w / 2, -r.h / 2, r.w, r.h});
    if (!any) {
      box = own;
      any = true;
      continue;
    }
    // Merged through the far edges, since a width alone says nothing about where the box ends.
    const float x0 = std::min(box.x, own.x), y0 = std::min(box.y, own.y);
    const float x1 = std::max(box.x + box.w, own.x + own.w), y1 = std::max(box.y + box.h, own.y + own.h);
    box = {x0, y0, x1 - x0, y1 - y0};
  }
  if (!any || box.w <= 0 || box.h <= 0) return {};
  // A box from x = -30 with width 120 gives an anchor of 0.25, and draw() turns it back into 0.25
  // * 120 = 30, the distance from the box's edge to the rig's origin.
  setAnchor({-box.x / box.w, -box.y / box.h});
  return {box.w, box.h};
}

void Rig::entered() { Stage::instance().ticker().addComponent(this); }

std::string Rig::currentMovement() const { return movement_ < 0 ? std::string() : def_->movements[movement_].name; }

void Rig::play(const std::string& movement, int loop) {
  const int index = def_->movementIndex(movement);
  if (index < 0) {
    log("Rig: %s has no movement %s", def_->name.c_str(), movement.c_str());
    return;
  }
  // A negative loop argument takes the movement's own setting, 0 plays once and a positive one
  // repeats.
  start(index, loop < 0 ? def_->movements[index].loop : loop > 0);
}

void Rig::playIndex(int index) {
  if (index < 0 || size_t(index) >= def_->movements.size()) {
    log("Rig: %s has no movement %d", def_->name.c_str(), index);
    return;
  }
  start(index, def_->movements[index].loop);
}

// No callback runs here: the flags make the next step fire Start and then the events of frame 0.
// The pose is applied at once so that a draw before that step already shows the movement.
void Rig::start(int index, bool loop) {
  movement_ = index;
  loop_ = loop;
  position_ = 0;
  paused_ = false;
  started_ = false;
  complete_ = false;
  freshStart_ = true;
  ++epoch_;
  applyPose();
}

void Rig::pause() {
  paused_ = true;
  ++epoch_;
}

void Rig::resume() {
  paused_ = false;
  ++epoch_;
}

void Rig::playFrom(int frame) { seek(frame, false); }

void Rig::holdAt(int frame) { seek(frame, true); }

void Rig::seek(int frame, bool paused) {
  if (movement_ < 0) {
    // A rig that never played holds or plays on in its first movement.
    if (def_->movements.empty()) return;
    start(0, def_->movements[0].loop);
  }
  // Frames run from 0 to frames - 1, so asking for 50 in a movement of 10 gives 9.
  position_ = std::clamp(frame, 0, def_->movements[movement_].frames - 1);
  paused_ = paused;
  complete_ = false;
  // The events of the frame jumped to are skipped. started_ is left alone, so a movement already
  // under way does not report Start again.
  freshStart_ = false;
  ++epoch_;
  applyPose();
}

void Rig::stepComponent(float dt) {
  if (movement_ < 0 || paused_ || complete_) return;
  // Counted in frames, not seconds: 0.1 s at 24 fps and speed 1 is 2.4 frames.
  double left = double(dt) * def_->fps * speed_;
  if (left <= 0) return;
  // A callback may release the rig, and the code after it still uses members.
  RcPtr<Rig> keep(this);
  if (!started_) {
    started_ = true;
    if (!fireMovement(RigMovementEvent::Start)) return;
  }
  if (freshStart_) {
    freshStart_ = false;
    if (!fireFrameEvents(currentFrame())) return;
  }
  // Goes frame by frame so that the events of frames passed within a long step still fire. From
  // position 3, 2.4 frames reach 4, then 5, and end at 5.4.
  for (;;) {
    const double toNext = std::floor(position_) + 1 - position_;
    if (left < toNext - kFrameSlack) {
      position_ += left;
      break;
    }
    left -= toNext;
    // A false answer means playback completed or a callback changed it; the remaining time is
    // dropped so that it does not advance the new state.
    if (!reach(currentFrame() + 1)) return;
  }
  applyPose();
}

bool Rig::reach(int frame) {
  const int frames = def_->movements[movement_].frames;
  if (frame < frames) {
    // Position and pose are set before the events, so a callback sees the rig at the frame it is
    // told about.
    position_ = frame;
    applyPose();
    return fireFrameEvents(frame);
  }
  if (!loop_) {
    position_ = frames - 1;
    // Set before the callback, so that a play() from inside it is not marked complete afterwards.
    complete_ = true;
    applyPose();
    fireMovement(RigMovementEvent::Complete);
    return false;
  }
  position_ = 0;
  applyPose();
  // The end of the loop is reported before the events of frame 0, which belong to the next round.
  return fireMovement(RigMovementEvent::LoopComplete) && fireFrameEvents(0);
}

bool Rig::fireFrameEvents(int frame) {
  const auto& events = def_->movements[movement_].events;
  const int movement = movement_;
  for (const RigEventDef& event : events) {
    // The callback is tested for every event because an earlier one may have cleared it.
    if (event.frame != frame || !onFrameEvent) continue;
    const uint64_t epoch = epoch_;
    onFrameEvent(*this, event.slot, event.name, event.frame, frame);
    if (interrupted(epoch) || movement_ != movement) return false;
  }
  return true;
}

bool Rig::fireMovement(RigMovementEvent type) {
  if (!onMovement) return true;
  const uint64_t epoch = epoch_;
  onMovement(*this, type, currentMovement());
  return !interrupted(epoch);
}

void Rig::applyPose() {
  // Without a movement the setup poses from init() stay.
  if (movement_ < 0) return;
  const RigMovementDef& movement = def_->movements[movement_];
  for (size_t i = 0; i < slotCount(); ++i) poses_[i] = def_->poseAt(movement, int(i), float(position_));
}

Affine Rig::slotTransform(size_t slot) const {
  const int parent = def_->slots[slot].parent;
  const Affine own = poseTransform(poses_[slot]);
  // Climbs to the root slot, so a parent's scale and rotation carry over to its children; the
  // parent links must end in a negative index.
  return parent < 0 ? own : slotTransform(size_t(parent)) * own;
}

void Rig::draw(DrawList& list, const Affine& world) {
  const Size2 size = contentSize();
  // Moves from the corner of the content box to the rig's origin, which slot positions are
  // measured from.
  const Affine origin = world * Affine::translation({anchor().x * size.w, anchor().y * size.h});
  std::vector<size_t> order(slotCount());
  std::iota(order.begin(), order.end(), 0);
  // Sorts indices rather than poses, since poses must stay in slot order for parent lookups. The
  // stable sort draws equal z in slot order, and sorting on each draw follows poses that change z.
  std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return poses_[a].z < poses_[b].z; });
  const Rgb tint = displayedColour();
  const float opacity = displayedOpacity() / 255.0f;
  for (size_t slot : order) {
    const RigPose& pose = poses_[slot];
    // A negative display hides the slot.
    if (pose.display < 0 || size_t(pose.display) >= frames_[slot].size()) continue;
    const SpriteFrame* frame = frames_[slot][pose.display].get();
    if (!frame) continue;
    const Rect2 r = frame->rect();
    const Affine m = origin * slotTransform(slot);
    DrawCommand c;
    c.corners[0] = m.apply({-r.w / 2, -r.h / 2});
    c.corners[1] = m.apply({r.w / 2, -r.h / 2});
    c.corners[2] = m.apply({r.w / 2, r.h / 2});
    c.corners[3] = m.apply({-r.w / 2, r.h / 2});
    const Rgb shade = pose.colour.times(tint);
    // Pose and node opacity multiply: 200 under a displayed opacity of 128 rounds to 100.
    c.colour = Rgba(shade, uint8_t(std::lround(pose.opacity * opacity)));
    c.texture = frame->texture();
    c.source = r;
    c.globalZ = globalZ();
    c.node = this;
    list.add(std::move(c));
  }
}

}  // namespace engine
