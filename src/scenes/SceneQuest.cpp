/*
 * Runs the quest page from the list of open quests through a quest's stages to a stage's details
 * and the start of its battle. ModeChange() swaps the resume panel and a single list that is
 * refilled on entry. drawStageInfo() leaves the shown stage in currentRow_, and checkBattleIn()
 * takes the stamina cost from there, so a stage has to be drawn before its battle is started.
 * update() drives the request; its success callback charges the stamina and calls
 * moveBattleScene(), its error callback shows a message.
 */
#include "scenes/SceneQuest.h"

#include <string>
#include <vector>

#include "api/ApiCallType.h"
#include "data/GameStatus.h"
#include "data/UnitData.h"
#include "data/Utility.h"
#include "duel/DuelScene.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/base/RcPtr.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextLabel.h"
#include "engine/stage/Stage.h"
#include "scenes/TutorialStep.h"
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"
#include "ui/PageAndScrollLayer.h"
#include "ui/ScreenSize.h"
#include "ui/SoundManager.h"

namespace {

using QesStatus = QuestData::QesStatus_Data;

constexpr engine::Size2 kQuestionSize{512, 256};
constexpr engine::Size2 kTutorialSize{512, 480};
constexpr float kQuestionLabelY = 160;
constexpr float kDialogLabelLift = 32;
constexpr int kDialogLabelWidth = 448;
// The tutorial's explanation keeps its own line breaks only in a smaller text.
constexpr uint16_t kExplanationTextSize = 20;
constexpr int kDialogZ = 90;
constexpr float kPanelBottom = 48;
constexpr float kResumeLift = 64;
constexpr int kStageButtonWidth = 160;
constexpr uint16_t kSmallText = 25;
constexpr engine::Rgb kEnabledTint{255, 255, 255};
constexpr engine::Rgb kDisabledTint{128, 128, 128};
constexpr int kColourBits = 4;
// Low enough that the faces leave the "ランダム獲得" line above them whole.
constexpr float kRandomFaceY = 116;

// Returns a reference to a static made on first use, so setDuelFactory() can exchange the factory
// that moveBattleScene() later calls.
SceneQuest::DuelFactory& duelFactory() {
  static SceneQuest::DuelFactory factory = &DuelScene::createScene;
  return factory;
}

// Never hands on the null of a missing picture: the callers read sizes and add children without a
// check.
engine::Sprite* picture(const std::string& name) {
  engine::Sprite* sprite = engine::Sprite::createNamed(name);
  return sprite ? sprite : engine::Sprite::create();
}

// Answers the sprite itself so that a call can be nested inside add().
engine::Sprite* placed(engine::Sprite* sprite, engine::Vec2 anchor, engine::Vec2 at) {
  sprite->setAnchor(anchor);
  sprite->setPosition(at);
  return sprite;
}

engine::Layer* plainLayer(engine::Size2 size) {
  engine::Layer* layer = engine::Layer::create();
  layer->setCascadeOpacity(true);
  layer->setAnchor({0, 0});
  layer->setContentSize(size);
  return layer;
}

// Null when no label could be made, so callers that go on to use the label must check it.
DecorateLabel* text(engine::Node* parent, engine::Vec2 anchor, engine::Vec2 at, const std::string& shown,
                    uint16_t size = DecorateLabel::kDefaultSize) {
  DecorateLabel* label = DecorateLabel::create();
  if (!label) return nullptr;
  label->setAnchorPoint(anchor);
  label->setPosition(at);
  label->setTextSize(size);
  label->setText(shown);
  parent->add(label);
  return label;
}

engine::MenuButton* pictureButton(const std::string& normal, const std::string& pressed,
                                  engine::MenuButton::Callback callback) {
  // The third sprite is left out; tint() shows the disabled state by darkening the whole button
  // instead.
  auto* button = engine::MenuButton::fromSprites(picture(normal), picture(pressed), nullptr, std::move(callback));
  button->setAnchor({0, 0});
  return button;
}

void tint(engine::MenuButton* button, bool enabled) {
  if (!button) return;
  button->setEnabled(enabled);
  button->setColour(enabled ? kEnabledTint : kDisabledTint);
}

// The explanation and failure dialogs: one button that only closes them.
void showMessage(engine::Node* parent, engine::Size2 size, const std::string& button, const std::string& message) {
  DialogLayer* dialog = DialogLayer::create(true);
  if (!dialog) return;
  FlexibleWindow* window = dialog->makeTemplateDialog(parent, size, button, [](int) {});
  if (!window) return;
  DecorateLabel* label = text(window, {0.5f, 0.5f}, {window->contentSize().w / 2, window->contentSize().h / 2 + kDialogLabelLift}, "");
  if (!label) return;
  label->setHorizon(engine::HAlign::Centre);
  label->setWidth(kDialogLabelWidth);
  // Only a dialog higher than 256 gets the small text: the tutorial at 480 does, the failure
  // message at 256 keeps the default size.
  if (size.h > kQuestionSize.h) label->setTextSize(kExplanationTextSize);
  label->setText(message);
}

int tutorialStep() { return GameStatus::getInstance().playerStatus.tutorialProgress; }

}  // namespace

