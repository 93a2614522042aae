/*
 * Holds the unit table and answers lookups by unit id from it. The table starts with placeholder
 * rows; the local comma text and the server's masters each replace it as a whole, but only when
 * they give at least one row. Both end in setData, the one place that ties column numbers to
 * fields. The getters go through getUnitStatus, which answers a reference into the table, so a
 * held row must not outlive a reload, an append or a clear.
 */
#include "data/UnitData.h"

#include <cstdlib>

#include "data/TableWalker.h"
#include "data/UnitDrawing.h"
#include "data/Utility.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Files.h"

UnitData& UnitData::getInstance() {
  // The lambda fills the table before any caller sees the instance, and the language runs it once
  // even when two threads arrive together. init must not call getInstance itself, since that would
  // re-enter the unfinished initialisation.
  static UnitData instance = [] {
    UnitData built;
    built.init();
    return built;
  }();
  return instance;
}

UnitData::UnitStatus2 UnitData::placeholderRow(int i) {
  UnitStatus2 row;
  row.id = i;
  row.colorId = 1;
  row.grade = 1;
  for (auto& c : row.attackColorId) c = 1;
  const std::string n = std::to_string(i);
  row.name = "character" + n;
  row.author = "illust" + n;
  row.description = "ch_desc" + n;
  row.book = "skill" + n;
  return row;
}

void UnitData::init() {
  // Rows are appended, so the table has to be empty on entry; ids 0 to 135 then equal their index
  // until another source takes over.
  for (int i = 0; i < kPlaceholderRows; ++i) unitTable.push_back(placeholderRow(i));
  TestData();
}

void UnitData::TestData() {
  auto& files = engine::Files::shared();
  const std::string text = files.readText(kLocalTable);
  if (text.empty()) {
    engine::log("@152:%s", files.writableDir().c_str());
    engine::log("@152:No File!");
    return;
  }
  loadCsvText(text);
}

void UnitData::loadCsvText(const std::string& text) {
  auto rows = rowsFromCsv(text);
  if (rows.empty()) {
    engine::log("%s: no complete row, the unit table stays", kLocalTable);
    return;
  }
  unitTable = std::move(rows);
}

// Counts commas, not lines: the 37th cell closes a row, so the last cell of a row needs a comma
// after it too. The line feed behind that comma then leads the next row's id cell, where the
// decimal conversion skips it as a blank. A text with 80 commas gives two rows, and the six cells
// left over are dropped.
std::vector<UnitData::UnitStatus2> UnitData::rowsFromCsv(const std::string& text) {
  std::vector<UnitStatus2> rows;
  UnitStatus2 row;
  int column = 0;
  size_t pos = 0;
  for (size_t comma = text.find(',', pos); comma != std::string::npos; comma = text.find(',', pos)) {
    setData(row, column, text.substr(pos, comma - pos));
    pos = comma + 1;
    if (++column == kColumns) {
      rows.push_back(row);
      row = UnitStatus2();
      column = 0;
    }
  }
  return rows;
}

void UnitData::setMasterData(const TableRows& units, const TableRows& skills) {
  std::vector<UnitStatus2> rows;
  // The push comes after both conversions, so a missing cell, thrown out of masterCells, adds no
  // half-filled row. Keys come in text order, which puts "10" before "2".
  TableWalker::keyed(units, "master_units",
                     [&](const std::string& key) { rows.push_back(rowFromCells(masterCells(units, skills, key))); });
  if (rows.empty()) {
    engine::log("master_units: no unit row, the unit table stays");
    return;
  }
  unitTable = std::move(rows);
}

namespace {

// The unit master's fields in the order of the table's columns, made once so that no
// lookup builds a text of a name.
const std::vector<std::string> LEADING_FIELDS = {"color_id", "grade", "attack_color_id_1", "attack_color_id_2",
                                                 "attack_color_id_3", "name", "target_group_id", "author",
                                                 "description", "book", "skill_icon_id"};
const std::vector<std::string> SKILL_FIELDS = {"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8"};
const std::vector<std::string> PRICE_FIELDS = {"rarity",         "rarity2",        "gold_price",
                                               "exp_price",      "max_exp",        "syn_gold_price",
                                               "prg_gold_price", "open_skill_unit_id", "open_skill_gold_price"};
const std::string SKILL_ID = "skill_id";
const std::string TRADE_GOLD_PRICE = "trade_gold_price";

}  // namespace

