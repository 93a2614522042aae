/*
 * Builds quest tables from three small in-memory masters and checks the joined rows, the flags and
 * the lookups. The masters are text cells keyed by text ids, and setMasterData joins them into
 * rows sorted by battle number. openFlags and clearFlags run parallel to those rows, so an
 * expected flag list is read against the order 9, 10, 11, 100. Progress then reaches the flags
 * either battle by battle through setStageClear or in bulk through setClearMasterData, and the
 * lookups read the sorted rows.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/QuestData.h"
#include "engine/base/LogCapture.h"

namespace {

// The three arguments are the cells that differ between battles; the rest are constants that the
// join test expects back. The colour cell is 257 on purpose, one more than a byte can count, so
// the built row must show 257 - 256 = 1.
Row battle(const std::string& stage, const std::string& id2, const std::string& opensAfter) {
  return {{"stage_id", stage}, {"id2", id2}, {"open_battle_id", opensAfter}, {"image", "bg_" + id2},
          {"stamina", "5"}, {"ai_id", "2"}, {"npc_deck_id", "3"}, {"leader_unit_id", "4"},
          {"first_lottery_id", "6"}, {"user_exp", "70"}, {"gold", "80"}, {"lottery_id", "9"},
          {"get_color_id", "257"}, {"sequence", "1"}};
}

// Quest 1 has stages 1 (battles 9, 10) and 2 (battle 11); quest 2 has stage 3 (battle 100).
struct Masters {
  TableRows quests = {{"1", {{"name", "始まりの森"}}}, {"2", {{"name", "二の章"}}}};
  TableRows stages = {{"1", {{"quest_id", "1"}, {"id2", "1"}, {"name", "森の入口"}, {"battle_number", "2"}}},
                      {"2", {{"quest_id", "1"}, {"id2", "2"}, {"name", "森の奥"}, {"battle_number", "1"}}},
                      {"3", {{"quest_id", "2"}, {"id2", "1"}, {"name", "丘"}, {"battle_number", "1"}}}};
  // Each battle names the one before it as its opener: 10 waits for 9, 11 for 10 and 100 for 11.
  // Battle 9 names 0, which makes it the only one open after a build.
  TableRows battles = {{"10", battle("1", "2", "9")}, {"100", battle("3", "1", "11")}, {"9", battle("1", "1", "0")},
                       {"11", battle("2", "1", "10")}};
};

QuestData built(const Masters& m = Masters()) {
  QuestData q;
  q.setMasterData(m.quests, m.stages, m.battles);
  return q;
}

std::vector<int> ids(const QuestData& q) {
  std::vector<int> out;
  for (const auto& r : q.rows) out.push_back(r.battleId);
  return out;
}

}  // namespace

TEST(QuestData, BuildSortsByBattleIdAndOpensOnlyTheFirstBattles) {
  const QuestData q = built();
  EXPECT_EQ(ids(q), (std::vector<int>{9, 10, 11, 100}));  // keys iterate "10", "100", "11", "9"
  EXPECT_EQ(q.openFlags, (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(q.clearFlags, (std::vector<bool>{false, false, false, false}));
}

TEST(QuestData, BuildJoinsTheThreeMasters) {
  // The row is copied, because the table returned by built() is gone at the end of this statement.
  const auto r = built().rows[1];
  EXPECT_EQ(r.rowKey, 10);
  EXPECT_EQ(r.questId, 1);
  EXPECT_EQ(r.questName, "始まりの森");
  EXPECT_EQ(r.stageNo, 1);
  EXPECT_EQ(r.stageName, "森の入口");
  EXPECT_EQ(r.openBattleId, 9);
  EXPECT_EQ(r.image, "bg_2");
  EXPECT_EQ(r.stamina, 5);
  EXPECT_EQ(r.aiId, 2);
  EXPECT_EQ(r.npcDeckId, 3);
  EXPECT_EQ(r.leaderUnitId, 4);
  EXPECT_EQ(r.firstLotteryId, 6);
  EXPECT_EQ(r.userExp, 70);
  EXPECT_EQ(r.gold, 80);
  EXPECT_EQ(r.lotteryId, 9);
  EXPECT_EQ(r.battleNo, 2);
  EXPECT_EQ(r.battleNumber, 2);
  EXPECT_EQ(r.getColorId, 1);  // 257 truncated to a byte
}

TEST(QuestData, ASecondBuildStartsFromFreshFlags) {
  QuestData q = built();
  q.setStageClear(9);
  // Only the rows are emptied by hand. The flags still hold the opened battle 10 and the cleared
  // battle 9, so the build itself has to replace them, with four entries and not eight.
  q.rows.clear();
  const Masters m;
  q.setMasterData(m.quests, m.stages, m.battles);
  EXPECT_EQ(q.openFlags, (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(q.clearFlags, (std::vector<bool>{false, false, false, false}));
}

TEST(QuestData, BuildSkipsABattleWhoseStageIsMissing) {
  Masters m;
  // There is no stage 7, so the join fails at that stage's quest_id cell, which is the cell the
  // log line names.
  m.battles["12"] = battle("7", "1", "0");
  // The capture has to exist before the build, as the message is logged during it.
  engine::LogCapture log;
  const QuestData q = built(m);
  EXPECT_EQ(ids(q), (std::vector<int>{9, 10, 11, 100}));
  EXPECT_TRUE(log.contains("master_battles: row \"12\" skipped, no cell \"7\" / \"quest_id\""));
}

TEST(QuestData, AddDataTakesExactly19Cells) {
  QuestData q;
  q.addData(std::vector<std::string>(18, "1"));
  EXPECT_TRUE(q.rows.empty());
  q.addData(std::vector<std::string>(19, "1"));
  EXPECT_EQ(q.rows.size(), 1u);
}

TEST(QuestData, StageClearOpensTheFollowersAndClearsTheBattle) {
  QuestData q = built();
  // Battle 10 is the one row whose openBattleId is 9, so only the second flag changes. Battle 11
  // waits for 10 and stays closed.
  q.setStageClear(9);
  EXPECT_EQ(q.openFlags, (std::vector<uint8_t>{1, 1, 0, 0}));
  EXPECT_TRUE(q.isStageClear(9));
  EXPECT_FALSE(q.isStageClear(10));
}

TEST(QuestData, ClearTableIsPositional) {
  QuestData q = built();
  engine::LogCapture log;
  // Four clear rows for four battles: row 4 has no battle after it and changes nothing.
  q.setClearMasterData(numberedRows({{{"count", "1"}}, {{"count", "2"}}, {{"count", "0"}}, {{"count", "1"}}}));
  // Row n of the clear table belongs to the nth sorted battle, whatever its id. Counts 1 and 2
  // clear battles 9 and 10 and open 10 and 11; the 0 in row 3 leaves 11 uncleared and 100 closed.
  EXPECT_EQ(q.clearFlags, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(q.openFlags, (std::vector<uint8_t>{1, 1, 1, 0}));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"setClearMasterData->MapSize:4", "finish ClearMasterData"}));

  // A count of 0 closes the battle after it again.
  q.setClearMasterData(numberedRows({{{"count", "1"}}, {{"count", "0"}}}));
  EXPECT_EQ(q.openFlags, (std::vector<uint8_t>{1, 1, 0, 0}));
  EXPECT_EQ(q.clearFlags, (std::vector<bool>{true, false, false, false}));
}

TEST(QuestData, EmptyClearTableOpensTheFirstBattles) {
  QuestData q = built();
  // A build has already opened battle 9. Closing everything first proves that the empty clear
  // table opens it.
  q.openFlags.assign(4, 0);
  engine::LogCapture log;
  q.setClearMasterData({});
  EXPECT_EQ(q.openFlags, (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_TRUE(log.contains("no data!"));
}

TEST(QuestData, LookupsAndLastBattleTests) {
  const QuestData q = built();
  EXPECT_EQ(q.getButtleStatus(11).stageName, "森の奥");
  EXPECT_EQ(q.getButtleStatus(55).battleId, 9);  // unknown: the first row
  EXPECT_EQ(q.getNextQuestData(10).battleId, 11);
  EXPECT_EQ(q.getNextQuestData(100).battleId, 100);  // the last row answers itself

  EXPECT_FALSE(q.isQuestLastBattle(10));
  EXPECT_TRUE(q.isQuestLastBattle(11));   // quest 2 follows
  EXPECT_TRUE(q.isQuestLastBattle(100));  // the table's last battle
  EXPECT_FALSE(q.isQuestLastBattle(55));  // no such battle

  EXPECT_FALSE(q.isStageLastBattle(9));
  EXPECT_TRUE(q.isStageLastBattle(10));   // stage 2 follows
  EXPECT_TRUE(q.isStageLastBattle(11));   // falls through to the quest test
  EXPECT_TRUE(q.isStageLastBattle(100));
  // The second argument stands in for the battle's own stage number. Battle 10, which follows, is
  // in stage 1 and so differs from 0, although both battles share a stage.
  EXPECT_TRUE(q.isStageLastBattle(9, 0));  // an explicit stage number
}

TEST(QuestData, AnEmptyTableAnswersNoBattle) {
  const QuestData q;
  EXPECT_EQ(q.getButtleStatus(3).battleId, -1);
  EXPECT_EQ(q.getNextQuestData(3).battleId, -1);
  // The id -1 equals the one in the default row that an empty table answers with, and still must
  // not count as a last battle.
  EXPECT_FALSE(q.isQuestLastBattle(-1, 1));
  EXPECT_FALSE(q.isStageLastBattle(-1, 1));
  EXPECT_FALSE(q.isStageClear(0));
}