void SceneQuest::setDuelFactory(DuelFactory factory) {
  // An empty factory puts the standard duel scene back, so moveBattleScene() can call the stored
  // one without testing it.
  duelFactory() = factory ? std::move(factory) : DuelFactory(&DuelScene::createScene);
}

SceneQuest::SceneQuest(engine::Vec2 origin) {
  engine::log("SceneQuest:Const");
  const engine::Rect2 main = ScreenSize::getInstance().getRect(ScreenSize::LAYER_MAIN);
  root_ = plainLayer({main.w, main.h});
  root_->setPosition(origin);
  // This hold keeps the tree alive before setParent() has added it anywhere; the destructor ends
  // it.
  root_->retain();
  dialogLayer_ = plainLayer(root_->contentSize());
  // Its z of 90 puts dialogs above the frames, the panel and the list, which are added without
  // one.
  root_->add(dialogLayer_, kDialogZ);
  addTitle();
  addMarquee();
  addResumePanel();
  addList();
  SoundManager* sound = SoundManager::GetInstance();
  sound->PreLoadSE(SoundManager::SE_DECIDE);
  sound->PreLoadSE(SoundManager::SE_CANCEL);
  // Must stay last: it fills the marquee label, switches panel and list, and may open the tutorial
  // on dialogLayer_, so all of them have to exist.
  Reflesh();
}

SceneQuest::~SceneQuest() {
  SoundManager* sound = SoundManager::GetInstance();
  sound->UnLoadSE(SoundManager::SE_DECIDE);
  sound->UnLoadSE(SoundManager::SE_CANCEL);
  ReleaseLayer(root_);
}

void SceneQuest::addTitle() {
  engine::Sprite* frame = picture("frame_title.png");
  placed(frame, {0, 0}, {0, root_->contentSize().h - frame->contentSize().h});
  text(frame, {0.5f, 1}, {320, 40}, "#{c02}クエスト");
  root_->add(frame);
}

void SceneQuest::addMarquee() {
  engine::Sprite* marquee = placed(picture("frame_marquee.png"), {0, 0}, {0, 0});
  marqueeLabel_ = text(marquee, {0.5f, 1}, {marquee->contentSize().w / 2, 40}, "");
  root_->add(marquee);
}

