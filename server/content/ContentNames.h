#pragma once
// Names shared by the generator, the validator and the server: table keys, the version
// field of each master table, and the fixed ids of the tutorial fixture.
#include <string>
#include <vector>

namespace content_names {

struct MasterTable {
  const char* table;         // stored-table key and file name, e.g. "master_units"
  const char* versionField;  // e.g. "unit_updated"
  const char* path;          // the getter's call path, e.g. "unit/getUnits"
};

// In the order the version row lists them.
inline const std::vector<MasterTable>& masters() {
  static const std::vector<MasterTable> list = {
      {"master_quests", "quest_updated", "quest/getQuests"},
      {"master_stages", "stage_updated", "quest/getStages"},
      {"master_battles", "battle_updated", "quest/getBattles"},
      {"master_units", "unit_updated", "unit/getUnits"},
      {"master_duel_rank", "duel_rank_updated", "duel/getRank"},
      {"master_user_rank", "user_rank_updated", "user/getRank"},
      {"master_skills", "skill_updated", "skill/getSkill"},
      {"master_events", "event_updated", "event/getEvents"},
      {"master_lottery", "lottery_updated", "lottery/getLotteries"},
      {"master_shop", "shop_updated", "shop/getShops"},
      {"master_help", "help_updated", "help/getHelps"},
      {"master_ai", "ai_updated", "npc/getAis"},
      {"npc_units", "npc_unit_updated", "npc/getNpcUnits"},
  };
  return list;
}

// Server-only tables.
inline constexpr const char* LOTTERY_RULES = "server_lotteries";
inline constexpr const char* BATTLE_REWARDS = "server_battle_rewards";
inline constexpr const char* NEW_USER = "server_new_user";
inline constexpr const char* SHOP_EFFECTS = "server_shop";
inline constexpr const char* NOTICES = "server_notices";

// Tutorial fixture, k = starter colour 1..4.
inline int starterA(int k) { return 3 * k - 2; }
inline int starterB(int k) { return 3 * k - 1; }
inline int material(int k) { return 12 + k; }
inline int skillUnit(int k) { return 16 + k; }
inline constexpr int SKILL_MATERIAL_GRADE1 = 111;
inline constexpr int SKILL_MATERIAL_GRADE2 = 112;
inline constexpr int SKILL_MATERIAL_GRADE3 = 113;
inline constexpr int OPPONENT_LEADER_FALLBACK = 96;
inline constexpr int COLOR_ZERO_GUARD_UNIT = 56;
inline constexpr int UNIT_COUNT = 136;
inline constexpr int IMAGE_COUNT = 135;

}  // namespace content_names
