/*
 * Runs a battle from start to clear and reports which battles, stages and quests are cleared.
 * Starting spends stamina and opens the player's single session row, continuing costs a crystal,
 * and clearing needs that session open for the same battle. A clear raises the battle's count,
 * adds experience and rewards, then closes the session with the answer kept for a repeat. The
 * clear counts also decide which battle may be started next and feed the flag calls.
 */
#include "server/QuestCalls.h"

#include <algorithm>
#include <map>

#include "server/Rewards.h"
#include "server/SerialList.h"
#include "server/Statement.h"
#include "server/UserStore.h"
#include "server/content/ContentNames.h"
#include "server/content/SplitMix64.h"

namespace {

// One row per player. The last clear fields matter once the session is closed: they let
// clearBattle repeat its answer.
struct BattleSession {
  long long battleId = 0;
  bool open = false;
  long long continues = 0;
  long long lastClearBattle = 0;
  std::string lastClearAnswer;
};

BattleSession loadSession(Database& db, long long userId) {
  Statement s = db.prepare(
      "SELECT battle_id, open, continues, last_clear_battle, last_clear_answer FROM sessions WHERE user_id = ?");
  s.bind(userId);
  // A player with no row gets the defaults: no open session and no last clear.
  if (!s.step()) return {};
  return {s.integer(0), s.integer(1) != 0, s.integer(2), s.integer(3), s.text(4)};
}

// Replaces the whole row, so a caller that wants to keep a field must load the session first and
// pass the field back.
void saveSession(Database& db, long long userId, const BattleSession& b) {
  Statement s = db.prepare(
      "INSERT OR REPLACE INTO sessions(user_id, battle_id, open, continues, last_clear_battle, last_clear_answer)"
      " VALUES(?, ?, ?, ?, ?, ?)");
  s.bind(userId, b.battleId, b.open ? 1 : 0, b.continues, b.lastClearBattle, b.lastClearAnswer);
  s.run();
}

// Keys are positions counted from 1, not ids: counts 0 and 2 give
// {"1":{"count":"0"},"2":{"count":"2"}}.
ApiAnswer flagRows(const std::vector<long long>& counts) {
  std::string out = "{";
  for (std::size_t k = 0; k < counts.size(); ++k) {
    if (k) out += ',';
    out += "\"" + std::to_string(k + 1) + "\":{\"count\":\"" + std::to_string(counts[k]) + "\"}";
  }
  return ApiAnswer::ok(out + "}");
}

// Only builds the list; nothing is granted here. The order of the adds is the order of the rows in
// the answer.
Rewards rewardsOf(CallContext& c, long long battleId, bool firstClear) {
  const GameContent& g = c.content;
  std::string id = std::to_string(battleId);
  const char* R = content_names::BATTLE_REWARDS;
  Rewards rewards;
  // Leaves out everything on a repeat, gold and tickets included.
  if (g.text(R, id, "first_clear_only") == "1" && !firstClear) return rewards;
  long long gold = g.number("master_battles", id, "gold");
  if (gold > 0) rewards.add(Rewards::KIND_COINS, gold);
  long long base = g.number(R, id, "starter_unit_base");
  // Picks the unit that matches the starter drawn: base 20 and starterColor 3 give unit 23. A
  // player without a starter gets none.
  if (base > 0 && c.me().starterColor > 0) rewards.add(Rewards::KIND_UNIT, base + c.me().starterColor);
  for (long long unit : SerialList::contentIds(g.text(R, id, "units"))) rewards.add(Rewards::KIND_UNIT, unit);
  std::vector<long long> pool = SerialList::contentIds(g.text(R, id, "drop_pool"));
  // The same seed and tid give the same drops as long as the content is the same.
  SplitMix64 rng(SplitMix64::seedFrom(c.seed, c.tid.c_str()));
  for (long long d = g.number(R, id, "drops"); d > 0 && !pool.empty(); --d) {
    // Each drop rolls on its own: with drop_percent 30, rolls 0 to 29 hit. The unit is drawn only
    // after a hit, so a miss uses one random number and a hit uses two.
    if (static_cast<long long>(rng.below(100)) < g.number(R, id, "drop_percent")) {
      rewards.add(Rewards::KIND_UNIT, pool[rng.below(pool.size())]);
    }
  }
  long long tickets = g.number(R, id, "tickets");
  if (tickets > 0) rewards.add(Rewards::KIND_TICKETS, tickets);
  return rewards;
}

// Gives the battle id only when it parses and the content has that battle, so callers can read its
// master_battles row.
std::optional<long long> battleOf(CallContext& c) {
  auto id = SerialList::serial(c.field("battle_id"));
  if (!id || !c.content.row("master_battles", std::to_string(*id))) return std::nullopt;
  return id;
}

}  // namespace

