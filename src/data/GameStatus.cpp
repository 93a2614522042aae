/*
 * Turns the tables stored from the server into the vectors and the player record that the rest of
 * the game reads. The list setters clear their vector and walk the rows through TableWalker, so a
 * row without a needed cell is skipped and the others still load. The rank table has to be filled
 * before setUserMaster, which takes rankExp from it. Deck lists, the user id and the battle to
 * resume go through the Prefs store, not the tables.
 */
#include "data/GameStatus.h"

#include <algorithm>
#include <cstdlib>

#include "data/MissingCell.h"
#include "data/RefusalDialog.h"
#include "data/TableWalker.h"
#include "data/UnitData.h"
#include "data/Utility.h"
#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"

namespace {

constexpr const char* kContinueKey = "ContinueID";
constexpr const char* kUserIdKey = "Title_UserID";

}  // namespace

// Built on the first call; C++ runs that construction once even if the worker thread and the main
// thread arrive together.
GameStatus& GameStatus::getInstance() {
  static GameStatus instance;
  return instance;
}

GameStatus::GameStatus() {
  playerStatus.init();
  init();
}

// Resets the player record and three session fields only; owned cards, master tables, leaderSerial
// and the picture book keep their contents.
void GameStatus::init() {
  UnitData::getInstance();
  playerStatus.init();
  starterChoice = 0;
  returnPage = 0;
  clientVersion = kClientVersion;
}

void GameStatus::setHelpTableMaster(const TableRows& rows) {
  helpTable.clear();
  TableWalker::numbered(rows, "master_help", [&](const std::string& key, int) {
    helpTable.push_back(
        {Utility::getMasterItemStr(rows, key, "title"), Utility::getMasterItemStr(rows, key, "description")});
  });
}

void GameStatus::setRankTableMaster(const TableRows& rows) {
  rankTable.clear();
  engine::log("rnk_input:%u", static_cast<unsigned>(rows.size()));
  TableWalker::numbered(rows, "master_user_rank", [&](const std::string& key, int k) {
    RankItem item;
    item.index = k;
    item.exp = Utility::getMasterItemInt(rows, key, "exp");
    item.rank = Utility::getMasterItemInt(rows, key, "rank");
    item.totalExp = Utility::getMasterItemInt(rows, key, "total_exp");
    item.staminaMax = Utility::getMasterItemInt(rows, key, "stamina_max");
    // The push comes after all reads: a missing cell throws out of the reader first, so no
    // half-filled rank gets in.
    rankTable.push_back(item);
  });
  engine::log("finish rank");
}

void GameStatus::setLotteryMaster(const TableRows& rows) {
  lotteryTable.clear();
  engine::log("ltr_input:%u", static_cast<unsigned>(rows.size()));
  TableWalker::numbered(rows, "master_lottery", [&](const std::string& key, int k) {
    LotteryItem item;
    item.index = static_cast<uint8_t>(k);
    item.gold = Utility::getMasterItemInt(rows, key, "gold");
    item.crystal = Utility::getMasterItemInt(rows, key, "crystal");
    lotteryTable.push_back(item);
  });
  engine::log("finish lottery");
}

void GameStatus::setNoticeTableMaster(const TableRows& rows) {
  noticeTable.clear();
  TableWalker::keyed(rows, "notice", [&](const std::string& key) {
    NoticeData notice;
    // The notice id is the row's key, not a cell.
    notice.id = static_cast<int>(Utility::decimalValue(key));
    notice.title = Utility::getMasterItemStr(rows, key, "title");
    notice.description = Utility::getMasterItemStr(rows, key, "description");
    notice.unitId = Utility::getMasterItemInt(rows, key, "unit_id");
    notice.itemId = Utility::getMasterItemInt(rows, key, "item_id");
    notice.amount = Utility::getMasterItemInt(rows, key, "amount");
    noticeTable.push_back(std::move(notice));
  });
}

// Appends one unseen entry per unit row without clearing, so for one entry per unit unitRecode
// must be empty and the unit table loaded.
void GameStatus::TestUnitRecode() {
  unitRecode.insert(unitRecode.end(), UnitData::getInstance().unitTable.size(), RECODE_UNSEEN);
}

uint8_t GameStatus::getUnitRecode(int unitId) const {
  if (unitId < 0 || static_cast<size_t>(unitId) >= unitRecode.size()) return RECODE_UNSEEN;
  return unitRecode[static_cast<size_t>(unitId)];
}

void GameStatus::setUnitRecode(int unitId, uint8_t state) {
  if (unitId < 0 || static_cast<size_t>(unitId) >= unitRecode.size()) return;
  unitRecode[static_cast<size_t>(unitId)] = state;
}