void SceneQuest::addResumePanel() {
  const engine::Size2 size = root_->contentSize();
  resumePanel_ = plainLayer({size.w, size.h - kPanelBottom});
  resumePanel_->setPosition(0, kPanelBottom);
  resumePanel_->setVisible(false);
  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(0, 0);
  resumeButton_ = pictureButton("button_quest_continue_01.png", "button_quest_continue_02.png", [this](engine::MenuButton*) {
    SoundManager::GetInstance()->PlaySE(SoundManager::SE_DECIDE);
    // The battle id is read when the player answers yes, not when the button is built. The cost
    // comes from currentRow_, which entering MODE_CONTINUE has set.
    ask(kResumeQuestion, [this] { checkBattleIn(GameStatus::getInstance().getContinue()); });
  });
  resumeButton_->setPosition(32, 64);
  newQuestButton_ = pictureButton("button_quest_start_01.png", "button_quest_start_02.png", [this](engine::MenuButton*) {
    SoundManager::GetInstance()->PlaySE(SoundManager::SE_DECIDE);
    ask(kNewQuestQuestion, [this] {
      // With the id at 0 the next Reflesh() opens the quest list instead of offering the old
      // battle again.
      GameStatus::getInstance().setContinue(0);
      ModeChange(MODE_QUEST_LIST);
    });
  });
  newQuestButton_->setPosition(336, 64);
  menu->add(resumeButton_);
  menu->add(newQuestButton_);
  resumePanel_->add(menu, 1);
  root_->add(resumePanel_);
}

void SceneQuest::addList() {
  const engine::Size2 size{PageAndScrollLayer::kWidth, root_->contentSize().h - kListTopMargin};
  list_ = PageAndScrollLayer::create();
  list_->setAnchor({0, 0});
  list_->setPosition(0, kListBottom);
  list_->setContentSize(size);
  list_->setClippingRect(size);
  root_->add(list_);
  // Gives the list a page from the start, since a first refresh into MODE_CONTINUE does not fill
  // it.
  list_->addPageLayer(plainLayer({0, 0}));
}

void SceneQuest::setParent(engine::Node* node, int z) { node->add(root_, z); }

void SceneQuest::setDisplay(bool on) {
  root_->setVisible(on);
  if (on) remove_ = false;
}

void SceneQuest::update(float) {
  // Called each frame while a request is under way; the callbacks set in checkBattleIn() depend on
  // it.
  if (apiManager_.getNetworkState() != NETWORK_IDLE) apiManager_.DownloadUpdata(root_);
}

void SceneQuest::Reflesh() {
  apiManager_.resetMember();
  if (marqueeLabel_) marqueeLabel_->setText(Utility::getPlayerUnitInfoString());
  chosenPage_ = 0;
  chosenQuest_ = 0;
  // Cleared before ModeChange(), because MODE_CONTINUE stores the interrupted stage here; clearing
  // it afterwards would lose that stage's stamina cost.
  currentRow_ = QesStatus();
  ModeChange(GameStatus::getInstance().getContinue() != 0 ? MODE_CONTINUE : MODE_QUEST_LIST);
  if (tutorialStep() == TUTORIAL_QUEST_START) showTutorial();
}

void SceneQuest::showTutorial() {
  showMessage(dialogLayer_, kTutorialSize, "O K", kTutorialText);
  tutorialAdvance(TutorialEvent::QUEST_TEXT_SHOWN);
}

void SceneQuest::ModeChange(int mode) {
  // Both views are hidden first and the chosen branch shows its own. An unknown mode therefore
  // leaves the page without either, yet is still stored in mode_.
  resumePanel_->setVisible(false);
  list_->setVisible(false);
  switch (mode) {
    case MODE_CONTINUE: {
      // Every refresh draws the window anew: the panel holds only the latest.
      if (resumeWindow_) resumeWindow_->detach();
      const engine::Size2 panel = resumePanel_->contentSize();
      resumeWindow_ = drawStageInfo(resumePanel_, GameStatus::getInstance().getContinue(),
                                    {panel.w / 2, panel.h / 2 + kResumeLift});
      resumePanel_->setVisible(true);
      break;
    }
    case MODE_QUEST_LIST:
      list_->PageClear();
      list_->setVisible(true);
      // The bound is included: eventBannerNo 0 gives one page, 2 gives three.
      for (int i = 0; i <= GameStatus::getInstance().eventBannerNo; ++i) loadQuestDataList(MODE_QUEST_LIST, i, list_);
      break;
    case MODE_STAGE_LIST:
      list_->PageClear();
      // Lists the stages of chosenQuest_, so selectQuestNum() sets it before coming here.
      loadQuestDataList(MODE_STAGE_LIST, chosenPage_, list_);
      list_->setVisible(true);
      break;
    default: break;
  }
  mode_ = mode;
}

