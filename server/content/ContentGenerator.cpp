/*
 * Builds the game's content tables in memory from a seed. Builder first fills a list of unit
 * drafts, with fixed units before random ones, and then turns the drafts into rows for units,
 * quests, ranks, lotteries, opponents and rewards. Later writers use what earlier ones left, both
 * in the tables and in the list of random units, so the order in build matters. Random choices
 * come from one generator and are consumed in call order: adding or moving a draw changes the ones
 * after it.
 */
#include "server/content/ContentGenerator.h"

#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "server/content/ContentNames.h"
#include "server/content/SplitMix64.h"

namespace {

using namespace content_names;
using Codes = std::vector<std::string>;

std::string num(long long v) { return std::to_string(v); }

// Slot 0 is blank so that colour ids 1 to 4 index the array directly, as in the other tables with
// an empty first entry.
const char* const COLOR_WORD[5] = {"", "炎", "森", "光", "水"};

// One unit before it becomes a row of strings. plain sets the values that follow from the grade,
// and callers then override single fields. An empty name marks a slot that buildGenerals may still
// fill.
struct UnitDraft {
  int id = 0;
  std::string name;
  int color = 1;
  int grade = 1;
  std::array<int, 3> stones = {0, 0, 0};
  int targetGroup = 0;
  std::string description;
  std::string book;
  int skillIcon = 0;
  Codes codes;  // empty: no skill row
  int rarity = 1;
  int expPrice = 5;
  int maxExp = 0;
  std::string synGoldPrice = "1";
  int prgGoldPrice = 0;
  int openSkillUnit = 0;
  int openSkillGold = 0;
};

// Meant for a single build: units_ and generals_ are filled once, and a second run would find no
// free slot left.
class Builder {
 public:
  explicit Builder(std::uint64_t seed) : rng_(seed) {}

  // writeQuests must come before writeNpcDecks, which puts the leader into the battle rows, and
  // before writeServerTables, which reads their colours. In the other order the leader would be
  // reset to "0" and the drop pools would be empty.
  ContentTables build() {
    buildUnits();
    ContentTables t;
    writeUnits(t);
    writeQuests(t);
    writeRanks(t);
    writeLotteries(t);
    writeAi(t);
    writeNpcDecks(t);
    writeSmallTables(t);
    writeServerTables(t);
    return t;
  }

 private:
  SplitMix64 rng_;
  // Indexed by unit id, so a unit's position and its id must agree.
  std::vector<UnitDraft> units_ = std::vector<UnitDraft>(UNIT_COUNT);
  // Ids of the randomly built units alone. Draw pools, drops and most deck cards are picked from
  // here, which keeps the fixed units out of them.
  std::vector<int> generals_;

  static void setStones(UnitDraft& u, int c1, int c2 = 0, int c3 = 0) { u.stones = {c1, c2, c3}; }

  // Derives costs from the grade: grade 2 gives max_exp 40, evolution price 200 and material value
  // 10, while grade 1 gets 0 for the first two, so it cannot be strengthened. The first stones, as
  // many as the grade, take the unit's colour and the rest stay 0. The grade must not exceed 3,
  // the size of stones.
  static UnitDraft plain(int id, const std::string& name, int color, int grade) {
    UnitDraft u;
    u.id = id;
    u.name = name;
    u.color = color;
    u.grade = grade;
    for (int i = 0; i < grade; ++i) u.stones[i] = color;
    u.description = name + "。ヴァーネルの地に生きる者。";
    u.book = name + "の記録。";
    u.rarity = grade * 2 - 1;
    u.expPrice = 5 * grade;
    u.maxExp = grade >= 2 ? 20 * grade : 0;
    u.prgGoldPrice = grade >= 2 ? 100 * grade : 0;
    return u;
  }

  // Call it after name and grade are set, since the description and the opening price come from
  // them. A grade-2 unit costs 100 gold to open and names the grade-2 material.
  static void giveSkill(UnitDraft& u, int icon, const std::string& skillName, Codes codes) {
    u.skillIcon = icon;
    u.codes = std::move(codes);
    u.description = "スキル<" + skillName + ">を持つ" + u.name + "。";
    u.openSkillUnit = u.grade == 1 ? SKILL_MATERIAL_GRADE1 : u.grade == 2 ? SKILL_MATERIAL_GRADE2 : SKILL_MATERIAL_GRADE3;
    u.openSkillGold = 50 * u.grade;
  }

