/*
 * Flattens each unit and the parameters of its skill into one fixed sequence of text cells. rows()
 * settles the column order and the fillers, and write() only joins those cells into text.
 */
#include "server/content/UnitCsv.h"

namespace {

std::string field(const ContentRow& row, const char* name) {
  // A missing field still yields an empty cell, so the columns after it keep their places.
  auto it = row.find(name);
  return it == row.end() ? "" : it->second;
}

}  // namespace

std::vector<std::vector<std::string>> UnitCsv::rows(const ContentTable& units, const ContentTable& skills) {
  static const char* const HEAD[] = {"color_id", "grade", "attack_color_id_1", "attack_color_id_2", "attack_color_id_3",
                                     "name", "target_group_id", "author", "description", "book", "skill_icon_id"};
  static const char* const TAIL[] = {"rarity", "rarity2", "gold_price", "exp_price", "max_exp", "syn_gold_price",
                                     "prg_gold_price", "open_skill_unit_id", "open_skill_gold_price"};
  std::vector<std::vector<std::string>> out;
  for (const auto& [id, unit] : units) {
    std::vector<std::string> cells = {id};
    for (const char* f : HEAD) cells.push_back(field(unit, f));
    // Constant cells count towards the width: 1 id + 11 + 6 zeros + 8 parameters + 9 + 1 zero + 1
    // price = 37.
    for (int i = 0; i < 6; ++i) cells.push_back("0");
    std::string skillId = field(unit, "skill_id");
    auto skill = skills.find(skillId);
    for (int p = 1; p <= 8; ++p) {
      // Skill id "0" or an unknown id fills all eight parameter cells with "0".
      bool has = skillId != "0" && skill != skills.end();
      cells.push_back(has ? field(skill->second, ("p" + std::to_string(p)).c_str()) : "0");
    }
    for (const char* f : TAIL) cells.push_back(field(unit, f));
    cells.push_back("0");
    cells.push_back(field(unit, "trade_gold_price"));
    out.push_back(std::move(cells));
  }
  return out;
}

std::string UnitCsv::write(const ContentTable& units, const ContentTable& skills) {
  std::string out;
  for (const auto& cells : rows(units, skills)) {
    // The break goes before each row but the first, so the text does not end in one.
    if (!out.empty()) out += '\n';
    for (const auto& c : cells) out += c + ',';
  }
  return out;
}