// Lays out the cells in the column order setData expects: the key, 11 leading fields, 6 zeros for
// the reserved columns, 8 skill codes, 9 price fields, a zero for tradeRarity and the trade price,
// 37 in all. A field added to one of the lists shifts the cells behind it, so the lists, kColumns
// and setData have to change together.
std::vector<std::string> UnitData::masterCells(const TableRows& units, const TableRows& skills,
                                               const std::string& key) {
  const auto& unit = Utility::masterRow(units, key, LEADING_FIELDS.front());
  auto cell = [&](const std::string& field) -> const std::string& { return Utility::masterCell(unit, key, field); };
  std::vector<std::string> cells;
  cells.reserve(kColumns);
  cells.push_back(key);
  for (const auto& field : LEADING_FIELDS) cells.push_back(cell(field));
  cells.insert(cells.end(), 6, "0");
  const std::string& skillId = cell(SKILL_ID);
  // Skill id "0" stands for no skill and is compared as text; the skill master is then not asked.
  // Any other id needs a row there, or the lookup throws.
  if (skillId == "0") {
    cells.insert(cells.end(), SKILL_FIELDS.size(), "0");
  } else {
    const auto& skill = Utility::masterRow(skills, skillId, SKILL_FIELDS.front());
    for (const auto& field : SKILL_FIELDS) cells.push_back(Utility::masterCell(skill, skillId, field));
  }
  for (const auto& field : PRICE_FIELDS) cells.push_back(cell(field));
  cells.push_back("0");
  cells.push_back(cell(TRADE_GOLD_PRICE));
  return cells;
}

UnitData::UnitStatus2 UnitData::rowFromCells(const std::vector<std::string>& cells) {
  UnitStatus2 row;
  // Reads cells 0 to 36 without a length check; addUnitTable tests the size beforehand and
  // masterCells lays out exactly 37.
  for (int c = 0; c < kColumns; ++c) setData(row, c, cells[c]);
  return row;
}

void UnitData::addUnitTable(const std::vector<std::string>& cells) {
  if (cells.size() != kColumns) return;
  unitTable.push_back(rowFromCells(cells));
}

void UnitData::UnitTableClear() { unitTable.clear(); }

void UnitData::setData(UnitStatus2& row, int column, const std::string& cell) {
  // Worked out for text columns too, where it goes unused. The casts below keep only the low bits,
  // so 300 in a uint8_t column is stored as 44.
  const long long v = Utility::decimalValue(cell);
  if (column >= 3 && column <= 5) {
    row.attackColorId[column - 3] = static_cast<uint8_t>(v);
    return;
  }
  if (column >= 12 && column <= 17) {
    row.reserved[column - 12] = static_cast<int32_t>(v);
    return;
  }
  if (column >= 18 && column <= 25) {
    // The codes are hexadecimal text, so v is of no use here: a decimal read of "0x1F" stops at
    // the x and gives 0.
    row.skillCode[column - 18] = HexToUlli(cell);
    return;
  }
  switch (column) {
    case 0: row.id = static_cast<int32_t>(v); break;
    case 1: row.colorId = static_cast<uint8_t>(v); break;
    case 2: row.grade = static_cast<uint8_t>(v); break;
    case 6: row.name = cell; break;
    case 7: row.targetGroupId = static_cast<uint16_t>(v); break;
    case 8: row.author = cell; break;
    case 9: row.description = cell; break;
    case 10: row.book = cell; break;
    case 11: row.skillIconId = static_cast<uint8_t>(v); break;
    case 26: row.rarity = static_cast<uint8_t>(v); break;
    case 27: row.rarity2 = static_cast<uint8_t>(v); break;
    case 28: row.goldPrice = static_cast<uint16_t>(v); break;
    case 29: row.expPrice = static_cast<uint16_t>(v); break;
    case 30: row.maxExp = static_cast<uint16_t>(v); break;
    case 31: row.synGoldPrice = std::strtof(cell.c_str(), nullptr); break;
    case 32: row.prgGoldPrice = static_cast<uint16_t>(v); break;
    case 33: row.openSkillUnitId = static_cast<uint16_t>(v); break;
    case 34: row.openSkillGoldPrice = static_cast<uint16_t>(v); break;
    case 35: row.tradeRarity = static_cast<uint16_t>(v); break;
    case 36: row.tradeGoldPrice = static_cast<uint16_t>(v); break;
    default: break;
  }
}

