/*
 * Shows a duel on screen and connects it to the DuelBoard that holds its state. The scene keeps
 * one Unit node for each board record, at the same side and index; calls that act on the board are
 * followed by SyncUnits, which copies the records onto the nodes. init builds the board and its
 * presenter, the layers and the art before it fills the board, because the card nodes are made
 * from the board's records. Retry keeps the layers, areas and menus and renews the turn state, the
 * board, the background and the cards.
 */
#include "duel/DuelBaseScene.h"

#include <algorithm>
#include <tuple>

#include "data/GameStatus.h"
#include "data/UnitData.h"
#include "duel/MasterUnitRows.h"
#include "duel/core/DuelUtils.h"
#include "engine/act/Act.h"
#include "engine/base/Clock.h"
#include "engine/base/Rng.h"
#include "engine/fx/RigLibrary.h"
#include "engine/gfx/FrameAtlas.h"
#include "engine/gfx/TextureStore.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/stage/Stage.h"
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"
#include "ui/ScreenSize.h"
#include "ui/SoundManager.h"

namespace {

constexpr int kNpcFallbackDeck = 25;
constexpr int kNpcFallbackAi = 1;
constexpr float kMaskReach = 568;
constexpr float kBackgroundLift = 24;

constexpr const char* kSheets[] = {"unit_frames.plist", "duel_dialog.plist", "unit_faces.plist", "end_info.plist",
                                   "bg_frame.plist"};
// Only these leave with the duel; the unit sheets stay for the hub's deck page.
constexpr const char* kOwnSheets[][2] = {
    {"duel_dialog.plist", "duel_dialog.png"}, {"end_info.plist", "end_info.png"}, {"bg_frame.plist", "bg_frame.png"}};
constexpr const char* kArmatures[] = {"unit_HtoB_effect/NewAnimation14.ExportJson",
                                      "unit_unlock_anim/unit_unlock_anim.ExportJson",
                                      "unit_effect_01_01/unit_effect_01_01.ExportJson", "main_count/main_count.ExportJson",
                                      "icon_quest_next/icon_quest_next.ExportJson"};

engine::Layer* plainLayer(engine::Size2 size) {
  engine::Layer* layer = engine::Layer::create();
  layer->setContentSize(size);
  return layer;
}

}  // namespace

// The deck shuffles draw from the shared shuffles stream and the quest seed is the game's
// wall clock, so that tests can pin both.
DuelBaseScene::DuelBaseScene() : shuffle_(static_cast<uint32_t>(engine::Rng::shuffles().next64())) {}

DuelBaseScene::~DuelBaseScene() {
  engine::Stage& stage = engine::Stage::instance();
  for (auto& side : cards_) {
    for (auto& unit : side) unit->detach();
  }
  // The name is still empty when init ended before addBackground, and then there is no texture to
  // remove.
  if (!backgroundFile_.empty()) stage.textures().remove(backgroundFile_);
  for (const char* file : kArmatures) engine::RigLibrary::shared().removeFile(file);
  for (const char* file : DuelGauges::kArmatureFiles) engine::RigLibrary::shared().removeFile(file);
  for (const auto& sheet : kOwnSheets) {
    stage.frames().removeSheet(sheet[0]);
    stage.textures().remove(sheet[1]);
  }
  clearChildren();
  SoundManager::GetInstance()->UnLoadAllSE();
}

bool DuelBaseScene::init() {
  if (!engine::Layer::init()) return false;
  // The unit rows come first, because the board receives them in its constructor together with the
  // shuffle stream and the clock.
  units_ = MasterUnitRows::table(UnitData::getInstance());
  board_ = std::make_unique<DuelBoard>(units_, shuffle_, [] { return static_cast<uint32_t>(engine::Clock::nowSeconds()); });
  presentation_ = std::make_unique<DuelPresentation>(*this);
  board_->SetPresenter(presentation_.get());
  addLayers();
  addMargins();
  loadArt();
  // Fills board_->Cards, from which buildCards makes the nodes. The presenter is already set, so
  // the board has it from its first step on.
  board_->Init(ReadSetup(questIdForInit_));
  resetTurnState();
  addBackground();
  for (int side = 0; side < SIDE_COUNT; ++side) buildCards(side);
  addAreas();
  addMenus();
  presentation_->Build();
  placeOnDecks();
  return true;
}

