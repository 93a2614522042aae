#pragma once
// Stateless helpers: comma lists, cell lookups on stored tables, clamping, even
// spacing, a UTF-8 character count and the unit-count text of the headers.
#include <string>
#include <vector>

#include "api/TableRows.h"

class Utility {
 public:
  // Each text followed by ",".
  static std::string StringToCsv(const std::vector<std::string>& texts);
  // The pieces between commas; text after the last comma is dropped, and a piece
  // loses one leading line feed.
  static std::vector<std::string> CsvToString(const std::string& text);
  static std::vector<std::string> readCSVFile(const std::string& path);

  // A missing row or field throws MissingCell (an std::out_of_range, "map::at").
  static std::string getMasterItemStr(const TableRows& table, const std::string& row, const std::string& column);
  // The same in two steps, for a reader that takes many cells of one row: the row, whose
  // absence names the column looked for, then each cell of it.
  static const TableRows::mapped_type& masterRow(const TableRows& table, const std::string& row,
                                                 const std::string& column);
  static const std::string& masterCell(const TableRows::mapped_type& cells, const std::string& row,
                                       const std::string& column);
  static int getMasterItemInt(const TableRows& table, const std::string& row, const std::string& column);
  static unsigned long long getMasterItemUll(const TableRows& table, const std::string& row,
                                             const std::string& column);

  // Clamped to max first, then to min, so min wins when min > max.
  static int rangeNum(int min, int max, int value);
  // Left positions of count items of itemWidth spread evenly over width.
  static std::vector<int> calSpaceInterval(int width, int itemWidth, int count);
  static int UTF8Length(const std::string& text);
  static int UTF8Length(const char* text);
  // "#{i17}fire:#{i18}grass:#{i19}light:#{i20}water  all owned/slots".
  static std::string getPlayerUnitInfoString();

  // Decimal value of a text: leading blanks skipped, 0 when it holds no number.
  static long long decimalValue(const std::string& text);
};
