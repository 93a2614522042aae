/*
 * Finds which master tables are out of date by comparing two version rows, and maps each version
 * field to its getter's name. changedFields reports a field only when the map knows it. The list
 * of getter names is kept apart from the map, so a new master has to be entered in both.
 */
#include "api/MasterVersion.h"

#include <cstdlib>

namespace {

const std::map<std::string, std::string>& apiPairs() {
  static const std::map<std::string, std::string> pairs = {
      {"quest_updated", "getQuestMaster"},      {"stage_updated", "getStageMaster"},
      {"battle_updated", "getBattleMaster"},    {"unit_updated", "getUnitMaster"},
      {"duel_rank_updated", "getDuelRankMaster"}, {"user_rank_updated", "getUserRankMaster"},
      {"skill_updated", "getSkillMaster"},      {"event_updated", "getEventMaster"},
      {"lottery_updated", "getLotteryMaster"},  {"shop_updated", "getShopMaster"},
      {"help_updated", "getHelpMaster"},        {"ai_updated", "getAiMaster"},
      {"npc_unit_updated", "getNpcUnits"},
  };
  return pairs;
}

}  // namespace

std::vector<std::string> MasterVersion::changedFields(const Row& current, const Row& latest) {
  std::vector<std::string> changed;
  for (const auto& [field, value] : latest) {
    auto held = current.find(field);
    // Numbers are compared, not texts: held "9" against latest "10" counts as changed, though "9"
    // sorts after "10". A field that is not held counts as changed even when its latest value is
    // "0".
    bool unchanged = held != current.end() && std::atoi(held->second.c_str()) >= std::atoi(value.c_str());
    if (!unchanged && !apiNameOf(field).empty()) changed.push_back(field);
  }
  return changed;
}

std::string MasterVersion::apiNameOf(const std::string& field) {
  auto it = apiPairs().find(field);
  return it == apiPairs().end() ? std::string() : it->second;
}

const std::vector<std::string>& MasterVersion::masterApiNames() {
  static const std::vector<std::string> names = {
      "getQuestMaster",   "getStageMaster", "getBattleMaster", "getUnitMaster", "getDuelRankMaster",
      "getUserRankMaster", "getSkillMaster", "getEventMaster",  "getLotteryMaster", "getShopMaster",
      "getHelpMaster",    "getAiMaster",    "getNpcUnits"};
  return names;
}
