/*
 * Builds the fixed table of API calls on first use and answers lookups by name or by code from it.
 * build() lists the rows and then gives each the cipher pair of its path; all() keeps the result
 * in a function static, and byName() adds an index of pointers into it. The rows never move or
 * change afterwards, so a returned pointer may be kept. The field lists are objects at namespace
 * scope that build() copies, so the first lookup must not come from another unit's static
 * initialisation.
 */
#include "api/ApiCallTable.h"

#include <map>

namespace {

using Body = ApiCallInfo::Body;
using Fields = std::vector<std::string>;

// Appends count names to the given ones, numbered from 1 without padding. For example
// {"skill_icon_id"} with "p" and 8 gives skill_icon_id followed by p1 to p8, nine fields in all; a
// count of 0 returns the list unchanged.
Fields numbered(Fields fields, const std::string& prefix, int count) {
  for (int i = 1; i <= count; ++i) fields.push_back(prefix + std::to_string(i));
  return fields;
}

// These names are what the readers look for in the stored rows, so they must match the member
// names of the server's answer exactly. A misspelled one would not be found.
const Fields USER_FIELDS = {"uuid1", "uuid2", "token", "name", "id_str", "matching", "exp", "rank_id",
                            "duel_point", "duel_rank_id", "stamina", "stamina_max", "deck_number", "deck_max",
                            "unit_number", "unit_max", "gold", "crystal", "ticket", "ticket_max", "wins", "loses",
                            "percent", "consecutive_wins", "current_consecutive_wins", "status", "duel_loose_flag",
                            "duel_remedial_count", "duel_remedial_wins", "favorite_unit_id"};
const Fields UNIT_FIELDS = {"name", "color_id", "target_group_id", "target_unit_id", "skill_id", "skill_icon_id",
                            "grade", "rarity", "rarity2", "gold_price", "exp_price", "max_exp", "syn_gold_price",
                            "prg_gold_price", "open_skill_unit_id", "open_skill_gold_price", "trade_unit_id",
                            "trade_gold_price", "event_id", "attack_color_id_1", "attack_color_id_2",
                            "attack_color_id_3", "description", "book", "author"};
const Fields BATTLE_FIELDS = {"id2",      "stage_id", "open_battle_id", "image",    "stamina",
                              "ai_id",    "npc_deck_id", "leader_unit_id", "sequence", "user_exp",
                              "gold",     "first_lottery_id", "lottery_id", "get_color_id"};
// Shared by getMasterVersion and getCurrentMasterVersion, so the latest and the current row are
// read with the same thirteen fields and can be compared one by one. A new master needs its field
// here before its version can be noticed.
const Fields VERSION_FIELDS = {"quest_updated",     "stage_updated",   "battle_updated", "unit_updated",
                               "duel_rank_updated", "user_rank_updated", "skill_updated",  "event_updated",
                               "lottery_updated",   "shop_updated",    "help_updated",   "ai_updated",
                               "npc_unit_updated"};
const Fields NOTICE_FIELDS = {"gift_id", "read_flag", "item_id", "unit_id", "amount", "title", "description"};
const Fields REWARD_FIELDS = {"id", "amount"};

// Sets everything but the cipher pair, which build() fills in once all rows exist. The empty
// defaults for first and second mean that the call takes fewer than two arguments of its own.
ApiCallInfo row(int code, const char* name, const char* path, const char* table, Fields fields, Body body,
                const char* first = "", const char* second = "") {
  ApiCallInfo info;
  info.code = code;
  info.name = name;
  info.path = path;
  info.table = table;
  info.fields = std::move(fields);
  info.body = body;
  info.first = first;
  info.second = second;
  return info;
}

std::vector<ApiCallInfo> build() {
  // Codes need not be contiguous: 32 and 33 have no row, so byCode() returns null for them. A code
  // of 0 marks a row that can be found by name only, and an empty table name means that the answer
  // is not kept.
  std::vector<ApiCallInfo> rows = {
      row(1, "getUser", "user/getOne", "user", USER_FIELDS, Body::TokenAndTid),
      row(2, "getQuestMaster", "quest/getQuests", "master_quests", {"name", "open_quest_id", "event_id", "sequence"},
          Body::TokenOnly),
      row(3, "getStageMaster", "quest/getStages", "master_stages",
          {"id2", "quest_id", "open_stage_id", "name", "sequence", "battle_number"}, Body::TokenOnly),
      row(4, "getBattleMaster", "quest/getBattles", "master_battles", BATTLE_FIELDS, Body::TokenOnly),
      row(5, "getUnitMaster", "unit/getUnits", "master_units", UNIT_FIELDS, Body::TokenOnly),
      row(6, "getDuelRankMaster", "duel/getRank", "master_duel_rank", {"name", "duel_point"}, Body::TokenOnly),
      row(7, "getUserRankMaster", "user/getRank", "master_user_rank",
          {"rank", "exp", "total_exp", "stamina_max", "open_date"}, Body::TokenOnly),
      row(8, "getSkillMaster", "skill/getSkill", "master_skills", numbered({"skill_icon_id"}, "p", 8),
          Body::TokenOnly),
      row(9, "getEventMaster", "event/getEvents", "master_events",
          {"name", "description", "start", "end", "dow", "open_flag"}, Body::TokenOnly),
      row(10, "getLotteryMaster", "lottery/getLotteries", "master_lottery",
          {"name", "image", "event_id", "gold", "crystal", "open_flag", "sequence"}, Body::TokenOnly),
      row(11, "getShopMaster", "shop/getShops", "master_shop",
          {"name", "item_id", "event_id", "gold", "crystal", "price", "amount", "sequence", "open_flag"},
          Body::TokenOnly),
      row(12, "getHelpMaster", "help/getHelps", "master_help", {"title", "description", "sequence"},
          Body::TokenOnly),
      row(13, "getAiMaster", "npc/getAis", "master_ai", numbered({"name"}, "p", 32), Body::TokenOnly),
      row(14, "getNpcUnits", "npc/getNpcUnits", "npc_units", numbered({"name"}, "unit_id_", 24), Body::TokenOnly),
      row(15, "getNoticeCount", "notice/getCount", "notice_count", {"count"}, Body::TokenAndTid),
      row(16, "getUserUnits", "unit/getUserUnits", "user_units",
          {"id", "user_id", "deck_id", "unit_id", "current_grade", "current_cost", "cost_max_flag",
           "skill_open_flag", "protect"},
          Body::TokenAndTid),
      row(17, "getBattleClearFlag", "quest/getBattleClearFlag", "user_battle_clear_flag", {"count"},
          Body::TokenAndTid),
      row(18, "doLottery", "lottery/doLottery", "tmp_lottery_items", REWARD_FIELDS, Body::TokenAndTid,
          "lottery_id"),
      row(19, "getBook", "book/getBook", "master_book", {"status"}, Body::TokenAndTid),
      row(20, "checkName", "user/checkName", "tmp_register_name", {"name"}, Body::NoToken, "name"),
      row(21, "clearBattle", "quest/clearBattle", "tmp_battle_items", REWARD_FIELDS, Body::TokenAndTid,
          "battle_id"),
      row(22, "addUnitCost", "unit/addUnitCost", "", {}, Body::TokenAndTid, "unit_id", "target_unit_id"),
      row(23, "synthesizeUnit", "unit/synthesize", "", {}, Body::TokenAndTid, "use_unit_id", "target_unit_id"),
      row(24, "openSkill", "unit/openSkill", "", {}, Body::TokenAndTid, "use_unit_id", "target_unit_id"),
      row(25, "sellUnits", "unit/sellUnits", "", {}, Body::TokenAndTid, "unit_id"),
      row(26, "registerUser", "user/register", "", {}, Body::Register, "name"),
      row(27, "setProtect", "unit/setProtect", "", {}, Body::TokenAndTid, "unit_id"),
      row(28, "startBattle", "quest/startBattle", "", {}, Body::TokenAndTid, "battle_id"),
      row(29, "openPicture", "book/openPicture", "", {}, Body::TokenAndTid, "unit_id"),
      row(30, "buyItem", "shop/buyItem", "", {}, Body::TokenAndTid, "shop_id"),
      row(31, "battleContinue", "quest/continue", "", {}, Body::TokenAndTid),
      row(34, "getNewNotice", "notice/getNew", "notice", NOTICE_FIELDS, Body::TokenAndTid, "notice_id"),
      row(35, "openNotice", "notice/open", "", {}, Body::TokenAndTid, "notice_id"),
      row(36, "getMasterVersion", "user/getMasterVersion", "master_version", VERSION_FIELDS, Body::TokenOnly),
      row(0, "clearBattleId", "quest/clearBattleId", "", {}, Body::TokenAndTid),
      row(0, "getCurrentMasterVersion", "", "master_current_version", VERSION_FIELDS, Body::Local),
  };
  // The local current version row has no path of its own and borrows the pair of the version call,
  // so both version tables are decoded the same way.
  auto versionPair = CipherKey::forPath("user/getMasterVersion");
  for (auto& info : rows) {
    // For example "user/getOne" is looked up by its own path, while the empty path of
    // getCurrentMasterVersion takes versionPair. When no pair is found, the row keeps its default
    // CipherPair.
    auto pair = info.path.empty() ? versionPair : CipherKey::forPath(info.path);
    // A path missing from the build's cipher key is a build fault, not a runtime case.
    if (pair) info.pair = *pair;
  }
  return rows;
}

}  // namespace

const std::vector<ApiCallInfo>& ApiCallTable::all() {
  // A function static is initialised exactly once, even when two threads make the first call
  // together, so readers need no lock.
  static const std::vector<ApiCallInfo> rows = build();
  return rows;
}

const ApiCallInfo* ApiCallTable::byName(const std::string& name) {
  // Built once, on the first lookup. The loop takes each row by reference, so the stored pointers
  // lead into the vector kept by all() and not to copies that end with the loop. Names have to be
  // unique: with a duplicate, the later row would replace the earlier one here.
  static const auto index = [] {
    std::map<std::string, const ApiCallInfo*> map;
    for (const auto& info : all()) map[info.name] = &info;
    return map;
  }();
  auto it = index.find(name);
  return it == index.end() ? nullptr : it->second;
}

const ApiCallInfo* ApiCallTable::byCode(int code) {
  // Code 0 is shared by clearBattleId and getCurrentMasterVersion. Without this check a search for
  // 0 would return clearBattleId, simply because it comes first.
  if (code <= 0) return nullptr;
  // A plain scan is enough for 36 rows; the first row with the code wins, so positive codes must
  // stay unique.
  for (const auto& info : all()) {
    if (info.code == code) return &info;
  }
  return nullptr;
}