// Each hex digit shifts the value up by four bits and other characters are passed over: "0x1F"
// loses its prefix, then gives 1, then 1 * 16 + 15 = 31. Text without digits gives 0, and beyond
// 16 digits the leading ones are shifted out.
uint64_t UnitData::HexToUlli(const std::string& text) {
  std::string digits = text;
  for (const char* prefix : {"0X", "0x"}) {
    const size_t at = digits.find(prefix);
    if (at != std::string::npos) digits.erase(at, 2);
  }
  uint64_t value = 0;
  for (char ch : digits) {
    int digit;
    if (ch >= '0' && ch <= '9') {
      digit = ch - '0';
    } else if (ch >= 'A' && ch <= 'F') {
      digit = ch - 'A' + 10;
    } else if (ch >= 'a' && ch <= 'f') {
      digit = ch - 'a' + 10;
    } else {
      continue;
    }
    value = (value << 4) | static_cast<uint64_t>(digit);
  }
  return value;
}

int UnitData::SearchNum(int id) const {
  for (size_t i = 0; i < unitTable.size(); ++i) {
    if (unitTable[i].id == id) return static_cast<int>(i);
  }
  return 0;
}

const UnitData::UnitStatus2& UnitData::getUnitStatus(int id) const {
  static const UnitStatus2 fallback = placeholderRow(0);
  // SearchNum answers 0 for an empty table as well, which would be out of range as an index.
  if (unitTable.empty()) return fallback;
  return unitTable[SearchNum(id)];
}

int UnitData::getDefColor(int id) const { return getUnitStatus(id).colorId; }
std::string UnitData::getName(int id) const { return getUnitStatus(id).name; }
std::string UnitData::getSmallDes(int id) const { return getUnitStatus(id).description; }
int UnitData::getAtkLevel(int id) const { return getUnitStatus(id).grade; }
int UnitData::getSkillIcon(int id) const { return getUnitStatus(id).skillIconId; }
int UnitData::getCategory(int id) const { return getUnitStatus(id).targetGroupId; }
int UnitData::getLevelMaxCost(int id) const { return getUnitStatus(id).maxExp; }
int UnitData::getSellPrice(int id) const { return getUnitStatus(id).goldPrice; }

int UnitData::getAtkColor(int id, int stone) const {
  if (stone < 0 || stone > 2) return 0;
  return getUnitStatus(id).attackColorId[stone];
}

engine::Sprite* UnitData::DrawUnitMedal(engine::Sprite* sprite, engine::Vec2 position, int id, bool oneStone) const {
  // The face is chosen by id and everything else by the row found, so an unknown id is drawn with
  // the colours and grade of the first row.
  if (sprite) UnitDrawing::drawMedal(sprite, position, id, getUnitStatus(id), oneStone, true);
  return sprite;
}

engine::Sprite* UnitData::DrawUnitMedal(engine::Node*, engine::Vec2, int id) const {
  engine::Sprite* medal = engine::Sprite::create();
  medal->setContentSize(UnitDrawing::kMedalSize);
  UnitDrawing::drawMedal(medal, {0, 0}, id, getUnitStatus(id), false, false);
  return medal;
}

void UnitData::DrawUnitStatusView(engine::Node* layer, int id) const {
  if (layer) UnitDrawing::drawStatusView(layer, id, getUnitStatus(id));
}