  void buildTutorialFixture() {
    static const char* const A[5] = {"", "炎の見習い", "森の見習い", "光の見習い", "水の見習い"};
    static const char* const B[5] = {"", "炎の剣士", "森の弓兵", "光の僧侶", "水の術師"};
    static const char* const C[5] = {"", "炎の竜騎士", "森の守護者", "光の聖騎士", "水の賢者"};
    static const char* const S[5] = {"", "炎の魔剣士", "森の狩人", "光の巫女", "水の踊り子"};
    static const char* const SKILL[5] = {"", "火炎斬", "若葉の矢", "聖なる光", "水流撃"};
    for (int k = 1; k <= 4; ++k) {
      units_[starterA(k)] = plain(starterA(k), A[k], k, 1);
      UnitDraft b = plain(starterB(k), B[k], k, 2);
      // The cheaper gauge fits the lotteries: the starter row lists one of these units, the
      // tutorial row another with four materials worth 10 each, and 4 x 10 fills two gauges of 20.
      // Two full copies are what UnitCalls::synthesize asks for.
      b.maxExp = 20;
      b.synGoldPrice = "1";
      b.prgGoldPrice = 100;
      units_[starterB(k)] = b;
      units_[3 * k] = plain(3 * k, C[k], k, 3);
      UnitDraft m = plain(material(k), std::string(COLOR_WORD[k]) + "の欠片", k, 1);
      m.expPrice = 10;
      units_[material(k)] = m;
      UnitDraft s = plain(skillUnit(k), S[k], k, 1);
      giveSkill(s, 1, SKILL[k], {"200000000001000" + num(k)});
      units_[skillUnit(k)] = s;
    }
    UnitDraft witch = plain(SKILL_MATERIAL_GRADE1, "人魚姫の魔女", 4, 1);
    // Groups 63, 64 and 65 are 62 plus the grade of the unit to open, the sum UnitCalls::openSkill
    // compares with. Changing one side alone would make the material useless.
    witch.targetGroup = 63;
    units_[SKILL_MATERIAL_GRADE1] = witch;
    UnitDraft scale = plain(SKILL_MATERIAL_GRADE2, "海竜の鱗", 4, 1);
    scale.targetGroup = 64;
    units_[SKILL_MATERIAL_GRADE2] = scale;
    UnitDraft pearl = plain(SKILL_MATERIAL_GRADE3, "深海の真珠", 4, 1);
    pearl.targetGroup = 65;
    units_[SKILL_MATERIAL_GRADE3] = pearl;
  }

  // Colours cycle with the id: 40 is colour 1, 43 is colour 4 and 44 is colour 1 again. Ids below
  // 40 would give wrong colours, as the remainder could turn negative.
  void testUnit(int id, int icon, Codes codes) {
    UnitDraft u = plain(id, "魔導人形" + num(id), (id - 40) % 4 + 1, 1);
    giveSkill(u, icon, "試練の術" + num(id), std::move(codes));
    units_[id] = u;
  }

