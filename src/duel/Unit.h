#pragma once
// One unit card on the duel board: the card's duel record (what the rules, the skill engine
// and the computer read and write) and its picture (face, frame, stones, skill icon, seal
// signs, card back, frame glow and lock). The computer simulates on copies of the record
// alone, so the node itself is not copyable.
#include <array>
#include <string>

#include "duel/core/UnitState.h"
#include "engine/act/TimedAction.h"
#include "engine/base/RcPtr.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "ui/ExtendArmature.h"

class Unit : public engine::Node {
 public:
  using E_STATE = UnitState::E_STATE;
  static constexpr E_STATE STATE_DESTROYED = UnitState::STATE_DESTROYED;
  static constexpr E_STATE STATE_DISABLED = UnitState::STATE_DISABLED;
  static constexpr E_STATE STATE_ACTIVE = UnitState::STATE_ACTIVE;
  enum E_HIT_TYPE { HIT_UNIT_SPRITE = 0, HIT_DEF_ARMATURE = 1 };

  static constexpr const char* kGlowArmature = "unit_effect_01_01";
  static constexpr const char* kLockArmature = "unit_unlock_anim";
  static constexpr const char* kBackFrame = "unit_unlock_back.png";
  static constexpr const char* kEmptyStone = "unit_ball_00.png";
  static constexpr const char* kFragmentsFlying = "hahen_idou.plist";
  static constexpr const char* kFragmentsBursting = "hahen_bakuhatsu.plist";
  // Local z inside the unit, and inside the frame and a stone or the skill icon.
  static constexpr int Z_GLOW = -1, Z_FACE = 0, Z_FRAME = 1, Z_BACK = 5;
  static constexpr int Z_LOCK_PLAYER = -2, Z_LOCK_COMPUTER = 4;
  static constexpr int Z_STONE = 2, Z_SEAL = 3;
  static constexpr int Z_FIELD = 1, Z_DRAWN = 2;
  static constexpr int Z_FRAGMENTS = 10;
  static constexpr float kFragmentsSize = 128;
  static constexpr float kFragmentsTime = 0.5f;
  static constexpr float kFragmentsEndScale = 0.125f;
  static constexpr float kArcHeight = 100;
  static constexpr engine::Vec2 kGraveOffset{48, 48};
  static constexpr engine::Vec2 kSealAt{8, 8};
  static constexpr engine::Rgb kDisabledFace{80, 80, 80};
  static constexpr engine::Rgb kDisabledFrame{166, 166, 166};
  static constexpr double kSummonEaseRate = 2;
  static constexpr float kSummonSpread = 0.5f;  // radians either side of the straight line
  static constexpr float kSummonReach = 1.414f * 0.5f;

  // The two looks' stone places (by slot, see stoneSlot) and skill-icon places on the frame.
  enum Look { LOOK_HAND = 0, LOOK_FIELD = 1 };
  static constexpr engine::Vec2 kStoneAt[2][3] = {{{48, 86}, {12, 75}, {84, 75}}, {{64, 114}, {21, 96}, {107, 96}}};
  static constexpr engine::Vec2 kSkillAt[2] = {{48, 12}, {64, 16}};

  // Empty: destroyed, no texts, no pictures.
  static Unit* create();
  Unit() = default;
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;
  ~Unit() override;
  bool init() override { return true; }

  // The duel record; a copy of it is all the computer's simulations need.
  const UnitState& state() const { return state_; }
  UnitState& state() { return state_; }

