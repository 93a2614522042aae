/*
 * Exercises the file layer against real folders on disk: resolving names through search paths,
 * refusing names that climb out, replacing files and sweeping up leftover temporaries. The fixture
 * gives each test a fresh root with a resource folder searched ahead of a writable one. Relative
 * writes land in the writable folder, while lookups go through the search paths in order, which is
 * why a file in both places reads as the resource copy.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "TempDir.h"
#include "engine/platform/Files.h"

using engine::Files;

namespace {

// Bare names of files and folders directly inside dir, without descending, so a stray temporary
// shows up in a comparison.
std::set<std::string> entriesOf(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

}  // namespace

// The two folders sit below root, leaving root itself as a place outside every search path. The
// writable dir is given without its closing slash on purpose; a test below checks that it gets
// one.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files.setWritableDir(root.path() + "write");
    ASSERT_TRUE(files.createDir(root.path() + "res"));
    ASSERT_TRUE(files.createDir(root.path() + "write"));
    files.setSearchPaths({root.path() + "res", files.writableDir()});
  }
  TempDir root;
  Files files;
};

TEST_F(FilesTest, WritableDirEndsInSlashAndSearchPathsIgnoreDuplicates) {
  EXPECT_EQ(files.writableDir(), root.path() + "write/");
  // Both spellings come down to the same entry, already present from SetUp, so the list keeps its
  // two paths and their order.
  files.appendSearchPath(root.path() + "write");
  files.appendSearchPath(root.path() + "write/");
  EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{root.path() + "res/", root.path() + "write/"}));
}

TEST_F(FilesTest, FullPathAnswersTheFirstMatch) {
  ASSERT_TRUE(files.writeBytes(root.path() + "res/a.txt", "res"));
  ASSERT_TRUE(files.writeBytes("a.txt", "writable"));  // relative: below the writable dir
  ASSERT_TRUE(files.writeBytes("b.txt", "only writable"));
  EXPECT_EQ(files.fullPath("a.txt"), root.path() + "res/a.txt");
  EXPECT_EQ(files.readText("a.txt"), "res");
  EXPECT_EQ(files.readText("b.txt"), "only writable");
  EXPECT_EQ(files.fullPath("missing.txt"), "");
  EXPECT_EQ(files.fullPath("DataTable"), "");  // directories are no match
}

TEST_F(FilesTest, RefusesNamesThatLeaveTheirFolder) {
  // This file really exists one level above both search folders, and "cutin" exists too, so the
  // climbing paths would resolve on disk. The empty answers therefore come from the refusal and
  // not from a missing file.
  ASSERT_TRUE(files.writeBytes(root.path() + "secret.txt", "x"));
  ASSERT_TRUE(files.createDir("cutin"));
  for (const std::string name : {"../secret.txt", "cutin/../../secret.txt", "..", "/etc/passwd", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Files::isSafeName(name));
    EXPECT_EQ(files.fullPath(name), "");
  }
  // A full path that starts with the writable dir gets no exemption: the ".." behind it is refused
  // for reading and writing alike.
  EXPECT_EQ(files.readBytes(files.writableDir() + "../secret.txt"), "");
  EXPECT_FALSE(files.writeBytes(files.writableDir() + "cutin/../../evil.txt", "x"));
  EXPECT_FALSE(files.exists(root.path() + "evil.txt"));
  // Two dots inside a longer name are harmless; only a path component that is exactly ".." climbs.
  for (const std::string name : {"quest_..png", "a..b/c", "cutin/unit_cut_00001.enc"}) {
    EXPECT_TRUE(Files::isSafeName(name)) << name;
  }
}

TEST_F(FilesTest, BinaryRoundTripSizesAndMissingFiles) {
  // The explicit length keeps the zero bytes, where a plain literal would end at the first one.
  const std::string bytes("\x00\x01\xff\x00zz", 6);
  const std::string path = files.writableDir() + "cutin/unit_cut_00001.enc";
  EXPECT_FALSE(files.dirExists(files.writableDir() + "cutin"));
  EXPECT_TRUE(files.createDir(files.writableDir() + "cutin"));
  EXPECT_TRUE(files.createDir(files.writableDir() + "cutin"));  // already there
  EXPECT_FALSE(files.createDir(files.writableDir() + "a/b"));   // one level only
  // The first content is longer than the second, so bytes left over from it would show in the size
  // and the comparison.
  ASSERT_TRUE(files.writeBytes(path, "old content, longer"));
  ASSERT_TRUE(files.writeBytes(path, bytes));
  EXPECT_TRUE(files.exists(path));
  EXPECT_FALSE(files.exists(files.writableDir() + "cutin"));
  EXPECT_TRUE(files.dirExists(files.writableDir() + "cutin"));
  EXPECT_EQ(files.readBytes(path), bytes);
  EXPECT_EQ(files.fileSize(path), 6);
  // A missing file answers -1, which tells it apart from an empty one.
  EXPECT_EQ(files.fileSize(path + ".none"), -1);
  EXPECT_EQ(files.readText("DataTable/unittable.csv"), "");
  EXPECT_FALSE(files.writeBytes(root.path() + "no/such/dir/file", "x"));
}

// Both durabilities must give the same visible result: new content, mode 0644 and a folder holding
// just the target. The failed write into a missing folder must not leave anything behind either.
TEST_F(FilesTest, EitherDurabilityReplacesTheFileWholeAndLeavesNoTemporary) {
  struct Case {
    const char* name;
    Files::Durability durability;
  } cases[] = {{"synced", Files::Durability::Synced}, {"cached", Files::Durability::Cached}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.path() + "unit_cut_00001.enc";
    const std::string bytes("\x00enciphered\xff", 12);
    ASSERT_TRUE(files.writeBytes(path, "old content, longer than the new", c.durability));
    ASSERT_TRUE(files.writeBytes(path, bytes, c.durability));
    EXPECT_EQ(files.readBytes(path), bytes);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(entriesOf(dir.path()), std::set<std::string>{"unit_cut_00001.enc"});
    EXPECT_FALSE(files.writeBytes(dir.path() + "no/such/dir/file", "x", c.durability));
    EXPECT_EQ(entriesOf(dir.path()), std::set<std::string>{"unit_cut_00001.enc"});
  }
}

// A leftover is a non-empty file name, then ".tmp-", then exactly six letters or digits at the
// very end. The other names each miss one part: five or eight characters, a "!", a further ".bak",
// capitals in "TMP" or a dash for the dot.
TEST_F(FilesTest, AFolderSweepRemovesTheTemporariesOfInterruptedWritesAndNothingElse) {
  TempDir dir;
  const std::set<std::string> leftovers = {"unit_cut_00012.enc.tmp-a1B2c3", "unit_illust_00001.enc.tmp-ZZZZZZ",
                                           "settings.json.tmp-000000"};
  const std::set<std::string> others = {
      "unit_cut_00012.enc",  "notes.txt",           ".tmp-a1B2c3",  // no file of its own
      "a.enc.tmp-short",     "a.enc.tmp-toolong1",  "a.enc.tmp-a1B2c!", "a.enc.tmp-a1B2c3.bak",
      "a.enc.TMP-a1B2c3",    "a.enc-tmp-a1B2c3"};
  for (const auto& name : leftovers) ASSERT_TRUE(files.writeBytes(dir.path() + name, "half"));
  for (const auto& name : others) ASSERT_TRUE(files.writeBytes(dir.path() + name, "kept"));
  ASSERT_TRUE(files.createDir(dir.path() + "sub"));
  // The same pattern one folder down has to survive, since the sweep does not descend.
  ASSERT_TRUE(files.writeBytes(dir.path() + "sub/b.enc.tmp-a1B2c3", "not this folder's"));
  Files::removeStaleTemporariesIn(dir.path());
  std::set<std::string> kept = others;
  kept.insert("sub");
  EXPECT_EQ(entriesOf(dir.path()), kept);
  EXPECT_TRUE(files.exists(dir.path() + "sub/b.enc.tmp-a1B2c3"));
  EXPECT_EQ(files.readBytes(dir.path() + "unit_cut_00012.enc"), "kept");
  Files::removeStaleTemporariesIn(dir.path() + "missing");  // nothing to do
}
