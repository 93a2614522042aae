/*
 * Checks a value that can hold several types, and the property list reader that produces such
 * values. Reading as another type converts where possible and otherwise answers a fallback.
 * Missing entries, missing files and malformed text all come back as null values, so callers can
 * chain lookups and test once at the end.
 */
#include <gtest/gtest.h>

#include "engine/base/PlistReader.h"
#include "engine/base/Variant.h"
#include "engine/platform/Files.h"

using engine::Variant;

TEST(Variant, ReadsAcrossTypesAndAnswersFallbacks) {
  struct Case {
    Variant value;
    bool b;
    int i;
    double d;
    std::string s;
  };
  // Integers keep 64 bits but are read as int by their low 32: 5000000000 - 4294967296 =
  // 705032704. Fractions are cut off, and the text "17" converts to a number but not to true.
  const Case cases[] = {
      {Variant(), false, 0, 0.0, ""},
      {Variant(true), true, 1, 1.0, "true"},
      {Variant(42), true, 42, 42.0, "42"},
      {Variant(int64_t{5000000000}), true, 705032704, 5e9, "5000000000"},
      {Variant(2.5), true, 2, 2.5, "2.5"},
      {Variant("17"), false, 17, 17.0, "17"},
      {Variant("abc"), false, 0, 0.0, "abc"},
      {Variant(""), false, 0, 0.0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    EXPECT_EQ(c.value.asBool(), c.b);
    EXPECT_EQ(c.value.asInt(), c.i);
    EXPECT_DOUBLE_EQ(c.value.asDouble(), c.d);
    EXPECT_EQ(c.value.asString(), c.s);
  }
  EXPECT_EQ(Variant().asString("none"), "none");
  EXPECT_EQ(Variant("x").asInt(-1), -1);
}

TEST(Variant, ContainersAnswerNullForMissingEntries) {
  Variant v;
  v.map()["list"] = Variant(Variant::Array{Variant(1), Variant("two")});
  v.map()["empty"] = Variant("");
  EXPECT_EQ(v.type(), Variant::Type::Map);
  EXPECT_EQ(v["list"][1].asString(), "two");
  EXPECT_TRUE(v["list"][2].isNull());
  // The missing entry answers a null value, and looking into that gives null again.
  EXPECT_TRUE(v["missing"]["deeper"].isNull());
  // Presence goes by the key, so an empty string still counts.
  EXPECT_TRUE(v.has("empty"));
  EXPECT_FALSE(v.has("missing"));
  EXPECT_EQ(v.size(), 2u);
  EXPECT_EQ(Variant(3).size(), 0u);
  EXPECT_TRUE(Variant(3).asArray().empty());
  EXPECT_EQ(v, v);
  EXPECT_NE(v, Variant(v["list"]));
}

TEST(PlistReader, ReadsTheFixtureThroughTheSearchPaths) {
  auto& files = engine::Files::shared();
  const auto saved = files.searchPaths();
  files.setSearchPaths({std::string(QV_SOURCE_DIR) + "/tests/engine/fixtures"});
  const Variant plist = engine::PlistReader::readFile("sample.plist");
  // The search paths are shared by the whole process and are restored before any assertion could
  // leave the test early.
  files.setSearchPaths(saved);

  const Variant& frame = plist["frames"]["menu_button.png"];
  EXPECT_EQ(frame["frame"].asString(), "{{2,4},{128,64}}");
  EXPECT_EQ(frame["rotated"].type(), Variant::Type::Bool);
  // The fallback is true, so false can only come from the file.
  EXPECT_FALSE(frame["rotated"].asBool(true));
  const Variant& meta = plist["metadata"];
  EXPECT_EQ(meta["format"].type(), Variant::Type::Int);
  EXPECT_EQ(meta["format"].asInt(), 2);
  EXPECT_DOUBLE_EQ(meta["scale"].asDouble(), 0.5);
  EXPECT_TRUE(meta["premultiplied"].asBool());
  EXPECT_EQ(meta["name"].asString(), "メニュー");
  ASSERT_EQ(meta["sizes"].size(), 3u);
  EXPECT_EQ(meta["sizes"][0].asInt(), -3);
  EXPECT_DOUBLE_EQ(meta["sizes"][1].asDouble(), 1000.0);
  EXPECT_EQ(meta["sizes"][2], Variant(""));
  // The length is given because the data starts with a zero byte, which would end a C string at
  // once.
  EXPECT_EQ(meta["blob"].asString(), std::string("\x00\x01\x02\xff", 4));
}

TEST(PlistReader, AnswersNullForWhatIsNoPropertyList) {
  // The second text breaks off inside the dictionary, the third lacks the plist element around it.
  for (const char* text : {"", "<plist><dict><key>a</key>", "<dict/>", "not xml"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(engine::PlistReader::parse(text).isNull());
  }
  EXPECT_TRUE(engine::PlistReader::readFile("no-such.plist").isNull());
}