  // Places units with hand-picked skill codes and stones at fixed ids. deckFor names many of them
  // by number, so moving one means changing its list too.
  void buildSkillTestUnits() {
    testUnit(40, 1, {"2000000000010001", "2000000000020002", "2000000000010003", "2000000000030004",
                     "2060000000020005", "2000000000020006", "201500000002001D", "2010000000010A1F"});
    testUnit(41, 2, {"2017000100010007", "2010000900010808", "2010000500010009", "201000060001010A",
                     "201000070001020B", "201000080001030C", "201000010002040D"});
    testUnit(42, 3, {"2112000000010117", "2040000000010918", "1080000000010019", "201800000001001A",
                     "201012000001001B", "201014000001001C"});
    testUnit(43, 4, {"101000040001050E", "101000030001060F", "1010000A00010710", "1010000B00010011",
                     "1010000C00010012", "1010000D00010013"});
    testUnit(44, 5, {"1080000014000000", "1081000000010017"});
    testUnit(45, 6, {"2000000000010001"});
    // Has a code but icon 0, so it gets a skill row while UnitCalls::openSkill refuses it as a
    // target.
    testUnit(46, 0, {"2000000000010001"});
    testUnit(47, 3, {"0", "0", "0", "0", "0", "0", "0", "0"});
    testUnit(48, 3, {"1040000014010018", "2000000000010001"});
    testUnit(49, 3, {"1040000010000000", "2000000000010001"});
    testUnit(50, 4, {"2000150012000000", "101000001C200000"});
    testUnit(51, 1, {"201000000001000D", "201000000001001D", "1040000000010017"});
    testUnit(52, 1, {"20000000000F0001"});
    testUnit(57, 1, {"0000000000010014", "200000000001001E", "2010000000010000", "2010000000010B18",
                     "2010000000010020", "FFFFFFFFFFFFFFFF"});
    testUnit(58, 3, {"2310000000010018", "011000000001000D"});
    units_[58].targetGroup = 106;
    testUnit(97, 2, {"201000130001000D", "2010001A00010A1D", "0016000000010A1F", "2019000000010008",
                     "101A000000010A0E", "2000050000010018", "1020100000010019", "202011000002021D"});
    testUnit(98, 3, {"201013000001001A", "1080000018100000"});

    units_[53] = plain(53, "魔導人形53", 1, 3);
    // Replaces the stones that plain derived from the colour; here the second and third differ
    // from it.
    setStones(units_[53], 1, 4, 2);
    units_[54] = plain(54, "魔導人形54", 1, 2);
    setStones(units_[54], 1, 4);
    units_[55] = plain(55, "魔導人形55", 2, 2);
    setStones(units_[55], 3, 3);
    units_[COLOR_ZERO_GUARD_UNIT] = plain(COLOR_ZERO_GUARD_UNIT, "魔導人形56", 1, 2);
    // A grade-2 unit whose second stone is 0, unlike the units from plain, where the stones up to
    // the grade are filled.
    setStones(units_[COLOR_ZERO_GUARD_UNIT], 1, 0);
    units_[106] = plain(106, "群れの長", 2, 2);
    units_[107] = plain(107, "群れの狼", 2, 1);
    // Group 106 repeats the id of the unit above, whose own group stays 0. Units 58 and 108 carry
    // it as well.
    units_[107].targetGroup = 106;
    units_[108] = plain(108, "群れの鷹", 3, 1);
    units_[108].targetGroup = 106;
  }

  // Fills the slots left nameless by the fixed units. index counts only filled slots, so colour
  // and grade run in a cycle of twelve: four colours at grade 1, four at grade 2, four at grade 3.
  // Index 5 gives colour 2 and grade 2; index 13 is back at colour 2 and grade 1.
  void buildGenerals() {
    static const char* const ADJ[5][3] = {
        {}, {"炎", "紅蓮", "灼熱"}, {"森", "翠", "大地"}, {"光", "聖", "陽"}, {"水", "蒼", "氷"}};
    static const char* const NOUN[16] = {"戦士", "魔術師", "騎士", "弓兵", "精霊", "竜",  "獣",   "巫女",
                                         "盗賊", "僧侶",   "槍兵", "妖精", "巨人", "魔獣", "賢者", "将軍"};
    std::set<std::string> taken;
    // Fixed names are reserved first, because some, such as 森の弓兵, can also come out of the word
    // lists below.
    for (const auto& u : units_) taken.insert(u.name);
    int index = 0;
    for (int id = 1; id < UNIT_COUNT; ++id) {
      if (!units_[id].name.empty()) continue;
      int color = index % 4 + 1;
      int grade = index / 4 % 3 + 1;
      ++index;
      std::string name;
      // Draws again until the name is new. A colour has 3 x 16 = 48 combinations, so it must not
      // need more units than it has free names, or the loop would not end.
      do {
        name = std::string(ADJ[color][rng_.below(3)]) + "の" + NOUN[rng_.below(16)];
      } while (!taken.insert(name).second);
      UnitDraft u = plain(id, name, color, grade);
      // The first stone keeps the unit's colour. A later one is redrawn with a chance of one in
      // four, and the draw may give the same colour again.
      for (int s = 1; s < grade; ++s) {
        if (rng_.below(4) == 0) u.stones[s] = static_cast<int>(rng_.below(4)) + 1;
      }
      // Gives 1 to 3 for grade 1, 4 to 6 for grade 2 and 7 to 9 for grade 3. The ranges do not
      // overlap, so the lottery pools can select by rarity.
      u.rarity = grade * 3 - 2 + static_cast<int>(rng_.below(3));
      static const char* const SYN[4] = {"0.5", "1", "1.5", "2"};
      u.synGoldPrice = SYN[rng_.below(4)];
      if (grade == 3) giveSkill(u, 1, name + "の一撃", {"200000000002000" + num(color)});
      units_[id] = u;
      generals_.push_back(id);
    }
  }

