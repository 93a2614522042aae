/*
 * Checks the content generator's tables in memory and then the files the build wrote from them:
 * versions, unit CSV, images and font widths. The tests share one generated set of tables, and
 * those that need damaged or changed tables work on a copy. The validator is tested from both
 * sides, silent on the generated tables and naming the fault on broken ones. Tests that read from
 * the build directory need the content built first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"
#include "engine/nodes/TextLabel.h"
#include "engine/platform/Files.h"
#include "engine/testkit/Harness.h"
#include "server/content/ContentFiles.h"
#include "server/content/ContentGenerator.h"
#include "server/content/ContentJson.h"
#include "server/content/ContentValidator.h"
#include "server/content/ContentVersions.h"
#include "server/content/LabelSpaces.h"
#include "server/content/UnitCsv.h"

namespace {

// The tables are made on the first call and kept for the rest of the run, so the tests don't pay
// for generating them again. The reference is const; a test that wants to alter a table copies the
// whole set first.
const ContentTables& generated() {
  static const ContentTables tables = ContentGenerator::generate();
  return tables;
}

// Gives one string for the list, so "no errors" is a comparison with "", a single find searches
// all messages, and a failed test prints the complete list.
std::string joined(const std::vector<std::string>& errors) {
  std::string out;
  for (const auto& e : errors) out += e + "\n";
  return out;
}

}  // namespace

TEST(Content, GeneratedContentIsValidAndDeterministic) {
  EXPECT_EQ(joined(ContentValidator::validate(generated())), "");
  // A fresh run is compared with the cached one as JSON text, which covers all the tables at once.
  EXPECT_EQ(ContentJson::tables(ContentGenerator::generate()), ContentJson::tables(generated()));
  // Another argument must give other content; without this line a generator that ignored its
  // argument would pass.
  EXPECT_NE(ContentJson::tables(ContentGenerator::generate(7)), ContentJson::tables(generated()));
  const auto& t = generated();
  // These counts are fixed on purpose: content that grows or shrinks has to be changed here
  // knowingly. ClientReadsContentTest relies on the same 136 units.
  EXPECT_EQ(t.at("master_units").size(), 136u);
  EXPECT_EQ(t.at("master_quests").size(), 4u);
  EXPECT_EQ(t.at("master_stages").size(), 12u);
  EXPECT_EQ(t.at("master_battles").size(), 30u);
  EXPECT_EQ(t.at("master_user_rank").size(), 50u);
  EXPECT_EQ(t.at("master_lottery").size(), 20u);
  EXPECT_EQ(t.at("master_ai").size(), 5u);
  EXPECT_EQ(t.at("npc_units").size(), 30u);
  EXPECT_EQ(t.at("master_help").size(), 10u);
  EXPECT_EQ(t.at("server_notices").size(), 3u);
}

TEST(Content, ValidatorCatchesBrokenContent) {
  // One way to damage the tables and a fragment of the message it must cause. Only the fragment
  // has to match, so the rest of the validator's wording may change.
  struct Case {
    const char* name;
    std::function<void(ContentTables&)> breakIt;
    const char* expected;
  };
  // Each case breaks a single rule. Erasing rank 7 of 50, for example, leaves 1 to 6 and 8 to 50,
  // which must be reported as not running "1..n". The last case puts 16 letters and 8 Japanese
  // characters between < and >, the part of a description that is measured as the skill name.
  const Case cases[] = {
      {"quote in a name", [](ContentTables& t) { t["master_units"]["30"]["name"] = "a\"b"; }, "quote"},
      {"comma in a help text", [](ContentTables& t) { t["master_help"]["2"]["description"] = "a,b"; }, "comma"},
      {"bad label tag", [](ContentTables& t) { t["master_help"]["1"]["title"] = "#{i46}x"; }, "label tag"},
      {"rank row gap", [](ContentTables& t) { t["master_user_rank"].erase("7"); }, "1..n"},
      {"zero rank span", [](ContentTables& t) { t["master_user_rank"]["3"]["exp"] = "0"; }, "exp below 1"},
      {"broken chain", [](ContentTables& t) { t["master_battles"]["5"]["open_battle_id"] = "2"; }, "chained"},
      {"missing stage", [](ContentTables& t) { t["master_battles"]["5"]["stage_id"] = "99"; }, "stage 99"},
      {"skill without row", [](ContentTables& t) { t["master_units"]["30"]["skill_id"] = "999"; }, "has no row"},
      {"lower-case skill code", [](ContentTables& t) { t["master_skills"]["40"]["p1"] = "200000000001000a"; }, "skill code"},
      {"stone beyond grade", [](ContentTables& t) { t["master_units"]["1"]["attack_color_id_2"] = "1"; }, "beyond"},
      {"unit missing", [](ContentTables& t) { t["master_units"].erase("96"); }, "96"},
      {"notice line break", [](ContentTables& t) { t["server_notices"]["1"]["title"] = "a\nb"; }, "line break"},
      {"tutorial price", [](ContentTables& t) { t["master_units"]["2"]["prg_gold_price"] = "900"; }, "starter B"},
      {"closed lottery open", [](ContentTables& t) { t["master_lottery"]["12"]["open_flag"] = "1"; }, "open_flag"},
      {"deck colour rule", [](ContentTables& t) { t["npc_units"]["4"]["unit_id_1"] = "3"; }, "colour without"},
      {"stage name too wide", [](ContentTables& t) { t["master_stages"]["1"]["name"] = "はじまりの導き 入口"; },
       "wider than the stage list button"},
      {"skill name too wide",
       [](ContentTables& t) { t["master_units"]["40"]["description"] = "スキル<" + std::string(16, 'x') + "の極意の術の一撃>を持つ。"; },
       "wider than the unit description line"},
  };
  for (const auto& c : cases) {
    // A new copy for each case keeps the damage of one from showing up in the errors of the next.
    ContentTables t = generated();
    c.breakIt(t);
    std::string errors = joined(ContentValidator::validate(t));
    // Further errors are allowed, since one broken row can offend several rules.
    EXPECT_NE(errors.find(c.expected), std::string::npos) << c.name << ":\n" << errors;
  }
}

TEST(Content, VersionsGrowOnlyWhenATableChanges) {
  // An empty set of earlier versions stands for the very first build.
  Versions first = ContentVersions::update(generated(), {});
  EXPECT_EQ(ContentVersions::check(generated(), first), "");
  // Running the update again on unchanged tables must return the same versions, or each build
  // would raise them.
  EXPECT_EQ(ContentVersions::update(generated(), first), first);
  ContentTables changed = generated();
  changed["master_help"]["1"]["title"] = "別の題";
  Versions second = ContentVersions::update(changed, first);
  // Only the table with the new title moves, and by exactly one; master_units keeps its whole
  // entry, not just its number.
  EXPECT_EQ(second.at("master_help").version, first.at("master_help").version + 1);
  EXPECT_EQ(second.at("master_units"), first.at("master_units"));
  // The changed tables no longer agree with the old versions, so check must answer with some text;
  // "" means agreement.
  EXPECT_NE(ContentVersions::check(changed, first), "");
  EXPECT_EQ(ContentVersions::parse(ContentVersions::toJson(second)), second);
}

TEST(Content, CommittedVersionsMatchTheGeneratedContent) {
  // A failure here means the content changed: run quillmar-content with --update-versions
  // and commit server/content/versions.json.
  Versions committed = ContentVersions::parse(ContentFiles::readFile(QV_SOURCE_DIR "/server/content/versions.json"));
  EXPECT_EQ(ContentVersions::check(generated(), committed), "");
  // The copy written by the build is compared as well, so a stale build directory fails here even
  // when the committed file is right.
  Versions built = ContentVersions::parse(ContentFiles::readFile(QV_BINARY_DIR "/content/versions.json"));
  EXPECT_EQ(built, committed);
}

TEST(Content, UnitCsvHoldsTheMasterRows) {
  const auto& units = generated().at("master_units");
  const auto& skills = generated().at("master_skills");
  std::string csv = UnitCsv::write(units, skills);
  EXPECT_EQ(csv, ContentFiles::readFile(QV_BINARY_DIR "/resources/DataTable/unittable.csv"));
  // A UTF-8 byte order mark would become part of the first field, the id of the first unit, so the
  // file must start without one.
  EXPECT_NE(csv.substr(0, 3), "\xEF\xBB\xBF");
  auto rows = UnitCsv::rows(units, skills);
  ASSERT_EQ(rows.size(), 136u);
  // 37 fields with 37 commas per row means that the last field is followed by a comma too, 136 *
  // 37 = 5032 in all. A comma inside a field would push the count above that.
  std::size_t commas = 0;
  for (char c : csv) commas += c == ',';
  EXPECT_EQ(commas, 136u * 37u);
  for (const auto& r : rows) ASSERT_EQ(r.size(), 37u);
  // Column 0 is the unit id as text. The rows are searched for it rather than indexed, so this
  // check doesn't depend on their order.
  auto s = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r[0] == "17"; });
  ASSERT_NE(s, rows.end());
  // Columns count from 0: 18 holds a skill code and 31 the syn_gold_price, copied from the master
  // table as text.
  EXPECT_EQ((*s)[18], "2000000000010001");
  EXPECT_EQ((*s)[25], "0");
  EXPECT_EQ((*s)[35], "0");
  EXPECT_EQ((*s)[31], units.at("17").at("syn_gold_price"));
}

TEST(Content, ImagesArePngsEncipheredWithTheirFolderPair) {
  std::string bytes = ContentFiles::readFile(QV_BINARY_DIR "/content/" + ContentFiles::imagePath(false, 12));
  // crypt works in place, and the key depends on both the folder and the image number. With the
  // wrong pair the eight bytes of the PNG signature would not appear.
  Cipher::crypt(bytes, *CipherKey::forImage("FullSizeUnit", 12));
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  std::string cut = ContentFiles::readFile(QV_BINARY_DIR "/content/" + ContentFiles::imagePath(true, 135));
  Cipher::crypt(cut, *CipherKey::forImage("cutin", 135));
  EXPECT_EQ(cut.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // The number is padded to five digits, so 7 becomes 00007.
  EXPECT_EQ(ContentFiles::imagePath(true, 7), "cutin/unit_cut_00007.enc");
}

// The validator counts letters; here each name is drawn in the game's font at its label's
// size, so a name that passes the validator is known to fit where it is shown.
TEST(Content, EveryGeneratedNameFitsItsLabelInTheFontItIsDrawnWith) {
  // Created before the first label and alive until the last one is measured, although nothing
  // calls it by name.
  engine::Harness h;
  // The font is named by a relative path, which is looked up below this directory.
  engine::Files::shared().setSearchPaths({std::string(QV_BINARY_DIR) + "/resources/"});
  size_t measured = 0;
  for (const LabelSpace& space : LabelSpaces::all()) {
    for (const auto& [id, row] : generated().at(space.table)) {
      // A skill has no name field of its own here; its name is cut out of the unit's description.
      const std::string& field = row.at(space.source == LabelSpace::SKILL ? "description" : "name");
      const std::string shown = space.source == LabelSpace::SKILL ? LabelSpaces::skillName(field) : field;
      // A row without a skill name draws nothing, so there is no width to compare.
      if (shown.empty()) continue;
      engine::TextLabel* label = engine::TextLabel::create(shown, "fonts/font_1_kokugl_1.15_rls.ttf", float(space.fontSize));
      ASSERT_NE(label, nullptr);
      const float width = label->contentSize().w;
      EXPECT_LE(width, float(space.width)) << space.place << ": " << shown;
      // The validator's count never falls short of the drawn width, and comes close to it.
      const double counted = LabelSpaces::ems(shown) * space.fontSize;
      // The count may exceed the drawn width by up to a tenth, and one unit is allowed for
      // rounding: a text counted as 200 must be drawn between 180 and 201 wide. A font or count
      // that drifts either way fails here.
      EXPECT_LE(width, counted + 1) << space.place << ": " << shown;
      EXPECT_GE(width, counted * 0.9) << space.place << ": " << shown;
      ++measured;
    }
  }
  // Guards against a loop that skipped nearly everything: more than 272 labels must really have
  // been measured.
  EXPECT_GT(measured, 136u * 2);
}