// Reduces the battle rows to one per quest or one per stage, keeping the first open row of each
// run. Open rows with quest-stage 1-1, 1-1, 1-2, 2-1 give 1-1 and 2-1 as the quest list, and 1-1
// and 1-2 as the stage list of quest 1. Only the last kept row is compared, so rows of one quest
// or stage must stand together; a quest split by another would be listed twice.
std::vector<QesStatus> SceneQuest::listedRows(const QuestData& quests, int mode, int questId) {
  std::vector<QesStatus> listed;
  // The shorter of the two vectors sets the end, so a row without a flag is not listed.
  for (size_t i = 0; i < quests.rows.size() && i < quests.openFlags.size(); ++i) {
    const QesStatus& row = quests.rows[i];
    if (!quests.openFlags[i]) continue;
    if (mode == MODE_QUEST_LIST) {
      if (listed.empty() || listed.back().questId != row.questId) listed.push_back(row);
    } else if (row.questId == questId) {
      if (listed.empty() || listed.back().stageNo != row.stageNo) listed.push_back(row);
    }
  }
  return listed;
}

void SceneQuest::loadQuestDataList(int mode, int page, PageAndScrollLayer* container) {
  if (mode != MODE_QUEST_LIST && mode != MODE_STAGE_LIST) return;
  const std::vector<QesStatus> rows = listedRows(GameStatus::getInstance().questData, mode, chosenQuest_);
  const int n = int(rows.size());
  const float height = n * kRowSpacing;
  engine::Layer* layer = plainLayer({0, height});
  // Puts the top edge of the page at the top edge of the container, whatever the number of rows; a
  // page taller than the container reaches below it.
  layer->setPosition(0, container->contentSize().h - height);
  container->addPageLayer(layer);
  for (int i = 0; i < n; ++i) {
    const QesStatus& row = rows[i];
    // Since height is n rows, this equals 16 + i * kRowSpacing: of three rows, row 0 lies lowest
    // at 16 and row 2 highest at 16 + 2 * kRowSpacing. The last row of the data is thus at the
    // top.
    const engine::Vec2 at{kButtonX, height + 16 - (n - i) * kRowSpacing};
    if (mode == MODE_QUEST_LIST) {
      // Copied for the callback, which runs long after the local rows are gone.
      const int questId = row.questId;
      container->addButton("button_menu_01.png", "button_menu_02.png", row.questName, at,
                           [this, page, questId] { selectQuestNum(page, questId); });
    } else {
      addStageButton(container, row, at);
    }
  }
}

void SceneQuest::addStageButton(PageAndScrollLayer* container, const QesStatus& row, engine::Vec2 at) {
  // Capturing row by value copies the whole record, although the parameter is a reference into the
  // caller's local vector.
  engine::Sprite* button = container->addButton("button_menu_01.png", "button_menu_02.png", at, [this, row] {
    currentRow_ = row;
    openStageInfoDialog(row.battleId);
  });
  if (!button) return;
  const engine::Size2 size = button->contentSize();
  // The medal may be null; the name keeps its place at x 144 either way.
  if (engine::Sprite* medal = UnitData::getInstance().DrawUnitMedal(button, {0, 0}, row.leaderUnitId))
    button->add(placed(medal, {0, 0.5f}, {16, size.h / 2}));
  text(button, {0, 0.5f}, {144, size.h / 2}, row.stageName);
  text(button, {1, 0.5f}, {size.w - 32, 32}, engine::strf("バトル数：%d", row.battleNumber), kSmallText);
  text(button, {1, 0.5f}, {size.w - 32, 64}, engine::strf("消費スタミナ：%d", row.stamina), kSmallText);
}

void SceneQuest::selectQuestNum(int page, int questId) {
  chosenPage_ = page;
  // Set before ModeChange(), which builds the stage list from it at once.
  chosenQuest_ = questId;
  ModeChange(MODE_STAGE_LIST);
}