  // Fixed units must be placed before buildGenerals, which takes the empty slots and avoids names
  // in use. Placed later, they would overwrite random units whose ids are already in generals_.
  void buildUnits() {
    UnitDraft dummy = plain(0, "名もなき影", 1, 1);
    dummy.description = "まだ知られていない存在。";
    // Id 0 also means "no unit" in deck rows, so it gets a harmless row of its own and never
    // enters generals_.
    units_[0] = dummy;
    buildTutorialFixture();
    buildSkillTestUnits();
    buildGenerals();
  }

  void writeUnits(ContentTables& t) {
    auto& table = t["master_units"];
    auto& skills = t["master_skills"];
    for (const auto& u : units_) {
      bool hasSkill = !u.codes.empty();
      // The sale price adds grade and rarity: grade 2 with rarity 5 sells for 20 x 2 + 10 x 5 =
      // 90.
      table[num(u.id)] = {
          {"name", u.name},
          {"color_id", num(u.color)},
          {"grade", num(u.grade)},
          {"attack_color_id_1", num(u.stones[0])},
          {"attack_color_id_2", num(u.stones[1])},
          {"attack_color_id_3", num(u.stones[2])},
          {"target_group_id", num(u.targetGroup)},
          {"target_unit_id", "0"},
          {"author", "ヴァーネル工房"},
          {"description", u.description},
          {"book", u.book},
          {"skill_icon_id", num(u.skillIcon)},
          {"skill_id", hasSkill ? num(u.id) : "0"},
          {"rarity", num(u.rarity)},
          {"rarity2", num(u.rarity)},
          {"gold_price", num(20 * u.grade + 10 * u.rarity)},
          {"exp_price", num(u.expPrice)},
          {"max_exp", num(u.maxExp)},
          {"syn_gold_price", u.synGoldPrice},
          {"prg_gold_price", num(u.prgGoldPrice)},
          {"open_skill_unit_id", num(u.openSkillUnit)},
          {"open_skill_gold_price", num(u.openSkillGold)},
          {"trade_unit_id", "0"},
          {"trade_gold_price", "0"},
          {"event_id", "0"},
      };
      // A skill row shares its unit's id. Units without codes get no row and keep skill_id "0".
      if (!hasSkill) continue;
      ContentRow row = {{"skill_icon_id", num(u.skillIcon)}};
      // Rows have eight code columns: missing codes become "0", and a ninth code would be dropped.
      for (int p = 0; p < 8; ++p) {
        row["p" + num(p + 1)] = p < static_cast<int>(u.codes.size()) ? u.codes[p] : "0";
      }
      skills[num(u.id)] = row;
    }
  }

  struct BattlePlan {
    int stamina, ai, exp, gold, colors;
  };

  // battle is the number running through the whole game, 1 to 30, not the one within its stage.
  // Quest 1 covers 1 to 3, quest 2 covers 4 to 12, quest 3 covers 13 to 21 and quest 4 the rest.
  BattlePlan battlePlan(int quest, int battle) {
    if (quest == 1) {
      // Indexed by battle, which works because quest 1 has just battles 1 to 3.
      static const int GOLD[4] = {0, 200, 0, 300};
      return {1, 2, 5, GOLD[battle], 0};
    }
    int exp = quest == 2 ? 10 + battle % 3 : quest == 3 ? 15 + battle % 6 : 25;
    if (battle == 22) exp = 120;  // two rank-ups in one win
    int ai = quest == 2 ? 1 : quest == 3 ? (battle % 2 ? 1 : 5) : 3 + battle % 3;
    // colors is a bit mask in which bit 0 stands for colour 1. Battle 13 in quest 3 sets bits 1
    // and 2, so the value is 6 and colours 2 and 3 can drop. Stamina equals the quest number.
    return {quest, ai, exp, 40 + 10 * battle, 1 << (battle % 4) | (quest >= 3 ? 1 << ((battle + 1) % 4) : 0)};
  }

