// The data setting reads each stored table through its reader into its setter.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "api/ApiCallTable.h"
#include "api/LocalTables.h"
#include "data/DataSetting.h"
#include "engine/platform/Prefs.h"

namespace {

// Stores rows as the answer of that call is stored.
void storeAnswer(const std::string& apiName, const TableRows& rows) {
  // The call table supplies both the table name and the cipher pair. A failed ASSERT leaves only
  // this helper, so the test itself would go on without the stored table.
  const ApiCallInfo* info = ApiCallTable::byName(apiName);
  ASSERT_TRUE(info);
  LocalTables::storeRows(info->table, rows, info->pair);
}

class DataSettingTest : public ::testing::Test {
 protected:
  // The settings store is shared by the whole process, so it is emptied on both sides of a test to
  // keep tables from leaking into the next one.
  void SetUp() override { engine::Prefs::shared().clear(); }
  void TearDown() override { engine::Prefs::shared().clear(); }

  GameStatus status;
  UnitData units;
  RefusalRecorder dialogs;
};

}  // namespace

TEST_F(DataSettingTest, ThePlayersTablesReachTheirSetters) {
  storeAnswer("getUser", {{"0",
                           {{"name", "ミナ"}, {"id_str", "U1"}, {"exp", "10"}, {"rank_id", "2"}, {"stamina", "9"}, {"stamina_max", "20"},
                            {"deck_number", "2"}, {"gold", "300"}, {"crystal", "4"}, {"ticket", "1"},
                            {"ticket_max", "5"}, {"duel_rank_id", "1"}, {"duel_point", "0"}, {"unit_number", "2"},
                            {"unit_max", "60"}, {"wins", "0"}, {"loses", "0"}, {"current_consecutive_wins", "0"}}}});
  // The row key is the unit's serial, and protect "2" carries the leader mark, which is why
  // leaderSerial is expected to be 31.
  storeAnswer("getUserUnits", {{"31", {{"unit_id", "17"}, {"current_grade", "1"}, {"current_cost", "0"},
                                       {"skill_open_flag", "0"}, {"protect", "2"}, {"deck_id", "1"}}}});
  // Row n counts the clears of stage n. A count of 1 in row 1 marks stage 1 cleared and opens
  // stage 2; the 0 in row 2 leaves stage 3 closed.
  storeAnswer("getBattleClearFlag", numberedRows({{{"count", "1"}}, {{"count", "0"}}}));
  storeAnswer("getBook", {{"17", {{"status", "2"}}}});
  storeAnswer("getNewNotice", {{"5", {{"gift_id", "1"}, {"read_flag", "0"}, {"item_id", "3"}, {"unit_id", "0"},
                                      {"amount", "50"}, {"title", "お知らせ"}, {"description", "本文"}}}});
  // No battle master is loaded here, so the three stages and their flags are set up by hand, with
  // only the first one open.
  status.questData.rows.resize(3);
  status.questData.openFlags = {1, 0, 0};
  status.questData.clearFlags = {false, false, false};

  DataSetting::setUserData(status);
  EXPECT_EQ(status.playerStatus.name, "ミナ");
  EXPECT_EQ(status.playerStatus.deckNumber, 2);
  ASSERT_EQ(status.playerCards.size(), 1u);
  EXPECT_EQ(status.playerCards[0].unitId, 17);
  EXPECT_EQ(status.leaderSerial, 31u);
  EXPECT_EQ(status.questData.clearFlags, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(status.questData.openFlags, (std::vector<uint8_t>{1, 1, 0}));
  EXPECT_EQ(status.getUnitRecode(17), GameStatus::RECODE_DETAIL);
  ASSERT_EQ(status.noticeTable.size(), 1u);
  EXPECT_EQ(status.noticeTable[0].title, "お知らせ");
}

TEST_F(DataSettingTest, AnEmptyStoreKeepsTheUnitTableAndEmptiesTheBattleTable) {
  // The tables start out filled, since a check for emptiness would prove nothing on tables that
  // were empty before the call.
  units.unitTable = {UnitData::placeholderRow(0), UnitData::placeholderRow(1)};
  status.questData.rows.resize(2);
  status.helpTable.resize(1);
  DataSetting::setMasters(status, units);
  EXPECT_EQ(units.unitTable.size(), 2u);
  EXPECT_TRUE(status.questData.rows.empty());
  EXPECT_TRUE(status.helpTable.empty());
  EXPECT_TRUE(status.rankTable.empty());
  EXPECT_TRUE(status.npcDeck.rows.empty());
}

TEST_F(DataSettingTest, AnUnreadableUserTableKeepsThePlayerAndReadsNothingElse) {
  status.playerStatus.tutorialProgress = 99;
  status.playerStatus.gold = 70;
  // This units table is readable on purpose: playerCards staying empty below shows that reading
  // stopped at the user table.
  storeAnswer("getUserUnits", {{"31", {{"unit_id", "17"}, {"current_grade", "1"}, {"current_cost", "0"},
                                       {"skill_open_flag", "0"}, {"protect", "2"}, {"deck_id", "1"}}}});
  for (const char* stored : {"garbage", "e30="}) {  // not Base64 of a cipher text; "{}" in Base64
    // The text goes in as it is, without the enciphering storeAnswer applies, so the reader meets
    // damaged data.
    LocalTables::setMaster("user", stored);
    EXPECT_FALSE(DataSetting::setUserData(status)) << stored;
    EXPECT_EQ(status.playerStatus.tutorialProgress, 99) << stored;
    EXPECT_EQ(status.playerStatus.gold, 70) << stored;
    EXPECT_TRUE(status.playerCards.empty()) << stored;
  }

  // A store that never held a user starts a new record.
  engine::Prefs::shared().clear();
  // A missing user table counts as success and resets the record, while an unreadable one fails
  // and keeps it. Mixing up the two would wipe a player's progress on a damaged store.
  EXPECT_TRUE(DataSetting::setUserData(status));
  EXPECT_EQ(status.playerStatus.tutorialProgress, 0);
  EXPECT_EQ(status.playerStatus.gold, 0);
}