void QuestCalls::createSchema(Database& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS clears("
      " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, battle_id INTEGER NOT NULL,"
      " count INTEGER NOT NULL, PRIMARY KEY(user_id, battle_id));"
      "CREATE TABLE IF NOT EXISTS sessions("
      " user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE, battle_id INTEGER NOT NULL,"
      " open INTEGER NOT NULL, continues INTEGER NOT NULL, last_clear_battle INTEGER NOT NULL,"
      " last_clear_answer TEXT NOT NULL)");
}

long long QuestCalls::clearCount(Database& db, long long userId, long long battleId) {
  Statement s = db.prepare("SELECT count FROM clears WHERE user_id = ? AND battle_id = ?");
  s.bind(userId, battleId);
  // No row means the battle was never cleared.
  return s.step() ? s.integer(0) : 0;
}

bool QuestCalls::hasOpenSession(Database& db, long long userId) { return loadSession(db, userId).open; }

// Changes only the record in memory; the caller saves it. total_exp is a running total, so exp is
// never reduced on a rank-up. With 90 exp and a gain of 60, and the next ranks at 100 and 200, the
// loop raises one rank and stops at 150. It also stops when the content has no further rank.
void QuestCalls::gainExp(UserRecord& u, const GameContent& content, long long exp, long long now) {
  u.exp += exp;
  for (;;) {
    const ContentRow* next = content.row("master_user_rank", std::to_string(u.rankId + 1));
    if (!next || u.exp < std::atoll(next->at("total_exp").c_str())) return;
    ++u.rankId;
    u.staminaMax = std::atoll(next->at("stamina_max").c_str());
    u.stamina = u.staminaMax;
    // Stamina was just filled, so its time stamp moves to now as well.
    u.staminaStamp = now;
    u.crystal = std::min(Rewards::WALLET_CAP, u.crystal + 1);
  }
}

ApiAnswer QuestCalls::startBattle(CallContext& c) {
  auto battle = battleOf(c);
  if (!battle) return ApiAnswer::refuse("no_battle");
  const auto& ids = c.content.battleIds();
  auto pos = std::find(ids.begin(), ids.end(), *battle);
  // Battles open in the order of battleIds: the first is open from the start, each later one needs
  // a clear of the one before it.
  if (pos != ids.begin() && clearCount(c.db, c.me().id, *(pos - 1)) < 1) return ApiAnswer::refuse("battle_closed");
  // Owning exactly as many units as there are slots still allows a start; only going over the
  // limit refuses it.
  if (UserStore::ownedUnitCount(c.db, c.me().id) > c.me().unitNumber) return ApiAnswer::refuse("unit_slots");
  long long cost = c.content.number("master_battles", std::to_string(*battle), "stamina");
  // Must run before the stamina test, so that what has built up since the last stamp counts.
  UserStore::regenerate(c.me(), c.now);
  if (c.me().stamina < cost) return ApiAnswer::refuse("stamina");
  UserStore::spendStamina(c.me(), cost, c.now);
  UserStore::save(c.db, c.me());
  // Overwrites any earlier session, open or not, and clears the stored answer of the last clear.
  saveSession(c.db, c.me().id, {*battle, true, 0, 0, ""});
  return ApiAnswer::ok();
}

ApiAnswer QuestCalls::battleContinue(CallContext& c) {
  BattleSession s = loadSession(c.db, c.me().id);
  if (!s.open) return ApiAnswer::refuse("no_session");
  if (c.me().crystal < 1) return ApiAnswer::refuse("crystal");
  --c.me().crystal;
  ++s.continues;
  UserStore::save(c.db, c.me());
  saveSession(c.db, c.me().id, s);
  return ApiAnswer::ok();
}

