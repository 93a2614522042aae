/*
 * A layer that covers the duel and swallows its touches while shown. create() builds the page
 * chosen by the type but leaves it hidden; the action from GetOpenAction() shows it, and from then
 * on a result page's reveal moves through updateState_, with count_ as the frame counter its steps
 * share. Result pages start with grey, dead buttons. A press only stores its value, which the duel
 * reads and resets before it runs the action from GetCloseAction(). Notices open on top of the
 * page and keep a flag raised until they are closed.
 */
#pragma once
// The modal window that ends a duel: the result of a won quest battle (which applies the
// battle's EXP and rewards to the game state and reveals them frame by frame with
// count-ups, the EXP bar, rank-ups and notices), the result of a normal duel, and the two
// continue offers after a loss. It never acts on the duel: it leaves the pressed button in
// PushNum for the duel to answer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/act/TimedAction.h"
#include "engine/base/RcPtr.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "ui/DecorateLabel.h"

class DuelResultDialog : public engine::Layer {
 public:
  // What the battle brought, copied into the dialog. The quest page grants only one kind besides
  // the EXP: units come before tickets and tickets before coins.
  struct _REWARD_LIST {
    int goldNum = 0;  // the battle's basic coin reward: shown, not added
    // Added to the player's gold, up to goldMax, and only when there are neither units nor
    // tickets.
    int coinNum = 0;
    // Added to the player's EXP while the quest page is built, before the bar shows any of it.
    int expNum = 0;
    // One unit is shown and added for each entry, so an id listed twice gives two.
    std::vector<int> unitIds;
    int releaseBookUnitId = 0;
    // Added up to ticketMax; what lies above the limit is dropped and raises fTicketOverDialog_.
    int ticketNum = 0;
    // 0 or less shows "なし". The rank pictures stop at 15, while the streak text shows the number
    // in full.
    int16_t tradeRank = 0;
  };
  // Chosen at creation; init() builds the matching page once, and a value outside this list builds
  // none.
  enum E_DIALOG_TYPE {
    E_DIALOG_QUEST_RESULT = 1,
    E_DIALOG_NORMAL_DUEL = 2,
    E_DIALOG_QUEST_CONTINUE = 3,
    E_DIALOG_DUEL_CONTINUE = 4,
  };
  // DuelResultAnswer handles the values from deck edit to the refused continue. The three DUEL
  // values are left in place for its caller.
  enum E_PUSH_BTN {
    E_PUSH_NONE = 0,
    E_PUSH_DECK_EDIT = 1,
    E_PUSH_NEXT = 2,
    E_PUSH_QUEST_OK = 3,
    E_PUSH_CONTINUE_YES = 4,
    E_PUSH_CONTINUE_NO = 5,
    E_PUSH_DUEL_OK = 7,
    E_PUSH_DUEL_RETRY = 8,
    E_PUSH_DUEL_GIVE_UP = 9,
  };

  // The length of one count-up in frames; the wait before the first one takes half of it.
  static constexpr int kAnimFrame = 60;
  static constexpr double kOpenTime = 0.0625;
  static constexpr double kCloseTime = 0.125;
  static constexpr double kNoticeCloseTime = 0.125;
  static constexpr int kNoticeZ = 10;  // above the base z
  // Used as a tint: 166 of 255 leaves about 65 percent of the brightness.
  static constexpr engine::Rgb kGrey{166, 166, 166};
  static constexpr engine::Rgb kWhite{255, 255, 255};
  // Lift and drop are measured from the screen's centre, so the result window and the battle strip
  // sit 296 apart, centre to centre.
  static constexpr float kWindowLift = 96;
  static constexpr float kStripDrop = 200;
  // Negative because the quest buttons hang below the window's lower edge while still being its
  // children.
  static constexpr float kButtonY = -320;
  static constexpr float kFaceY = 80;
  // The arrows that stand still are moved left by this much and frozen at the frame below.
  static constexpr float kArrowShift = 7;
  static constexpr int kArrowHeldFrame = 15;
  // The same number is written into the question of the duel's continue offer; change both
  // together.
  static constexpr int kRetryCrystals = 3;
  static constexpr const char* kMenuSheet = "MenuTexture.plist";
  static constexpr const char* kMenuPicture = "MenuTexture.png";
  static constexpr const char* kQuestWindow = "window_quest_info.png";
  static constexpr const char* kStripWindow = "window_quest_now.png";
  static constexpr const char* kNoticeWindow = "window_00.png";
  static constexpr const char* kButtonNormal = "button_win_01_01.png";
  static constexpr const char* kButtonSelected = "button_win_01_02.png";
  static constexpr const char* kNextArmature = "icon_quest_next";