void GameStatus::setUnitRecodeMaster(const TableRows& rows) {
  engine::log("setUnitRecodeMaster");
  unitRecode.clear();
  // Sizes the book first: setUnitRecode ignores ids outside it, so without this line no stored
  // state would be kept. Standing before the empty check, it also leaves an all-unseen book when
  // there are no rows.
  TestUnitRecode();
  if (rows.empty()) {
    engine::log("  no status!");
    return;
  }
  TableWalker::keyed(rows, "master_book", [&](const std::string& key) {
    const int state = Utility::getMasterItemInt(rows, key, "status");
    setUnitRecode(static_cast<int>(Utility::decimalValue(key)), static_cast<uint8_t>(state));
  });
  engine::log("setUnitRecodeMaster finish");
}

const GameStatus::RankItem* GameStatus::rankRow(int rank) const {
  for (const auto& item : rankTable) {
    if (item.rank == rank) return &item;
  }
  return nullptr;
}

// EXP gained within the current rank: 150 EXP in a rank whose totalExp is 100 gives 50. Rank 1, or
// a rank without a row, answers the full EXP.
float GameStatus::getNowRankExp() const {
  const int x = playerStatus.exp;
  if (playerStatus.rank > 1) {
    if (const auto* row = rankRow(playerStatus.rank)) return static_cast<float>(x - row->totalExp);
  }
  return static_cast<float>(x);
}

// Answers the whole span of the current rank, not what is left of it.
int GameStatus::getNextExp(int) const {
  const auto* row = rankRow(playerStatus.rank);
  return row ? row->exp : kNoRankMatch;
}

// The EXP span of a rank: the rank table's element rank - 1 (element 0 for rank 0); when
// the table is shorter, the row of that rank, else the initial span.
int GameStatus::rankExpOf(int rank) const {
  // Rank 3 reads element 2, ranks 1 and 0 read element 0. A negative rank also gets index 0, so
  // the rank >= 0 test below sends it on to the row search.
  const int index = std::max(rank - 1, 0);
  if (rank >= 0 && static_cast<size_t>(index) < rankTable.size()) return rankTable[static_cast<size_t>(index)].exp;
  if (const auto* row = rankRow(rank)) return row->exp;
  return PlayerStatus::kInitialRankExp;
}

bool GameStatus::setUserMaster(const TableRows& rows, bool userStored) {
  engine::log("setUserMaster");
  if (rows.empty()) {
    engine::log("  no status!");
    // Only a store that never held a user starts a new record; an empty or
    // unreadable table must not cost a player the progress held in memory.
    if (!userStored) playerStatus.init();
    return !userStored;
  }
  // A needed cell that is absent throws out of readUserRow; TableWalker::one logs it and answers
  // false, with the record in memory unchanged.
  if (!TableWalker::one("user", "0", [&](const std::string&) { readUserRow(rows); })) return false;
  engine::log("setUserMaster finish");
  return true;
}

// Reads the whole row before it changes the record, so a row without a field the
// game plays with changes nothing. The fields the client only stores may be
// missing: they keep their values and are logged.
void GameStatus::readUserRow(const TableRows& rows) {
  auto str = [&](const char* field) { return Utility::getMasterItemStr(rows, "0", field); };
  auto num = [&](const char* field) { return Utility::getMasterItemInt(rows, "0", field); };
  auto storedOnly = [&](const char* field, int& value) {
    try {
      // The lookup throws before the assignment, so value still holds the old number when it is
      // logged.
      value = num(field);
    } catch (const MissingCell&) {
      engine::log("user: row \"0\" has no cell \"%s\", kept %d", field, value);
    }
  };
  // Starts from the current record so that fields the row does not carry, such as recoveryTime and
  // tutorialProgress, survive the copy back.
  PlayerStatus p = playerStatus;
  p.name = str("name");
  p.exp = num("exp");
  p.rank = num("rank_id");
  p.stamina = num("stamina");
  p.staminaMax = num("stamina_max");
  p.deckNumber = num("deck_number");
  p.gold = num("gold");
  p.crystal = num("crystal");
  p.ticket = num("ticket");
  p.ticketMax = num("ticket_max");
  engine::log("turn-1");
  storedOnly("duel_rank_id", p.duelRank);
  storedOnly("duel_point", p.duelPoint);
  p.unitNumber = num("unit_number");
  p.unitMax = num("unit_max");
  storedOnly("wins", p.wins);
  storedOnly("loses", p.loses);
  storedOnly("current_consecutive_wins", p.currentConsecutiveWins);
  // Read before anything is committed, because a missing id_str must still leave the record as it
  // was.
  const std::string idStr = str("id_str");
  p.rankExp = rankExpOf(p.rank);
  engine::log("turn-2");
  playerStatus = p;
  userIdStr = idStr;
  auto& prefs = engine::Prefs::shared();
  prefs.setString(kUserIdKey, userIdStr);
  prefs.flush();
}