  // Numbers stages 1 to 12 and battles 1 to 30 straight through the quests. Each row names the one
  // before it as the row that opens it, so the first has 0. Deck ids equal battle ids, which
  // writeNpcDecks relies on.
  void writeQuests(ContentTables& t) {
    static const char* const QUEST[5] = {"", "はじまりの導き", "旅立ちの試練", "深き森の謎", "魔導人形の塔"};
    // Short enough for the stage list's button, which shows them under their quest's name.
    static const char* const STAGE[5][3] = {{},
                                            {"始まりの丘", "見習いの道", "導きの門"},
                                            {"旅立ちの港", "試練の谷", "峠の関所"},
                                            {"森の入口", "霧の小径", "古樹の奥"},
                                            {"塔の一階", "歯車の間", "塔の頂"}};
    int stage = 0, battle = 0;
    for (int q = 1; q <= 4; ++q) {
      t["master_quests"][num(q)] = {
          {"name", QUEST[q]}, {"open_quest_id", num(q - 1)}, {"event_id", "0"}, {"sequence", num(q)}};
      // Quest 1 has 3 battles and the others 9 each, 30 in total. Loops elsewhere use 30 as a
      // literal and must follow a change here.
      int battlesPerStage = q == 1 ? 1 : 3;
      for (int s = 1; s <= 3; ++s) {
        ++stage;
        t["master_stages"][num(stage)] = {{"id2", num(s)},
                                          {"quest_id", num(q)},
                                          {"name", STAGE[q][s - 1]},
                                          {"battle_number", num(battlesPerStage)},
                                          {"open_stage_id", num(stage - 1)},
                                          {"sequence", num(stage)}};
        for (int b = 1; b <= battlesPerStage; ++b) {
          ++battle;
          BattlePlan plan = battlePlan(q, battle);
          t["master_battles"][num(battle)] = {
              {"id2", num(b)},
              {"stage_id", num(stage)},
              {"open_battle_id", num(battle - 1)},
              {"image", "0" + num(q)},
              {"stamina", num(plan.stamina)},
              {"ai_id", num(plan.ai)},
              {"npc_deck_id", num(battle)},
              {"leader_unit_id", "0"},  // filled from the deck
              {"user_exp", num(plan.exp)},
              {"gold", num(plan.gold)},
              {"first_lottery_id", "0"},
              {"lottery_id", "9"},
              {"get_color_id", num(plan.colors)},
              {"sequence", num(battle)},
          };
        }
      }
    }
  }

  // total_exp is the sum of the spans before a rank: rank 1 needs 23 and starts at 0, rank 2 needs
  // 28 and starts at 23, rank 3 starts at 51. Rank 50 gets a huge span in place of the formula's
  // 268.
  void writeRanks(ContentTables& t) {
    long long total = 0;
    for (int k = 1; k <= 50; ++k) {
      long long span = k == 50 ? 99999999 : 23 + 5 * (k - 1);
      t["master_user_rank"][num(k)] = {{"rank", num(k)},
                                       {"exp", num(span)},
                                       {"total_exp", num(total)},
                                       {"stamina_max", num(30 + (k - 1))},
                                       {"open_date", "0"}};
      total += span;
    }
  }

  // Both bounds are inclusive, and the ids come out in ascending order.
  std::vector<int> pool(int minRarity, int maxRarity) const {
    std::vector<int> out;
    for (int id : generals_) {
      if (units_[id].rarity >= minRarity && units_[id].rarity <= maxRarity) out.push_back(id);
    }
    return out;
  }

  static std::string joined(const std::vector<int>& ids) {
    std::string out;
    for (int id : ids) out += (out.empty() ? "" : ",") + num(id);
    return out;
  }

