/*
 * Joins three master tables into battle rows and tracks which battles are opened and cleared.
 * setMasterData builds and sorts the rows; the flag vectors run parallel to them by index, so a
 * change of row order needs new flags. setClearMasterData then applies the stored clear rows, so
 * it has to run after setMasterData. getNextQuestData and the last-battle tests rely on the rows
 * being in battle-id order.
 */
#include "data/QuestData.h"

#include <algorithm>

#include "data/TableWalker.h"
#include "data/Utility.h"
#include "engine/base/Log.h"

void QuestData::setMasterData(const TableRows& quests, const TableRows& stages, const TableRows& battles) {
  TableWalker::keyed(battles, "master_battles", [&](const std::string& b) {
    auto battle = [&](const char* field) { return Utility::getMasterItemStr(battles, b, field); };
    const std::string s = battle("stage_id");
    auto stage = [&](const char* field) { return Utility::getMasterItemStr(stages, s, field); };
    const std::string q = stage("quest_id");
    // The order here is the column order that addData reads by index. A battle whose stage or
    // quest row is missing throws on the lookup and is left out.
    addData({b, q, Utility::getMasterItemStr(quests, q, "name"), stage("id2"), stage("name"), b,
             battle("open_battle_id"), battle("image"), battle("stamina"), battle("ai_id"), battle("npc_deck_id"),
             battle("leader_unit_id"), battle("first_lottery_id"), battle("user_exp"), battle("gold"),
             battle("lottery_id"), battle("id2"), stage("battle_number"), battle("get_color_id")});
  });
  std::stable_sort(rows.begin(), rows.end(),
                   [](const QesStatus_Data& a, const QesStatus_Data& b) { return a.battleId < b.battleId; });
  // Sized after the sort, because flag i belongs to rows[i].
  openFlags.assign(rows.size(), 0);
  clearFlags.assign(rows.size(), false);
  setStageClear(0);
}

void QuestData::addData(const std::vector<std::string>& cells) {
  // A list of another length is dropped without a log line.
  if (cells.size() != kColumns) return;
  auto num = [&](int c) { return static_cast<int>(Utility::decimalValue(cells[c])); };
  QesStatus_Data row;
  row.rowKey = num(0);
  row.questId = num(1);
  row.questName = cells[2];
  row.stageNo = num(3);
  row.stageName = cells[4];
  row.battleId = num(5);
  row.openBattleId = num(6);
  row.image = cells[7];
  row.stamina = num(8);
  row.aiId = num(9);
  row.npcDeckId = num(10);
  row.leaderUnitId = num(11);
  row.firstLotteryId = num(12);
  row.userExp = num(13);
  row.gold = num(14);
  row.lotteryId = num(15);
  row.battleNo = static_cast<uint8_t>(num(16));
  row.battleNumber = static_cast<uint8_t>(num(17));
  row.getColorId = static_cast<uint8_t>(num(18));
  rows.push_back(std::move(row));
}

void QuestData::setClearMasterData(const TableRows& table) {
  engine::log("setClearMasterData->MapSize:%u", static_cast<unsigned>(table.size()));
  if (table.empty()) {
    engine::log("no data!");
    setStageClear(0);
    return;
  }
  TableWalker::numbered(table, "user_battle_clear_flag", [&](const std::string& key, int k) {
    const bool cleared = Utility::getMasterItemInt(table, key, "count") != 0;
    const size_t position = static_cast<size_t>(k);
    if (position >= openFlags.size() || position >= clearFlags.size()) return;
    // k starts at 1, so position - 1 cannot underflow. Row 3 with a nonzero count sets
    // clearFlags[2] and opens index 3; a count of 0 closes index 3.
    clearFlags[position - 1] = cleared;
    openFlags[position] = cleared ? 1 : 0;
  });
  engine::log("finish ClearMasterData");
}

// Clearing a battle opens the rows that name it in openBattleId; id 0 opens the rows that wait for
// no battle.
void QuestData::setStageClear(int battleId) {
  for (size_t i = 0; i < rows.size() && i < openFlags.size() && i < clearFlags.size(); ++i) {
    if (rows[i].openBattleId == battleId) openFlags[i] = 1;
    if (rows[i].battleId == battleId) clearFlags[i] = true;
  }
}

bool QuestData::isStageClear(int battleId) const {
  for (size_t i = 0; i < rows.size() && i < clearFlags.size(); ++i) {
    if (rows[i].battleId == battleId && clearFlags[i]) return true;
  }
  return false;
}

const QuestData::QesStatus_Data* QuestData::find(int battleId) const {
  for (const auto& row : rows) {
    if (row.battleId == battleId) return &row;
  }
  return nullptr;
}

// An unknown id falls back to the first row.
QuestData::QesStatus_Data QuestData::getButtleStatus(int battleId) const {
  if (rows.empty()) return QesStatus_Data();
  const auto* row = find(battleId);
  return row ? *row : rows.front();
}

// Takes the first row with a larger id. Past the end it answers the last row, which is how
// isQuestLastBattle sees that no battle follows.
QuestData::QesStatus_Data QuestData::getNextQuestData(int battleId) const {
  if (rows.empty()) return QesStatus_Data();
  for (const auto& row : rows) {
    if (row.battleId > battleId) return row;
  }
  return rows.back();
}

bool QuestData::isQuestLastBattle(int battleId, int questId) const {
  if (rows.empty()) return false;
  if (questId == -1) {
    const auto* row = find(battleId);
    if (!row || row->questId == -1) return false;
    questId = row->questId;
  }
  const auto next = getNextQuestData(battleId);
  // Battle 7 of quest 1 followed by battle 8 of quest 2 is a last battle, as 1 < 2.
  return questId < next.questId || next.battleId == battleId;
}

bool QuestData::isStageLastBattle(int battleId, int stageNo) const {
  if (rows.empty()) return false;
  if (stageNo == -1) {
    const auto* row = find(battleId);
    if (!row || row->stageNo == -1) return false;
    stageNo = row->stageNo;
  }
  if (stageNo < getNextQuestData(battleId).stageNo) return true;
  // Where the stage number drops at a new quest, say from 3 to 1, the comparison above fails and
  // the quest test answers true.
  return isQuestLastBattle(battleId, -1);
}
