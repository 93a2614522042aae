/*
 * Checks a complete set of content tables against the rules that tie them together and returns the
 * broken ones as readable messages. A Checker holds a reference to the tables and collects
 * messages through need(), so one run can report many problems. The presence of the required
 * tables is tested first, because the later checks look tables up without guarding against a
 * missing one. Formats come next, then units, the battle chain, ranks, lotteries, opponents,
 * rewards and the tutorial, and last the width of names on their labels. Most lookups go through
 * get() and num(), which turn a missing row or field into an empty string or 0.
 */
#include "server/content/ContentValidator.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "server/content/ContentNames.h"
#include "server/content/LabelSpaces.h"

namespace {

using namespace content_names;

// Fields with these names hold free text in whichever master table they occur, so checkFormats
// sends them to checkText instead of demanding a number.
const std::set<std::string> TEXT_FIELDS = {"name", "author", "description", "book", "title"};
// Row ids in these tables must run 1..n without a gap; the other master tables only need decimal
// ids here.
const std::set<std::string> ROW_NUMBER_TABLES = {"master_user_rank", "master_lottery", "master_help", "master_ai",
                                                 "npc_units"};

// Accepts an optional minus sign and digits, at most 12 characters in total, so an accepted value
// fits the long long that num() returns. An empty string and a lone "-" both fail the first size
// test. A plus sign, spaces and a decimal point are refused.
bool isInteger(const std::string& s) {
  std::size_t i = s[0] == '-' ? 1 : 0;
  if (i >= s.size() || s.size() > 12) return false;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// Either the single character "0" or exactly 16 hexadecimal digits in upper case; "00" and
// lower-case digits are refused.
bool isSkillCode(const std::string& s) {
  if (s == "0") return true;
  if (s.size() != 16) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

class Checker {
 public:
  // Only a reference is kept, so the tables must outlive the Checker.
  explicit Checker(const ContentTables& t) : t_(t) {}

  std::vector<std::string> run() {
    for (const auto& m : masters()) need(t_.count(m.table), std::string("missing master ") + m.table);
    for (const char* s : {LOTTERY_RULES, BATTLE_REWARDS, NEW_USER, SHOP_EFFECTS, NOTICES}) {
      need(t_.count(s), std::string("missing server table ") + s);
    }
    // Stop here if a table is missing: table() and get() use at(), which would throw
    // std::out_of_range in the checks below. Past this point the checks simply add up their
    // messages.
    if (!errors_.empty()) return errors_;
    checkFormats();
    checkUnits();
    checkQuestChain();
    checkRanks();
    checkLotteries();
    checkOpponents();
    checkSmallTables();
    checkRewardsAndNotices();
    checkTutorial();
    checkLabelSpaces();
    return errors_;
  }

 private:
  const ContentTables& t_;
  std::vector<std::string> errors_;

  // Records a failure and carries on. The caller's next lines still run after a failed check, so
  // they must cope with the bad value, and one mistake can produce several messages.
  void need(bool ok, const std::string& what) {
    if (!ok) errors_.push_back(what);
  }
  const ContentTable& table(const std::string& name) const { return t_.at(name); }
  // A missing row or field gives "", but a missing table throws. Through num() that empty string
  // becomes 0, the same as a stored "0". A check that must tell the two apart has to test count()
  // or empty() itself.
  std::string get(const std::string& tab, const std::string& row, const std::string& field) const {
    auto r = t_.at(tab).find(row);
    if (r == t_.at(tab).end()) return "";
    auto f = r->second.find(field);
    return f == r->second.end() ? "" : f->second;
  }
  long long num(const std::string& tab, const std::string& row, const std::string& field) const {
    return std::atoll(get(tab, row, field).c_str());
  }
  long long unitNum(int id, const char* field) const { return num("master_units", std::to_string(id), field); }
  bool unitExists(long long id) const { return table("master_units").count(std::to_string(id)) > 0; }
  // Splits a comma-separated id list: "12,15" gives 12 and 15. An empty string gives an empty list
  // and a trailing comma adds nothing, but an empty or non-numeric entry before a comma reads as
  // 0.
  std::vector<long long> ids(const std::string& list) const {
    std::vector<long long> out;
    std::size_t start = 0;
    while (start < list.size()) {
      std::size_t comma = list.find(',', start);
      if (comma == std::string::npos) comma = list.size();
      out.push_back(std::atoll(list.substr(start, comma - start).c_str()));
      start = comma + 1;
    }
    return out;
  }

  void checkText(const std::string& where, const std::string& text) {
    need(text.find_first_of("\",\\") == std::string::npos, where + ": text holds a quote, comma or backslash");
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    need(text.rfind("\xEF\xBB\xBF", 0) != 0, where + ": text starts with a BOM");
    // A label tag is exactly six characters: "#{", a letter, two digits and "}". Letter i takes 01
    // to 45, letters c and a take 00 to 15. So "#{i45}" and "#{c00}" pass, while "#{i00}",
    // "#{c16}" and "#{i5}" fail. A tag cut off by the end of the text yields a shorter substring
    // and fails on its size.
    for (std::size_t at = text.find("#{"); at != std::string::npos; at = text.find("#{", at + 1)) {
      std::string tag = text.substr(at, 6);
      bool shaped = tag.size() == 6 && tag[5] == '}' && isdigit(static_cast<unsigned char>(tag[3])) &&
                    isdigit(static_cast<unsigned char>(tag[4]));
      int n = shaped ? std::atoi(tag.substr(3, 2).c_str()) : -1;
      bool ok = shaped && ((tag[2] == 'i' && n >= 1 && n <= 45) || ((tag[2] == 'c' || tag[2] == 'a') && n <= 15));
      need(ok, where + ": bad label tag " + tag);
    }
  }

  // A name wider than its label runs into what stands beside it.
  void checkLabelSpaces() {
    // The width is the text's length in ems times the font size, and a text exactly as wide as its
    // space still passes. For skills the shown text is what skillName() takes from the
    // description, not the whole description. Each table named by a LabelSpace must exist, or
    // table() throws.
    for (const LabelSpace& space : LabelSpaces::all()) {
      for (const auto& [id, row] : table(space.table)) {
        const auto field = row.find(space.source == LabelSpace::SKILL ? "description" : "name");
        if (field == row.end()) continue;
        const std::string shown =
            space.source == LabelSpace::SKILL ? LabelSpaces::skillName(field->second) : field->second;
        const double width = LabelSpaces::ems(shown) * space.fontSize;
        // The message cuts the width to a whole number, though the comparison uses the full value:
        // 200.4 against a limit of 200 fails and is reported as 200.
        need(width <= space.width, std::string(space.table) + "/" + id + ": \"" + shown + "\" is wider than the " +
                                       space.place + " (" + std::to_string(int(width)) + " of " +
                                       std::to_string(space.width) + ")");
      }
    }
  }

  // Picks the rule for each master-table field by its name, and the first matching branch decides.
  // A new field that is neither text nor one of the special cases therefore has to be a non-empty
  // decimal integer. Server-only tables do not pass through here.
  void checkFormats() {
    for (const auto& m : masters()) {
      const bool byNumber = ROW_NUMBER_TABLES.count(m.table) > 0;
      std::size_t n = 0;
      for (const auto& [id, row] : table(m.table)) {
        ++n;
        std::string where = std::string(m.table) + "/" + id;
        need(isInteger(id) && id[0] != '-', where + ": row id is not a decimal number");
        for (const auto& [name, value] : row) {
          std::string at = where + "/" + name;
          if (TEXT_FIELDS.count(name)) {
            checkText(at, value);
          } else if (m.table == std::string("master_skills") && name[0] == 'p') {
            need(isSkillCode(value), at + ": not a skill code");
          } else if (name == "syn_gold_price") {
            double v = std::atof(value.c_str());
            // The text itself is compared, so the only fractions allowed are "0.5" and "1.5",
            // which a double holds exactly. Other values must be written as plain integers: "3"
            // passes, while "3.0" is refused although its value is whole.
            need(value == "0.5" || value == "1" || value == "1.5" || value == "2" || (v == std::floor(v) && isInteger(value)),
                 at + ": syn_gold_price not exact in binary");
          } else if (name == "image") {
            need(!value.empty() && value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") ==
                                       std::string::npos,
                 at + ": image name outside [A-Za-z0-9_]");
          } else {
            need(!value.empty() && isInteger(value), at + ": not a decimal integer");
          }
        }
      }
      if (byNumber) {
        // Keys are unique, so n rows that include each of 1..n can contain nothing else. Rows 1, 2
        // and 4 make n = 3, and the message names 3 as missing.
        for (std::size_t k = 1; k <= n; ++k) need(table(m.table).count(std::to_string(k)), where(m.table, k));
      }
    }
  }
  static std::string where(const char* tab, std::size_t k) {
    return std::string(tab) + ": rows are not exactly 1..n (missing " + std::to_string(k) + ")";
  }

  void checkUnits() {
    const auto& units = table("master_units");
    need(units.size() == static_cast<std::size_t>(UNIT_COUNT), "master_units: not 136 rows");
    // Together with the row count this pins the ids to exactly 0..135, including unit 0.
    for (int id = 0; id < UNIT_COUNT; ++id) need(unitExists(id), "master_units: missing unit " + std::to_string(id));
    need(unitExists(OPPONENT_LEADER_FALLBACK), "master_units: the fallback leader 96 is missing");
    static const char* const FIELDS[] = {"name", "color_id", "grade", "attack_color_id_1", "attack_color_id_2",
                                         "attack_color_id_3", "target_group_id", "author", "description", "book",
                                         "skill_icon_id", "skill_id", "rarity", "rarity2", "gold_price", "exp_price",
                                         "max_exp", "syn_gold_price", "prg_gold_price", "open_skill_unit_id",
                                         "open_skill_gold_price", "trade_gold_price"};
    for (const auto& [id, u] : units) {
      std::string at = "unit " + id;
      // Presence is tested separately because the numeric checks below would read an absent field
      // as 0, which several of them accept.
      for (const char* f : FIELDS) need(u.count(f), at + ": missing " + f);
      long long color = std::atoll(get("master_units", id, "color_id").c_str());
      long long grade = std::atoll(get("master_units", id, "grade").c_str());
      need(color >= 1 && color <= 4, at + ": colour outside 1..4");
      need(grade >= 1 && grade <= 3, at + ": grade outside 1..3");
      // A unit has as many stones as its grade. At grade 2, stones 1 and 2 must be colours 1..4
      // and stone 3 must be 0. Unit 56 alone may also hold 0 inside its grade.
      for (int s = 1; s <= 3; ++s) {
        long long stone = num("master_units", id, "attack_color_id_" + std::to_string(s));
        bool guard = std::atoi(id.c_str()) == COLOR_ZERO_GUARD_UNIT;
        if (s <= grade) {
          need((stone >= 1 && stone <= 4) || (guard && stone == 0), at + ": stone missing within its grade");
        } else {
          need(stone == 0, at + ": stone beyond its grade");
        }
      }
      need(num("master_units", id, "rarity") >= 1, at + ": rarity below 1");
      need(grade < 2 || num("master_units", id, "max_exp") > 0, at + ": no gauge for grade 2 or 3");
      long long group = num("master_units", id, "target_group_id");
      int uid = std::atoi(id.c_str());
      bool material = uid == SKILL_MATERIAL_GRADE1 || uid == SKILL_MATERIAL_GRADE2 || uid == SKILL_MATERIAL_GRADE3;
      // Comparing the two conditions with == checks both directions: units 111, 112 and 113 must
      // have a group in 63..65, and no other unit may have one.
      need((group >= 63 && group <= 65) == material, at + ": skill-opening group on a non-material or vice versa");
      std::string skill = get("master_units", id, "skill_id");
      // Only the text "0" means no skill. A missing skill_id reads as "" and is reported as a
      // skill without a row, and each of p1..p8 is then reported too, since get() finds nothing
      // for them.
      if (skill != "0") {
        need(table("master_skills").count(skill), at + ": skill " + skill + " has no row");
        for (int p = 1; p <= 8; ++p) {
          need(!get("master_skills", skill, "p" + std::to_string(p)).empty(), at + ": skill lacks p" + std::to_string(p));
        }
      }
      long long opener = num("master_units", id, "open_skill_unit_id");
      need(opener == 0 || unitExists(opener), at + ": open_skill_unit_id names no unit");
    }
  }

  void checkQuestChain() {
    const auto& battles = table("master_battles");
    std::map<std::string, int> perStage;
    // Counts by number rather than walking the map, whose byte order puts "10" before "2". Both
    // the chain and the per-stage counters depend on numeric order.
    for (std::size_t b = 1; b <= battles.size(); ++b) {
      std::string id = std::to_string(b);
      std::string at = "battle " + id;
      if (!battles.count(id)) {
        need(false, "master_battles: ids are not 1..n");
        continue;
      }
      // Battle 1 must name 0 and battle 5 must name 4, so the battles form a single line without
      // branches.
      need(num("master_battles", id, "open_battle_id") == static_cast<long long>(b) - 1, at + ": not chained to the previous battle");
      std::string stage = get("master_battles", id, "stage_id");
      need(table("master_stages").count(stage), at + ": stage " + stage + " missing");
      // The counter is raised as each battle is met: if battles 4 and 5 are the first two in a
      // stage, their id2 must be 1 and 2. Battles of one stage need not be neighbours, but their
      // id2 must rise with the battle id.
      need(num("master_battles", id, "id2") == ++perStage[stage], at + ": id2 does not count from 1 within its stage");
      need(num("master_battles", id, "stamina") >= 1, at + ": stamina below 1");
      need(table("master_ai").count(get("master_battles", id, "ai_id")), at + ": AI row missing");
      std::string deck = get("master_battles", id, "npc_deck_id");
      need(table("npc_units").count(deck), at + ": deck row missing");
      need(unitExists(num("master_battles", id, "leader_unit_id")), at + ": leader is no unit");
    }
    std::map<std::string, int> stagesPerQuest;
    for (const auto& [id, stage] : table("master_stages")) {
      std::string quest = get("master_stages", id, "quest_id");
      need(table("master_quests").count(quest), "stage " + id + ": quest " + quest + " missing");
      // Relies on the battle loop above having finished counting. A stage that no battle names
      // gets a fresh counter of 0, so its battle_number must be 0.
      need(num("master_stages", id, "battle_number") == perStage[id], "stage " + id + ": battle_number is not its battle count");
      need(num("master_stages", id, "id2") == ++stagesPerQuest[quest], "stage " + id + ": id2 does not count from 1");
    }
  }

  void checkRanks() {
    const auto& ranks = table("master_user_rank");
    long long total = 0;
    for (std::size_t k = 1; k <= ranks.size(); ++k) {
      std::string id = std::to_string(k);
      need(num("master_user_rank", id, "rank") == static_cast<long long>(k), "rank " + id + ": rank is not its row");
      // Compared before this row's exp is added, so total_exp is what the earlier ranks need
      // together. With exp 20 and 30 in rows 1 and 2, the totals of rows 1 to 3 must be 0, 20 and
      // 50. Changing one exp shifts the total of every later rank.
      need(num("master_user_rank", id, "total_exp") == total, "rank " + id + ": total_exp is not the running sum");
      long long exp = num("master_user_rank", id, "exp");
      need(exp >= 1, "rank " + id + ": exp below 1");
      need(num("master_user_rank", id, "stamina_max") >= 1, "rank " + id + ": stamina_max below 1");
      total += exp;
    }
    need(!ranks.empty() && num("master_user_rank", std::to_string(ranks.size()), "exp") == 99999999,
         "rank table: the last span is not 99999999");
  }

  void checkLotteries() {
    const auto& master = table("master_lottery");
    need(master.size() >= 11, "master_lottery: fewer than 11 rows");
    for (const auto& [id, row] : master) {
      std::string kind = get(LOTTERY_RULES, id, "kind");
      int n = std::atoi(id.c_str());
      // The id fixes the kind: 1..4 must be "starter", 5..8 "tutorial", and anything else either
      // "pool" or "closed". A missing rule row gives an empty kind, which fails in each case.
      std::string want = n <= 4 ? "starter" : n <= 8 ? "tutorial" : "";
      need(want.empty() ? (kind == "pool" || kind == "closed") : kind == want, "lottery " + id + ": kind " + kind);
      // Works both ways: a closed lottery must have open_flag 0, and another kind must have a
      // non-zero one.
      need((kind == "closed") == (num("master_lottery", id, "open_flag") == 0), "lottery " + id + ": open_flag disagrees");
      if (kind == "pool") {
        long long draws = num(LOTTERY_RULES, id, "draws");
        need(draws >= 1 && draws <= 10, "lottery " + id + ": draws outside 1..10");
        auto pool = ids(get(LOTTERY_RULES, id, "pool"));
        need(!pool.empty(), "lottery " + id + ": empty pool");
        for (auto u : pool) need(unitExists(u), "lottery " + id + ": pool unit missing");
      } else if (kind != "closed") {
        for (auto u : ids(get(LOTTERY_RULES, id, "units"))) need(unitExists(u), "lottery " + id + ": unit missing");
      }
    }
  }

  void checkOpponents() {
    need(!table("master_ai").empty(), "master_ai: no rows");
    for (const auto& [id, row] : table("master_ai")) {
      for (int p = 1; p <= 32; ++p) need(row.count("p" + std::to_string(p)), "AI " + id + ": lacks p" + std::to_string(p));
    }
    need(table("npc_units").size() >= 25, "npc_units: fewer than 25 rows");
    for (const auto& [id, row] : table("npc_units")) {
      std::set<long long> grade1Colors, higherColors;
      bool any = false;
      for (int i = 1; i <= 24; ++i) {
        long long u = num("npc_units", id, "unit_id_" + std::to_string(i));
        need(row.count("unit_id_" + std::to_string(i)), "deck " + id + ": lacks a slot");
        // In a deck slot 0 means empty, even though master_units has a unit 0. Empty slots may
        // stand anywhere among the 24, but at least one slot must be filled.
        if (u == 0) continue;
        any = true;
        need(unitExists(u), "deck " + id + ": unit " + std::to_string(u) + " missing");
        (unitNum(static_cast<int>(u), "grade") == 1 ? grade1Colors : higherColors).insert(unitNum(static_cast<int>(u), "color_id"));
      }
      need(any, "deck " + id + ": empty");
      // Each colour seen on a unit above grade 1 must also occur on a grade-1 unit of the same
      // deck. A grade-2 unit of colour 3, for example, needs a grade-1 unit of colour 3 beside it.
      // Only color_id counts here, not the attack stones.
      for (auto c : higherColors) need(grade1Colors.count(c), "deck " + id + ": colour without grade-1 units");
    }
  }

  void checkSmallTables() {
    for (const char* id : {"1", "3", "4", "5"}) {
      need(num("master_shop", id, "crystal") == 1, std::string("shop ") + id + ": missing or not 1 crystal");
      need(!get(SHOP_EFFECTS, id, "effect").empty(), std::string("shop ") + id + ": no effect");
    }
    // With ids 1, 3, 4 and 5 confirmed above, a size of 4 rules out any further item, including an
    // id 2.
    need(table("master_shop").size() == 4, "master_shop: not the four items");
    need(!table("master_help").empty(), "master_help: no rows");
    need(!get(NEW_USER, "0", "gold").empty(), "new-user defaults missing");
  }

  void checkRewardsAndNotices() {
    for (const auto& [id, row] : table("master_battles")) {
      need(table(BATTLE_REWARDS).count(id), "battle " + id + ": no reward row");
      for (auto u : ids(get(BATTLE_REWARDS, id, "units"))) need(unitExists(u), "battle " + id + ": reward unit missing");
      auto drops = ids(get(BATTLE_REWARDS, id, "drop_pool"));
      // An empty drop pool is fine only while the number of drops is 0 or absent.
      need(num(BATTLE_REWARDS, id, "drops") == 0 || !drops.empty(), "battle " + id + ": drops without a pool");
      for (auto u : drops) need(unitExists(u), "battle " + id + ": drop unit missing");
    }
    // Notices are a server-only table, so the text rules have to be applied here as well, with two
    // more: no line break, and no opening brace first or closing brace last. An absent title or
    // description reads as empty and passes.
    for (const auto& [id, row] : table(NOTICES)) {
      for (const char* f : {"title", "description"}) {
        std::string text = get(NOTICES, id, f);
        checkText("notice " + id, text);
        need(text.find_first_of("\r\n") == std::string::npos, "notice " + id + ": line break");
        need(text.empty() || (text.front() != '{' && text.back() != '}'), "notice " + id + ": brace at an edge");
      }
    }
  }

  // Checks the fixed ids, prices and rewards of the tutorial for each starter colour. A change to
  // one of these units, lotteries or first three battles usually has to be matched by the others,
  // because the coins and the gauge are worked out across them.
  void checkTutorial() {
    long long budget = num(NEW_USER, "0", "gold") + num("master_battles", "1", "gold");
    for (int k = 1; k <= 4; ++k) {
      std::string at = "tutorial colour " + std::to_string(k);
      // Colour 1 uses units 1 and 2 as starters, 13 as material and 17 as skill unit, with unit 3
      // as its grade-3 unit. Colour 4 uses 10, 11, 16, 20 and 12.
      int a = starterA(k), b = starterB(k), m = material(k), s = skillUnit(k);
      need(unitNum(a, "color_id") == k && unitNum(a, "grade") == 1 && unitNum(a, "attack_color_id_1") == k, at + ": starter A");
      need(unitNum(b, "color_id") == k && unitNum(b, "grade") == 2 && unitNum(b, "attack_color_id_2") == k &&
               unitNum(b, "max_exp") == 20 && get("master_units", std::to_string(b), "syn_gold_price") == "1" &&
               unitNum(b, "prg_gold_price") == 100,
           at + ": starter B");
      need(unitNum(3 * k, "grade") == 3 && unitNum(3 * k, "color_id") == k, at + ": grade-3 unit");
      need(unitNum(m, "color_id") == k && unitNum(m, "grade") == 1 && unitNum(m, "exp_price") == 10, at + ": material");
      // The values required above make this exact: two materials of 10 fill a gauge of 20 with
      // nothing to spare.
      need(2 * unitNum(m, "exp_price") >= unitNum(b, "max_exp"), at + ": two materials do not fill the gauge");
      std::string sid = std::to_string(s);
      // The code is looked up through the unit's own skill_id, and its last digit is the colour:
      // colour 3 needs 2000000000010003.
      need(unitNum(s, "skill_icon_id") == 1 && get("master_skills", get("master_units", sid, "skill_id"), "p1") ==
                                                   "200000000001000" + std::to_string(k),
           at + ": skill unit code");
      need(unitNum(s, "open_skill_unit_id") == SKILL_MATERIAL_GRADE1 && unitNum(s, "open_skill_gold_price") == 50,
           at + ": skill opening");
      std::string desc = get("master_units", sid, "description");
      need(desc.find('<') != std::string::npos && desc.find('>') != std::string::npos, at + ": skill name tags");
      need(get(LOTTERY_RULES, std::to_string(k), "units") == std::to_string(a) + "," + std::to_string(b), at + ": starter lottery");
      std::string ms = std::to_string(m);
      // The list is compared as text, so order and spacing matter. Lottery 5, for colour 1, must
      // read "2,13,13,13,13".
      need(get(LOTTERY_RULES, std::to_string(k + 4), "units") == std::to_string(b) + "," + ms + "," + ms + "," + ms + "," + ms,
           at + ": tutorial lottery");
      long long lotteryPrice = num("master_lottery", std::to_string(k + 4), "gold");
      // With the prices demanded above, the fixed part is 40 + 100 + 50 = 190. Battle 1 has to pay
      // 200, so the lottery may cost at most 10 more than a new user's starting gold.
      long long spend = lotteryPrice + 2 * 20 + unitNum(b, "prg_gold_price") + unitNum(s, "open_skill_gold_price");
      need(budget >= spend, at + ": coins do not cover the tutorial");
    }
    need(get("master_units", "111", "name") == "人魚姫の魔女" && unitNum(111, "color_id") == 4 && unitNum(111, "grade") == 1 &&
             unitNum(111, "target_group_id") == 63 && get("master_units", "111", "skill_id") == "0",
         "tutorial: unit 111");
    // checkUnits only asks for a group somewhere in 63..65; here each material is tied to its own,
    // 111 to 63, 112 to 64 and 113 to 65.
    need(unitNum(112, "target_group_id") == 64 && unitNum(113, "target_group_id") == 65, "tutorial: units 112 and 113");
    // Indexed by battle id, so entry 0 is only padding.
    static const int DECK_SIZE[4] = {0, 2, 3, 3};
    long long exp = 0;
    for (int b = 1; b <= 3; ++b) {
      std::string id = std::to_string(b);
      std::string at = "tutorial battle " + id;
      need(num("master_stages", get("master_battles", id, "stage_id"), "battle_number") == 1, at + ": not alone in its stage");
      need(num("master_battles", id, "stamina") == 1 && num("master_battles", id, "ai_id") == 2 &&
               num("master_battles", id, "get_color_id") == 0 && num("master_battles", id, "user_exp") == 5,
           at + ": stamina, AI, colours or EXP");
      exp += num("master_battles", id, "user_exp");
      std::string deck = get("master_battles", id, "npc_deck_id");
      int count = 0;
      for (int i = 1; i <= 24; ++i) {
        long long u = num("npc_units", deck, "unit_id_" + std::to_string(i));
        if (u == 0) continue;
        ++count;
        need(unitNum(static_cast<int>(u), "grade") == 1, at + ": deck holds a unit above grade 1");
      }
      need(count == DECK_SIZE[b], at + ": deck size");
      need(get(BATTLE_REWARDS, id, "first_clear_only") == "1", at + ": rewards not first-clear only");
    }
    // Three battles at 5 each give 15, and the comparison is strict, so rank 1 must need at least
    // 16.
    need(exp < num("master_user_rank", "1", "exp"), "tutorial: a rank-up inside the tutorial");
    need(num("master_battles", "1", "gold") == 200 && get(BATTLE_REWARDS, "1", "units").empty() &&
             num(BATTLE_REWARDS, "1", "starter_unit_base") == 0,
         "tutorial battle 1: coins only");
    // skillUnit(0) is 16, the base to which a colour 1..4 is added to reach skill units 17..20.
    need(num("master_battles", "2", "gold") == 0 && num(BATTLE_REWARDS, "2", "starter_unit_base") == skillUnit(0) &&
             get(BATTLE_REWARDS, "2", "units") == "111",
         "tutorial battle 2: skill unit and 111");
    need(num("master_battles", "3", "gold") == 300 && get(BATTLE_REWARDS, "3", "units").empty(), "tutorial battle 3: coins");
  }
};

}  // namespace

// An empty result means no check failed. The Checker lives only for this call, and the messages
// are returned as its own copies of the text.
std::vector<std::string> ContentValidator::validate(const ContentTables& tables) { return Checker(tables).run(); }