  // Writes each lottery twice: the master row with name and price, and a rule row under the same
  // id that tells what it yields. An id in one table needs its partner in the other.
  void writeLotteries(ContentTables& t) {
    auto& master = t["master_lottery"];
    auto& rules = t[LOTTERY_RULES];
    auto row = [&](int id, const std::string& name, int gold, int crystal, int open, int event) {
      master[num(id)] = {{"name", name},         {"image", "lottery_" + num(id)}, {"event_id", num(event)},
                         {"gold", num(gold)},    {"crystal", num(crystal)},       {"open_flag", num(open)},
                         {"sequence", num(id)}};
    };
    // Each colour k fills two rows: a free starter at k and a tutorial lottery for 100 gold at k +
    // 4.
    for (int k = 1; k <= 4; ++k) {
      row(k, std::string(COLOR_WORD[k]) + "の導き", 0, 0, 1, 0);
      rules[num(k)] = {{"kind", "starter"}, {"units", joined({starterA(k), starterB(k)})}};
      row(k + 4, std::string(COLOR_WORD[k]) + "の修練", 100, 0, 1, 0);
      int m = material(k);
      rules[num(k + 4)] = {{"kind", "tutorial"}, {"units", joined({starterB(k), m, m, m, m})}};
    }
    // Rarity 1 to 6 covers the random units of grades 1 and 2. The pools further down start at 3,
    // which adds the rarest of grade 1, and at 4, which leaves grade 1 out.
    std::string common = joined(pool(1, 6));
    row(9, "コイン召喚", 100, 0, 1, 0);
    rules["9"] = {{"kind", "pool"}, {"pool", common}, {"draws", "1"}};
    row(10, "コイン十連召喚", 900, 0, 1, 0);
    rules["10"] = {{"kind", "pool"}, {"pool", common}, {"draws", "10"}};
    row(11, "クリスタル召喚", 0, 5, 1, 0);
    rules["11"] = {{"kind", "pool"}, {"pool", joined(pool(3, 99))}, {"draws", "1"}};
    for (int id = 12; id <= 19; ++id) {
      row(id, "封印された召喚" + num(id), 100, 0, 0, 0);
      rules[num(id)] = {{"kind", "closed"}};
    }
    // The last argument links the lottery to event 1, which writeSmallTables creates.
    row(20, "祭典召喚", 0, 3, 1, 1);
    rules["20"] = {{"kind", "pool"}, {"pool", joined(pool(4, 99))}, {"draws", "1"}};
  }

  void writeAi(ContentTables& t) {
    // Weight w(i) is column p(i+1); see the opponent's scoring.
    std::array<int, 32> balanced = {0,   0,   0,   5,  10,  15,  20, 10, 20, 30, 10, -5, 3,  2,  -10, 0,
                                    0,   0,   -5, -10, -15, -20, -10, -20, -30, -10, 5, -3, -2, 10, 0, 0};
    std::array<int, 32> passive{};
    passive[14] = 100;
    // The next three profiles copy the balanced one and change a single weight, for example index
    // 29 from 10 to 60.
    auto skillLover = balanced;
    skillLover[31] = 40;
    auto aggressive = balanced;
    aggressive[29] = 60;
    auto noisy = balanced;
    noisy[30] = 50;
    static const char* const NAME[5] = {"均衡", "見習いの相手", "術好き", "猛攻", "気まぐれ"};
    // Position plus one is the ai_id that battlePlan hands out, so reordering the rows would give
    // battles other opponents: quest 1 uses 2, the passive one.
    const std::array<int, 32>* rows[5] = {&balanced, &passive, &skillLover, &aggressive, &noisy};
    for (int r = 0; r < 5; ++r) {
      ContentRow row = {{"name", NAME[r]}};
      for (int p = 0; p < 32; ++p) row["p" + num(p + 1)] = num((*rows[r])[p]);
      t["master_ai"][num(r + 1)] = row;
    }
  }

  // Picks a random unit of this colour and grade; the same one may come up again in a deck. At
  // least one must exist, as an empty list leaves nothing to index.
  int generalOf(int color, int grade) {
    std::vector<int> fit;
    for (int id : generals_) {
      if (units_[id].color == color && units_[id].grade == grade) fit.push_back(id);
    }
    return fit[rng_.below(fit.size())];
  }

