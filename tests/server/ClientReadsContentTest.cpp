// The generated content as the client's own readers take it.
#include <gtest/gtest.h>

#include <cstring>

#include "data/UnitData.h"
#include "server/content/ContentFiles.h"
#include "server/content/ContentJson.h"

namespace {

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

}  // namespace

TEST(ClientReadsContent, UnitCsvAndUnitMasterGiveTheSameRows) {
  ContentTables tables = ContentJson::parseTables(ContentFiles::readFile(QV_BINARY_DIR "/content/tables.json"));
  UnitData fromCsv;
  fromCsv.loadCsvText(ContentFiles::readFile(QV_BINARY_DIR "/resources/DataTable/unittable.csv"));
  UnitData fromMaster;
  fromMaster.setMasterData(tables.at("master_units"), tables.at("master_skills"));
  ASSERT_EQ(fromCsv.unitTable.size(), 136u);
  ASSERT_EQ(fromMaster.unitTable.size(), 136u);
  for (std::size_t i = 0; i < 136; ++i) {
    EXPECT_TRUE(sameRow(fromCsv.unitTable[i], fromMaster.unitTable[i])) << "row of unit " << fromMaster.unitTable[i].id;
  }
  const auto& s = fromMaster.getUnitStatus(17);
  EXPECT_EQ(s.skillCode[0], 0x2000000000010001ull);
  EXPECT_EQ(s.openSkillUnitId, 111);
  EXPECT_EQ(fromMaster.getName(111), "人魚姫の魔女");
  EXPECT_EQ(fromMaster.getUnitStatus(2).synGoldPrice, 1.0f);
}