  // Fills the card from the unit master in the hand look, hidden, active and locked.
  void SetUnitData(int unitId, int side, int releaseGrade, bool fSkillOpen);
  // Every stone the grade has, the frame, the face and the glow (the first value is not used).
  void SetUnitVisible(bool ignored, bool stones, bool frame, bool face, bool glow);
  void SetUnitVisible(bool visible) { SetUnitVisible(visible, visible, visible, visible, visible); }
  void SetFieldZOrder() { setZ(Z_FIELD); }
  void SetDrawZOrder() { setZ(Z_DRAWN); }
  // The point, in the parent's space, lies in the face's (hand) or the glow's (field) box
  // centred on the unit.
  bool IsHit(engine::Vec2 point, E_HIT_TYPE type) const;
  bool IsAttack() const { return state_.IsAttack(); }
  void ChangeAwake();
  void ChangeAsleep();
  void SetNormalDraw();
  // A hit: greyed when not destroyed, shattered and flown to the grave point when destroyed.
  engine::TimedAction* GetBreakAction(engine::Node* parent, engine::Vec2 point, bool destroyed);
  // The flight from the current position to the field point, landing in the field look.
  engine::TimedAction* GetSummonAction(engine::Node* parent, engine::Vec2 point, float seconds, int tag);
  void PlayBreakAction(engine::Node* parent, engine::Vec2 point, bool destroyed);
  void PlaySummonAction(engine::Node* parent, engine::Vec2 point, float seconds, int tag);
  // The lock leaves for the layer and plays its unlocking there.
  void PlayReleaseAction(engine::Node* layer);
  // A new lock when the last one was released; turned 180 degrees when asked.
  void SetLockAnimation(bool turned);
  void SetNormalState();
  void SetLocalZ(int back, int stones, int frame, int face, int glow);
  void SetGlobalZ() {}
  std::string GetUnitIdStr() const;

  // Where stone i of a card of the grade sits: one stone on top, two on the sides.
  static engine::Vec2 stoneSlot(Look look, int grade, int stone);
  static std::string skillIconName(int skillType, bool open);