ApiAnswer QuestCalls::clearBattle(CallContext& c) {
  auto battle = battleOf(c);
  if (!battle) return ApiAnswer::refuse("no_battle");
  BattleSession s = loadSession(c.db, c.me().id);
  if (!s.open) {
    // A retry after a lost answer comes with a new tid: give the same answer, grant nothing.
    if (s.lastClearBattle == *battle && !s.lastClearAnswer.empty()) return ApiAnswer::ok(s.lastClearAnswer);
    return ApiAnswer::refuse("no_session");
  }
  if (s.battleId != *battle) return ApiAnswer::refuse("other_battle");
  // Read before the insert below, because afterwards the count is at least 1 and a first clear
  // could no longer be told apart.
  long long before = clearCount(c.db, c.me().id, *battle);
  Statement count = c.db.prepare(
      "INSERT INTO clears(user_id, battle_id, count) VALUES(?, ?, 1)"
      " ON CONFLICT(user_id, battle_id) DO UPDATE SET count = count + 1");
  count.bind(c.me().id, *battle);
  count.run();
  gainExp(c.me(), c.content, c.content.number("master_battles", std::to_string(*battle), "user_exp"), c.now);
  Rewards rewards = rewardsOf(c, *battle, before == 0);
  if (!rewards.grantAll(c.db, c.me())) return ApiAnswer::refuse("serials_exhausted");
  UserStore::save(c.db, c.me());
  std::string answer = rewards.json();
  // Closing the session and storing the answer in one write is what makes a second clear of this
  // battle repeat the answer instead of granting again.
  saveSession(c.db, c.me().id, {*battle, false, s.continues, *battle, answer});
  return ApiAnswer::ok(answer);
}

// Closes the session but keeps the last clear fields, so a repeated clearBattle can still be
// answered.
ApiAnswer QuestCalls::clearBattleId(CallContext& c) {
  BattleSession s = loadSession(c.db, c.me().id);
  s.open = false;
  saveSession(c.db, c.me().id, s);
  return ApiAnswer::ok();
}

ApiAnswer QuestCalls::clearContinueCount(CallContext& c) {
  BattleSession s = loadSession(c.db, c.me().id);
  s.continues = 0;
  saveSession(c.db, c.me().id, s);
  return ApiAnswer::ok();
}

ApiAnswer QuestCalls::getBattleClearFlag(CallContext& c) {
  std::vector<long long> counts;
  // Reports the real clear counts, unlike the quest and stage flags, which are 0 or 1.
  for (long long b : c.content.battleIds()) counts.push_back(clearCount(c.db, c.me().id, b));
  return flagRows(counts);
}

namespace {

// Count 1 for every group (quest or stage) all of whose battles are cleared, in group-id order.
ApiAnswer groupFlags(CallContext& c, bool byQuest) {
  // Numeric keys put group 2 before group 10, which text keys would not.
  std::map<long long, bool> cleared;
  for (const auto& [id, row] : c.content.table(byQuest ? "master_quests" : "master_stages")) {
    // Every group starts as cleared and one uncleared battle turns it off, so a group with no
    // battles reports 1.
    cleared[std::atoll(id.c_str())] = true;
  }
  for (long long b : c.content.battleIds()) {
    std::string stage = c.content.text("master_battles", std::to_string(b), "stage_id");
    // A battle names only its stage, so its quest is found through the stage's row.
    long long group = byQuest ? c.content.number("master_stages", stage, "quest_id") : std::atoll(stage.c_str());
    if (QuestCalls::clearCount(c.db, c.me().id, b) < 1) cleared[group] = false;
  }
  std::vector<long long> counts;
  for (const auto& [id, all] : cleared) counts.push_back(all ? 1 : 0);
  return flagRows(counts);
}

}  // namespace

ApiAnswer QuestCalls::getQuestClearFlag(CallContext& c) { return groupFlags(c, true); }
ApiAnswer QuestCalls::getStageClearFlag(CallContext& c) { return groupFlags(c, false); }
ApiAnswer QuestCalls::acknowledge(CallContext&) { return ApiAnswer::ok(); }