DuelSetup DuelBaseScene::ReadSetup(int questId) {
  GameStatus& status = GameStatus::getInstance();
  const QuestData::QesStatus_Data& battle = status.currentBattle;
  DuelSetup setup;
  setup.questId = questId;
  for (const GameStatus::PlayerCardData* owned : status.getDeckCardData(kPlayerDeck)) {
    // Null entries of the deck are left out, so the list handed to the board can be shorter than
    // the deck.
    if (owned) setup.playerDeck.push_back({owned->unitId, owned->currentGrade, owned->skillOpenFlag});
  }
  setup.npcDeck = status.npcDeck.getData(battle.npcDeckId);
  // The fallback deck and, below, the fallback weights travel beside the battle's own rows; the
  // choice between them is not made here.
  setup.fallbackNpcDeck = status.npcDeck.getData(kNpcFallbackDeck);
  setup.playerLeaderId = status.getLeaderUnitID();
  setup.battleLeaderId = battle.leaderUnitId;
  setup.aiWeights = status.npcStatus.getData(battle.aiId);
  setup.fallbackAiWeights = status.npcStatus.getData(kNpcFallbackAi);
  return setup;
}

void DuelBaseScene::addLayers() {
  const ScreenSize& screen = ScreenSize::getInstance();
  layer_ = plainLayer({0, 0});
  screen.setLayerRect(layer_.get(), ScreenSize::LAYER_DESIGN);
  // Taller screens show the board a little lower, shorter ones a little higher.
  const float visibleHeight = engine::Stage::instance().view().visibleSize().h;
  // 960 is the neutral height: at 1040 the board drops by kBoardDropPer80, at 880 it rises by the
  // same amount. The min stops the drop from growing on still taller screens.
  const float drop = kBoardDropPer80 * (std::min(visibleHeight, 1040.0f) - 960) / 80;
  layer_->setPosition(layer_->position().x, layer_->position().y - drop);
  add(layer_.get());
  const engine::Size2 size = layer_->contentSize();
  unitLayer_ = plainLayer(size);
  unitLayer_->setPosition(0, 0);
  layer_->add(unitLayer_.get(), 5);
  unitAttackLayer_ = plainLayer(size);
  unitAttackLayer_->setPosition(0, 0);
  layer_->add(unitAttackLayer_.get(), 11);
  // This layer and the next two are children of the scene, not of layer_, so they copy its
  // position, and only after the drop has been applied. Moving layer_ later would not move them.
  directionLayer_ = plainLayer(size);
  directionLayer_->setPosition(layer_->position());
  add(directionLayer_.get(), 30);
  dialogLayer_ = plainLayer(size);
  dialogLayer_->setPosition(layer_->position());
  add(dialogLayer_.get(), 40);
  apiLayer_ = plainLayer(size);
  apiLayer_->setPosition(layer_->position());
  add(apiLayer_.get(), 150);
}

// Four black masks whose inner edges lie 568 above and below the visible centre and at the
// design area's sides.
void DuelBaseScene::addMargins() {
  const engine::Size2 visible = engine::Stage::instance().view().visibleSize();
  const engine::Rect2 design = ScreenSize::getInstance().getRect(ScreenSize::LAYER_DESIGN);
  const float middle = visible.h / 2;
  // The longer side of the screen is enough to reach past its edges. At a height of 1200 the
  // middle is 600, so the upper mask starts at 1168 and the lower one ends at 32; at 1136 both lie
  // just outside the screen.
  const float far = std::max(visible.w, visible.h);
  const engine::Rect2 rects[4] = {{0, middle + kMaskReach, visible.w, far},
                                  {0, middle - kMaskReach - far, visible.w, far},
                                  {design.x - far, 0, far, visible.h},
                                  {design.maxX(), 0, far, visible.h}};
  for (int i = 0; i < 4; ++i) {
    engine::ColourLayer* mask = engine::ColourLayer::create({0, 0, 0}, 255, {rects[i].w, rects[i].h});
    mask->setPosition(rects[i].x, rects[i].y);
    mask->setGlobalZ(1000);
    margins_[i] = mask;
    add(mask);
  }
}

