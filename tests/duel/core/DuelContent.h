#pragma once
// Whole-duel content for the headless tests and the benchmarks: the plain units of every colour
// and grade plus one skill unit per family of effects, two decks of 20 and an AI row.
#include <cstdint>
#include <vector>

#include "duel/core/DuelSetup.h"
#include "duel/core/DuelUnitTable.h"

namespace content {

struct SkillUnit {
  int id, color, grade, icon;
  std::vector<uint64_t> codes;
};

inline const std::vector<SkillUnit>& SkillUnits() {
  static const std::vector<SkillUnit> units = {
      {101, 1, 1, 1, {0x2000000000010001}},                      // fire attack
      {102, 2, 2, 2, {0x2000150012000000, 0x2010000900010808}},  // free cost, random seal
      {103, 4, 3, 1, {0x2000000000030004}},                      // water attack x3
      {104, 3, 1, 3, {0x1040000014010018, 0x2040000000010918}},  // discard own, then enemy hand
      {105, 1, 2, 5, {0x1080000014000000, 0x1081000000010017}},  // own grave > 0, revive grade 1
      {106, 3, 2, 4, {0x101000040001050E}},                      // restore own disabled
      {107, 2, 3, 1, {0x2000000000020006}},                      // own stones x2
      {108, 4, 1, 3, {0x201800000001001A}},                      // enemy back units to deck top
      {109, 4, 2, 1, {0x201500000002001D}},                      // hit the lowest grade x2
      {110, 1, 3, 1, {0x101000001C200000, 0x2010000000010A1F}},  // own field <> 2, destroy all
      {111, 2, 1, 3, {0x201014000001001C}},                      // random deck place
      {112, 1, 1, 3, {0x1080000000010019}},                      // own grave to hand
  };
  return units;
}

inline DuelUnitTable Units() {
  DuelUnitTable t;
  for (int color = 1; color <= 4; ++color) {
    for (int grade = 1; grade <= 3; ++grade) {
      DuelUnitRow r;
      r.id = color * 10 + grade;
      r.colorId = color;
      r.grade = grade;
      r.attackColorId = {color, color % 4 + 1, color};
      t.Add(r);
    }
  }
  for (const SkillUnit& s : SkillUnits()) {
    DuelUnitRow r;
    r.id = s.id;
    r.colorId = s.color;
    r.grade = s.grade;
    r.attackColorId = {s.color, s.color, s.color % 4 + 1};
    r.skillIconId = s.icon;
    for (size_t i = 0; i < s.codes.size(); ++i) r.skillCode[i] = s.codes[i];
    t.Add(r);
  }
  return t;
}

// Weights of a computer that likes its own active units and the player's losses; w30 noise.
inline std::vector<int> AiRow(int noise) {
  std::vector<int> w = {0, 0, 0, 0, 5, 10, 15, 10, 20, 30, 20, 5, 3, 1, -10, 0,
                        0, 0, 0, -5, -10, -15, -10, -20, -30, -20, -5, -3, -1, 10, 0, 4};
  w[30] = noise;
  return w;
}

// The skills that bring cards back (revive, restore, grave to hand) or send units back to the
// deck let two players who never give up repeat the same turns for ever; without them every
// duel makes progress.
inline bool Recycles(int id) { return id == 105 || id == 106 || id == 108 || id == 111 || id == 112; }

inline std::vector<int> Deck(int offset, bool recycling) {
  std::vector<int> ids;
  for (int i = 0; i < 20; ++i) {
    const int k = (i + offset) % 20;
    const int plain = 10 * (k % 4 + 1) + (k % 3) + 1;
    ids.push_back(k < 12 && (recycling || !Recycles(101 + k)) ? 101 + k : plain);
  }
  return ids;
}

inline DuelSetup Setup(int questId, bool recycling = true) {
  DuelSetup s;
  s.questId = questId;
  for (int id : Deck(3, recycling)) s.playerDeck.push_back({id, 3, 1});
  s.npcDeck = Deck(0, recycling);
  s.fallbackNpcDeck = Deck(7, recycling);
  s.playerLeaderId = 101;
  s.battleLeaderId = 103;
  s.aiWeights = AiRow(5);
  s.fallbackAiWeights = AiRow(0);
  return s;
}

}  // namespace content
