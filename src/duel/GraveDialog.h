#pragma once
// The list of a grave: its cards face up, newest first. A tapped card opens the list's own
// unit window (tapped again, closes it); the player's own grave also offers the pass.
#include <functional>
#include <vector>

#include "duel/DuelPileDialog.h"
#include "duel/Unit.h"
#include "duel/UnitDialog.h"
#include "engine/nodes/Menu.h"

class GraveDialog : public DuelPileDialog {
 public:
  using PassFunction = std::function<void()>;

  static constexpr const char* kPassNormal = "button_win_duel_03_01.png";
  static constexpr const char* kPassSelected = "button_win_duel_03_02.png";
  static constexpr const char* kPassText = "パス";
  static constexpr float kWindowHeight = 540;
  static constexpr float kWindowY = 0.35f;
  static constexpr int kUnitWindowZAbove = 10;
  // A touch that moved this far (squared, about 48) was a scroll.
  static constexpr float kTapSlopSquared = 2303;

  // The cards in the order they reached the grave; an empty pass function: no pass button.
  static GraveDialog* create(const std::vector<Unit*>& units, int z, PassFunction passFunc);
  GraveDialog(const std::vector<Unit*>& units, int z, PassFunction passFunc);
  ~GraveDialog() override;
  bool init() override;

  void menuPassCallback(engine::MenuButton* sender);

  virtual UnitDialog* getUnitDialogLayer() const { return unitDialogLayer_.get(); }
  virtual void setUnitDialogLayer(UnitDialog* v) { unitDialogLayer_ = v; }
  virtual std::vector<Unit*> getUnits() const { return units_; }
  virtual void setUnits(std::vector<Unit*> v) { units_ = std::move(v); }
  virtual std::vector<Unit*> getpUnits() const { return pUnits_; }
  virtual void setpUnits(std::vector<Unit*> v) { pUnits_ = std::move(v); }
  virtual engine::Vec2 getTouchStartPos() const { return touchStartPos_; }
  virtual void setTouchStartPos(engine::Vec2 v) { touchStartPos_ = v; }
  virtual PassFunction getPassFunc() const { return passFunc_; }
  virtual void setPassFunc(PassFunction v) { passFunc_ = std::move(v); }

  engine::MenuButton* passButton() const { return passButton_.get(); }

 protected:
  engine::TimedAction* scaleOutAction() override;

 private:
  void addCards(const std::vector<Unit*>& grave);
  void addPassButton();
  void listenToCards();
  Unit* cardAt(engine::Vec2 screenPoint) const;
  void onCardTouchBegan(const engine::Touch& touch);
  void onCardTouchEnded(const engine::Touch& touch);
  void toggleUnitWindow(Unit* card);

  std::vector<Unit*> grave_;  // only until init
  int z_;
  engine::RcPtr<UnitDialog> unitDialogLayer_;
  std::vector<Unit*> units_;  // stays empty
  std::vector<Unit*> pUnits_;
  engine::Vec2 touchStartPos_;
  PassFunction passFunc_;
  engine::RcPtr<engine::MenuButton> passButton_;
  engine::RcPtr<engine::TouchListener> cardListener_;
};
