// The duel core's costs: one computer decision on the worst board, board copies, a long skill
// attack and one whole headless duel.
#include <benchmark/benchmark.h>

#include "../../tests/duel/core/DuelContent.h"
#include "duel/core/ComputerController.h"
#include "duel/core/DuelComputer.h"
#include "duel/core/DuelUtils.h"
#include "duel/core/HeadlessDuel.h"
#include "duel/core/MtUniformSource.h"

namespace {

// A cost entry (own field not 2), a random-wide seal and two hits on the lowest grade.
const std::array<uint64_t, 8> HEAVY_SKILL = {0x101000001C200000, 0x2010000900010808, 0x201500000002001D};

DuelUnitTable WorstUnits() {
  DuelUnitTable t;
  for (int color = 1; color <= 4; ++color) {
    for (int grade = 1; grade <= 3; ++grade) {
      DuelUnitRow plain;
      plain.id = color * 10 + grade;
      plain.colorId = color;
      plain.grade = grade;
      plain.attackColorId = {color, color % 4 + 1, (color + 1) % 4 + 1};
      t.Add(plain);
      DuelUnitRow skilled = plain;
      skilled.id += 100;
      skilled.skillIconId = 2;
      skilled.skillCode = HEAVY_SKILL;
      t.Add(skilled);
    }
  }
  return t;
}

// Full fields (4 colours x 3 levels) on both sides, all active; every computer unit has the
// heavy skill; the computer's three hand cards fit only by special summon; 24 cards a side.
struct WorstBoard {
  DuelUnitTable units = WorstUnits();
  MtUniformSource shuffle{1};
  DuelBoard board{units, shuffle, [] { return 0u; }};

  WorstBoard() {
    DuelUtils::DestroyInstance();
    for (int side = 0; side < 2; ++side) {
      const int skill = side == 1 ? 100 : 0;
      for (int color = 1; color <= 4; ++color) {
        for (int grade = 1; grade <= 3; ++grade) {
          board.FieldIds[side][color - 1][grade - 1] = Add(side, skill + color * 10 + grade);
        }
      }
      for (int slot = 0; slot < 3; ++slot) board.HandIds[side][slot] = Add(side, 10 + slot + 1);
      for (int i = 0; i < 6; ++i) board.DeckIds[side].push_back(Add(side, 20 + i % 3 + 1));
      for (int i = 0; i < 3; ++i) board.GraveIds[side].push_back(Add(side, 30 + i + 1));
    }
    board.DeckMax = {24, 24};
    board.MyDuelSkill.setDeckMax(board.DeckMax);
    board.CPUValue = content::AiRow(7);
  }
  int Add(int side, int id) {
    board.Cards[side].push_back(UnitState::Make(units.Find(id), side, 3, true));
    return static_cast<int>(board.Cards[side].size()) - 1;
  }
};

void BM_ComputerDecision(benchmark::State& state) {
  WorstBoard w;
  DuelComputer cpu(w.board);
  std::vector<bool> slots;
  int card = -1;
  bool attack = true;
  for (auto _ : state) benchmark::DoNotOptimize(cpu.PreActionCPU(slots, card, attack));
}
BENCHMARK(BM_ComputerDecision)->Unit(benchmark::kMicrosecond);

struct BoardCopy {
  CardTable cards;
  DeckTable deck;
  HandTable hand{};
  GraveTable grave;
  FieldTable field{};
};

// The computer's deep copy of the board, into storage made once.
void BM_BoardCopy(benchmark::State& state) {
  WorstBoard w;
  BoardCopy copy;
  for (auto _ : state) {
    copy.cards = w.board.Cards;
    copy.deck = w.board.DeckIds;
    copy.hand = w.board.HandIds;
    copy.grave = w.board.GraveIds;
    copy.field = w.board.FieldIds;
    benchmark::DoNotOptimize(copy.cards[1].data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoardCopy);

// A kind-1 skill attack repeated 15 times into the full field; each run starts from the same
// board (the restore is part of the figure).
void BM_SkillAttack15(benchmark::State& state) {
  WorstBoard w;
  DuelBoard& b = w.board;
  const int card = b.FieldIds[0][0][0];
  UnitState& user = b.Cards[0][card];
  user.SkillValue.clear();
  user.SkillValue.push_back(SkillCode::Decode(0x20000000000F0001, 0));
  user.SkillType = 1;
  user.fSkillOpen = true;
  const BoardCopy start{b.Cards, b.DeckIds, b.HandIds, b.GraveIds, b.FieldIds};
  BoardCopy run = start;
  float seconds = 0;
  for (auto _ : state) {
    for (int s = 0; s < 2; ++s) {
      for (size_t i = 0; i < run.cards[s].size(); ++i) run.cards[s][i].Restore(start.cards[s][i]);
    }
    run.deck = start.deck;
    run.hand = start.hand;
    run.grave = start.grave;
    run.field = start.field;
    seconds = b.MyDuelSkill.Execute(0, card, false, run.cards, run.deck, run.hand, run.grave, run.field);
    benchmark::DoNotOptimize(seconds);
  }
  state.counters["seconds"] = seconds;
}
BENCHMARK(BM_SkillAttack15);

// One whole duel, computer against computer, from the set-up to the game end.
void BM_WholeDuel(benchmark::State& state) {
  const DuelUnitTable units = content::Units();
  uint32_t seed = 0;
  int turns = 0;
  for (auto _ : state) {
    ++seed;
    DuelUtils::DestroyInstance();
    MtUniformSource shuffle(seed);
    DuelBoard board(units, shuffle, [seed] { return seed; });
    board.Init(content::Setup(10, false));
    HeadlessDuel duel(board);
    ComputerController computer(content::AiRow(3));
    duel.SetController(0, &computer);
    benchmark::DoNotOptimize(duel.Run(2000));
    turns += duel.Turn();
  }
  state.counters["turns"] = benchmark::Counter(turns, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeDuel)->Unit(benchmark::kMicrosecond);

}  // namespace
