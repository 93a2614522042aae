/*
 * Plain data that is filled from a SELECT, changed in memory and written back by UserStore::save,
 * which leaves id, idStr, name and the uuids as stored.
 */
#pragma once
// One player's row of the users table.
#include <string>

struct UserRecord {
  long long id = 0;
  std::string idStr;
  std::string name;
  long long exp = 0, rankId = 1;
  long long stamina = 0, staminaMax = 0, staminaStamp = 0;
  long long deckNumber = 1, gold = 0, crystal = 0, ticket = 0, ticketMax = 0;
  long long duelRankId = 1, duelPoint = 0, unitNumber = 0, unitMax = 0;
  long long wins = 0, loses = 0, currentConsecutiveWins = 0;
  long long starterColor = 0;
  std::string starterAnswer, tutorialAnswer;
  long long nextSerial = 10001;
  bool firstProtectDone = false;
  std::string uuid1, uuid2;
};