  virtual engine::Sprite* getUnitSprite() const { return unitSprite_.get(); }
  virtual void setUnitSprite(engine::Sprite* v) { unitSprite_ = v; }
  virtual engine::Sprite* getBackSprite() const { return backSprite_.get(); }
  virtual void setBackSprite(engine::Sprite* v) { backSprite_ = v; }
  virtual engine::Sprite* getDefSprite() const { return defSprite_.get(); }
  virtual void setDefSprite(engine::Sprite* v) { defSprite_ = v; }
  virtual ExtendArmature* getDefArmature() const { return defArmature_.get(); }
  virtual void setDefArmature(ExtendArmature* v) { defArmature_ = v; }
  virtual std::array<engine::RcPtr<engine::Sprite>, 3>& getAtkSprite() { return atkSprite_; }
  virtual void setAtkSprite(std::array<engine::RcPtr<engine::Sprite>, 3> v) { atkSprite_ = v; }
  virtual engine::Sprite* getSkillSprite() const { return skillSprite_.get(); }
  virtual void setSkillSprite(engine::Sprite* v) { skillSprite_ = v; }
  virtual std::array<engine::RcPtr<engine::Sprite>, 3>& getAtkNerfSprite() { return atkNerfSprite_; }
  virtual void setAtkNerfSprite(std::array<engine::RcPtr<engine::Sprite>, 3> v) { atkNerfSprite_ = v; }
  virtual engine::Sprite* getSkillNerfSprite() const { return skillNerfSprite_.get(); }
  virtual void setSkillNerfSprite(engine::Sprite* v) { skillNerfSprite_ = v; }
  virtual ExtendArmature* getLockArmature() const { return lockArmature_.get(); }
  virtual void setLockArmature(ExtendArmature* v) { lockArmature_ = v; }
  virtual int getUnitSide() const { return state_.UnitSide; }
  virtual void setUnitSide(int v) { state_.UnitSide = v; }
  virtual int getUnitId() const { return state_.UnitId; }
  virtual void setUnitId(int v) { state_.UnitId = v; }
  virtual int getTargetId() const { return state_.TargetId; }
  virtual void setTargetId(int v) { state_.TargetId = v; }
  virtual void setName(std::string v) { name_ = std::move(v); }
  virtual std::string getName() const { return name_; }
  virtual std::string getInfoText() const { return infoText_; }
  virtual void setInfoText(std::string v) { infoText_ = std::move(v); }
  virtual std::string getSFrameSprName() const { return sFrameSprName_; }
  virtual void setSFrameSprName(std::string v) { sFrameSprName_ = std::move(v); }
  virtual std::string getLFrameSprName() const { return lFrameSprName_; }
  virtual void setLFrameSprName(std::string v) { lFrameSprName_ = std::move(v); }
  virtual std::string getNormalAnimName() const { return normalAnimName_; }
  virtual void setNormalAnimName(std::string v) { normalAnimName_ = std::move(v); }
  virtual std::string getSkillName() const { return skillName_; }
  virtual void setSkillName(std::string v) { skillName_ = std::move(v); }
  virtual E_STATE getState() const { return E_STATE(state_.State); }
  virtual void setState(E_STATE v) { state_.State = v; }
  virtual int getDefColor() const { return state_.DefColor; }
  virtual void setDefColor(int v) { state_.DefColor = v; }
  virtual std::array<int, 3>& getAtkColor() { return state_.AtkColor; }
  virtual void setAtkColor(std::array<int, 3> v) { state_.AtkColor = v; }
  virtual std::array<bool, 3>& getAtkNerf() { return state_.AtkNerf; }
  virtual void setAtkNerf(std::array<bool, 3> v) { state_.AtkNerf = v; }
  virtual std::array<bool, 3>& getAtkOpen() { return state_.AtkOpen; }
  virtual void setAtkOpen(std::array<bool, 3> v) { state_.AtkOpen = v; }
  virtual std::array<bool, 3>& getAtkOpenTemp() { return state_.AtkOpenTemp; }
  virtual void setAtkOpenTemp(std::array<bool, 3> v) { state_.AtkOpenTemp = v; }
  virtual int getGrade() const { return state_.Grade; }
  virtual void setGrade(int v) { state_.Grade = v; }
  virtual int getReleaseGrade() const { return state_.ReleaseGrade; }
  virtual void setReleaseGrade(int v) { state_.ReleaseGrade = v; }
  virtual int getSkillType() const { return state_.SkillType; }
  virtual void setSkillType(int v) { state_.SkillType = v; }
  virtual SkillEntries& getSkillValue() { return state_.SkillValue; }
  virtual void setSkillValue(SkillEntries v) { state_.SkillValue = v; }
  virtual bool getfSkillOpen() const { return state_.fSkillOpen; }
  virtual void setfSkillOpen(bool v) { state_.fSkillOpen = v; }
  virtual bool getfSkillOpenTemp() const { return state_.fSkillOpenTemp; }
  virtual void setfSkillOpenTemp(bool v) { state_.fSkillOpenTemp = v; }
  virtual bool getfSkillNerf() const { return state_.fSkillNerf; }
  virtual void setfSkillNerf(bool v) { state_.fSkillNerf = v; }
  virtual bool getfAwake() const { return state_.fAwake; }
  virtual void setfAwake(bool v) { state_.fAwake = v; }

 private:
  Look look() const { return state_.fAwake ? LOOK_FIELD : LOOK_HAND; }
  void fillPictures();
  // Shows the picture, or makes it at z passing colour and opacity down.
  void showOrAdd(engine::RcPtr<engine::Sprite>& picture, const std::string& name, int z);
  void fillStones();
  void fillSkillIcon();
  void fillLock();
  // Stones and skill icon to their places in the current look.
  void placeStones();
  engine::TimedAction* shatterAction(engine::Node* parent, engine::Vec2 point);

  engine::RcPtr<engine::Sprite> unitSprite_;
  engine::RcPtr<engine::Sprite> backSprite_;
  engine::RcPtr<engine::Sprite> defSprite_;
  engine::RcPtr<ExtendArmature> defArmature_;
  std::array<engine::RcPtr<engine::Sprite>, 3> atkSprite_;
  engine::RcPtr<engine::Sprite> skillSprite_;
  std::array<engine::RcPtr<engine::Sprite>, 3> atkNerfSprite_;
  engine::RcPtr<engine::Sprite> skillNerfSprite_;
  engine::RcPtr<ExtendArmature> lockArmature_;
  std::string name_;
  std::string infoText_;
  std::string sFrameSprName_;
  std::string lFrameSprName_;
  std::string normalAnimName_;
  std::string skillName_;
  UnitState state_;
};
