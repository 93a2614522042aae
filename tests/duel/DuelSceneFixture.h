#pragma once
// A duel scene on the headless stage: deck 1 and the current battle's computer deck from
// given unit ids, frame-by-frame runs to a phase, flicks, and quest battles whose server
// calls the scripted transport answers.
#include <algorithm>
#include <string>
#include <vector>

#include "DuelDialogFixture.h"
#include "api/ApiCallTable.h"
#include "api/LocalTables.h"
#include "duel/DuelScene.h"
#include "engine/fx/RigLibrary.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/platform/Prefs.h"
#include "engine/stage/Stage.h"

namespace duelscene {

using P = DuelBaseScene::E_PHASE;

constexpr int kNpcDeckId = 7;

class DuelSceneFixture : public duelfixture::DuelDialogFixture {
 protected:
  void SetUp() override {
    DuelDialogFixture::SetUp();
    for (const char* rig : {"main_count/main_count.ExportJson"}) engine::RigLibrary::shared().loadFile(rig);
  }
  void TearDown() override {
    engine::Stage::instance().actions().stopEverything();
    DuelDialogFixture::TearDown();
  }

  // Deck 1 holds the player's units in order; the battle's computer deck the given ids.
  DuelScene* start(const std::vector<int>& playerUnits, const std::vector<int>& npcUnits, int battleId = -1) {
    GameStatus& game = GameStatus::getInstance();
    std::string deck;
    for (size_t i = 0; i < playerUnits.size(); ++i) {
      GameStatus::PlayerCardData card;
      card.serial = i + 1;
      card.unitId = playerUnits[i];
      card.currentGrade = 3;
      card.skillOpenFlag = 1;
      game.playerCards.push_back(card);
      deck += std::to_string(i + 1) + ",";
    }
    game.leaderSerial = 1;
    engine::Prefs::shared().setString("deck_0", deck);
    NpcDeck::NpcDeck_Data row;
    row.id = kNpcDeckId;
    std::copy(npcUnits.begin(), npcUnits.end(), row.unitId.begin());
    game.npcDeck.rows = {row};
    game.currentBattle = QuestData::QesStatus_Data{};
    game.currentBattle.battleId = battleId;
    game.currentBattle.npcDeckId = kNpcDeckId;
    game.currentBattle.image = "bg_none";
    engine::Scene* scene = DuelScene::createScene();
    engine::Stage::instance().replace(scene);
    h.step();
    duel = dynamic_cast<DuelScene*>(scene->children().at(0).get());
    return duel;
  }
  bool runUntil(P phase, int frames = 600) {
    return h.advanceUntil([&] { return duel->getPhase() == phase; }, frames);
  }
  // The point of a card's node in design space (the board layer sits at the origin here).
  engine::Vec2 at(int side, int card) const { return duel->getCard(side, card)->position(); }
  int handCard(int slot) const { return duel->board().HandIds[0][slot]; }
  void flick(engine::Vec2 from, engine::Vec2 by) {
    h.touchBegin(0, from);
    h.step();
    h.touchMove(0, {from.x + by.x, from.y + by.y});
    h.step();
    h.touchEnd(0, {from.x + by.x, from.y + by.y});
    h.step();
  }

  // Battles 11 and 12 make stage 1 of quest 1 (or of the given quest), battle 13 stage 2.
  void useStage(int questId) {
    GameStatus& game = GameStatus::getInstance();
    game.questData.rows.clear();
    for (int id : {11, 12, 13}) {
      QuestData::QesStatus_Data row;
      row.questId = questId;
      row.battleId = id;
      row.stageNo = id == 13 ? 2 : 1;
      row.stamina = 4;
      row.npcDeckId = kNpcDeckId;
      row.image = "bg_none";
      game.questData.rows.push_back(row);
    }
    game.questData.openFlags.assign(3, 0);
    game.questData.clearFlags.assign(3, false);
  }
  // A quest battle whose board is ready; the server answers everything with the rewards.
  DuelScene* startQuest(int battleId, int questId, const TableRows& rewards = {}) {
    if (!start({17, 17, 17}, {40, 40, 40}, battleId)) return nullptr;
    useStage(questId);
    GameStatus& game = GameStatus::getInstance();
    game.currentBattle = game.questData.getButtleStatus(battleId);
    game.currentBattle.userExp = 30;
    game.currentBattle.gold = 120;
    game.unitRecode.assign(50, GameStatus::RECODE_UNSEEN);
    answerWith(rewards);
    if (!runUntil(P::E_PHASE_PLAYER_TURN)) return nullptr;
    return duel;
  }
  void answerWith(const TableRows& rewards) {
    const ApiCallInfo* info = ApiCallTable::byName("clearBattle");
    h.http().setFallback({200, LocalTables::encode(LocalTables::rowsJson(rewards), info->pair), 2});
  }
  void endWith(int result) {
    duel->stopActions();
    duel->board().Result = result;
    duel->setPhase(P::E_PHASE_RESULT);
  }
  bool settled(int frames = 600) {
    return h.advanceUntil([&] { return duel->apiManager.getNetworkState() == NETWORK_IDLE; }, frames);
  }

  DuelScene* duel = nullptr;
};

}  // namespace duelscene
