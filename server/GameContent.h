#pragma once
// The content the server runs on, loaded once and checked at start: the tables, the unit
// images and the master answers already enciphered, so every getter answers at once.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/content/ContentTable.h"
#include "server/content/ContentVersions.h"

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GameContent {
 public:
  // Reads tables.json, versions.json and the 270 images; throws ContentError listing every
  // violation found.
  static GameContent load(const std::string& dir);

  const ContentTables& tables() const { return tables_; }
  const ContentTable& table(const std::string& name) const;
  const ContentRow* row(const std::string& table, const std::string& id) const;
  std::string text(const std::string& table, const std::string& id, const std::string& field) const;
  long long number(const std::string& table, const std::string& id, const std::string& field) const;
  long long unitNumber(long long unitId, const std::string& field) const;
  bool hasUnit(long long unitId) const;
  // Battle ids in ascending order (1..n).
  const std::vector<long long>& battleIds() const { return battleIds_; }
  long long questOfBattle(long long battleId) const;

  // Enciphered answer body of a master getter or of "user/getMasterVersion"; null otherwise.
  const std::string* masterAnswer(const std::string& path) const;
  // Enciphered image file by "folder/file", null when there is none.
  const std::string* image(const std::string& path) const;

 private:
  ContentTables tables_;
  std::map<std::string, std::string> masterAnswers_;
  std::map<std::string, std::string> images_;
  std::vector<long long> battleIds_;
};