void GameStatus::setUserUnitMaster(const TableRows& rows) {
  engine::log("setUserUnitMaster");
  playerCards.clear();
  if (rows.empty()) return;
  TableWalker::keyed(rows, "user_units", [&](const std::string& key) {
    auto num = [&](const char* field) { return Utility::getMasterItemInt(rows, key, field); };
    PlayerCardData card;
    // Serials are 64-bit, hence strtoull; a key that does not start with a number becomes 0, which
    // the deck code treats as an empty slot.
    card.serial = std::strtoull(key.c_str(), nullptr, 10);
    card.unitId = num("unit_id");
    card.currentGrade = num("current_grade");
    card.skillOpenFlag = num("skill_open_flag");
    card.currentCost = num("current_cost");
    card.protect = num("protect");
    card.deckId = num("deck_id");
    // protect is a set of bits: 3 means favorite and leader. If several cards carry the leader
    // bit, the one walked last sets leaderSerial.
    if (card.protect & PROTECT_LEADER) leaderSerial = card.serial;
    playerCards.push_back(card);
  });
  // Needs the full card list, since each deck serial is looked up in playerCards.
  assignLocalDecks();
  engine::log("setUserUnitMaster finish");
}

// The local decks override the server's deck ids; a card in two decks ends in the higher one.
// A deck count from the server beyond the stored decks reads no more than those.
void GameStatus::assignLocalDecks() {
  const int decks = std::min(playerStatus.deckNumber, kStoredDecks);
  for (int d = 1; d <= decks; ++d) {
    for (uint64_t serial : loadDeck(d)) {
      if (serial == 0) continue;
      if (auto* card = searchPlayerUnit(serial)) card->deckId = d;
    }
  }
}

void GameStatus::addPlayerUnit(int unitId) {
  PlayerCardData card;
  card.serial = playerCards.size() + 1;
  card.unitId = unitId;
  card.currentGrade = 1;
  playerCards.push_back(card);
}

// An unknown serial changes nothing. An erase shifts the later cards, so pointers from
// getPlayerCardData must be fetched again.
void GameStatus::delPlayerUnit(uint64_t serial) {
  const auto it = std::find_if(playerCards.begin(), playerCards.end(),
                               [serial](const PlayerCardData& c) { return c.serial == serial; });
  if (it != playerCards.end()) playerCards.erase(it);
}

GameStatus::PlayerCardData* GameStatus::getPlayerCardData(uint64_t serial) {
  for (auto& card : playerCards) {
    if (card.serial == serial) return &card;
  }
  return nullptr;
}

GameStatus::PlayerCardData* GameStatus::searchPlayerUnit(uint64_t serial) { return getPlayerCardData(serial); }

// Deck numbers start at 1 but the stored keys at 0: deck 1 is read from "deck_0". A number outside
// 1 to deckNumber gives an empty list. Slots holding 0 stay in the result, and callers skip them.
std::vector<uint64_t> GameStatus::loadDeck(int deckNo) const {
  std::vector<uint64_t> serials;
  if (deckNo < 1 || deckNo > playerStatus.deckNumber) return serials;
  const std::string text = engine::Prefs::shared().getString(engine::strf("deck_%d", deckNo - 1), "");
  for (const auto& piece : Utility::CsvToString(text)) serials.push_back(std::strtoull(piece.c_str(), nullptr, 10));
  return serials;
}

// Serials no longer owned are dropped, so the result can be shorter than the deck and its indexes
// are not slot numbers. The pointers refer into playerCards and last only until that vector
// changes.
std::vector<GameStatus::PlayerCardData*> GameStatus::getDeckCardData(int deckNo) {
  std::vector<PlayerCardData*> cards;
  for (uint64_t serial : loadDeck(deckNo)) {
    if (serial == 0) continue;
    if (auto* card = getPlayerCardData(serial)) cards.push_back(card);
  }
  return cards;
}

// Returns 0 when no owned card has leaderSerial, as after the leader was deleted.
int GameStatus::getLeaderUnitID() const {
  for (const auto& card : playerCards) {
    if (card.serial == leaderSerial) return card.unitId;
  }
  return 0;
}

int GameStatus::checkUserUnitLimit(engine::Node* layer) {
  // Holding exactly unitNumber units still passes. The signed cast keeps a negative unitNumber
  // from turning into a huge unsigned limit.
  if (static_cast<long long>(playerCards.size()) <= playerStatus.unitNumber) return 1;
  RefusalDialog::show({layer, "ユニット数が上限を超えています。\nクエストは実行できません。", "Ｏ　Ｋ",
                       RefusalDialog::kWidth / 2, RefusalDialog::kHeight / 2});
  return 0;
}

void GameStatus::TestCardData2() {
  playerCards.clear();
  for (int i = 1; i <= 5; ++i) {
    PlayerCardData card;
    card.serial = static_cast<uint64_t>(i);
    card.unitId = i;
    card.currentGrade = 1;
    card.deckId = 1;
    card.protect = i == 2 ? PROTECT_LEADER : 0;
    playerCards.push_back(card);
  }
}

// Passing 0 clears the entry, since getContinue also answers 0 when nothing is stored.
void GameStatus::setContinue(int battleId) {
  auto& prefs = engine::Prefs::shared();
  prefs.setInt(kContinueKey, battleId);
  prefs.flush();
}

int GameStatus::getContinue() const { return engine::Prefs::shared().getInt(kContinueKey, 0); }
