#pragma once
// The small window that shows one duel card: a copy of its picture, its name, its
// description and up to three action buttons that the caller makes. Closed (hidden, deaf to
// touches) until its opening action runs.
#include "duel/Unit.h"
#include "engine/act/TimedAction.h"
#include "engine/base/RcPtr.h"
#include "engine/input/TouchListener.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "ui/DecorateLabel.h"

class UnitDialog : public engine::Layer {
 public:
  enum E_POSITION_TYPE { POSITION_UPPER = 0, POSITION_LOWER = 1, POSITION_GRAVE = 2 };

  static constexpr const char* kWindowFrame = "window_unit_info.png";
  static constexpr const char* kCloseNormal = "button_win_close_01.png";
  static constexpr const char* kCloseSelected = "button_win_close_02.png";
  static constexpr float kUpperBottom = 560;
  static constexpr float kLowerTop = 464;
  static constexpr float kGraveBase = 522;
  static constexpr float kCardInset = 64;
  static constexpr float kTextX = 122;
  static constexpr float kNameDrop = 28;
  static constexpr float kInfoDrop = 64;
  static constexpr int kInfoWidth = 504;
  static constexpr float kButtonY = 40;
  static constexpr float kButtonStep = 160;
  static constexpr float kButtonBase = 192;
  static constexpr double kScaleTime = 0.25;

  // The first two values are not used.
  static UnitDialog* create(int ignored, engine::Menu* ignoredMenu, int z);
  ~UnitDialog() override;

  // Shows the unit (none: the card stays) with the items of menu (null: no buttons) at the
  // place; the z is not used. Does not open the window.
  void Setting(Unit* unit, engine::Menu* menu, E_POSITION_TYPE position, int z);
  int GetNowUnitId() const;
  engine::TimedAction* GetOpenAction();
  engine::TimedAction* GetCloseAction();
  void menuCloseCallback(engine::MenuButton* sender);
  void SetPosition(engine::Vec2 point) { window_->setPosition(point); }
  engine::Vec2 GetPosition() const { return window_->position(); }

  // Claims (and so swallows) only touches that begin on the window.
  virtual bool onTouchBegan(const engine::Touch& touch);
  virtual void onTouchEnded(const engine::Touch& touch);

  virtual engine::Layer* get_Layer() const { return layer_.get(); }
  virtual void set_Layer(engine::Layer* v) { layer_ = v; }
  virtual engine::Menu* getButtons() const { return buttons_.get(); }
  virtual void setButtons(engine::Menu* v) { buttons_ = v; }
  virtual engine::Menu* getCloseButton() const { return closeButton_.get(); }
  virtual void setCloseButton(engine::Menu* v) { closeButton_ = v; }
  virtual engine::Sprite* getWindow() const { return window_.get(); }
  virtual void setWindow(engine::Sprite* v) { window_ = v; }
  virtual Unit* getUnitData() const { return unitData_.get(); }
  virtual void setUnitData(Unit* v) { unitData_ = v; }
  virtual DecorateLabel* getNameLabel() const { return nameLabel_.get(); }
  virtual void setNameLabel(DecorateLabel* v) { nameLabel_ = v; }
  virtual DecorateLabel* getInfoLabel() const { return infoLabel_.get(); }
  virtual void setInfoLabel(DecorateLabel* v) { infoLabel_ = v; }
  virtual int getBaseZOrder() const { return baseZOrder_; }
  virtual void setBaseZOrder(int v) { baseZOrder_ = v; }
  virtual engine::TouchListener* getTouchListener() const { return touchListener_.get(); }
  virtual void setTouchListener(engine::TouchListener* v) { touchListener_ = v; }
  bool init() override;

  explicit UnitDialog(int z) : baseZOrder_(z) {}

 private:
  engine::Vec2 placeOf(E_POSITION_TYPE position) const;
  void showUnit(Unit* unit);
  void takeButtons(engine::Menu* menu);

  engine::RcPtr<engine::Layer> layer_;
  engine::RcPtr<engine::Menu> buttons_;
  engine::RcPtr<engine::Menu> closeButton_;
  engine::RcPtr<engine::Sprite> window_;
  engine::RcPtr<Unit> unitData_;
  engine::RcPtr<DecorateLabel> nameLabel_;
  engine::RcPtr<DecorateLabel> infoLabel_;
  int baseZOrder_ = 0;
  engine::RcPtr<engine::TouchListener> touchListener_;
};