  // Decks grow with the battle number: 2 or 3 cards in quest 1, then 6, 9 and finally 12 plus 8
  // more. The largest has 20 cards, within the 24 columns of a deck row. The last card becomes the
  // leader.
  std::vector<int> deckFor(int battle) {
    if (battle == 1) return {generalOf(1, 1), generalOf(2, 1)};
    if (battle <= 3) return {generalOf(3, 1), generalOf(4, 1), generalOf(2, 1)};
    std::vector<int> deck;
    int size = battle <= 12 ? 6 : battle <= 21 ? 9 : 12;
    int maxGrade = battle <= 12 ? 2 : 3;
    for (int i = 0; i < size; ++i) {
      // Colours rotate from a start that shifts with the battle. As the first four cards are fixed
      // at grade 1, a deck from battle 4 on holds a grade-1 unit of each colour.
      int color = static_cast<int>((battle + i) % 4) + 1;
      int grade = i < 4 ? 1 : static_cast<int>(rng_.below(maxGrade)) + 1;
      deck.push_back(generalOf(color, grade));
    }
    if (battle >= 22) {
      static const int TESTS[] = {40, 41, 42, 43, 44, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 97, 98};
      // Walks through the 18 ids four at a time and wraps around: battle 22 takes 40 to 43, battle
      // 26 takes 97, 98, 40 and 41. The 18 must match the length of TESTS.
      for (int i = 0; i < 4; ++i) deck.push_back(TESTS[(4 * (battle - 22) + i) % 18]);
      for (int c = 1; c <= 4; ++c) deck.push_back(generalOf(c, 1));  // grade-1 units of every colour
    }
    return deck;
  }

  void writeNpcDecks(ContentTables& t) {
    for (int d = 1; d <= 30; ++d) {
      std::vector<int> deck = deckFor(d);
      ContentRow row = {{"name", "相手" + num(d)}};
      for (int i = 0; i < 24; ++i) {
        row["unit_id_" + num(i + 1)] = i < static_cast<int>(deck.size()) ? num(deck[i]) : "0";
      }
      t["npc_units"][num(d)] = row;
      // Replaces the "0" that writeQuests left in the row of the same number.
      t["master_battles"][num(d)]["leader_unit_id"] = num(deck.back());
    }
  }

  static void writeSmallTables(ContentTables& t) {
    static const char* const HELP[10][2] = {
        {"ゲームの目的", "ユニットを集めてデッキを作り クエストの相手に勝利しましょう。"},
        {"クエスト", "クエストはステージとバトルでできています。バトルにはスタミナが必要です。"},
        {"スタミナ", "スタミナは時間とともに回復します。ランクが上がると全回復します。"},
        {"デュエル", "手札からユニットを召喚し 攻撃かスキルで相手の山札を減らしましょう。"},
        {"デッキ", "デッキには最大24体のユニットを入れられます。"},
        {"合成", "素材のユニットを使うとゲージがたまります。"},
        {"進化", "ゲージが満タンの同じユニットを使うと魔石が解放されます。"},
        {"スキル開放", "特別な素材を使うとユニットのスキルが使えるようになります。"},
        {"召喚", "コインやクリスタルで新しいユニットを召喚できます。"},
        {"ショップ", "クリスタルでスタミナの回復や枠の拡張ができます。"}};
    for (int i = 0; i < 10; ++i) {
      t["master_help"][num(i + 1)] = {{"title", HELP[i][0]}, {"description", HELP[i][1]}, {"sequence", num(i + 1)}};
    }
    static const char* const DUEL_RANK[10] = {"見習い", "初級",   "中級",   "上級",   "達人",
                                              "名人",   "英雄",   "覇者",   "伝説",   "神話"};
    for (int i = 0; i < 10; ++i) {
      t["master_duel_rank"][num(i + 1)] = {{"name", DUEL_RANK[i]}, {"duel_point", num(100 * i)}};
    }
    t["master_events"]["1"] = {{"name", "ヴァーネル祭"},      {"description", "祭典召喚が開かれています。"},
                               {"start", "0"},                 {"end", "0"},
                               {"dow", "0"},                   {"open_flag", "1"}};
    struct Shop {
      const char* id;
      const char* name;
      const char* amount;
    };
    // The ids skip 2 and must match the keys under SHOP_EFFECTS in writeServerTables. The unit
    // slot and deck amounts stand in both places and have to agree.
    static const Shop SHOP[4] = {{"1", "スタミナ回復", "1"}, {"3", "チケット回復", "5"}, {"4", "ユニット枠拡張", "6"},
                                 {"5", "デッキ枠拡張", "1"}};
    int seq = 0;
    for (const auto& s : SHOP) {
      t["master_shop"][s.id] = {{"name", s.name},    {"item_id", s.id},    {"event_id", "0"},
                                {"gold", "0"},       {"crystal", "1"},     {"price", "1"},
                                {"amount", s.amount}, {"sequence", num(++seq)}, {"open_flag", "1"}};
    }
  }

