// The generated content as the client's own readers take it.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "api/Api2.h"
#include "data/DataSetting.h"
#include "data/UnitData.h"
#include "engine/TempDir.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/Prefs.h"
#include "server/GameContent.h"
#include "server/content/ContentFiles.h"
#include "server/content/ContentJson.h"
#include "server/content/ContentNames.h"

namespace {

// Prices are compared exactly, with no tolerance, so both readers must turn the same text into the
// same number. For the three memcmp fields, sizeof covers the whole content only while they stay
// arrays; a pointer member would compare just the address. A new column of UnitStatus2 has to be
// added here too, or a difference in it passes both tests below.
bool sameRow(const UnitData::UnitStatus2& a, const UnitData::UnitStatus2& b) {
  return a.id == b.id && a.colorId == b.colorId && a.grade == b.grade &&
         std::memcmp(a.attackColorId, b.attackColorId, sizeof a.attackColorId) == 0 && a.name == b.name &&
         a.targetGroupId == b.targetGroupId && a.author == b.author && a.description == b.description &&
         a.book == b.book && a.skillIconId == b.skillIconId && std::memcmp(a.reserved, b.reserved, sizeof a.reserved) == 0 &&
         std::memcmp(a.skillCode, b.skillCode, sizeof a.skillCode) == 0 && a.rarity == b.rarity &&
         a.rarity2 == b.rarity2 && a.goldPrice == b.goldPrice && a.expPrice == b.expPrice && a.maxExp == b.maxExp &&
         a.synGoldPrice == b.synGoldPrice && a.prgGoldPrice == b.prgGoldPrice && a.openSkillUnitId == b.openSkillUnitId &&
         a.openSkillGoldPrice == b.openSkillGoldPrice && a.tradeRarity == b.tradeRarity &&
         a.tradeGoldPrice == b.tradeGoldPrice;
}

// Takes the CSV from the build directory, so the content must have been built before these tests
// run.
UnitData unitsFromCsv() {
  UnitData units;
  units.loadCsvText(ContentFiles::readFile(QV_BINARY_DIR "/resources/DataTable/unittable.csv"));
  return units;
}

}  // namespace

// Loads the same units by two routes, CSV text and master tables, and pairs the rows by position,
// so a difference in order fails as well as one in values.
TEST(ClientReadsContent, UnitCsvAndUnitMasterGiveTheSameRows) {
  ContentTables tables = ContentJson::parseTables(ContentFiles::readFile(QV_BINARY_DIR "/content/tables.json"));
  UnitData fromCsv = unitsFromCsv();
  UnitData fromMaster;
  fromMaster.setMasterData(tables.at("master_units"), tables.at("master_skills"));
  // Both sizes are asserted, not just expected, because the loop below indexes 136 rows in each
  // table.
  ASSERT_EQ(fromCsv.unitTable.size(), 136u);
  ASSERT_EQ(fromMaster.unitTable.size(), 136u);
  for (std::size_t i = 0; i < 136; ++i) {
    EXPECT_TRUE(sameRow(fromCsv.unitTable[i], fromMaster.unitTable[i])) << "row of unit " << fromMaster.unitTable[i].id;
  }
  // Equal rows prove nothing if both routes make the same mistake, so a few fields are also held
  // against fixed values. The skill code is hexadecimal text in the tables: "2000000000010001"
  // must arrive as 0x2000000000010001.
  const auto& s = fromMaster.getUnitStatus(17);
  EXPECT_EQ(s.skillCode[0], 0x2000000000010001ull);
  EXPECT_EQ(s.openSkillUnitId, 111);
  EXPECT_EQ(fromMaster.getName(111), "人魚姫の魔女");
  EXPECT_EQ(fromMaster.getUnitStatus(2).synGoldPrice, 1.0f);
}

// Every master answer stored as the client stores what the server sends, then the title's
// data setting through the client's readers: nothing is skipped, every table has the
// content's rows, and the unit master matches the local unit table row for row.
TEST(ClientReadsContent, StoredMasterAnswersFillEveryTableAndTheUnitsMatchTheCsv) {
  // The preferences are one shared object for the whole process, so they are moved to a temporary
  // file and emptied before the first master is stored.
  TempDir dir;
  engine::Prefs::shared().setPath(dir.path() + "settings.json");
  engine::Prefs::shared().clear();
  const GameContent content = GameContent::load(QV_BINARY_DIR "/content");
  for (const auto& master : content_names::masters()) Api2::setMaster(master.table, *content.masterAnswer(master.path));

  // Capturing starts before the worker does, so the log holds the complete run of setMasters.
  engine::LogCapture log;
  GameStatus status;
  UnitData fromStore;
  // On a worker, as the title runs it, while the main thread stores the same masters arriving late.
  std::thread worker([&] { DataSetting::setMasters(status, fromStore); });
  // The answers are the same as in the first round, so whichever thread gets there first, the
  // worker must end with the same rows.
  for (const auto& master : content_names::masters()) Api2::setMaster(master.table, *content.masterAnswer(master.path));
  // The worker writes status and fromStore by reference; nothing may read them before this join.
  worker.join();
  // The search for "skipped" would also pass on an empty log, so this line first proves that the
  // readers got as far as the lottery.
  EXPECT_TRUE(log.contains("finish lottery"));
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("skipped"), std::string::npos) << line;

  const UnitData fromCsv = unitsFromCsv();
  ASSERT_EQ(fromStore.unitTable.size(), fromCsv.unitTable.size());
  for (std::size_t i = 0; i < fromCsv.unitTable.size(); ++i) {
    EXPECT_TRUE(sameRow(fromCsv.unitTable[i], fromStore.unitTable[i])) << "row of unit " << fromStore.unitTable[i].id;
  }
  // Expected counts come from the loaded content, so a change in the number of rows needs no
  // change here.
  const auto rows = [&](const char* table) { return content.table(table).size(); };
  EXPECT_EQ(status.questData.rows.size(), rows("master_battles"));
  EXPECT_EQ(status.helpTable.size(), rows("master_help"));
  EXPECT_EQ(status.rankTable.size(), rows("master_user_rank"));
  EXPECT_EQ(status.lotteryTable.size(), rows("master_lottery"));
  EXPECT_EQ(status.npcStatus.rows.size(), rows("master_ai"));
  EXPECT_EQ(status.npcDeck.rows.size(), rows("npc_units"));
  engine::Prefs::shared().clear();
}
