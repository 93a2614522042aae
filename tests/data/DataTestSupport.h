#pragma once
// Shared pieces of the data tests: a recorder of refusal dialogs and small table builders.
#include <string>
#include <utility>
#include <vector>

#include "api/TableRows.h"
#include "data/RefusalDialog.h"

// Records the refusal dialogs shown while it lives.
class RefusalRecorder {
 public:
  RefusalRecorder() {
    RefusalDialog::setPresenter([this](const RefusalDialog::Request& r) { shown.push_back(r); });
  }
  ~RefusalRecorder() { RefusalDialog::setPresenter(nullptr); }
  RefusalRecorder(const RefusalRecorder&) = delete;
  RefusalRecorder& operator=(const RefusalRecorder&) = delete;

  std::vector<RefusalDialog::Request> shown;
};

// A stand-in for the layer a screen passes; the checks only hand it on.
inline engine::Node* someLayer() { return reinterpret_cast<engine::Node*>(0x1000); }

using Row = std::map<std::string, std::string>;

// Rows keyed "1" to "n".
inline TableRows numberedRows(const std::vector<Row>& rows) {
  TableRows table;
  for (size_t i = 0; i < rows.size(); ++i) table[std::to_string(i + 1)] = rows[i];
  return table;
}