void DuelBaseScene::loadArt() {
  engine::Stage& stage = engine::Stage::instance();
  for (const char* sheet : kSheets) stage.frames().addSheet(sheet);
  for (const char* file : kArmatures) engine::RigLibrary::shared().loadFile(file);
  for (const char* file : DuelGauges::kArmatureFiles) engine::RigLibrary::shared().loadFile(file);
  SoundManager::GetInstance()->PreLoadAllSE();
}

void DuelBaseScene::resetTurnState() {
  Phase = LastPhase = E_PHASE_START;
  fEndClockTurn = true;
  TouchCardId = -1;
  TouchStartPoint = {0, 0};
  TouchStartArea = E_TOUCH_AREA_NONE;
  TimeCount = 0;
  fTimeWarningSound = false;
}

// The battle row's picture, or the fallback; a retry swaps the picture only when it changed.
void DuelBaseScene::addBackground() {
  engine::TextureStore& textures = engine::Stage::instance().textures();
  std::string file = "quest_" + GameStatus::getInstance().currentBattle.image + ".png";
  // Loading doubles as the test whether the picture exists: image "12" asks for "quest_12.png",
  // and a failure switches to the fallback.
  if (!textures.load(file)) file = kFallbackBackground;
  if (background_ && file == backgroundFile_) return;
  // The old texture has to go before backgroundFile_ is overwritten, because that name is what it
  // is removed by.
  if (background_) {
    textures.remove(backgroundFile_);
    background_->detach();
  }
  backgroundFile_ = file;
  background_ = engine::Sprite::create(backgroundFile_);
  const engine::Size2 size = layer_->contentSize();
  background_->setPosition(size.w / 2, size.h / 2 + kBackgroundLift);
  layer_->add(background_.get(), 0);
}

void DuelBaseScene::buildCards(int side) {
  // Clearing the list alone would leave the old nodes hanging on unitLayer_.
  for (auto& unit : cards_[side]) unit->detach();
  cards_[side].clear();
  // Nodes are made in record order, so cards_[side][i] shows board_->Cards[side][i]; syncUnit
  // relies on this match.
  for (const UnitState& record : board_->Cards[side]) {
    Unit* unit = Unit::create();
    unit->SetUnitData(record.UnitId, side, record.ReleaseGrade, record.fSkillOpen);
    if (side == 1) unit->setRotation(180);
    unit->setPosition(DeckPosition(side));
    unitLayer_->add(unit);
    cards_[side].emplace_back(unit);
  }
}

// Starts the duel again inside the same scene. With playerOnly just side 0 gets new nodes, yet
// placeOnDecks sends the cards of both sides back to their decks. The board is reset before
// buildCards, which reads its records, and the setup is read anew from GameStatus.
void DuelBaseScene::Retry(bool playerOnly, bool boost) {
  directionLayer_->clearChildren();
  directionLayer_->setVisible(false);
  resetTurnState();
  board_->Retry(ReadSetup(board_->QuestId), playerOnly, boost);
  addBackground();
  for (int side = 0; side < (playerOnly ? 1 : SIDE_COUNT); ++side) buildCards(side);
  HideControlArrow();
  presentation_->Build();
  placeOnDecks();
}

// The white layer is added at once, still transparent, while the returned action has to be run by
// the caller. Retry runs between the two fades, when the screen is fully white, so the rebuild is
// not seen. The action holds a bare this and must not outlive the scene.
engine::TimedAction* DuelBaseScene::GetRetryAction(bool playerOnly, bool boost) {
  engine::ColourLayer* white = engine::ColourLayer::create({255, 255, 255}, 0);
  add(white, 1000);
  return engine::act::onNode(
      white, engine::act::sequence({engine::act::fadeIn(kRetryFadeTime),
                                    engine::act::call([this, playerOnly, boost] { Retry(playerOnly, boost); }),
                                    engine::act::fadeOut(kRetryFadeTime), engine::act::removeSelf()}));
}

