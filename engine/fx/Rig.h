#pragma once
// A skeletal animation ("armature") made from data in the RigLibrary (see
// RigDef for the file format). It steps in the component phase while on stage.
//
// Playback walks the movement frame by frame, so every frame event fires once
// and in order however far a step goes. A callback that pauses, holds, plays
// another movement or removes the rig ends the step where it is. START fires
// in the first step that advances; a movement that does not loop sends
// COMPLETE once and holds its last frame; a loop sends LOOP_COMPLETE at each
// wrap and never COMPLETE.
//
// The rig is drawn as one quad per shown display; the node's opacity, tint,
// transform, visibility and global z apply to all of them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RcPtr.h"
#include "engine/fx/RigDef.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/nodes/Node.h"

namespace engine {

enum class RigMovementEvent { Start, Complete, LoopComplete };

class Rig : public Node {
 public:
  // Null when no loaded file holds an armature of that name.
  static Rig* create(const std::string& name);
  static Rig* create(std::shared_ptr<const RigDef> def);
  explicit Rig(std::shared_ptr<const RigDef> def) : def_(std::move(def)) {}
  bool init() override;

  // --- playback
  // loop: -1 as exported, 0 once, 1 looping. Unknown names are logged and ignored.
  void play(const std::string& movement, int loop = -1);
  void playIndex(int index);
  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  // Halts at the current frame, as pause.
  void stop() { pause(); }
  // Plays on from the frame: events of that frame count as passed. Both use
  // the first movement when none has been played.
  void playFrom(int frame);
  // Shows the frame and pauses there.
  void holdAt(int frame);
  void setSpeed(float speed) { speed_ = speed; }
  float speed() const { return speed_; }
  int currentFrame() const { return int(position_); }
  // "" before the first play.
  std::string currentMovement() const;
  int currentMovementIndex() const { return movement_; }
  // A non-looping movement has reached its end.
  bool isComplete() const { return complete_; }
  bool isLooping() const { return loop_; }

  // --- events
  std::function<void(Rig& rig, RigMovementEvent type, const std::string& movement)> onMovement;
  std::function<void(Rig& rig, const std::string& slot, const std::string& event, int frame, int current)> onFrameEvent;

  // --- data
  const RigDef& def() const { return *def_; }
  size_t slotCount() const { return def_->slots.size(); }
  // The display list of a slot as the file names it ("" for null entries).
  const std::vector<std::string>& displays(size_t slot) const { return def_->slots[slot].displays; }
  // The pose shown now.
  const RigPose& slotPose(size_t slot) const { return poses_[slot]; }

  void entered() override;
  void stepComponent(float dt) override;

 protected:
  void draw(DrawList& list, const Affine& world) override;

 private:
  void start(int index, bool loop);
  void seek(int frame, bool paused);
  // Walks one frame on; false when a callback took over.
  bool reach(int frame);
  bool fireFrameEvents(int frame);
  bool fireMovement(RigMovementEvent type);
  bool interrupted(uint64_t epoch) const { return epoch != epoch_ || !onStage(); }
  void applyPose();
  Affine slotTransform(size_t slot) const;
  Size2 setupBounds();
  std::vector<RcPtr<SpriteFrame>> resolveDisplays(const RigSlotDef& slot) const;

  std::shared_ptr<const RigDef> def_;
  std::vector<std::vector<RcPtr<SpriteFrame>>> frames_;  // per slot, per display
  std::vector<RigPose> poses_;
  int movement_ = -1;
  bool loop_ = false;
  double position_ = 0;  // frames into the movement
  bool paused_ = false;
  bool started_ = false;
  bool freshStart_ = false;  // the first frame's events are still to fire
  bool complete_ = false;
  float speed_ = 1;
  uint64_t epoch_ = 0;  // counts every change of playback made from outside the walk
};

}  // namespace engine
