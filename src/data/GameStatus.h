#pragma once
// The game's one shared state: the owned units, the help, notice, rank and lottery
// tables, the quest battle being played, the player record, the computer opponents'
// tables, the battle table, the page the hub opens next and the picture-book states.
// The setters rebuild their tables from the stored server tables: the master setters
// on the title's worker thread, the user-data setters on the main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "api/TableRows.h"
#include "data/NpcDeck.h"
#include "data/NpcStatus.h"
#include "data/PlayerStatus.h"
#include "data/QuestData.h"

namespace engine {
class Node;
}

class GameStatus {
 public:
  enum { RECODE_UNSEEN = 0, RECODE_SEEN = 1, RECODE_DETAIL = 2 };
  enum { PROTECT_FAVORITE = 1, PROTECT_LEADER = 2 };
  static constexpr const char* kClientVersion = "0.0.12";
  static constexpr int kNoRankMatch = 99999999;
  // The store keeps decks under "deck_0" to "deck_4".
  static constexpr int kStoredDecks = 5;

  struct PlayerCardData {
    uint64_t serial = 0;
    int unitId = 0;
    int currentGrade = 0;
    int skillOpenFlag = 0;
    int currentCost = 0;
    int protect = 0;
    int deckId = 0;
  };
  struct HelpData {
    std::string title;
    std::string description;
  };
  struct NoticeData {
    std::string title;
    std::string description;
    int id = 0;
    int itemId = 0;
    int unitId = 0;
    int amount = 0;
  };
  struct RankItem {
    int index = 0;
    int exp = 0;
    int rank = 0;
    int totalExp = 0;
    int staminaMax = 0;
    int reserved = 0;
  };
  struct LotteryItem {
    uint8_t index = 0;
    int gold = 0;
    int crystal = 0;
    int reserved = 0;
  };

  // The game's instance. Separate instances serve tests.
  static GameStatus& getInstance();
  GameStatus();

  void init();
  PlayerStatus getPlayerData() const { return playerStatus; }

  // Master setters (title worker thread).
  void setHelpTableMaster(const TableRows& rows);
  void setRankTableMaster(const TableRows& rows);
  void setLotteryMaster(const TableRows& rows);

  // User-data setters (main thread). setUserMaster must run before setUserUnitMaster,
  // which assigns the local decks 1 to deckNumber. setUserMaster answers false when
  // the rows gave no record: the record is kept, except that a store which never
  // held a user (userStored false) starts a new one.
  bool setUserMaster(const TableRows& rows, bool userStored = true);
  void setUserUnitMaster(const TableRows& rows);
  void setNoticeTableMaster(const TableRows& rows);
  void setUnitRecodeMaster(const TableRows& rows);

  // Picture book, indexed by unit id; an id outside the table reads as unseen and is not written.
  void TestUnitRecode();
  uint8_t getUnitRecode(int unitId) const;
  void setUnitRecode(int unitId, uint8_t state);

  float getNowRankExp() const;
  int getNextExp(int unused = 0) const;

  // Owned units.
  void addPlayerUnit(int unitId);
  void delPlayerUnit(uint64_t serial);
  PlayerCardData* getPlayerCardData(uint64_t serial);
  PlayerCardData* searchPlayerUnit(uint64_t serial);
  std::vector<uint64_t> loadDeck(int deckNo) const;
  std::vector<PlayerCardData*> getDeckCardData(int deckNo);
  int getLeaderUnitID() const;
  int checkUserUnitLimit(engine::Node* layer);
  // A fixed card set for the developer scene: serials 1 to 5, serial 2 the leader.
  void TestCardData2();

  // The quest battle to resume ("ContinueID" in the settings store), 0 none.
  void setContinue(int battleId);
  int getContinue() const;

  std::vector<PlayerCardData> playerCards;
  std::vector<HelpData> helpTable;
  std::vector<NoticeData> noticeTable;
  std::vector<RankItem> rankTable;
  std::vector<LotteryItem> lotteryTable;
  QuestData::QesStatus_Data currentBattle;
  PlayerStatus playerStatus;
  NpcStatus npcStatus;
  NpcDeck npcDeck;
  QuestData questData;
  uint16_t returnPage = 0;
  std::string clientVersion;
  uint8_t starterChoice = 0;
  uint64_t leaderSerial = 0;
  uint8_t eventBannerNo = 0;
  uint8_t eventGachaPages = 0;
  std::string duelRecordText;
  std::string winStreakRewardText;
  std::vector<uint32_t> tradeUnitIds;
  std::string userIdStr;
  std::vector<uint8_t> unitRecode;

 private:
  const RankItem* rankRow(int rank) const;
  int rankExpOf(int rank) const;
  void readUserRow(const TableRows& rows);
  void assignLocalDecks();
};
