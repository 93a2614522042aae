/*
 * Loads the content directory into memory and answers lookups from it. Loading parses the tables
 * and versions, gathers all faults found in them and in the images, and only then builds the
 * enciphered answers and the battle list. The getters afterwards just read those maps, and the
 * pointers they return stay owned by this object.
 */
#include "server/GameContent.h"

#include <algorithm>
#include <cstdlib>

#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"
#include "server/content/ContentFiles.h"
#include "server/content/ContentJson.h"
#include "server/content/ContentNames.h"
#include "server/content/ContentValidator.h"

namespace {

// The text is taken by value because the cipher works in place. The key is dereferenced unchecked,
// so the path must be one that has a key.
std::string encipheredAnswer(const std::string& path, std::string json) {
  Cipher::crypt(json, *CipherKey::forPath(path));
  return base64_encode(json);
}

}  // namespace

GameContent GameContent::load(const std::string& dir) {
  GameContent c;
  Versions versions;
  try {
    c.tables_ = ContentJson::parseTables(ContentFiles::readFile(dir + "/" + ContentFiles::TABLES));
    versions = ContentVersions::parse(ContentFiles::readFile(dir + "/" + ContentFiles::VERSIONS));
  } catch (const std::runtime_error& e) {
    // Unreadable or unparsable tables end the load at once, since the later checks all need them.
    throw ContentError(e.what());
  }
  std::vector<std::string> errors = ContentValidator::validate(c.tables_);
  std::string versionError = ContentVersions::check(c.tables_, versions);
  if (!versionError.empty()) errors.push_back(versionError);
  for (int n = 1; n <= content_names::IMAGE_COUNT; ++n) {
    for (bool cutIn : {true, false}) {
      std::string path = ContentFiles::imagePath(cutIn, n);
      try {
        c.images_[path] = ContentFiles::readFile(dir + "/" + path);
      } catch (const std::runtime_error&) {
        // A missing image is noted and the loop goes on, so one start reports them all.
        errors.push_back("missing image " + path);
      }
    }
  }
  if (!errors.empty()) {
    std::string all = "content at " + dir + " is not valid:";
    for (const auto& e : errors) all += "\n  " + e;
    throw ContentError(all);
  }
  ContentTable versionRow;
  for (const auto& m : content_names::masters()) {
    c.masterAnswers_[m.path] = encipheredAnswer(m.path, ContentJson::table(c.tables_.at(m.table)));
    // All versions share the single row "0", one field per master table.
    versionRow["0"][m.versionField] = std::to_string(versions.at(m.table).version);
  }
  c.masterAnswers_["user/getMasterVersion"] = encipheredAnswer("user/getMasterVersion", ContentJson::table(versionRow));
  for (const auto& [id, row] : c.table("master_battles")) c.battleIds_.push_back(std::atoll(id.c_str()));
  // The ids are text keys, and as text "10" comes before "2", so they are sorted again as numbers.
  std::sort(c.battleIds_.begin(), c.battleIds_.end());
  return c;
}

// An unknown name throws here, whereas row() returns null for it.
const ContentTable& GameContent::table(const std::string& name) const { return tables_.at(name); }

const ContentRow* GameContent::row(const std::string& table, const std::string& id) const {
  auto t = tables_.find(table);
  if (t == tables_.end()) return nullptr;
  auto r = t->second.find(id);
  return r == t->second.end() ? nullptr : &r->second;
}

std::string GameContent::text(const std::string& table, const std::string& id, const std::string& field) const {
  const ContentRow* r = row(table, id);
  if (!r) return "";
  auto f = r->find(field);
  return f == r->end() ? "" : f->second;
}

// A missing row, a missing field and non-numeric text all read as 0, so callers cannot tell them
// from a stored 0.
long long GameContent::number(const std::string& table, const std::string& id, const std::string& field) const {
  return std::atoll(text(table, id, field).c_str());
}

long long GameContent::unitNumber(long long unitId, const std::string& field) const {
  return number("master_units", std::to_string(unitId), field);
}

bool GameContent::hasUnit(long long unitId) const { return row("master_units", std::to_string(unitId)) != nullptr; }

// A battle names only its stage, so the quest is found through the stage's row.
long long GameContent::questOfBattle(long long battleId) const {
  std::string stage = text("master_battles", std::to_string(battleId), "stage_id");
  return number("master_stages", stage, "quest_id");
}

const std::string* GameContent::masterAnswer(const std::string& path) const {
  auto it = masterAnswers_.find(path);
  return it == masterAnswers_.end() ? nullptr : &it->second;
}

const std::string* GameContent::image(const std::string& path) const {
  auto it = images_.find(path);
  return it == images_.end() ? nullptr : &it->second;
}