  // Writes the rows that the server's own rules use: a new player's start values, shop effects,
  // battle rewards and notices. The starting stamina cap of 30 equals that of rank 1 in
  // writeRanks.
  void writeServerTables(ContentTables& t) {
    t[NEW_USER]["0"] = {{"rank_id", "1"},      {"exp", "0"},          {"stamina", "30"},     {"stamina_max", "30"},
                        {"gold", "500"},       {"crystal", "10"},     {"ticket", "5"},       {"ticket_max", "5"},
                        {"deck_number", "1"},  {"unit_number", "30"}, {"unit_max", "120"},   {"duel_rank_id", "1"},
                        {"duel_point", "0"}};
    t[SHOP_EFFECTS]["1"] = {{"effect", "stamina"}};
    t[SHOP_EFFECTS]["3"] = {{"effect", "ticket"}};
    t[SHOP_EFFECTS]["4"] = {{"effect", "unit_slots"}, {"amount", "6"}};
    t[SHOP_EFFECTS]["5"] = {{"effect", "deck"}, {"amount", "1"}};
    for (int b = 1; b <= 30; ++b) {
      ContentRow row = {{"units", ""}, {"starter_unit_base", "0"}, {"first_clear_only", b <= 3 ? "1" : "0"},
                        {"drops", b <= 3 ? "0" : "1"}, {"drop_percent", "40"}, {"tickets", b >= 22 ? "1" : "0"}};
      // Reads back the colour mask stored by writeQuests, so both tables follow the same plan.
      long long colors = std::atoll(t["master_battles"][num(b)]["get_color_id"].c_str());
      std::vector<int> drops;
      for (int id : generals_) {
        // Shifts by colour minus one: with mask 6, colours 2 and 3 pass and 1 and 4 do not.
        // Battles 1 to 3 have mask 0 and so an empty pool.
        if (units_[id].grade == 1 && (colors >> (units_[id].color - 1) & 1)) drops.push_back(id);
      }
      row["drop_pool"] = joined(drops);
      if (b == 2) {
        // Units exist for skillUnit(1) to skillUnit(4), one per colour; the value for 0 is stored
        // as the base. Those units are grade 1, and the material granted beside it has group 63,
        // the one that opens a grade-1 skill.
        row["starter_unit_base"] = num(skillUnit(0));
        row["units"] = num(SKILL_MATERIAL_GRADE1);
      }
      t[BATTLE_REWARDS][num(b)] = row;
    }
    t[NOTICES]["1"] = {{"title", "ようこそヴァーネルへ"}, {"description", "クエストを進めてユニットを集めましょう。"},
                       {"unit_id", "0"}, {"item_id", "0"}, {"amount", "0"}, {"gift_id", "0"}};
    t[NOTICES]["2"] = {{"title", "はじまりの贈り物"}, {"description", "コインを受け取ってください。"},
                       {"unit_id", "0"}, {"item_id", "3"}, {"amount", "100"}, {"gift_id", "1"}};
    t[NOTICES]["3"] = {{"title", "祭典のお知らせ"}, {"description", "祭典召喚が開かれています。"},
                       {"unit_id", "0"}, {"item_id", "0"}, {"amount", "0"}, {"gift_id", "0"}};
  }
};

}  // namespace

// Each call gets a fresh Builder, so calls share no units or random state.
ContentTables ContentGenerator::generate(std::uint64_t seed) { return Builder(seed).build(); }
