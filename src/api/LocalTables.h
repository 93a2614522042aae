#pragma once
// The local copies of server answers: every table is one member of the JSON
// object kept under the settings key "data", holding the answer exactly as it
// arrived (Base64 of the enciphered body) and decoded only when read.
//
// The settings store holds "data" as the set of its tables (StoredTables), so a
// store or a read costs the size of its own table, not of all of them.
//
// Stores run on the main thread. Reads may run on any thread: each takes the set
// of tables once and works on that set, which no store changes.
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "api/BoundedJson.h"
#include "api/TableRows.h"
#include "api/codec/CipherKey.h"

class LocalTables {
 public:
  static constexpr const char* DATA_KEY = "data";

  // Replaces the member key (it moves to the end of the object).
  static void setMaster(const std::string& key, const std::string& stored);
  // Stores an answer of the given pair unless it is nested too deep to read or, when rows
  // are required, it holds no rows; false then, and the table held before stays.
  static bool storeAnswer(const std::string& key, const std::string& stored, CipherPair pair,
                          bool rowsRequired = false);
  // Copies one member to another key when the source holds text.
  static void copyTable(const std::string& from, const std::string& to);
  // The stored text of one table, empty when there is none.
  static std::string storedText(const std::string& key);

  // The old unescape: every \" becomes ", then one leading and one trailing " go.
  static std::string unescape(std::string text);
  static TableRows readLocalValues(const std::string& key, const std::vector<std::string>& fields, int type,
                                   int file);
  // Parses a decoded answer into an object: the text as it is, then the content
  // of a JSON string, then the old unescape. Parsed only when one gives an object.
  static BoundedJson::Outcome readAnswer(rapidjson::Document& doc, const std::string& text);
  static bool parseAnswer(rapidjson::Document& doc, const std::string& text);
  // The decoded answer text of one table (Base64 decoded and deciphered).
  static std::string decodedText(const std::string& key, CipherPair pair);

  // Rows as one plain JSON object of row objects, every value a text.
  static std::string rowsJson(const TableRows& rows);
  // Stores rows as an answer of the given pair would be stored.
  static void storeRows(const std::string& key, const TableRows& rows, CipherPair pair);
  static std::string encode(const std::string& text, CipherPair pair);
};
