// quillmar-content: generates, validates and writes the game content and the client's unit
// table. Versions come from the committed file and grow where a table changed.
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "server/content/ContentFiles.h"
#include "server/content/ContentGenerator.h"
#include "server/content/ContentValidator.h"
#include "server/content/ContentVersions.h"
#include "server/content/UnitCsv.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: quillmar-content --out DIR --csv FILE --versions FILE [--update-versions] [--seed N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, csv, versionsFile;
  bool updateVersions = false;
  // Used unless --seed replaces it; that value is read with base 0, so 0x10 means 16 and 010 means
  // 8.
  std::uint64_t seed = ContentGenerator::DEFAULT_SEED;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option that needs a value but stands last matches no branch below and ends in the usage
    // text.
    bool hasValue = i + 1 < argc;
    if (a == "--out" && hasValue) out = argv[++i];
    else if (a == "--csv" && hasValue) csv = argv[++i];
    else if (a == "--versions" && hasValue) versionsFile = argv[++i];
    else if (a == "--seed" && hasValue) seed = std::strtoull(argv[++i], nullptr, 0);
    else if (a == "--update-versions") updateVersions = true;
    else return usage();
  }
  if (out.empty() || csv.empty() || versionsFile.empty()) return usage();
  try {
    ContentTables tables = ContentGenerator::generate(seed);
    auto errors = ContentValidator::validate(tables);
    // Every violation is printed before the exit, and nothing has been written by then.
    for (const auto& e : errors) std::fprintf(stderr, "content: %s\n", e.c_str());
    if (!errors.empty()) return 1;
    Versions previous;
    try {
      // Assigned only if both calls succeed; after a runtime_error it stays empty, and update()
      // then gives each master version 1.
      previous = ContentVersions::parse(ContentFiles::readFile(versionsFile));
    } catch (const std::runtime_error&) {
      std::fprintf(stderr, "content: no committed versions at %s, starting at 1\n", versionsFile.c_str());
    }
    Versions versions = ContentVersions::update(tables, previous);
    // Without the flag the content still gets the grown versions, but the file keeps the old
    // record, so a repeated run with the same tables arrives at the same numbers.
    if (updateVersions) ContentFiles::writeFile(versionsFile, ContentVersions::toJson(versions));
    ContentFiles::writeAll(out, tables, versions);
    // at() throws when a table is absent, which the handler below turns into exit code 1, after
    // writeAll() has already run.
    ContentFiles::writeFile(csv, UnitCsv::write(tables.at("master_units"), tables.at("master_skills")));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "content: %s\n", e.what());
    return 1;
  }
  return 0;
}
