// The tutorial battles are winnable with the decks the tutorial leaves the player: a scripted
// player that summons what fits and attacks every turn beats the passive opponent of
// battles 1 to 3, for every starter colour and many seeds.
#include <gtest/gtest.h>

#include <cstdlib>

#include "duel/core/DuelBoard.h"
#include "duel/core/DuelComputer.h"
#include "duel/core/DuelUtils.h"
#include "duel/core/MtUniformSource.h"
#include "server/content/ContentGenerator.h"
#include "server/content/ContentNames.h"

namespace {

using namespace content_names;

// at() throws on a missing column, so a renamed field stops the test instead of reading as 0. Text
// that is not a number does become 0.
long long num(const ContentRow& row, const std::string& field) { return std::atoll(row.at(field).c_str()); }

// Converts the generated string tables into the typed unit rows the duel board reads, joining each
// unit with its skill's codes.
DuelUnitTable unitTable(const ContentTables& t) {
  DuelUnitTable table;
  for (const auto& [id, u] : t.at("master_units")) {
    DuelUnitRow row;
    row.id = std::atoi(id.c_str());
    row.colorId = static_cast<int>(num(u, "color_id"));
    row.grade = static_cast<int>(num(u, "grade"));
    // Columns count from 1 and the array from 0: attack_color_id_1 goes to attackColorId[0].
    for (int s = 0; s < 3; ++s) row.attackColorId[s] = static_cast<int>(num(u, "attack_color_id_" + std::to_string(s + 1)));
    row.targetGroupId = static_cast<int>(num(u, "target_group_id"));
    row.skillIconId = static_cast<int>(num(u, "skill_icon_id"));
    // A skill_id of "0" means no skill; looking it up would not give a row to copy, so the codes
    // keep their defaults.
    if (u.at("skill_id") != "0") {
      const ContentRow& skill = t.at("master_skills").at(u.at("skill_id"));
      // The codes are parsed as base 16, unlike the decimal columns read through num().
      for (int p = 0; p < 8; ++p) row.skillCode[p] = std::strtoull(skill.at("p" + std::to_string(p + 1)).c_str(), nullptr, 16);
    }
    table.Add(row);
  }
  return table;
}

// Collects numbered columns in order, starting at 1: prefix "p" with n = 32 reads p1 to p32.
std::vector<int> intsOf(const ContentRow& row, const std::string& prefix, int n) {
  std::vector<int> out;
  for (int i = 1; i <= n; ++i) out.push_back(static_cast<int>(num(row, prefix + std::to_string(i))));
  return out;
}

// The player's deck at each tutorial battle: A and B, B evolved after battle 1, S after 2.
std::vector<DuelPlayerCard> tutorialDeck(int battle, int colour) {
  std::vector<DuelPlayerCard> deck = {{starterA(colour), 1, 0}, {starterB(colour), battle >= 2 ? 2 : 1, 0}};
  if (battle == 3) deck.push_back({skillUnit(colour), 1, 1});
  return deck;
}

// Plays side 0's whole turn: summon from each hand slot where the rules allow it, then make one
// attack, or pass if no card manages one.
void playerTurn(DuelBoard& board) {
  for (int slot = 0; slot < HAND_SLOT_COUNT; ++slot) {
    int card = board.HandIds[0][slot];
    if (card < 0) continue;
    // The rules are asked again for every slot, after the summons of the slots before it. The
    // address summon is tried only when the normal one is refused.
    if (DuelRules::IsSummonNormal(0, card, board.Cards, board.FieldIds) >= 0) {
      board.SummonUnit(0, card, false);
    } else if (DuelRules::IsSummonAddress(0, card, board.Cards, board.FieldIds) >= 0) {
      board.SummonUnit(0, card, true);
    }
  }
  for (const auto& column : board.FieldIds[0]) {
    for (int card : column) {
      // The first attack with a positive result ends the turn. A card whose attack gives 0 or less
      // is passed over for the next one.
      if (card >= 0 && board.Cards[0][card].IsAttack() && board.Attack(0, card) > 0) return;
    }
  }
  board.Pass();
}

// 1 when the player wins, -1 when it loses, 0 when the turns run out.
int playDuel(const ContentTables& t, const DuelUnitTable& units, int battle, int colour, uint32_t seed) {
  const ContentRow& b = t.at("master_battles").at(std::to_string(battle));
  DuelSetup setup;
  setup.questId = battle;
  setup.playerDeck = tutorialDeck(battle, colour);
  setup.npcDeck = intsOf(t.at("npc_units").at(b.at("npc_deck_id")), "unit_id_", 24);
  setup.fallbackNpcDeck = intsOf(t.at("npc_units").at("25"), "unit_id_", 24);
  setup.playerLeaderId = starterA(colour);
  setup.battleLeaderId = static_cast<int>(num(b, "leader_unit_id"));
  setup.aiWeights = intsOf(t.at("master_ai").at(b.at("ai_id")), "p", 32);
  setup.fallbackAiWeights = intsOf(t.at("master_ai").at("1"), "p", 32);
  // Drops the shared DuelUtils instance before the board is built, so that nothing it holds
  // carries over from the previous duel.
  DuelUtils::DestroyInstance();
  MtUniformSource shuffle(seed);
  // The shuffle and the callback both depend on seed alone, so the seed named in a failure message
  // is enough to set up the same duel again.
  DuelBoard board(units, shuffle, [seed] { return seed; });
  board.Init(setup);
  DuelComputer computer(board);
  // Only side 0 draws before the loop; side 1 gets its first draw at the end of the first turn.
  board.DrawCards(0, 2, 0.5f);
  // The limit counts the turns of both sides, so each gets at most 100. Running out answers 0,
  // which the test treats as a failure.
  for (int turn = 0; turn < 200; ++turn) {
    if (board.WhichTurn == 0) {
      playerTurn(board);
    } else {
      DuelComputer::EnemyPlan plan;
      if (computer.PlayEnemy(true, plan) > 0) {
        computer.RunEnemyAction(plan);
      } else {
        board.Pass();
      }
    }
    board.AlignmentFieldCards(0);
    board.AlignmentFieldCards(1);
    // The turn passes and its flags are cleared before the end is checked, and the next side draws
    // only if the duel goes on.
    board.WhichTurn = 1 - board.WhichTurn;
    board.fAttack = false;
    board.fEndTurn = false;
    if (int end = board.IsGameEnd()) return end;
    board.DrawCards(board.WhichTurn, 3, 0.5f);
  }
  return 0;
}

}  // namespace

TEST(TutorialDuel, EveryTutorialBattleIsWonByASimplePlayer) {
  ContentTables t = ContentGenerator::generate();
  DuelUnitTable units = unitTable(t);
  for (int battle = 1; battle <= 3; ++battle) {
    for (int colour = 1; colour <= 4; ++colour) {
      for (uint32_t seed = 1; seed <= 20; ++seed) {
        // EXPECT keeps going after a lost duel, so one run lists every failing combination out of
        // 3 x 4 x 20 = 240.
        EXPECT_EQ(playDuel(t, units, battle, colour, seed), 1) << "battle " << battle << " colour " << colour << " seed " << seed;
      }
    }
  }
  // Leaves no duel instance behind for later tests in this program.
  DuelUtils::DestroyInstance();
}
