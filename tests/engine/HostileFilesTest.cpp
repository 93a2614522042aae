// Files built to crash or clog the game's readers: each reads as unreadable, never as a
// crash, a wrapped number or a pile of leftovers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "TempDir.h"
#include "engine/base/JsonDepth.h"
#include "engine/base/LogCapture.h"
#include "engine/base/PlistReader.h"
#include "engine/base/Variant.h"
#include "engine/fx/EmitterDef.h"
#include "engine/fx/RigDef.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"

using engine::Variant;

namespace {

// Brackets opened and closed depth times around inner, so the text is balanced and depth is the
// only thing unusual about it.
std::string nested(std::size_t depth, const std::string& inner = "") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

std::string repeated(std::size_t n, const std::string& piece) {
  std::string out;
  out.reserve(n * piece.size());
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

// Wraps one movement in an otherwise complete rig with the slot "s", so that a refusal comes down
// to the movement.
std::string rig(const std::string& movement) {
  return R"({"name": "r", "fps": 10, "slots": [{"name": "s"}], "movements": [)" + movement + "]}";
}

// Answers 0 when the file cannot be examined, which matches none of the modes expected below.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

}  // namespace

// Without a second argument the limit is 64 levels, inclusive. The 1000 brackets inside a string
// do not count towards it.
TEST(JsonDepth, CountsNestingOutsideStringsOnly) {
  EXPECT_TRUE(engine::JsonDepth::within("{}"));
  EXPECT_TRUE(engine::JsonDepth::within(nested(64)));
  EXPECT_FALSE(engine::JsonDepth::within(nested(65)));
  EXPECT_FALSE(engine::JsonDepth::within("{\"a\":" + nested(200000) + "}"));
  EXPECT_TRUE(engine::JsonDepth::within("{\"a\":\"" + std::string(1000, '[') + "\"}"));
  // The escaped quote must not end the key, or its three brackets would count against a limit of
  // 1. The value is a single escaped backslash, so the quote after it does close the string.
  EXPECT_TRUE(engine::JsonDepth::within("{\"a\\\"[[[\":\"\\\\\"}", 1));
  EXPECT_FALSE(engine::JsonDepth::within("[[]]", 1));
}

TEST(Variant, NumbersOutsideTheRangeAnswerTheFallback) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // The last value is 2^63, one more than the largest int64. Its negative below is exactly the
  // smallest int64 and converts.
  for (double d : {1e300, -1e300, nan, inf, -inf, 9223372036854775808.0}) {
    SCOPED_TRACE(d);
    EXPECT_EQ(Variant(d).asInt64(-5), -5);
    EXPECT_EQ(Variant(d).asInt(-5), -5);
  }
  EXPECT_EQ(Variant(-9223372036854775808.0).asInt64(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(Variant(3e9).asInt64(), 3000000000LL);
}

TEST(EmitterDef, AHugeOrNanCapacityMakesTheFileUnreadable) {
  // 4294967296 is 2^32, which would become 0 if narrowed to 32 bits. The other field has an
  // ordinary value, so the refusal comes from the capacity.
  for (double capacity : {1e300, std::numeric_limits<double>::quiet_NaN(), 4294967296.0}) {
    SCOPED_TRACE(capacity);
    Variant::Map map{{"capacity", Variant(capacity)}, {"life", Variant(1.0)}};
    engine::LogCapture log;
    EXPECT_FALSE(engine::EmitterDef::fromVariant(Variant(map)));
  }
}

TEST(PlistReader, DeeplyNestedListsAreUnreadable) {
  const std::string deep = "<plist>" + repeated(30000, "<array>") + repeated(30000, "</array>") + "</plist>";
  engine::LogCapture log;
  EXPECT_TRUE(engine::PlistReader::parse(deep).isNull());
  EXPECT_TRUE(log.contains("nested deeper"));
  // Dictionaries nest through their values, so they need their own case beside the arrays; both
  // must answer null.
  const std::string deepDicts = "<plist>" + repeated(30000, "<dict><key>k</key>") + repeated(30000, "</dict>") + "</plist>";
  EXPECT_TRUE(engine::PlistReader::parse(deepDicts).isNull());
  const std::string fine = "<plist>" + repeated(20, "<array>") + repeated(20, "</array>") + "</plist>";
  EXPECT_EQ(engine::PlistReader::parse(fine).type(), Variant::Type::Array);
}

TEST(RigDef, DeeplyNestedFilesAreUnreadable) {
  engine::LogCapture log;
  EXPECT_FALSE(engine::RigDef::fromJson(nested(175000)));
  // Here the depth sits under a key inside a well-formed movement, so the refusal cannot depend on
  // the outermost value alone.
  EXPECT_FALSE(engine::RigDef::fromJson(rig(R"({"name": "m", "frames": 2, "extra": )" + nested(175000, "1") + "}")));
  EXPECT_TRUE(log.contains("nested too deep"));
}

TEST(RigDef, FramesBeyondTheRangeAreRefused) {
  const char* keys = R"({"name": "m", "frames": 4, "tracks": [{"slot": "s", "keys": [{"frame": %s}, {"frame": %s}]}]})";
  auto withKeys = [&](const char* a, const char* b) {
    char text[256];
    std::snprintf(text, sizeof text, keys, a, b);
    return rig(text);
  };
  engine::LogCapture log;
  EXPECT_TRUE(engine::RigDef::fromJson(withKeys("0", "4")));
  // The bounds are 2^24 either way, inclusive, the range in which a float holds each whole number
  // exactly. Keys may lie below 0 or past the movement's four frames; 16777217 is the first one
  // refused.
  EXPECT_TRUE(engine::RigDef::fromJson(withKeys("-16777216", "16777216")));
  // These go past the range at the ends of a 32-bit int, far beyond a 64-bit one, and by a single
  // frame.
  for (auto [a, b] : {std::pair{"-2147483648", "2147483647"}, {"0", "1e300"}, {"-1e19", "0"}, {"0", "16777217"}}) {
    SCOPED_TRACE(std::string(a) + " " + b);
    EXPECT_FALSE(engine::RigDef::fromJson(withKeys(a, b)));
  }
  EXPECT_FALSE(engine::RigDef::fromJson(rig(R"({"name": "m", "frames": 1e300})")));
  EXPECT_FALSE(engine::RigDef::fromJson(rig(R"({"name": "m", "frames": 2, "events": [{"frame": 3e9, "name": "e"}]})")));
}

TEST(Prefs, ADeeplyNestedFileIsKeptAsideAndTheStoreStartsEmpty) {
  TempDir dir;
  const std::string path = dir.path() + "settings.json";
  const std::string text = "{\"data\":" + nested(200000) + "}";
  std::ofstream(path) << text;
  engine::LogCapture log;
  engine::Prefs prefs(path);
  EXPECT_FALSE(prefs.has("data"));
  // The copy has to match byte for byte, so what the player had can still be recovered after the
  // store starts afresh.
  EXPECT_EQ(engine::Files::shared().readBytes(path + ".corrupt"), text);
}

TEST(Prefs, TheStoreIsReadableByThePlayerOnlyWhateverTheUmask) {
  TempDir dir;
  const std::string folder = dir.path() + "quillmar";
  const std::string path = folder + "/settings.json";
  // A umask of 0 takes no permission bits away, so the modes checked below are those the store
  // asked for. It applies to the whole process, hence the restore.
  const mode_t saved = ::umask(0);
  {
    // The folder does not exist yet, so its 0700 comes from the store creating it. The inner scope
    // destroys the store before the umask is put back.
    engine::Prefs prefs(path);
    prefs.setString("api_token", "secret");
    EXPECT_TRUE(prefs.flush());
  }
  ::umask(saved);
  EXPECT_EQ(modeOf(path), 0600u);
  EXPECT_EQ(modeOf(folder), 0700u);
}

// Only temporaries named after this very file are removed, so "other.json.tmp-a1B2c3" stays,
// unlike in a folder sweep. The suffix must again be six characters, and the ".corrupt" copy is
// kept. The half-written texts never reach the loaded values.
TEST(Prefs, LoadingRemovesTheTemporaryFilesOfInterruptedWrites) {
  TempDir dir;
  const std::string path = dir.path() + "settings.json";
  for (const char* leftover : {".tmp-a1B2c3", ".tmp-ZZZZZZ"}) std::ofstream(path + leftover) << "{\"half\":";
  std::ofstream(path) << "{\"deck_0\":\"1,\"}";
  for (const char* kept : {".tmp-short", ".tmp-toolong1", ".corrupt"}) std::ofstream(path + kept) << "x";
  std::ofstream(dir.path() + "other.json.tmp-a1B2c3") << "x";
  engine::Prefs prefs(path);
  EXPECT_EQ(prefs.getString("deck_0"), "1,");
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"settings.json", "settings.json.tmp-short", "settings.json.tmp-toolong1",
                                          "settings.json.corrupt", "other.json.tmp-a1B2c3"}));
}
