/*
 * Small conversions that keep no state; only the unit-count text reads the game's singletons.
 * CsvToString takes apart what StringToCsv writes, provided the texts hold no comma and do not
 * begin with a line feed. Master lookups run through masterRow and masterCell, which throw on a
 * gap, and the numeric variants convert the cell found there. A cell that is present but holds no
 * number gives 0 and is not an error.
 */
#include "data/Utility.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "data/GameStatus.h"
#include "data/MissingCell.h"
#include "data/UnitData.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"

std::string Utility::StringToCsv(const std::vector<std::string>& texts) {
  std::string out;
  for (const auto& t : texts) {
    out += t;
    out += ',';
  }
  return out;
}

std::vector<std::string> Utility::CsvToString(const std::string& text) {
  std::vector<std::string> pieces;
  size_t pos = 0;
  for (size_t comma = text.find(',', pos); comma != std::string::npos; comma = text.find(',', pos)) {
    // The text "a,\nb," gives "a" and "b". Quotes have no meaning here, so a comma within a cell
    // splits it.
    size_t begin = pos;
    if (begin < comma && text[begin] == '\n') ++begin;
    pieces.push_back(text.substr(begin, comma - begin));
    pos = comma + 1;
  }
  return pieces;
}

std::vector<std::string> Utility::readCSVFile(const std::string& path) {
  const std::string text = engine::Files::shared().readText(path);
  if (text.empty()) {
    engine::log("@152:%s", path.c_str());
    engine::log("@152:No File!");
    return {};
  }
  return CsvToString(text);
}

std::string Utility::getMasterItemStr(const TableRows& table, const std::string& row, const std::string& column) {
  return masterCell(masterRow(table, row, column), row, column);
}

// The reference points into the table itself, so it must not be used once the table or that row is
// gone.
const TableRows::mapped_type& Utility::masterRow(const TableRows& table, const std::string& row,
                                                 const std::string& column) {
  const auto r = table.find(row);
  if (r == table.end()) throw MissingCell(row, column);
  return r->second;
}

const std::string& Utility::masterCell(const TableRows::mapped_type& cells, const std::string& row,
                                       const std::string& column) {
  const auto c = cells.find(column);
  if (c == cells.end()) throw MissingCell(row, column);
  return c->second;
}

int Utility::getMasterItemInt(const TableRows& table, const std::string& row, const std::string& column) {
  return static_cast<int>(decimalValue(getMasterItemStr(table, row, column)));
}

unsigned long long Utility::getMasterItemUll(const TableRows& table, const std::string& row,
                                             const std::string& column) {
  // Read as unsigned, because decimalValue would cut values above the signed 64-bit range to that
  // range's maximum.
  return std::strtoull(getMasterItemStr(table, row, column).c_str(), nullptr, 10);
}

long long Utility::decimalValue(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

int Utility::rangeNum(int min, int max, int value) { return std::max(min, std::min(max, value)); }

std::vector<int> Utility::calSpaceInterval(int width, int itemWidth, int count) {
  std::vector<int> positions;
  if (count <= 0) return positions;
  // With width 600 and four items of 100 the gap is (600 - 400) / 5 = 40, so the items start at
  // 40, 180, 320 and 460. Items too wide for the width give a negative gap and overlap.
  const int gap = static_cast<int>(static_cast<float>(width - itemWidth * count) / static_cast<float>(count + 1));
  for (int i = 0; i < count; ++i) positions.push_back(gap + i * (itemWidth + gap));
  return positions;
}

namespace {

// Bytes taken by the character that starts with this byte.
size_t utf8Width(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xF8) return 5;
  return 1;  // a stray continuation byte or an overlong lead counts as one character
}

}  // namespace

// Line feeds are not counted. A character cut off at the end still counts as one, since the step
// carries pos past the length and ends the loop.
int Utility::UTF8Length(const char* text) {
  const size_t length = std::strlen(text);
  int count = 0;
  for (size_t pos = 0; pos < length;) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte == '\n') {
      ++pos;
      continue;
    }
    pos += utf8Width(byte);
    ++count;
  }
  return count;
}

int Utility::UTF8Length(const std::string& text) { return UTF8Length(text.c_str()); }

std::string Utility::getPlayerUnitInfoString() {
  const auto& status = GameStatus::getInstance();
  const auto& units = UnitData::getInstance();
  int byColour[5] = {0, 0, 0, 0, 0};
  for (const auto& card : status.playerCards) {
    const int colour = units.getDefColor(card.unitId);
    // Colour ids index the array directly, so entry 0 stays unused. A card of any other colour is
    // missing from the four counts but still part of the total.
    if (colour >= 1 && colour <= 4) ++byColour[colour];
  }
  return engine::strf("#{i17}%d:#{i18}%d:#{i19}%d:#{i20}%d  all %d/%d", byColour[1], byColour[2], byColour[3],
                      byColour[4], static_cast<int>(status.playerCards.size()), status.playerStatus.unitNumber);
}
