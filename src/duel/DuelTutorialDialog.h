#pragma once
// The page of instructions that the tutorial battles show before their first turn and after
// their result: a title, a long text with inline icons and "O　K". Made once, hidden, for the
// whole duel; the duel sets the page and opens it, and waits while it is open.
#include <string>

#include "engine/act/TimedAction.h"
#include "engine/base/RcPtr.h"
#include "engine/input/TouchListener.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "ui/DecorateLabel.h"
#include "ui/ExtendScale9Sprite.h"

class DuelTutorialDialog : public engine::Layer {
 public:
  enum E_TEXT_TYPE : int {
    TEXT_SUMMON_ATTACK = 0,
    TEXT_BATTLE_END = 1,
    TEXT_DEFENCE_DAMAGE = 2,
    TEXT_SKILL_UNIT = 3,
    TEXT_SKILL_USE = 4,
    TEXT_QUEST_CLEAR = 5,
  };

  static constexpr const char* kMenuSheet = "MenuTexture.plist";
  static constexpr const char* kMenuPicture = "MenuTexture.png";
  static constexpr const char* kFrame = "window_00.png";
  static constexpr const char* kButtonNormal = "button_win_01_01.png";
  static constexpr const char* kButtonSelected = "button_win_01_02.png";
  static constexpr const char* kButtonText = "O　K";
  static constexpr float kInset = 32;
  static constexpr float kFrameWidth = 580;
  static constexpr float kFrameExtra = 180;  // above the text's height
  static constexpr int kFirstLineWidth = 540 - 70;
  static constexpr float kLineWidthLess = 70;
  static constexpr float kTitleDrop = 50;
  static constexpr float kTextDrop = 90;
  static constexpr float kButtonY = 50;
  static constexpr uint16_t kTitleSize = 35;
  // The label's usual size would make the longest page taller than the screen and push "O　K"
  // out of reach; at this size every page's lines fit the first page's width unbroken.
  static constexpr uint16_t kTextSize = 20;
  static constexpr uint8_t kDim = 128;
  static constexpr double kOpenTime = 0.0625;
  static constexpr double kCloseTime = 0.125;

  // The z is not used: where the board adds the page decides its drawing.
  static DuelTutorialDialog* create(E_TEXT_TYPE page, int z);
  explicit DuelTutorialDialog(E_TEXT_TYPE page) : textType_(page) {}
  ~DuelTutorialDialog() override;

  // Empty for a value outside the six pages.
  static std::string GetTitle(E_TEXT_TYPE page);
  static std::string GetText(E_TEXT_TYPE page);

  void SetText(E_TEXT_TYPE page);
  engine::TimedAction* GetOpenAction();
  engine::TimedAction* GetCloseAction();

  virtual engine::ColourLayer* get_Layer() const { return layer_.get(); }
  virtual void set_Layer(engine::ColourLayer* v) { layer_ = v; }
  virtual E_TEXT_TYPE getTextType() const { return textType_; }
  virtual void setTextType(E_TEXT_TYPE v) { textType_ = v; }
  virtual engine::TouchListener* getListener() const { return listener_.get(); }
  virtual void setListener(engine::TouchListener* v) { listener_ = v; }
  virtual ExtendScale9Sprite* getFrameSprite() const { return frameSprite_.get(); }
  virtual void setFrameSprite(ExtendScale9Sprite* v) { frameSprite_ = v; }
  virtual engine::Menu* getButtons() const { return buttons_.get(); }
  virtual void setButtons(engine::Menu* v) { buttons_ = v; }
  virtual DecorateLabel* getTitleLabel() const { return titleLabel_.get(); }
  virtual void setTitleLabel(DecorateLabel* v) { titleLabel_ = v; }
  virtual DecorateLabel* getInfoLabel() const { return infoLabel_.get(); }
  virtual void setInfoLabel(DecorateLabel* v) { infoLabel_ = v; }
  virtual bool getfShowReserve() const { return fShowReserve_; }
  virtual void setfShowReserve(bool v) { fShowReserve_ = v; }
  bool init() override;

 private:
  void buildLabels();
  void buildButton();
  void buildFrame();
  // The frame fitted to the text, and the title, text and button placed on it.
  void fitFrame();
  void setOpen(bool open);

  engine::RcPtr<engine::ColourLayer> layer_;
  E_TEXT_TYPE textType_;
  engine::RcPtr<engine::TouchListener> listener_;
  engine::RcPtr<ExtendScale9Sprite> frameSprite_;
  engine::RcPtr<engine::Menu> buttons_;
  engine::RcPtr<DecorateLabel> titleLabel_;
  engine::RcPtr<DecorateLabel> infoLabel_;
  bool fShowReserve_ = false;
  engine::RcPtr<engine::MenuButton> button_;
};
