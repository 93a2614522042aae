#pragma once
// Thrown by the cell lookups when a stored table lacks a row or a field. It is the
// standard out-of-range error ("map::at") and also tells which cell was asked for,
// so a table setter can log it and skip the row.
#include <stdexcept>
#include <string>

class MissingCell : public std::out_of_range {
 public:
  MissingCell(std::string row, std::string column)
      : std::out_of_range("map::at"), row_(std::move(row)), column_(std::move(column)) {}

  const std::string& row() const { return row_; }
  const std::string& column() const { return column_; }

 private:
  std::string row_;
  std::string column_;
};
