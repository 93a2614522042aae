#pragma once
// The unit master: one row of 37 columns per unit kind, looked up by unit id. Filled
// with placeholder rows, then the local unit table, then the server's masters.
#include <cstdint>
#include <string>
#include <vector>

#include "api/TableRows.h"
#include "engine/base/Vec2.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class UnitData {
 public:
  enum { COLOR_FIRE = 1, COLOR_GRASS = 2, COLOR_LIGHT = 3, COLOR_WATER = 4 };
  static constexpr int kColumns = 37;
  static constexpr int kPlaceholderRows = 136;
  static constexpr const char* kLocalTable = "DataTable/unittable.csv";

  struct UnitStatus2 {
    int32_t id = 0;
    uint8_t colorId = 0;
    uint8_t grade = 0;
    uint8_t attackColorId[3] = {0, 0, 0};
    std::string name;
    uint16_t targetGroupId = 0;
    std::string author;
    std::string description;
    std::string book;
    uint8_t skillIconId = 0;
    int32_t reserved[6] = {0, 0, 0, 0, 0, 0};
    uint64_t skillCode[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    uint8_t rarity = 0;
    uint8_t rarity2 = 0;
    uint16_t goldPrice = 0;
    uint16_t expPrice = 0;
    uint16_t maxExp = 0;
    float synGoldPrice = 0.0f;
    uint16_t prgGoldPrice = 0;
    uint16_t openSkillUnitId = 0;
    uint16_t openSkillGoldPrice = 0;
    uint16_t tradeRarity = 0;
    uint16_t tradeGoldPrice = 0;
  };

  static UnitData& getInstance();

  // Placeholder rows, then the local unit table.
  void init();
  void TestData();
  // Rows from the cell text of the local unit table; the current table stays when the
  // text holds no complete row.
  void loadCsvText(const std::string& text);
  // Replaces the table from the server's unit and skill masters; a source that gives
  // no row keeps the current table.
  void setMasterData(const TableRows& units, const TableRows& skills);
  void addUnitTable(const std::vector<std::string>& cells);
  void UnitTableClear();

  // Index of the first row with that id; 0 when no row has it.
  int SearchNum(int id) const;
  // The row SearchNum names; a fixed default row while the table is empty.
  const UnitStatus2& getUnitStatus(int id) const;

  int getDefColor(int id) const;
  std::string getName(int id) const;
  std::string getSmallDes(int id) const;
  int getAtkLevel(int id) const;
  int getAtkColor(int id, int stone) const;  // 0 for a stone outside 0..2
  int getSkillIcon(int id) const;
  int getCategory(int id) const;
  int getLevelMaxCost(int id) const;
  int getSellPrice(int id) const;

  // Fills the sprite with the unit's medal at the position and answers it (null stays null).
  engine::Sprite* DrawUnitMedal(engine::Sprite* sprite, engine::Vec2 position, int id, bool oneStone) const;
  // A new transparent 96 x 96 medal with every stone and no skill icon; the layer and the
  // position are not used.
  engine::Sprite* DrawUnitMedal(engine::Node* layer, engine::Vec2 position, int id) const;
  // The picture-book detail view, added to the layer; nothing without the illustration.
  void DrawUnitStatusView(engine::Node* layer, int id) const;

  static uint64_t HexToUlli(const std::string& text);
  // Converts one cell into its column; a column outside 0..36 changes nothing.
  static void setData(UnitStatus2& row, int column, const std::string& cell);
  static UnitStatus2 placeholderRow(int i);

  std::vector<UnitStatus2> unitTable;

 private:
  static std::vector<UnitStatus2> rowsFromCsv(const std::string& text);
  static UnitStatus2 rowFromCells(const std::vector<std::string>& cells);
  static std::vector<std::string> masterCells(const TableRows& units, const TableRows& skills, const std::string& key);
};
