#pragma once
// The stored tables in memory: the members of the "data" object in their order, each
// table's text shared between the versions of the set. A set never changes; a store makes
// a new set that shares every other table's text, so storing a table costs the size of
// that table, and the settings store writes the "data" text only when it writes its file.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PrefsText.h"

class StoredTables : public engine::PrefsText {
 public:
  // The members of a "data" text; null when it does not read as an object.
  static std::shared_ptr<const StoredTables> parse(const std::string& data);
  static std::shared_ptr<const StoredTables> empty();

  // The text of a table, null when there is none or its member is not a text.
  const std::string* find(const std::string& key) const;
  // A new set with the member key holding the text, moved to the end.
  std::shared_ptr<const StoredTables> with(const std::string& key, std::string stored) const;

  // The "data" text: one compact JSON object.
  std::string text() const override;

 private:
  struct Member {
    std::string name;
    // A text member's text, or the compact JSON of any other value, kept as it was read.
    std::shared_ptr<const std::string> value;
    bool isText = true;
  };
  std::vector<Member> members_;
};
