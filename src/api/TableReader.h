#pragma once
// Reads the rows of a stored answer straight from its decoded text, without building a
// document: the listed fields of every member object, as readLocalValues answers them.
// Nesting is bounded as in BoundedJson.
#include <string>
#include <vector>

#include "api/BoundedJson.h"
#include "api/TableRows.h"
#include "api/codec/CipherKey.h"

class TableReader {
 public:
  // The rows of a stored answer, deciphered with its pair: the text as it is, then the
  // content of a JSON string, then the old unescape, as LocalTables::readAnswer takes them;
  // rows only when the outcome is Parsed.
  static BoundedJson::Outcome read(const std::string& stored, CipherPair pair, const std::vector<std::string>& fields,
                                   TableRows& rows);
};
