#pragma once
// The board containers. Cards never move between containers: the containers hold card
// indices, a card index being the card's position in its side's starting deck list.
#include <array>
#include <vector>

#include "duel/core/UnitState.h"

constexpr int SIDE_COUNT = 2;
constexpr int COLUMN_COUNT = 4;
constexpr int LEVEL_COUNT = 3;
constexpr int HAND_SLOT_COUNT = 3;

// [side][card index]
using CardTable = std::array<std::vector<UnitState>, SIDE_COUNT>;
// [side]: card indices, the top of the deck last
using DeckTable = std::array<std::vector<int>, SIDE_COUNT>;
// [side][slot]: card index or -1
using HandTable = std::array<std::array<int, HAND_SLOT_COUNT>, SIDE_COUNT>;
// [side]: card indices in order of arrival
using GraveTable = std::array<std::vector<int>, SIDE_COUNT>;
// [side][column][level]: card index or -1; level 0 is the front
using FieldColumn = std::array<int, LEVEL_COUNT>;
using FieldTable = std::array<std::array<FieldColumn, COLUMN_COUNT>, SIDE_COUNT>;

// A hit list: one colour id per stone, -1 for a used entry or a missing stone.
using HitList = std::array<int, 3>;

// Where a card is, in the skill engine's terms.
enum class DuelArea { NONE = 0, FIELD = 1, HAND = 2, DECK = 3, GRAVE = 4 };