  // For a quest result, making the dialog already adds the EXP and the reward to the game state.
  // Create it once for each won battle, as a second one would add them again.
  static DuelResultDialog* create(E_DIALOG_TYPE type, const _REWARD_LIST& list, float baseZ, bool won);
  DuelResultDialog(E_DIALOG_TYPE type, const _REWARD_LIST& list, float baseZ, bool won);
  ~DuelResultDialog() override;

  void update(float dt) override;
  virtual bool onTouchBegan(const engine::Touch& touch);
  virtual void onTouchEnded(const engine::Touch& touch);

  // Both only build an action; nothing is shown or hidden until the caller runs it.
  engine::TimedAction* GetOpenAction();
  engine::TimedAction* GetCloseAction(bool remove);
  // Opens the notice and nothing more: the rank, stamina and crystal its text speaks of are not
  // changed here.
  void GetQuestRunkUpDialog(int z, int oldRank, int newRank);
  void GetTicketOverDialog(int z);
  // Offered; the duel closes the dialog with its own close action.
  void menuCloseCallback(engine::MenuButton* sender);
  void GetQuestGetCrystalDialog(int z);

  virtual engine::Layer* get_Layer() const { return layer_.get(); }
  virtual void set_Layer(engine::Layer* v) { layer_ = v; }
  virtual E_DIALOG_TYPE getType() const { return type_; }
  // Changes which reveal update() runs, but does not rebuild the page that init() made.
  virtual void setType(E_DIALOG_TYPE v) { type_ = v; }
  virtual float getCount() const { return count_; }
  virtual void setCount(float v) { count_ = v; }
  virtual float getBaseGlobalZ() const { return baseGlobalZ_; }
  virtual void setBaseGlobalZ(float v) { baseGlobalZ_ = v; }
  virtual engine::TouchListener* getTouchListener() const { return touchListener_.get(); }
  virtual void setTouchListener(engine::TouchListener* v) { touchListener_ = v; }
  virtual int getUpdateState() const { return updateState_; }
  virtual void setUpdateState(int v) { updateState_ = v; }
  virtual E_PUSH_BTN getPushNum() const { return pushNum_; }
  // The buttons only overwrite this value and never clear it, so whoever acts on a press has to
  // set it back to E_PUSH_NONE.
  virtual void setPushNum(E_PUSH_BTN v) { pushNum_ = v; }
  virtual int getAnimFrame() const { return animFrame_; }
  // Must stay above 0, because countUp() divides by it.
  virtual void setAnimFrame(int v) { animFrame_ = v; }
  virtual _REWARD_LIST getRewardList() const { return rewardList_; }
  virtual void setRewardList(_REWARD_LIST v) { rewardList_ = std::move(v); }
  virtual int getQuestTargetExpNum() const { return questTargetExpNum_; }
  virtual void setQuestTargetExpNum(int v) { questTargetExpNum_ = v; }
  virtual int getQuestExpNum() const { return questExpNum_; }
  virtual void setQuestExpNum(int v) { questExpNum_ = v; }
  virtual int getQuestBeforeExpNum() const { return questBeforeExpNum_; }
  virtual void setQuestBeforeExpNum(int v) { questBeforeExpNum_ = v; }
  virtual DecorateLabel* getQuestGoldLabel() const { return questGoldLabel_.get(); }
  virtual void setQuestGoldLabel(DecorateLabel* v) { questGoldLabel_ = v; }
  virtual int getQuestGoldNum() const { return questGoldNum_; }
  virtual void setQuestGoldNum(int v) { questGoldNum_ = v; }
  virtual DecorateLabel* getQuestExpLabel() const { return questExpLabel_.get(); }
  virtual void setQuestExpLabel(DecorateLabel* v) { questExpLabel_ = v; }
  virtual engine::Sprite* getExpBarSprite() const { return expBarSprite_.get(); }
  virtual void setExpBarSprite(engine::Sprite* v) { expBarSprite_ = v; }
  virtual engine::ProgressBar* getExpBarTimer() const { return expBarTimer_.get(); }
  virtual void setExpBarTimer(engine::ProgressBar* v) { expBarTimer_ = v; }
  virtual DecorateLabel* getnextExpLabel() const { return nextExpLabel_.get(); }
  virtual void setnextExpLabel(DecorateLabel* v) { nextExpLabel_ = v; }
  virtual engine::Menu* getQuestButton() const { return questButton_.get(); }
  virtual void setQuestButton(engine::Menu* v) { questButton_ = v; }
  virtual bool getfRanckUpDialog() const { return fRanckUpDialog_; }
  virtual void setfRanckUpDialog(bool v) { fRanckUpDialog_ = v; }
  virtual bool getfTicketOverDialog() const { return fTicketOverDialog_; }
  virtual void setfTicketOverDialog(bool v) { fTicketOverDialog_ = v; }
  virtual bool getfReleaseUnitDialog() const { return fReleaseUnitDialog_; }
  virtual void setfReleaseUnitDialog(bool v) { fReleaseUnitDialog_ = v; }
  bool init() override;

