#pragma once
// What a duel is built from, as plain data: the scene side reads it from the game data (the
// owned cards of deck 1, the battle row, the computer's deck and AI rows) and hands it over.
#include <vector>

struct DuelPlayerCard {
  int unitId = 0;
  int currentGrade = 1;
  int skillOpenFlag = 0;
};

struct DuelSetup {
  int questId = -1;  // battle id; -1 is a normal duel
  std::vector<DuelPlayerCard> playerDeck;
  std::vector<int> npcDeck;          // the battle row's computer deck
  std::vector<int> fallbackNpcDeck;  // computer deck 25, used when npcDeck is empty
  int playerLeaderId = 0;
  int battleLeaderId = 0;            // below 1 means unit 96
  std::vector<int> aiWeights;          // the battle row's AI row
  std::vector<int> fallbackAiWeights;  // AI row 1, used when aiWeights has fewer than 32
};
