/*
 * Drives a running server through a protocol client and its control calls, and checks what a
 * player would see. The control side plants faults, grants goods, resets the data and shows the
 * state, which the game calls are then compared with. The suite names are aliases of one fixture,
 * so they differ only in how the tests are grouped. Many tests register a player and take the
 * starter units before anything else, because battles and balances build on that. One test needs
 * no player and checks the loading of content and the command line instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServerFixture.h"
#include "server/GameContent.h"
#include "server/ServerOptions.h"
#include "server/content/ContentFiles.h"

using Faults = ServerFixture;
using Control = ServerFixture;
using Legacy = ServerFixture;
using Quests = ServerFixture;

TEST_F(Faults, PlantedFaultsSpoilTheirTargetOnly) {
  ProtocolClient c = player("故障");
  takeStarter(c);
  // json is the order sent to the control side, and target repeats its target so that the loop can
  // call it. Status 0 stands for a dropped connection, where no answer arrives at all.
  struct Case {
    const char* json;
    const char* target;
    int status;
  } cases[] = {
      {R"({"target":"user/getOne","kind":"500","count":1})", "user/getOne", 500},
      {R"({"target":"user/getOne","kind":"401","count":1})", "user/getOne", 401},
      {R"({"target":"user/getOne","kind":"400","count":1})", "user/getOne", 400},
      {R"({"target":"user/getOne","kind":"drop","count":1})", "user/getOne", 0},
      {R"({"target":"cutin/unit_cut_00005.enc","kind":"404","count":1})", "cutin/unit_cut_00005.enc", 404},
      {R"({"target":"cutin/unit_cut_00005.enc","kind":"drop","count":1})", "cutin/unit_cut_00005.enc", 0},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(c.control("/fault", k.json), R"({"ok":true})");
    // Images are fetched with GET, everything else is a game call, so the ending of the target
    // decides how it is requested.
    bool image = std::string(k.target).find(".enc") != std::string::npos;
    int spoiled = image ? c.get(k.target).status : c.call(k.target).status;
    EXPECT_EQ(spoiled, k.status) << k.json;
    EXPECT_EQ(image ? c.get(k.target).status : c.call(k.target).status, 200) << "count 1 is used up: " << k.json;
    // A neighbouring image must still arrive, which shows that a fault is tied to its exact
    // target.
    EXPECT_EQ(c.get("cutin/unit_cut_00006.enc").status, 200);
  }
  // Without a count the fault stays until it is cleared, so three calls in a row fail.
  c.control("/fault", R"({"target":"quest/startBattle","kind":"500"})");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c.call("quest/startBattle", {{"battle_id", "1"}}).status, 500);
  EXPECT_EQ(userValue(c, "stamina"), 30) << "a spoiled call never ran";
  c.control("/faults/clear", "{}");
  // The same call succeeds once the faults are cleared, and the refused attempts left no open
  // battle behind.
  EXPECT_EQ(c.call("quest/startBattle", {{"battle_id", "1"}}).status, 200);
  // 418 is not a kind the server can plant; it has to say so rather than accept a fault that never
  // strikes.
  EXPECT_NE(c.control("/fault", R"({"target":"x","kind":"418"})").find("error"), std::string::npos);
}

TEST_F(Control, ResetGrantAndState) {
  ProtocolClient c = player("管理");
  takeStarter(c);
  // Grants add to what the player has. The starting 500 gold and 10 crystals become 600 and 15,
  // and two starter units plus 40 and 41 make four.
  c.grant(R"({"units":"40,41","gold":100,"crystal":5})");
  auto state = c.state();
  EXPECT_EQ(state["user"]["gold"].GetInt64(), 600);
  EXPECT_EQ(state["user"]["crystal"].GetInt64(), 15);
  EXPECT_EQ(state["units"].Size(), 4u);
  EXPECT_EQ(state["book"]["41"].GetInt64(), 1);
  EXPECT_EQ(state["request_log"].GetInt64(), 2);  // lottery, setProtect (registration has no user yet)
  // A grant to an unknown id must report no_user and not create a player.
  EXPECT_NE(c.control("/grant", R"({"id_str":"1","gold":1})").find("no_user"), std::string::npos);
  c.control("/reset", "{}");
  EXPECT_NE(c.stateText().find("no_user"), std::string::npos);
  EXPECT_EQ(c.call("user/getOne").status, 400) << "the token died with the reset";
}

TEST_F(Control, ServerRefusesBrokenContentAndBadOptions) {
  std::string dir = tempDir();
  namespace fs = std::filesystem;
  // Works on a copy, since the build's own content is read by other tests and must stay whole.
  fs::copy(QV_BINARY_DIR "/content", dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::string tables = ContentFiles::readFile(dir + "/tables.json");
  std::string broken = tables;
  // Exactly the 15 characters of "total_exp":"0" are replaced by as many, so the JSON stays well
  // formed and only the number is wrong.
  broken.replace(broken.find("\"total_exp\":\"0\""), 15, "\"total_exp\":\"5\"");
  ContentFiles::writeFile(dir + "/tables.json", broken);
  try {
    GameContent::load(dir);
    ADD_FAILURE() << "broken content loaded";
  } catch (const ContentError& e) {
    // One changed number breaks two rules: the experience sums no longer add up, and the table
    // differs from its recorded version. Both must be in the same exception, so loading may not
    // stop at the first error.
    EXPECT_NE(std::string(e.what()).find("running sum"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("without a new version"), std::string::npos) << e.what();
  }
  // The tables are put back first, so that the missing image is the only reason left to refuse.
  ContentFiles::writeFile(dir + "/tables.json", tables);
  fs::remove(dir + "/cutin/unit_cut_00009.enc");
  EXPECT_THROW(GameContent::load(dir), ContentError);

  // ok tells whether parse must return options. The cases cover both spellings, "--port 4000" and
  // "--port=4000", a port above 65535, digits followed by a letter, a missing or empty value, a
  // value for --quiet, which takes none, and a stray word.
  struct Case {
    std::vector<std::string> args;
    bool ok;
  } cases[] = {
      {{"--db", "x.sqlite"}, true},
      {{}, true},
      {{"--db", "x", "--port", "70000"}, false},
      {{"--db", "x", "--port", "3000x"}, false},
      {{"--db", "x", "--control-port"}, false},
      {{"--db", "x", "--control-port", "0", "--host", "127.0.0.1", "--seed", "9", "--quiet"}, true},
      {{"--db", "x", "--frobnicate", "1"}, false},
      {{"--db=x", "--port=0", "--control-port", "5", "--quiet"}, true},
      {{"--db=x", "--port="}, false},
      {{"--db", "x", "--quiet=1"}, false},
      {{"--db", "x", "stray"}, false},
  };
  for (const auto& k : cases) {
    std::string error;
    EXPECT_EQ(ServerOptions::parse(k.args, error).has_value(), k.ok) << error;
  }
  std::string error;
  auto spelled = ServerOptions::parse({"--db=x", "--port=4000", "--seed", "7"}, error);
  ASSERT_TRUE(spelled) << error;
  EXPECT_EQ(spelled->db, "x");
  EXPECT_EQ(spelled->port, 4000);
  EXPECT_EQ(spelled->seed, 7u);
  EXPECT_FALSE(ServerOptions::parse({"--frobnicate"}, error));
  EXPECT_EQ(error, "unknown option --frobnicate");
  // --help wins over the unknown option behind it, so a user who mistypes still gets the help.
  auto help = ServerOptions::parse({"--help", "--frobnicate"}, error);
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->help);
  auto defaults = ServerOptions::parse({"--db", "x"}, error);
  EXPECT_EQ(defaults->host, "127.0.0.1");
  EXPECT_EQ(defaults->port, 3000);
  // -1 is the value when no control port is given; it differs from 0, which the command line
  // accepts as a port.
  EXPECT_EQ(defaults->controlPort, -1);
  EXPECT_EQ(defaults->content, QV_BINARY_DIR "/content");
  const char* saved = std::getenv("XDG_DATA_HOME");
  // The pointer from getenv may no longer hold the old value after setenv, so the text is copied
  // first.
  std::string previous = saved ? saved : "";
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(ServerOptions::parse({}, error)->db, "/data/quillmar-of-varnel/server.sqlite");
  // The environment belongs to the whole process. A variable that was not set before is removed
  // again, because an empty one is not the same as none.
  if (saved) {
    setenv("XDG_DATA_HOME", previous.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

TEST_F(Legacy, OlderClientPathsAnswer) {
  ProtocolClient c = player("旧式");
  takeStarter(c);
  // Battles 1 to 3 finish quest 1 and stage 3, which gives the counts below: quest 1 and stage 3
  // at 1, quest 2 and stage 4 still at 0.
  for (int b = 1; b <= 3; ++b) ASSERT_EQ(winBattle(c, b).status, 200);
  // These older paths are posted with the token alone, without a tid.
  Reply quests = c.post("quest/getQuestClearFlag", {{"token", c.token()}});
  EXPECT_EQ(quests.json, R"({"1":{"count":"1"},"2":{"count":"0"},"3":{"count":"0"},"4":{"count":"0"}})");
  Reply stages = c.post("quest/getStageClearFlag", {{"token", c.token()}});
  EXPECT_EQ(stages.rows(), 12u);
  EXPECT_EQ(stages.field("3", "count"), "1");
  EXPECT_EQ(stages.field("4", "count"), "0");
  EXPECT_EQ(c.call("quest/clearQuest", {{"quest_id", "1"}}).json, "{}");
  EXPECT_EQ(c.call("quest/clearStage", {{"stage_id", "1"}}).status, 200);
  // A battle has to be open before it can be continued. The continue raises the count, and the
  // next call sets it back to 0 while the session stays open.
  ASSERT_EQ(c.call("quest/startBattle", {{"battle_id", "4"}}).status, 200);
  ASSERT_EQ(c.call("quest/continue").status, 200);
  EXPECT_EQ(c.call("quest/clearContinueCount").status, 200);
  EXPECT_EQ(c.state()["session"]["continues"].GetInt64(), 0);
  Reply images = c.post("unit/getCutinImageVersion", {{"token", c.token()}});
  EXPECT_EQ(images.rows(), 135u);
  EXPECT_EQ(images.field("135", "updated"), "1");
  EXPECT_EQ(c.post("user/getCurrentToken", {}).status, 400);
  EXPECT_EQ(c.call("quest/clearBattleId").status, 200);
  EXPECT_EQ(c.call("quest/continue").status, 400) << "the session is closed";
}

TEST_F(Legacy, NoticesOpenAndGiftOnce) {
  ProtocolClient c = player("お知らせ");
  Reply count = c.call("notice/getCount");
  EXPECT_EQ(count.field("0", "count"), "3");
  // The id is the first one wanted, itself included: from 2 on, the three notices leave 2 and 3.
  Reply fromTwo = c.call("notice/getNew", {{"notice_id", "2"}});
  EXPECT_EQ(fromTwo.rows(), 2u);
  EXPECT_EQ(fromTwo.field("2", "read_flag"), "0");
  EXPECT_EQ(c.call("notice/open", {{"notice_id", "2"}}).json, R"({"notice_id":"2"})");
  // Opening a notice again succeeds but pays nothing, so the gold is 500 + 100 and not 700.
  EXPECT_EQ(c.call("notice/open", {{"notice_id", "2"}}).status, 200);
  EXPECT_EQ(userValue(c, "gold"), 600) << "the gift of 100 coins, once";
  EXPECT_EQ(c.call("notice/getNew", {{"notice_id", "1"}}).field("2", "read_flag"), "1");
  // Notice 1 disappears when opened, unlike notice 2, which stays in the list as read. Asking from
  // 1 then gives two rows, and a second opening is refused.
  EXPECT_EQ(c.call("notice/open", {{"notice_id", "1"}}).status, 200);
  EXPECT_EQ(c.call("notice/getNew", {{"notice_id", "1"}}).rows(), 2u) << "notice 1 deleted";
  EXPECT_EQ(c.call("notice/open", {{"notice_id", "1"}}).status, 400);
}

TEST_F(Quests, LaterQuestsPayEveryTimeDropAndRankUp) {
  ProtocolClient c = player("冒険");
  takeStarter(c);
  c.grant(R"({"crystal":0})");
  for (int b = 1; b <= 3; ++b) ASSERT_EQ(winBattle(c, b).status, 200);
  long long gold = userValue(c, "gold");
  Reply first = winBattle(c, 4);
  ASSERT_EQ(first.status, 200);
  // Row 0 of the rewards is the coins, with id 3; dropped units follow from row 1 with id 1.
  EXPECT_EQ(first.field("0", "id"), "3");
  EXPECT_EQ(first.field("0", "amount"), "80");
  Reply again = winBattle(c, 4);
  EXPECT_EQ(again.field("0", "amount"), "80") << "coins every time from quest 2 on";
  // Two wins at 80 coins make 160, and gold stops at 9999.
  EXPECT_EQ(userValue(c, "gold"), std::min(9999LL, gold + 160));
  // Drops come from the battle's colours; over many clears some arrive.
  std::size_t units = unitCount(c);
  for (int i = 0; i < 20; ++i) {
    Reply r = winBattle(c, 4);
    for (std::size_t row = 1; row < r.rows(); ++row) EXPECT_EQ(r.field(std::to_string(row), "id"), "1");
  }
  EXPECT_GT(unitCount(c), units);
  EXPECT_GE(userValue(c, "rank_id"), 2);
  // Battle 22 pays EXP for two rank-ups in one win.
  c.control("/reset", "{}");
  ProtocolClient d = player("昇格");
  takeStarter(d);
  // Takes away the 10 starting crystals, so that the balance begins at 0.
  d.grant(R"({"crystal":-10})");
  // Battles open one after another, so all 21 must be won in order before battle 22 can be
  // started.
  for (int b = 1; b <= 21; ++b) {
    Reply r = winBattle(d, b);
    ASSERT_EQ(r.status, 200) << b;
  }
  // Rank and crystals are noted right before the big win, so the checks below measure that win
  // alone.
  long long rank = userValue(d, "rank_id");
  long long crystal = userValue(d, "crystal");
  d.grant(R"({"stamina":40})");
  Reply big = winBattle(d, 22);
  ASSERT_EQ(big.status, 200);
  EXPECT_GE(userValue(d, "rank_id"), rank + 2);
  // Each rank gained pays one crystal: two rank-ups add 2. The expected sum uses the real gain, so
  // it also holds if the win brings three.
  EXPECT_EQ(userValue(d, "crystal"), crystal + userValue(d, "rank_id") - rank);
  // Ranking up also refills stamina to the maximum, whatever the battle cost.
  EXPECT_EQ(userValue(d, "stamina"), userValue(d, "stamina_max"));
  EXPECT_EQ(big.field(std::to_string(big.rows() - 1), "id"), "4") << "a ticket closes the list";
}
