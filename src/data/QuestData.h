#pragma once
// The battle table: one row per quest battle (quest, stage and battle masters joined),
// sorted by battle id, with an opened and a cleared flag per row.
#include <cstdint>
#include <string>
#include <vector>

#include "api/TableRows.h"

class QuestData {
 public:
  static constexpr int kColumns = 19;

  struct QesStatus_Data {
    int rowKey = 0;
    int questId = 0;
    std::string questName;
    int stageNo = 0;
    std::string stageName;
    int battleId = -1;  // -1: no quest battle (a normal duel)
    int openBattleId = 0;
    std::string image;
    int stamina = 0;
    int aiId = 0;
    int npcDeckId = 0;
    int leaderUnitId = 0;
    int firstLotteryId = 0;
    int userExp = 0;
    int gold = 0;
    int lotteryId = 0;
    uint8_t battleNo = 0;
    uint8_t battleNumber = 0;
    uint8_t getColorId = 0;
  };

  // Appends the joined rows of the three masters (the caller empties rows first), sorts
  // them and rebuilds the flags with only the rows open from the start opened.
  void setMasterData(const TableRows& quests, const TableRows& stages, const TableRows& battles);
  void addData(const std::vector<std::string>& cells);
  // Clear row k stands for the k-th battle in battle-id order.
  void setClearMasterData(const TableRows& rows);
  void setStageClear(int battleId);
  bool isStageClear(int battleId) const;

  // On an empty table these answer a default row (battle id -1) and the tests false.
  QesStatus_Data getButtleStatus(int battleId) const;
  QesStatus_Data getNextQuestData(int battleId) const;
  bool isQuestLastBattle(int battleId, int questId = -1) const;
  bool isStageLastBattle(int battleId, int stageNo = -1) const;

  int testRowCount = 138;
  std::vector<QesStatus_Data> rows;
  std::vector<uint8_t> openFlags;
  std::vector<bool> clearFlags;

 private:
  const QesStatus_Data* find(int battleId) const;
};