// The touch boxes: the deck's 100 x 100 below the deck, the grave's 100 x 130 on it.
void DuelBaseScene::addAreas() {
  const engine::Size2 s = layer_->contentSize();
  for (int side = 0; side < SIDE_COUNT; ++side) {
    deckArea_[side] = engine::Node::create();
    graveArea_[side] = engine::Node::create();
    const engine::Vec2 deckAt = side == 0 ? engine::Vec2{s.w - 48, 10} : engine::Vec2{48, s.h + 10};
    for (auto [area, at, size] : {std::tuple{deckArea_[side].get(), deckAt, kDeckAreaSize},
                                  std::tuple{graveArea_[side].get(), GravePosition(side), kGraveAreaSize}}) {
      area->setContentSize(size);
      area->setAnchor({0.5f, 0.5f});
      area->setPosition(at);
      // The computer's piles are seen from its side, like its cards.
      area->setRotation(side == 1 ? 180.0f : 0.0f);
      unitLayer_->add(area);
    }
  }
}

void DuelBaseScene::addMenus() {
  unitDialog_ = UnitDialog::create(-1, nullptr, 0);
  layer_->add(unitDialog_.get(), 15);
  menu_ = DuelMenu::create(10, 50, [this] {
    // A pass is asked for only in the player's own turn, and the nodes are refreshed only when the
    // board accepted it.
    if (Phase == E_PHASE_PLAYER_TURN && board_->RequestPass()) SyncUnits();
  });
  add(menu_.get(), 20);
  tutorial_ = DuelTutorialDialog::create(DuelTutorialDialog::TEXT_BATTLE_END, 1000);
  tutorial_->setVisible(false);
  add(tutorial_.get(), 100);
}

engine::Vec2 DuelBaseScene::DeckPosition(int side) const {
  const engine::Size2 s = layer_->contentSize();
  return side == 0 ? engine::Vec2{s.w - 48, 48} : engine::Vec2{48, s.h};
}

// g is 1 for side 0 and -1 for side 1, so one formula counts from the left edge or back from the
// right one. On a layer 640 wide, slot 0 lies at 192 for side 0 and at 640 - 192 = 448 for side 1.
// The y is 48 for side 0 and the full height for side 1.
engine::Vec2 DuelBaseScene::HandPosition(int side, int slot) const {
  const engine::Size2 s = layer_->contentSize();
  const float g = 1.0f - 2 * side;
  return {side * s.w + g * (192 + 128 * slot), side * (s.h - 48) + 48};
}

// The columns are centred on the layer: three of them lie 136 left of the middle, on it and 136
// right of it, in reverse order for side 1. Row 0 is nearest the opponent, at y 416 for side 0 and
// 592 for side 1; row 1 lies 128 further back, at 288 and 720.
engine::Vec2 DuelBaseScene::FieldPosition(int side, int column, int row, int columns) const {
  const engine::Size2 s = layer_->contentSize();
  const float g = 1.0f - 2 * side;
  return {s.w / 2 + g * (136.0f * column - 68.0f * (columns - 1)), 416.0f + 176 * side + 128.0f * row * (2 * side - 1)};
}

// Lies at the opposite edge from the same side's deck: left for side 0, right for side 1.
engine::Vec2 DuelBaseScene::GravePosition(int side) const {
  const engine::Size2 s = layer_->contentSize();
  return side == 0 ? engine::Vec2{48, 50} : engine::Vec2{s.w - 48, s.h};
}

// As in the other calls that act on the board, the nodes are synced after the board has finished,
// and its answer is passed on unchanged.
int DuelBaseScene::DrawCards(int side, int n, float interval) {
  const int drawn = board_->DrawCards(side, n, interval);
  SyncUnits();
  return drawn;
}

bool DuelBaseScene::SummonUnit(int side, int card, bool special) {
  const bool summoned = board_->SummonUnit(side, card, special);
  SyncUnits();
  return summoned;
}

float DuelBaseScene::Attack(int side, int card) {
  const float seconds = board_->Attack(side, card);
  SyncUnits();
  return seconds;
}

float DuelBaseScene::ExecuteSkill(int side, int card) {
  const float seconds = board_->ExecuteSkill(side, card);
  SyncUnits();
  return seconds;
}

bool DuelBaseScene::IsSkillExe(int side, int card) { return board_->IsSkillExe(side, card); }

float DuelBaseScene::Pass() {
  const float seconds = board_->Pass();
  SyncUnits();
  return seconds;
}

void DuelBaseScene::AlignmentFieldCards(int side) {
  board_->AlignmentFieldCards(side);
  SyncUnits();
}

int DuelBaseScene::IsSummonNormal(int side, int card) {
  return DuelRules::IsSummonNormal(side, card, board_->Cards, board_->FieldIds);
}

