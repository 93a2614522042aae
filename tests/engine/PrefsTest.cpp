/*
 * Checks a key-value store kept in one file: typed reads with defaults, the moments at which
 * changes reach the disk, recovery from a damaged file, and texts held as objects. Each store
 * lives in a fresh TempDir, so no test sees another's settings. Persistence is checked by reading
 * the raw file or by opening a second Prefs on the same path. Where the first store sits in an
 * inner block, its destructor has to write before the second one loads.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "TempDir.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"

using engine::Prefs;

namespace {

std::string readFile(const std::string& path) { return engine::Files::shared().readBytes(path); }

}  // namespace

TEST(Prefs, AbsentIsNotEmptyAndTypesDoNotMix) {
  TempDir dir;
  Prefs prefs(dir.path() + "settings.json");
  EXPECT_EQ(prefs.getString("Title_UserID", "未登録"), "未登録");
  // Reading with a default must not store that default.
  EXPECT_FALSE(prefs.has("Title_UserID"));
  prefs.setString("Title_UserID", "");
  EXPECT_TRUE(prefs.has("Title_UserID"));
  EXPECT_EQ(prefs.getString("Title_UserID", "未登録"), "");

  prefs.setInt("TutorialProgress", 40);
  EXPECT_EQ(prefs.getInt("TutorialProgress"), 40);
  // Capturing starts right before the two mismatched reads, so the two lines are theirs alone:
  // each read returns the caller's default, converts nothing and logs once.
  engine::LogCapture log;
  EXPECT_EQ(prefs.getString("TutorialProgress", "d"), "d");
  EXPECT_EQ(prefs.getInt("Title_UserID", 7), 7);
  EXPECT_EQ(log.lines().size(), 2u);

  prefs.remove("Title_UserID");
  EXPECT_EQ(prefs.getString("Title_UserID", "未登録"), "未登録");
  prefs.clear();
  EXPECT_FALSE(prefs.has("TutorialProgress"));
}

TEST(Prefs, PersistsOnFlushAndOnQuitAndReloads) {
  TempDir dir;
  // The test never creates the nested folder, so the store has to make it before it can write.
  const std::string path = dir.path() + "nested/settings.json";
  // The explicit length keeps the zero byte after "bin", where construction from a plain C string
  // would stop. Quotes, a backslash, a newline and multi-byte text must survive the round trip as
  // well.
  const std::string bytes("bin\0ary \"quoted\" \\ \n\xe3\x81\x82", 24);
  {
    Prefs prefs(path);
    prefs.setString("data", bytes);
    prefs.setString("empty", "");
    prefs.setInt("ContinueID", -3);
    EXPECT_TRUE(prefs.flush());
    EXPECT_NE(readFile(path), "");
    prefs.setInt("late", 1);  // written by the destructor
  }
  Prefs again(path);
  EXPECT_EQ(again.getString("data"), bytes);
  EXPECT_TRUE(again.has("empty"));
  EXPECT_EQ(again.getInt("ContinueID"), -3);
  EXPECT_EQ(again.getInt("late"), 1);
}

TEST(Prefs, WritesOnItsOwnAfterAWrite) {
  TempDir dir;
  const std::string path = dir.path() + "settings.json";
  Prefs prefs(path);
  // The store stays alive and flush() is not called, so only the delayed writer can produce the
  // file.
  prefs.setAutoFlushDelay(std::chrono::milliseconds(0));
  prefs.setInt("api_queue_count", 5);
  // The background writer has no frame to drive: poll the file, bounded.
  for (int i = 0; i < 2000 && readFile(path).find("api_queue_count") == std::string::npos; ++i) {
    // 2000 passes of 1 ms give the writer about two seconds at least, and the loop ends as soon as
    // the key appears.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_NE(readFile(path).find("api_queue_count"), std::string::npos);
}

TEST(Prefs, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
  // A truncated object, well-formed JSON whose root is an array, and bytes that are not JSON at
  // all: each must count as unreadable.
  for (const char* text : {"{\"data\": ", "[1, 2]", "\x01\x02garbage"}) {
    SCOPED_TRACE(text);
    TempDir dir;
    const std::string path = dir.path() + "settings.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before Prefs
    // opens the file.
    std::ofstream(path) << text;
    engine::LogCapture log;
    Prefs prefs(path);
    EXPECT_FALSE(prefs.has("data"));
    EXPECT_EQ(readFile(path + ".corrupt"), text);
    EXPECT_TRUE(log.contains("unreadable"));
    prefs.setString("data", "fresh");
    EXPECT_TRUE(prefs.flush());
    Prefs reread(path);
    EXPECT_EQ(reread.getString("data"), "fresh");
  }
}

TEST(Prefs, PathOverrideReloadsFromTheNewFile) {
  TempDir dir;
  {
    Prefs writer(dir.path() + "b.json");
    writer.setString("deck_0", "1,2,3");
  }
  Prefs prefs(dir.path() + "a.json");
  prefs.setString("only_a", "x");
  // Switching the path drops the values in memory and loads the other file; the two are not
  // merged.
  prefs.setPath(dir.path() + "b.json");
  EXPECT_EQ(prefs.path(), dir.path() + "b.json");
  EXPECT_FALSE(prefs.has("only_a"));
  EXPECT_EQ(prefs.getString("deck_0"), "1,2,3");
}

namespace {

// A text its owner keeps as a list of words, made into text only when asked for.
class Words : public engine::PrefsText {
 public:
  explicit Words(std::vector<std::string> words) : words_(std::move(words)) {}
  std::string text() const override {
    ++made;
    std::string out;
    for (const auto& w : words_) out += w;
    return out;
  }
  // Shared by all instances and counted up in text(), so tests set it to 0 before they measure.
  static int made;

 private:
  std::vector<std::string> words_;
};
int Words::made = 0;

}  // namespace

TEST(Prefs, AHeldTextBecomesTextOnlyWhenReadOrWritten) {
  TempDir dir;
  const std::string path = dir.path() + "settings.json";
  Words::made = 0;
  {
    Prefs prefs(path);
    // The quote and the backslash need escaping in the file, so joining the raw pieces would not
    // be enough there.
    auto words = std::make_shared<Words>(std::vector<std::string>{"a\"", "b\\", "c"});
    prefs.setText("data", words);
    EXPECT_EQ(Words::made, 0);
    EXPECT_EQ(prefs.getText("data"), words);
    EXPECT_EQ(prefs.getString("data"), "a\"b\\c");
    engine::LogCapture log;
    EXPECT_EQ(prefs.getInt("data", 5), 5);
    EXPECT_TRUE(log.contains("holds a text"));
    EXPECT_TRUE(prefs.flush());
    // One call came from getString() and one from flush(); the refused getInt() made no text.
    EXPECT_EQ(Words::made, 2);
    prefs.setString("data", "plain");
    EXPECT_EQ(prefs.getText("data"), nullptr);
  }
  Prefs again(path);
  EXPECT_EQ(again.getString("data"), "plain");
}

TEST(Prefs, AnAdoptedTextIsNoChangeAndOnlyReplacesTheSamePlainText) {
  TempDir dir;
  const std::string path = dir.path() + "settings.json";
  {
    Prefs writer(path);
    writer.setString("data", "ab");
  }
  const std::string written = readFile(path);
  Prefs prefs(path);
  auto words = std::make_shared<Words>(std::vector<std::string>{"a", "b"});
  // Adoption needs the stored text to equal the second argument: "other" is not "ab", so the plain
  // string stays.
  prefs.adoptText("data", "other", words);
  EXPECT_EQ(prefs.getText("data"), nullptr);
  // An absent key does not count as an empty text, so nothing is created.
  prefs.adoptText("absent", "", words);
  EXPECT_FALSE(prefs.has("absent"));
  prefs.adoptText("data", "ab", words);
  EXPECT_EQ(prefs.getText("data"), words);
  Words::made = 0;
  EXPECT_TRUE(prefs.flush());
  EXPECT_EQ(Words::made, 0);  // nothing changed, nothing written
  EXPECT_EQ(readFile(path), written);
}
