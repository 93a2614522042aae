#pragma once
// Fills the game's data from the stored server tables, read through the client's table
// readers: the masters at the title's data setting, the player's own tables when the hub's
// start-up download has ended. Every setter replaces its whole table.
#include "data/GameStatus.h"
#include "data/UnitData.h"

class DataSetting {
 public:
  // The unit master, the battle table, help, ranks, the opponents' weights and decks and
  // the lottery prices. Runs on the title's worker thread: it only reads the settings
  // store, and the main thread leaves these tables alone until the worker has finished.
  static void setMasters(GameStatus& status, UnitData& units);
  static void setMasters() { setMasters(GameStatus::getInstance(), UnitData::getInstance()); }

  // The player record (before the owned units, which take its deck count), the owned
  // units, the battle clear flags, the picture book and the notices. Main thread.
  // False, with nothing else read, when the stored user table gave no record.
  static bool setUserData(GameStatus& status);
  static bool setUserData() { return setUserData(GameStatus::getInstance()); }
};
