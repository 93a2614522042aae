// The duel's paid calls against the local server when their answer is lost: the server
// applies the call and drops its answer on every send, the duel offers "リトライ", and the
// retry, sent with the call's first transaction id, is answered from the server's log
// without a second charge.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <ctime>
#include <string>

#include "DuelSceneFixture.h"
#include "api/Api2.h"
#include "api/ApiCallType.h"
#include "duel/DuelScene.h"
#include "scenes/LocalServer.h"
#include "server/ControlInterface.h"
#include "server/ServerCore.h"

namespace {

using P = DuelBaseScene::E_PHASE;

class DuelRetryOnServer : public duelscene::DuelSceneFixture {
 protected:
  DuelRetryOnServer() : control(loopbackServer().core()) {}

  // A registered player with battle 1 started on the server, the server's clock held
  // still so that no stamina comes back meanwhile.
  void playerInBattleOne() {
    useLocalServer();
    control.clock("{\"now\":" + std::to_string(std::time(nullptr)) + "}");
    for (int code : {API_REGISTER_USER, API_GET_USER, API_START_BATTLE}) {
      Api2::start(code, code == API_REGISTER_USER ? "リトライ" : code == API_START_BATTLE ? "1" : "", "");
      ASSERT_TRUE(h.advanceUntilReal([code] { return Api2::statusOf(code) == API_STATUS_FINISHED; })) << code;
      ASSERT_EQ(Api2::errorOf(code), API_ERROR_NONE) << code;
    }
    idStr = Api2::readUser()["0"]["id_str"];
    ASSERT_FALSE(idStr.empty());
  }
  long long onServer(const char* field) {
    rapidjson::Document state;
    state.Parse(control.state(idStr).c_str());
    return state.HasMember("user") ? state["user"][field].GetInt64() : -1;
  }
  // Every send of the call runs on the server and loses its answer.
  void loseEveryAnswerOf(const std::string& path) {
    const int sends = Api2::retryCount + 1;
    ASSERT_EQ(control.fault("{\"target\":\"" + path + "\",\"kind\":\"drop\",\"count\":" + std::to_string(sends) + "}"),
              "{\"ok\":true}");
  }
  void retryOnce() {
    ASSERT_TRUE(h.advanceUntilReal([&] { return duelfixture::buttonLabelled(duel->getAPILayer(), "リトライ"); }));
    h.step(30);  // past the dialog's opening
    tapButton(duel->getAPILayer(), "リトライ");
    ASSERT_TRUE(h.advanceUntilReal([&] { return duel->getPhase() == P::E_PHASE_EXIT; }));
  }

  ControlInterface control;
  std::string idStr;
};

TEST_F(DuelRetryOnServer, AContinueWhoseAnswerWasLostIsChargedOnceAfterTheRetry) {
  playerInBattleOne();
  ASSERT_EQ(control.grant("{\"id_str\":\"" + idStr + "\",\"crystal\":3}").find("error"), std::string::npos);
  const long long crystals = onServer("crystal");
  ASSERT_TRUE(startQuest(11, 5));
  GameStatus& game = GameStatus::getInstance();
  game.playerStatus.crystal = 2;
  endWith(-1);
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getResultLayer() != nullptr; }, 600));
  ASSERT_EQ(duel->getResultLayer()->getType(), DuelResultDialog::E_DIALOG_QUEST_CONTINUE);

  loseEveryAnswerOf("quest/continue");
  duel->getResultLayer()->setPushNum(DuelResultDialog::E_PUSH_CONTINUE_YES);
  retryOnce();
  EXPECT_EQ(onServer("crystal"), crystals - 1);
  EXPECT_EQ(game.playerStatus.crystal, 1);
}

TEST_F(DuelRetryOnServer, ANextBattleWhoseAnswerWasLostIsChargedOnceAfterTheRetry) {
  playerInBattleOne();
  ASSERT_TRUE(start({17, 17, 17}, {40, 40, 40}, 1));
  GameStatus& game = GameStatus::getInstance();
  game.questData.rows.clear();
  for (int id : {1, 2}) {
    QuestData::QesStatus_Data row;
    row.questId = 5;
    row.battleId = id;
    row.stageNo = 1;
    row.stamina = 1;
    row.npcDeckId = duelscene::kNpcDeckId;
    row.image = "bg_none";
    game.questData.rows.push_back(row);
  }
  game.questData.openFlags.assign(2, 0);
  game.questData.clearFlags.assign(2, false);
  game.currentBattle = game.questData.getButtleStatus(1);
  game.playerStatus.stamina = 50;
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getPhase() == P::E_PHASE_TUTORIAL; }, 600));  // battle 1's page
  endWith(1);
  ASSERT_TRUE(h.advanceUntilReal([&] { return duel->getResultLayer() != nullptr; }));  // cleared on the server
  const long long stamina = onServer("stamina");
  const long long cost = loopbackServer().core().content.number("master_battles", "2", "stamina");
  ASSERT_GT(cost, 0);

  loseEveryAnswerOf("quest/startBattle");
  duel->getResultLayer()->setPushNum(DuelResultDialog::E_PUSH_NEXT);
  retryOnce();
  EXPECT_EQ(onServer("stamina"), stamina - cost);
  EXPECT_EQ(game.currentBattle.battleId, 2);
}

}  // namespace
