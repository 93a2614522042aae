#pragma once
// The hub's quest page, the way into every quest battle: the resume panel of
// a suspended stage, the list of opened quests or the opened stages of one
// quest. A stage opens its window, whose "進む" checks the unit slots and the
// stamina, asks the server to start the battle and, once it agrees, spends
// the stamina, covers the page with white and moves into the duel.
#include <functional>

#include "api/ApiManager.h"
#include "data/QuestData.h"
#include "engine/base/Vec2.h"
#include "scenes/HubPage.h"

namespace engine {
class MenuButton;
class Scene;
class Sprite;
}  // namespace engine
class DecorateLabel;
class PageAndScrollLayer;

class SceneQuest : public HubPage {
 public:
  static constexpr int MODE_CONTINUE = 1;
  static constexpr int MODE_QUEST_LIST = 2;
  static constexpr int MODE_STAGE_LIST = 3;
  static constexpr float kRowSpacing = 128;
  static constexpr float kButtonX = 48;
  static constexpr float kListBottom = 48;
  static constexpr float kListTopMargin = 95;
  static constexpr float kDialogWidth = 576;
  static constexpr float kDialogHeight = 432;
  static constexpr double kCoverTime = 0.2;
  static constexpr const char* kFailureText = "通信に失敗しました。";
  static constexpr const char* kFailureButton = "Ｏ　Ｋ";
  static constexpr const char* kResumeQuestion = "再開してもよろしいですか？";
  static constexpr const char* kNewQuestQuestion = "現在攻略中ステージの途中経過は\n消えてしまいますが、よろしいですか？";
  static constexpr const char* kTutorialText =
      "-クエストの選択-\n\nプレイするクエストを選択してください。\n\nクエストは、複数のステージから成り立ち\n"
      "すべてのステージをクリアすると\nクエストクリアとなります。\n\n一度クリアしたクエスト / ステージは\n"
      "何度でもプレイすることが可能です。";

  // Builds the scene the page moves into once the battle has started; null
  // puts back the game's duel. A factory answering null leaves the page,
  // covered, where it is.
  using DuelFactory = std::function<engine::Scene*()>;
  static void setDuelFactory(DuelFactory factory);

  explicit SceneQuest(engine::Vec2 origin);
  ~SceneQuest() override;

  void setParent(engine::Node* node, int z) override;
  void setDisplay(bool on) override;
  void update(float dt) override;
  void onTouchBegan(const engine::Touch&) override {}
  void onTouchMoved(const engine::Touch&) override {}
  void onTouchEnded(const engine::Touch&) override {}
  void onTouchCancelled(const engine::Touch&) override {}
  void ModeChange(int mode) override;
  void Reflesh() override;
  void BackKey() override { Reflesh(); }

  void loadQuestDataList(int mode, int page, PageAndScrollLayer* container);
  void selectQuestNum(int page, int questId);
  // Answers the stage window it added to the layer.
  engine::Sprite* drawStageInfo(engine::Node* layer, int battleId, engine::Vec2 position);
  void openStageInfoDialog(int battleId);
  int checkBattleIn(int battleId);
  void moveBattleScene(int battleId);

  // The first opened battle of every opened quest (quest list), or of every
  // opened stage of `questId` (stage list), in battle-id order.
  static std::vector<QuestData::QesStatus_Data> listedRows(const QuestData& quests, int mode, int questId);

  int mode() const { return mode_; }
  int chosenPage() const { return chosenPage_; }
  int chosenQuest() const { return chosenQuest_; }
  const QuestData::QesStatus_Data& currentRow() const { return currentRow_; }
  const ApiManager& apiManager() const { return apiManager_; }
  engine::Layer* rootLayer() const { return root_; }
  engine::Layer* resumePanel() const { return resumePanel_; }
  engine::MenuButton* resumeButton() const { return resumeButton_; }
  engine::MenuButton* newQuestButton() const { return newQuestButton_; }
  PageAndScrollLayer* listContainer() const { return list_; }

 private:
  void addTitle();
  void addMarquee();
  void addResumePanel();
  void addList();
  void showTutorial();
  void addStageButton(PageAndScrollLayer* container, const QuestData::QesStatus_Data& row, engine::Vec2 at);
  void addStageContent(engine::Node* window, const QuestData::QesStatus_Data& row);
  void ask(const char* question, std::function<void()> onYes);

  engine::Layer* root_ = nullptr;
  engine::Layer* dialogLayer_ = nullptr;
  DecorateLabel* marqueeLabel_ = nullptr;
  engine::Layer* resumePanel_ = nullptr;
  engine::Sprite* resumeWindow_ = nullptr;
  engine::MenuButton* resumeButton_ = nullptr;
  engine::MenuButton* newQuestButton_ = nullptr;
  PageAndScrollLayer* list_ = nullptr;
  QuestData::QesStatus_Data currentRow_;
  int chosenPage_ = 0;
  int chosenQuest_ = 0;
  int mode_ = 0;
  ApiManager apiManager_;
};