engine::Sprite* SceneQuest::drawStageInfo(engine::Node* layer, int battleId, engine::Vec2 position) {
  // More than drawing: this makes the stage the one whose stamina checkBattleIn() checks and
  // charges. Calling it for another battle in between would change the cost.
  currentRow_ = GameStatus::getInstance().questData.getButtleStatus(battleId);
  engine::Sprite* window = placed(picture("window_quest_info.png"), {0.5f, 0.5f}, position);
  const engine::Size2 size = window->contentSize();
  // Id 0 means there is no interrupted battle: the window shows a line saying so and the resume
  // button is disabled.
  if (battleId != 0) {
    tint(resumeButton_, true);
    addStageContent(window, currentRow_);
  } else {
    tint(resumeButton_, false);
    text(window, {0, 1}, {32, size.h - 32}, "中断データはありません");
  }
  // The layer holds the window from here on; the returned pointer is only for finding it again, as
  // ModeChange() does to detach the old one.
  layer->add(window);
  return window;
}

void SceneQuest::addStageContent(engine::Node* window, const QesStatus& row) {
  const float w = window->contentSize().w;
  const float h = window->contentSize().h;
  text(window, {0, 1}, {32, h - 16}, engine::strf("クエスト %d-%d-%d", row.questId, row.stageNo, row.battleNo));
  text(window, {1, 1}, {w - 32, h - 16}, engine::strf("消費スタミナ %d", row.stamina));
  text(window, {0.5f, 0.5f}, {w / 2, h - 84}, row.stageName);
  text(window, {0, 1}, {32, h - 112}, "クリア報酬　　　　　ランダム獲得");
  text(window, {0, 1}, {32, h - 160}, engine::strf("　 #{i34}：%d\n\n　EXP：%d", row.gold, row.userExp));
  bool any = false;
  for (int k = 0; k < kColourBits; ++k) {
    // Each set bit draws one face in a place fixed by its number. For 5, bits 0 and 2, faces
    // appear at x 351 and 437 with frames 01 and 03, and the place between them stays empty.
    if (!(row.getColorId & (1 << k))) continue;
    any = true;
    engine::Sprite* face = placed(picture("unit_face_00000.png"), {0.5f, 0.5f}, {351.0f + 43 * k, kRandomFaceY});
    face->add(placed(picture(engine::strf("unit_frame_hand_%02d_01.png", k + 1)), {0, 0}, {0, 0}));
    window->add(face);
  }
  if (!any) text(window, {0.5f, 0.5f}, {400, 140}, "な　し");
}

void SceneQuest::openStageInfoDialog(int battleId) {
  DialogLayer* dialog = DialogLayer::create(true);
  if (!dialog) return;
  dialog->setBackkeyClose(true);
  engine::Layer* content = plainLayer({kDialogWidth, kDialogHeight});
  content->setPosition((dialog->contentSize().w - kDialogWidth) / 2, (dialog->contentSize().h - kDialogHeight) / 2);
  // Also loads currentRow_ for this battle, which the button that goes ahead relies on.
  drawStageInfo(content, battleId, {288, 256});
  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(0, 0);
  const std::vector<int> xs = Utility::calSpaceInterval(int(kDialogWidth), kStageButtonWidth, 2);
  // The helper may capture by reference because it is used only inside this function. The callback
  // within it runs later, so it copies the dialog pointer and the action.
  auto button = [&](const char* label, float x, std::function<void()> action) {
    engine::MenuButton* item = pictureButton(DialogLayer::kButtonImage, DialogLayer::kButtonPressedImage,
                                             [dialog, action](engine::MenuButton*) {
                                               // A second tap during closing is dropped, so it
                                               // cannot send the start request again.
                                               if (dialog->closing()) return;
                                               // Keeps the dialog alive through the action, so that
                                               // CloseDialog() still has an object to work on.
                                               engine::RcPtr<DialogLayer> hold(dialog);
                                               action();
                                               dialog->CloseDialog();
                                             });
    item->setPosition(x, 0);
    if (engine::TextLabel* name = engine::TextLabel::create(label, DialogLayer::kFontPath, DialogLayer::kFontSize)) {
      name->setAnchor({0.5f, 0.5f});
      name->setTextColour({255, 255, 255});
      name->setPosition(item->contentSize().w / 2, item->contentSize().h / 2);
      item->add(name);
    }
    menu->add(item);
  };
  button("進む", float(xs.at(0)), [this, battleId] {
    SoundManager::GetInstance()->PlaySE(SoundManager::SE_DECIDE);
    // The dialog closes whether or not the battle may start, since the result is not looked at.
    checkBattleIn(battleId);
  });
  button("戻る", float(xs.at(1)), [] { SoundManager::GetInstance()->PlaySE(SoundManager::SE_CANCEL); });
  content->add(menu);
  dialog->addNodeBGLayer(content);
  dialog->setOverlayLayer(root_);
}

