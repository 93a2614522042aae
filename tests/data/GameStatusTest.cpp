/*
 * Feeds hand-built server tables to the setters of GameStatus and checks what the record, its
 * lookups and the log then hold. The row builders give complete rows, and a test changes or erases
 * the cells it is about. Several results depend on order: the rank table must be set before the
 * user row that looks up its span, and the deck count and local decks before the owned units.
 * Local decks, the user id and the battle to resume go through the shared settings store, which
 * the fixture empties around each test.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/GameStatus.h"
#include "data/UnitData.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/Prefs.h"

namespace {

class GameStatusTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Prefs::shared().clear(); }
  void TearDown() override { engine::Prefs::shared().clear(); }

  GameStatus status;
  RefusalRecorder dialogs;
};

// exp is the width of the rank and total_exp the EXP at which it begins. In the tables used below
// the widths 23 and 40 put the starts of ranks 2 and 3 at 23 and 63.
Row rankRow(int rank, int exp, int total) {
  return {{"rank", std::to_string(rank)}, {"exp", std::to_string(exp)}, {"total_exp", std::to_string(total)},
          {"stamina_max", "180"}, {"open_date", "x"}};
}

// A full user row; tests that need a faulty one erase or overwrite single cells of a copy.
Row userRow() {
  return {{"name", "アリス"}, {"id_str", "U123"}, {"exp", "150"}, {"rank_id", "3"}, {"stamina", "50"},
          {"stamina_max", "190"}, {"deck_number", "2"}, {"gold", "1000"}, {"crystal", "7"}, {"ticket", "2"},
          {"ticket_max", "6"}, {"duel_rank_id", "4"}, {"duel_point", "40"}, {"unit_number", "30"},
          {"unit_max", "110"}, {"wins", "5"}, {"loses", "3"}, {"current_consecutive_wins", "2"}};
}

// protect holds the leader and favourite marks, and deckId is the server's deck, which counts only
// for a unit that no local deck lists.
Row unitRow(int unitId, int protect, int deckId) {
  return {{"unit_id", std::to_string(unitId)}, {"current_grade", "2"}, {"skill_open_flag", "1"},
          {"current_cost", "30"}, {"protect", std::to_string(protect)}, {"deck_id", std::to_string(deckId)}};
}

std::vector<uint64_t> serials(const GameStatus& s) {
  std::vector<uint64_t> out;
  for (const auto& c : s.playerCards) out.push_back(c.serial);
  return out;
}

}  // namespace

TEST_F(GameStatusTest, ConstructionDefaults) {
  EXPECT_EQ(status.clientVersion, "0.0.12");
  EXPECT_EQ(status.returnPage, 0);
  EXPECT_EQ(status.starterChoice, 0);
  EXPECT_EQ(status.leaderSerial, 0u);
  EXPECT_EQ(status.currentBattle.battleId, -1);
  EXPECT_TRUE(status.playerCards.empty());
  EXPECT_TRUE(status.rankTable.empty());
  EXPECT_TRUE(status.unitRecode.empty());
  EXPECT_TRUE(status.questData.rows.empty());
  EXPECT_TRUE(status.npcDeck.rows.empty());
  EXPECT_EQ(status.playerStatus.stamina, 180);
  // A new record already holds the defaults of PlayerStatus, without a separate call to set them.
  EXPECT_EQ(status.getPlayerData().unitMax, 120);
}

TEST_F(GameStatusTest, NumberedTablesReadRowsOneToN) {
  engine::LogCapture log;
  // The setter counts the rows and then asks for "1" up to that count. Two rows mean "1" and "2"
  // are looked up, so a gap costs both the missing row and the one past the count.
  status.setRankTableMaster({{"1", rankRow(1, 23, 0)}, {"3", rankRow(3, 60, 100)}});
  ASSERT_EQ(status.rankTable.size(), 1u);  // row "2" is missing, row "3" is past the count
  EXPECT_EQ(status.rankTable[0].index, 1);
  EXPECT_EQ(status.rankTable[0].exp, 23);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "rnk_input:2", "master_user_rank: row \"2\" skipped, no cell \"2\" / \"exp\"",
                             "finish rank"}));

  status.setLotteryMaster(numberedRows({{{"gold", "300"}, {"crystal", "0"}}, {{"gold", "0"}, {"crystal", "5"}}}));
  ASSERT_EQ(status.lotteryTable.size(), 2u);
  EXPECT_EQ(status.lotteryTable[1].index, 2);
  EXPECT_EQ(status.lotteryTable[1].crystal, 5);
  EXPECT_TRUE(log.contains("ltr_input:2"));

  status.setHelpTableMaster(numberedRows({{{"title", "遊び方"}, {"description", "本文"}, {"sequence", "1"}}}));
  status.setHelpTableMaster(numberedRows({{{"title", "二"}, {"description", "2"}}}));  // replaces
  ASSERT_EQ(status.helpTable.size(), 1u);
  EXPECT_EQ(status.helpTable[0].title, "二");
}

TEST_F(GameStatusTest, RankLookups) {
  // Rank 3 begins at 63, so 80 EXP is 17 into it. Rank 9 has no row: the whole EXP is returned,
  // and the next span becomes 99999999.
  status.setRankTableMaster(numberedRows({rankRow(1, 23, 0), rankRow(2, 40, 23), rankRow(3, 60, 63)}));
  status.playerStatus.exp = 80;
  status.playerStatus.rank = 1;
  EXPECT_FLOAT_EQ(status.getNowRankExp(), 80.0f);  // rank 1: the whole EXP, rank-1 row or not
  EXPECT_EQ(status.getNextExp(0), 23);
  status.playerStatus.rank = 3;
  EXPECT_FLOAT_EQ(status.getNowRankExp(), 17.0f);
  EXPECT_EQ(status.getNextExp(0), 60);
  status.playerStatus.rank = 9;
  EXPECT_FLOAT_EQ(status.getNowRankExp(), 80.0f);
  EXPECT_EQ(status.getNextExp(0), 99999999);
}

TEST_F(GameStatusTest, NoticesComeInTheTextOrderOfTheirKeys) {
  const Row notice = {{"title", "t"}, {"description", "d"}, {"unit_id", "3"}, {"item_id", "4"}, {"amount", "5"}};
  // These rows are walked by key rather than counted from 1, so gaps do no harm. As text "10"
  // sorts before "9", because '1' is less than '9'.
  status.setNoticeTableMaster({{"9", notice}, {"10", notice}});
  ASSERT_EQ(status.noticeTable.size(), 2u);
  EXPECT_EQ(status.noticeTable[0].id, 10);
  EXPECT_EQ(status.noticeTable[1].id, 9);
  EXPECT_EQ(status.noticeTable[1].unitId, 3);
  EXPECT_EQ(status.noticeTable[1].itemId, 4);
  EXPECT_EQ(status.noticeTable[1].amount, 5);
}

TEST_F(GameStatusTest, PictureBookIsBoundsChecked) {
  // The size comes from the shared unit table, so the test holds when units are added to it.
  const size_t units = UnitData::getInstance().unitTable.size();
  engine::LogCapture log;
  status.setUnitRecodeMaster({});
  // Even an empty answer sizes the book to the unit table, with each entry unseen.
  EXPECT_EQ(status.unitRecode, std::vector<uint8_t>(units, GameStatus::RECODE_UNSEEN));
  EXPECT_TRUE(log.contains("  no status!"));

  // The first index past the end. This row and the one keyed "-1" must be dropped without growing
  // the book, since the keys come from stored data and are used as indexes.
  const std::string past = std::to_string(units);
  status.setUnitRecodeMaster({{"1", {{"status", "1"}}}, {"5", {{"status", "2"}}}, {past, {{"status", "1"}}},
                              {"-1", {{"status", "2"}}}});
  EXPECT_EQ(status.unitRecode.size(), units);
  EXPECT_EQ(status.getUnitRecode(1), GameStatus::RECODE_SEEN);
  EXPECT_EQ(status.getUnitRecode(5), GameStatus::RECODE_DETAIL);
  EXPECT_EQ(status.getUnitRecode(-1), GameStatus::RECODE_UNSEEN);
  EXPECT_EQ(status.getUnitRecode(static_cast<int>(units)), GameStatus::RECODE_UNSEEN);
  // A write out of range is ignored, and the read above answers unseen, so callers need no bounds
  // check of their own.
  status.setUnitRecode(static_cast<int>(units) + 3, GameStatus::RECODE_SEEN);
  EXPECT_EQ(status.unitRecode.size(), units);
  EXPECT_TRUE(log.contains("setUnitRecodeMaster finish"));

  status.TestUnitRecode();  // appends without emptying
  // The entries go in behind the existing ones, which doubles the size and leaves index 5 as it
  // was.
  EXPECT_EQ(status.unitRecode.size(), 2 * units);
  EXPECT_EQ(status.getUnitRecode(5), GameStatus::RECODE_DETAIL);
}

TEST_F(GameStatusTest, UserRowFillsTheRecordAndStoresTheUserId) {
  // The user row carries only a rank number. The span is looked up while that row is read, so the
  // rank table has to be there first; rank 3 then gives a rankExp of 60.
  status.setRankTableMaster(numberedRows({rankRow(1, 23, 0), rankRow(2, 40, 23), rankRow(3, 60, 63)}));
  status.playerStatus.tutorialProgress = 30;
  engine::LogCapture log;
  status.setUserMaster({{"0", userRow()}});
  const auto& p = status.playerStatus;
  EXPECT_EQ(p.name, "アリス");
  EXPECT_EQ(p.rank, 3);
  EXPECT_EQ(p.rankExp, 60);
  EXPECT_EQ(p.exp, 150);
  EXPECT_EQ(p.stamina, 50);
  EXPECT_EQ(p.staminaMax, 190);
  EXPECT_EQ(p.deckNumber, 2);
  EXPECT_EQ(p.gold, 1000);
  EXPECT_EQ(p.crystal, 7);
  EXPECT_EQ(p.ticket, 2);
  EXPECT_EQ(p.ticketMax, 6);
  EXPECT_EQ(p.duelRank, 4);
  EXPECT_EQ(p.duelPoint, 40);
  EXPECT_EQ(p.unitNumber, 30);
  EXPECT_EQ(p.unitMax, 110);
  EXPECT_EQ(p.wins, 5);
  EXPECT_EQ(p.loses, 3);
  EXPECT_EQ(p.currentConsecutiveWins, 2);
  EXPECT_EQ(p.tutorialProgress, 30);  // not a server field
  EXPECT_EQ(p.goldMax, 9999);
  EXPECT_EQ(status.userIdStr, "U123");
  // The id is written to the settings store as well as to the record, so it outlives this object.
  EXPECT_EQ(engine::Prefs::shared().getString("Title_UserID"), "U123");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"setUserMaster", "turn-1", "turn-2", "setUserMaster finish"}));
}

TEST_F(GameStatusTest, RankSpanFallsBackWhenTheRankTableIsShort) {
  struct Case {
    std::vector<Row> ranks;
    std::string rankId;
    int expected;
  };
  const std::vector<Case> cases = {
      {{}, "3", 23},                                     // empty table: the initial span
      {{rankRow(1, 23, 0), rankRow(2, 40, 23)}, "0", 23},  // rank 0 reads element 0
      {{rankRow(5, 90, 0)}, "5", 90},                    // past the table: the row of that rank
      {{rankRow(1, 23, 0)}, "-2", 23},
  };
  for (const auto& c : cases) {
    // The cases run on one record, and each replaces the rank table of the case before. The third
    // leaves a span of 90, so the last one also shows that a negative rank does not keep an old
    // span.
    status.setRankTableMaster(numberedRows(c.ranks));
    Row user = userRow();
    user["rank_id"] = c.rankId;
    status.setUserMaster({{"0", user}});
    EXPECT_EQ(status.playerStatus.rankExp, c.expected) << c.rankId;
  }
}

TEST_F(GameStatusTest, AnEmptyUserTableKeepsTheRecordUnlessNoUserWasEverStored) {
  // Nonzero values, so that a reset could not pass for a kept record.
  status.playerStatus.tutorialProgress = 99;
  status.playerStatus.gold = 5;
  engine::LogCapture log;
  EXPECT_FALSE(status.setUserMaster({}));
  EXPECT_EQ(status.playerStatus.tutorialProgress, 99);
  EXPECT_EQ(status.playerStatus.gold, 5);
  EXPECT_TRUE(log.contains("  no status!"));

  // A fresh store: the record starts anew.
  EXPECT_TRUE(status.setUserMaster({}, false));
  EXPECT_EQ(status.playerStatus.tutorialProgress, 0);
  EXPECT_EQ(status.playerStatus.gold, 0);
}

TEST_F(GameStatusTest, AUserRowWithoutAStoredOnlyFieldReadsTheRestAndLogsTheMissingOne) {
  // Values the row would overwrite, so the checks below can tell a kept field from one that was
  // read.
  status.playerStatus.loses = 8;
  status.playerStatus.duelPoint = 11;
  Row user = userRow();
  user.erase("loses");
  user.erase("duel_point");
  engine::LogCapture log;
  // Missing loses and duel_point cells are tolerated: the old values stay, each gap is logged, and
  // the call still succeeds.
  EXPECT_TRUE(status.setUserMaster({{"0", user}}));
  EXPECT_EQ(status.playerStatus.gold, 1000);
  EXPECT_EQ(status.playerStatus.wins, 5);
  EXPECT_EQ(status.playerStatus.loses, 8);
  EXPECT_EQ(status.playerStatus.duelPoint, 11);
  EXPECT_EQ(status.userIdStr, "U123");
  EXPECT_TRUE(log.contains("user: row \"0\" has no cell \"loses\", kept 8"));
  EXPECT_TRUE(log.contains("user: row \"0\" has no cell \"duel_point\", kept 11"));
  EXPECT_TRUE(log.contains("setUserMaster finish"));
}

TEST_F(GameStatusTest, AUserRowWithoutAFieldOfPlayChangesNothingAndFails) {
  status.playerStatus.gold = 5;
  Row user = userRow();
  // Unlike the two cells above, stamina is required. The row is refused as a whole: gold stays 5
  // although its cell is present, and no user id is taken over.
  user.erase("stamina");
  engine::LogCapture log;
  EXPECT_FALSE(status.setUserMaster({{"0", user}}));
  EXPECT_EQ(status.playerStatus.gold, 5);
  EXPECT_TRUE(status.userIdStr.empty());
  EXPECT_TRUE(log.contains("user: row \"0\" skipped, no cell \"0\" / \"stamina\""));
  EXPECT_FALSE(log.contains("setUserMaster finish"));
}

TEST_F(GameStatusTest, OwnedUnitsComeInSerialTextOrderWithLeaderAndLocalDecks) {
  // The deck count limits how many local decks are read, so it must be set before the units.
  status.playerStatus.deckNumber = 2;
  auto& prefs = engine::Prefs::shared();
  // Deck 1 lists serial 10, an empty slot written as 0, and serial 77, which is not owned. Neither
  // of the last two may create a card or disturb the others.
  prefs.setString("deck_0", "10,0,77,");
  prefs.setString("deck_1", "10,");  // deck 2 also lists serial 10: the higher deck wins
  status.setUserUnitMaster({{"9", unitRow(3, GameStatus::PROTECT_LEADER, 4)}, {"10", unitRow(5, 0, 0)},
                            {"11", unitRow(6, GameStatus::PROTECT_FAVORITE, 1)}});
  EXPECT_EQ(serials(status), (std::vector<uint64_t>{10, 11, 9}));
  EXPECT_EQ(status.leaderSerial, 9u);
  EXPECT_EQ(status.getLeaderUnitID(), 3);
  // The server row says deck 0, but a local deck takes precedence over it.
  EXPECT_EQ(status.getPlayerCardData(10)->deckId, 2);
  EXPECT_EQ(status.getPlayerCardData(11)->deckId, 1);  // in no local deck: the server's deck id
  EXPECT_EQ(status.getPlayerCardData(9)->deckId, 4);
  const auto* card = status.getPlayerCardData(11);
  EXPECT_EQ(card->unitId, 6);
  EXPECT_EQ(card->currentGrade, 2);
  EXPECT_EQ(card->skillOpenFlag, 1);
  EXPECT_EQ(card->currentCost, 30);
  EXPECT_EQ(card->protect, GameStatus::PROTECT_FAVORITE);

  // A table without a leader bit keeps the leader serial.
  status.setUserUnitMaster({{"10", unitRow(5, 0, 0)}});
  EXPECT_EQ(status.leaderSerial, 9u);
  // The leader serial 9 is kept although that unit is gone, so the lookup finds no card and
  // answers 0. Callers must expect 0 even when leaderSerial is set.
  EXPECT_EQ(status.getLeaderUnitID(), 0);
  status.setUserUnitMaster({});
  EXPECT_TRUE(status.playerCards.empty());
  EXPECT_EQ(status.getLeaderUnitID(), 0);
}

TEST_F(GameStatusTest, AHugeDeckCountReadsOnlyTheStoredDecks) {
  // The largest int. Looping up to it would take billions of lookups and overflow a counter that
  // runs to count + 1, so the read has to stop at deck_4, which is deck 5.
  status.playerStatus.deckNumber = 2147483647;
  engine::Prefs::shared().setString("deck_4", "10,");
  engine::Prefs::shared().setString("deck_5", "11,");  // beyond the stored decks: never read
  status.setUserUnitMaster({{"10", unitRow(5, 0, 0)}, {"11", unitRow(6, 0, 1)}});
  EXPECT_EQ(status.getPlayerCardData(10)->deckId, 5);
  EXPECT_EQ(status.getPlayerCardData(11)->deckId, 1);
}

TEST_F(GameStatusTest, DecksReadFromTheStore) {
  engine::Prefs::shared().setString("deck_0", "5,0,7,");
  engine::Prefs::shared().setString("deck_1", "5,");
  status.addPlayerUnit(40);
  // Seven units get the serials 1 to 7 in the order they were added, with unit ids 40 to 46, so
  // the stored decks name owned serials.
  for (int i = 0; i < 6; ++i) status.addPlayerUnit(41 + i);  // serials 1..7
  EXPECT_EQ(status.loadDeck(1), (std::vector<uint64_t>{5, 0, 7}));
  // loadDeck keeps the 0 of an empty slot, so positions are preserved, while getDeckCardData
  // returns only real cards.
  const auto cards = status.getDeckCardData(1);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0]->serial, 5u);
  EXPECT_EQ(cards[1]->serial, 7u);
  EXPECT_TRUE(status.loadDeck(2).empty());  // deckNumber is 1
  EXPECT_TRUE(status.loadDeck(0).empty());
  // Removing a unit does not have to clean the stored decks: "deck_0" still lists 7, and the
  // lookup filters it out.
  status.delPlayerUnit(7);
  EXPECT_EQ(status.getDeckCardData(1).size(), 1u);  // a serial no longer owned is left out

  engine::Prefs::shared().setString("deck_4", "3,");
  status.playerStatus.deckNumber = 5;
  EXPECT_EQ(status.loadDeck(5), (std::vector<uint64_t>{3}));  // deck d is stored under "deck_<d - 1>"
  EXPECT_EQ(status.loadDeck(3), (std::vector<uint64_t>{}));   // never stored
}

TEST_F(GameStatusTest, AddedAndRemovedUnits) {
  status.addPlayerUnit(12);
  status.addPlayerUnit(13);
  status.addPlayerUnit(14);
  status.delPlayerUnit(2);
  // Removing a serial that is not owned does nothing.
  status.delPlayerUnit(99);
  // Serials are not renumbered after a removal, so those held in decks or as leader stay valid.
  EXPECT_EQ(serials(status), (std::vector<uint64_t>{1, 3}));
  const auto& added = status.playerCards.back();
  EXPECT_EQ(added.unitId, 14);
  EXPECT_EQ(added.currentGrade, 1);
  EXPECT_EQ(added.deckId, 0);
  EXPECT_EQ(status.searchPlayerUnit(2), nullptr);
}

TEST_F(GameStatusTest, UnitSlotCheckBeforeABattle) {
  for (int i = 0; i < 24; ++i) status.addPlayerUnit(1);
  // Exactly 24 units still pass on a new record; the 25th is refused.
  EXPECT_EQ(status.checkUserUnitLimit(someLayer()), 1);
  status.addPlayerUnit(1);
  EXPECT_EQ(status.checkUserUnitLimit(someLayer()), 0);
  // One dialog in total also proves that the passing check showed none.
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].message, "ユニット数が上限を超えています。\nクエストは実行できません。");
  EXPECT_EQ(dialogs.shown[0].button, "Ｏ　Ｋ");
  EXPECT_EQ(dialogs.shown[0].labelY, 128.0f);
}

TEST_F(GameStatusTest, BattleToResume) {
  EXPECT_EQ(status.getContinue(), 0);
  status.setContinue(12);
  EXPECT_EQ(status.getContinue(), 12);
  // The value is stored at once, not only held in memory.
  EXPECT_EQ(engine::Prefs::shared().getInt("ContinueID"), 12);
}

TEST_F(GameStatusTest, DeveloperCardSet) {
  status.TestCardData2();
  // The set gives serials 1 to 5 without any server table.
  EXPECT_EQ(serials(status), (std::vector<uint64_t>{1, 2, 3, 4, 5}));
  status.leaderSerial = 2;
  EXPECT_EQ(status.getLeaderUnitID(), 2);
}