 private:
  // The quest result page.
  void buildQuestResult();
  void addQuestCounters(engine::Node* window);
  void addExpBar(engine::Node* window);
  void addReward(engine::Node* window);
  void addRewardUnits(engine::Node* window);
  // The ticket and the coin reward share this layout; it only shows the count, and the caller adds
  // it to the player.
  void addRewardCount(engine::Node* window, const char* title, const char* icon, int count);
  void addQuestButtons(engine::Node* window);
  void addStageStrip();
  void updateQuestResult();
  // States 0 and 1 of both result pages; false from state 2 on.
  bool revealBasicReward();
  // One count-up frame of the label towards the amount; true once it is shown whole.
  bool countUp(DecorateLabel* label, const char* format, int amount);
  void fillExpBar();
  void afterExpBar();
  void rankUp();
  void openReleaseBookNotice();
  // The normal duel page.
  void buildNormalDuel();
  // Shows the rank as two pictures, or "なし" when there is none.
  void addTradeRank(engine::Node* window);
  void updateNormalDuel();
  // The continue pages.
  void buildContinue(const char* question, const char* left, const char* right, E_PUSH_BTN leftPush,
                     E_PUSH_BTN rightPush, bool spendsCrystals);

  engine::Sprite* addWindow(const char* picture, engine::Vec2 at);
  engine::Menu* addButtons(engine::Node* window);
  engine::MenuButton* addButton(engine::Menu* menu, const std::string& text, engine::Vec2 at,
                                engine::MenuButton::Callback callback,
                                uint16_t textSize = DecorateLabel::kDefaultSize);
  void setButtonsLive(bool live);
  // Writes what is still missing to the next rank: the target minus the EXP given here.
  void showNextExp(int shown);
  // A framed notice over a dim that keeps every touch; its "O　K" clears the flag it is given.
  void openNotice(int z, const char* title, const std::string& text, bool DuelResultDialog::*flag);

  // Parent of the windows and the notices, so scaling it shrinks them together.
  engine::RcPtr<engine::Layer> layer_;
  E_DIALOG_TYPE type_;
  // Counts frames for the opening wait and then for the count-ups. Each user sets it back to 0
  // when it is done, because the next one relies on starting there.
  float count_ = 0;
  float baseGlobalZ_ = 0;
  // Kept so that closing, answering and the destructor can find the listener and remove it.
  engine::RcPtr<engine::TouchListener> touchListener_;
  // 0 waits, 1 counts the basic reward, and from 2 on the step belongs to the page. The normal
  // duel ends at 3 with its buttons live.
  int updateState_ = 0;
  E_PUSH_BTN pushNum_ = E_PUSH_NONE;
  int animFrame_ = kAnimFrame;
  _REWARD_LIST rewardList_;
  // The EXP that fills the bar at the rank held when the page was built.
  int questTargetExpNum_ = 0;
  int questExpNum_ = 0;
  // The player's EXP within the rank before this battle's share was added; the bar and the
  // remaining EXP start from it.
  int questBeforeExpNum_ = 0;
  engine::RcPtr<DecorateLabel> questGoldLabel_;
  // Stays 0 when a normal duel gave no coins, in which case questGoldLabel_ is null as well.
  int questGoldNum_ = 0;
  engine::RcPtr<DecorateLabel> questExpLabel_;
  engine::RcPtr<engine::Sprite> expBarSprite_;
  engine::RcPtr<engine::ProgressBar> expBarTimer_;
  engine::RcPtr<DecorateLabel> nextExpLabel_;
  // The menu that holds the page's buttons; it is tinted and switched as a whole.
  engine::RcPtr<engine::Menu> questButton_;
  // True while the rank-up notice is open: openNotice() raises it and the notice's button clears
  // it.
  bool fRanckUpDialog_ = false;
  // Raised first while the page is built, when the tickets went over the limit, so the flag can be
  // true before its notice exists.
  bool fTicketOverDialog_ = false;
  bool fReleaseUnitDialog_ = false;
  // Only the normal duel's page reads it, for the result line and the text under the trade rank.
  bool won_ = false;
};