void SceneQuest::ask(const char* question, std::function<void()> onYes) {
  DialogLayer* dialog = DialogLayer::create(true);
  if (!dialog) return;
  FlexibleWindow* window = dialog->makeTemplateDialog(resumePanel_, kQuestionSize, std::vector<std::string>{"はい", "いいえ"},
                                                      [onYes](int choice) {
                                                        // The choice follows the order of the labels above:
                                                        // 0 is yes, and no leaves everything as it was.
                                                        // Swapping the labels would need a change here.
                                                        if (choice == 0) onYes();
                                                      });
  if (!window) return;
  if (DecorateLabel* label = text(window, {0.5f, 0.5f}, {window->contentSize().w / 2, kQuestionLabelY}, "")) {
    label->setHorizon(engine::HAlign::Centre);
    label->setText(question);
  }
}

// Answers 0 if the unit limit or the stamina check refuses, and 1 once the request is queued,
// which does not yet mean the battle was granted. currentRow_ must already describe battleId.
int SceneQuest::checkBattleIn(int battleId) {
  GameStatus& game = GameStatus::getInstance();
  if (!game.checkUserUnitLimit(root_)) return 0;
  if (!game.playerStatus.checkStamina(root_, currentRow_.stamina)) return 0;
  apiManager_.resetMember();
  // A start that got no answer may still have run on the server: asked for
  // again, it goes out with its first transaction id and is charged once.
  apiManager_.addApiResend(API_START_BATTLE, std::to_string(battleId), "");
  apiManager_.setDLErrCallback([this] { showMessage(root_, kQuestionSize, kFailureButton, kFailureText); });
  // Copied now, because a Reflesh() before the answer would empty currentRow_ and the charge would
  // become wrong.
  const int cost = currentRow_.stamina;
  apiManager_.setDLEndCallback([this, cost, battleId] {
    // The local stamina goes down only after the server's success; a failed request leaves it
    // untouched.
    GameStatus::getInstance().playerStatus.StaminaUse(cost);
    moveBattleScene(battleId);
  });
  return 1;
}

void SceneQuest::moveBattleScene(int battleId) {
  const engine::Size2 screen = engine::Stage::instance().view().visibleSize();
  // Starts with opacity 0 so that the fade below brings the white in gradually.
  engine::ColourLayer* cover = engine::ColourLayer::create({255, 255, 255}, 0, screen);
  cover->setName("cover");
  // Undoes the page's own offset so the cover begins at the screen's corner: with root_ at (0, 48)
  // in the world, it is placed at (0, -48).
  cover->setPosition(-root_->toWorld({0, 0}));
  cover->add(placed(picture("load_text.png"), {1, 0}, {cover->contentSize().w, 0}));
  // One above the dialog layer, so open dialogs are covered too.
  root_->add(cover, kDialogZ + 1);
  cover->run(engine::act::sequence({engine::act::fadeIn(kCoverTime), engine::act::call([battleId] {
                                      // Set before the factory runs, so the battle's data is in
                                      // place while the duel scene is being created.
                                      GameStatus::getInstance().currentBattle =
                                          GameStatus::getInstance().questData.getButtleStatus(battleId);
                                      SoundManager::GetInstance()->StopBGM();
                                      if (engine::Scene* duel = duelFactory()())
                                        engine::Stage::instance().replace(duel);
                                    })}));
}