int DuelBaseScene::IsSummonAddress(int side, int card) const {
  return DuelRules::IsSummonAddress(side, card, board_->Cards, board_->FieldIds);
}

void DuelBaseScene::SyncUnits() {
  for (int side = 0; side < SIDE_COUNT; ++side) {
    for (int card = 0; card < getCardCount(side); ++card) syncUnit(side, card);
  }
}

// The node keeps its own look (the field look shows from the summon flash on).
void DuelBaseScene::syncUnit(int side, int card) {
  Unit* unit = cards_[side][card].get();
  // Saved first, because the copy below overwrites the whole state, fAwake included.
  const bool look = unit->state().fAwake;
  unit->state() = board_->Cards[side][card];
  unit->state().fAwake = look;
}

// Every card face down on its deck, hidden, as at the start of a duel.
void DuelBaseScene::placeOnDecks() {
  SyncUnits();
  for (int side = 0; side < SIDE_COUNT; ++side) {
    for (auto& unit : cards_[side]) {
      // Running actions are stopped first, or they could go on moving the node after it has been
      // placed.
      unit->stopActions();
      // SyncUnits leaves each node's own fAwake as it was, so the face-down look has to be set
      // here.
      unit->ChangeAsleep();
      unit->SetDrawZOrder();
      unit->setVisible(false);
      unit->setScale(1);
      unit->setPosition(DeckPosition(side));
    }
  }
}

bool DuelBaseScene::SkillUsable(int side, int card) {
  if (getCard(side, card)->getSkillType() == UnitState::SKILL_TYPE_NONE) return false;
  // The shared DuelUtils object is copied and put back after the check, so that merely asking
  // about a skill does not change what later steps of the duel get from it. SkillTargetCount does
  // the same.
  const DuelUtils stream = *DuelUtils::GetInstance();
  const bool usable = board_->IsSkillExe(side, card);
  *DuelUtils::GetInstance() = stream;
  return usable;
}

int DuelBaseScene::SkillTargetCount(int side, int card) {
  const DuelUtils stream = *DuelUtils::GetInstance();
  DuelBoard& b = *board_;
  const int n = b.MyDuelSkill.IsSkillEffectTargetNum(side, card, b.Cards, b.DeckIds, b.HandIds, b.GraveIds, b.FieldIds);
  *DuelUtils::GetInstance() = stream;
  return n;
}

// Answers whether there was a layer to release. The caller's own pointer is not reset.
bool DuelBaseScene::ReleaseLayer(engine::Node* layer) {
  if (!layer) return false;
  layer->clearChildren();
  layer->detach();
  return true;
}

// The button handler holds its own copy of retry, which may be empty; the button then calls
// nothing.
void DuelBaseScene::NetworkDisconDialog(engine::Node* parent, std::function<void()> retry) {
  constexpr engine::Size2 kSize{512, 300};
  DialogLayer* dialog = DialogLayer::create(true);
  if (!dialog) return;
  FlexibleWindow* window = dialog->makeTemplateDialogWithText(
      parent, kSize, "リトライ", "", [retry](int) {
        if (retry) retry();
      });
  if (!window) return;
  dialog->setZ(kNetworkErrorLocalZ);
  // Keeps the back key from closing the dialog without retry being called.
  dialog->setBackkeyClose(false);
  // The distance below is measured from the window's top: 50 puts the title at y = 300 - 50 = 250,
  // and 100 puts the upper edge of the message at 200. A size of 0 keeps the label's own text
  // size.
  const auto addLabel = [window, kSize](const char* text, float below, engine::Vec2 anchor, uint16_t size) {
    DecorateLabel* label = DecorateLabel::create();
    if (!label) return;
    if (size > 0) label->setTextSize(size);
    label->setHorizon(engine::HAlign::Centre);
    label->setAnchorPoint(anchor);
    label->setPosition(kSize.w / 2, kSize.h - below);
    label->setText(text);
    window->add(label);
  };
  addLabel("- 通信エラー -", 50, {0.5f, 0.5f}, kNetworkErrorTitleSize);
  addLabel("通信エラーが発生しました。\n電波状況の良い場所で\nリトライしてください。", 100, {0.5f, 1.0f}, 0);
}
