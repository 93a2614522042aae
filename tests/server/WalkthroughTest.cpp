// The new player's way from the title to the end of the tutorial, call by call, as the game
// sends it (colour 1: A = 1, B = 2, M = 13, S = 17).
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "server/content/ContentNames.h"

using Walkthrough = ServerFixture;

namespace {

// Plays the title screen: the version check, on a first start every master table, then the two
// tables that are fetched on each start.
void title(ProtocolClient& c, bool firstStart) {
  Reply version = c.post("user/getMasterVersion", {{"token", c.token()}});
  ASSERT_EQ(version.status, 200);
  // One version per master table, matching the 13 paths requested below.
  EXPECT_EQ(version.doc["0"].MemberCount(), 13u);
  if (firstStart) {
    // All 13 masters at once, in field-name order.
    for (const char* path : {"npc/getAis", "quest/getBattles", "duel/getRank", "event/getEvents", "help/getHelps",
                             "lottery/getLotteries", "npc/getNpcUnits", "quest/getQuests", "shop/getShops",
                             "skill/getSkill", "quest/getStages", "unit/getUnits", "user/getRank"}) {
      EXPECT_EQ(c.post(path, {{"token", c.token()}}).status, 200) << path;
    }
  }
  // These two are asked for on every start, so a first start requests them twice.
  EXPECT_EQ(c.post("help/getHelps", {{"token", c.token()}}).status, 200);
  EXPECT_EQ(c.post("npc/getNpcUnits", {{"token", c.token()}}).status, 200);
}

void images(ProtocolClient& c) {
  // Two pictures for each of 135 units make the 270 images. Numbers are padded to five digits, so
  // unit 7 is unit_cut_00007.enc.
  for (int n = 1; n <= 135; ++n) {
    char cut[40], full[48];
    std::snprintf(cut, sizeof cut, "cutin/unit_cut_%05d.enc", n);
    std::snprintf(full, sizeof full, "FullSizeUnit/unit_illust_%05d.enc", n);
    ASSERT_EQ(c.get(cut).status, 200) << cut;
    ASSERT_EQ(c.get(full).status, 200) << full;
  }
}

struct Hub {
  Reply user, units, clears, book, notices;
};

// Sends the five requests of a hub visit in a fixed order and keeps the replies, so each step can
// check the ones it cares about.
Hub hubStart(ProtocolClient& c) {
  Hub h;
  h.user = c.call("user/getOne");
  h.units = c.call("unit/getUserUnits");
  h.clears = c.call("quest/getBattleClearFlag");
  h.book = c.call("book/getBook");
  h.notices = c.call("notice/getNew", {{"notice_id", "1"}});
  // The function returns a value, so the checks are EXPECTs; a failed request still yields a Hub.
  for (Reply* r : {&h.user, &h.units, &h.clears, &h.book, &h.notices}) EXPECT_EQ(r->status, 200);
  return h;
}

}  // namespace

// One long test, because each step builds on the gold, stamina and unit serials left by the one
// before. Gold runs 500, 700 after battle 1, 600 after the lottery, 580 and 560 after the
// syntheses, 460 after the evolution, 410 after the skill and 710 after battle 3. Changing one
// price or reward shifts every later figure.
TEST_F(Walkthrough, NewPlayerThroughTheTutorial) {
  ProtocolClient c = client();
  // 1-3. Title: versions, every master, the two start-up tables, all 270 images.
  title(c, true);
  images(c);

  // 4. Registration: the name check (and its taken variant).
  std::string name = "冒険者";
  Reply free = c.post("user/checkName", {{"name", name}, {"tid", c.newTid()}});
  ASSERT_EQ(free.status, 200);
  // A free name is answered with 200 and an empty name; once it is registered, the same question
  // gets 401 below.
  EXPECT_EQ(free.json, R"({"0":{"name":""}})");

  // 5. Register, then the user row.
  Reply reg = c.post("user/register",
                     {{"carrier_id", "2"}, {"name", name}, {"tid", c.newTid()}, {"uuid1", "u-1"}, {"uuid2", "u-2"}});
  ASSERT_EQ(reg.status, 200);
  ASSERT_TRUE(reg.doc.HasMember("token"));
  std::string token = reg.doc["token"].GetString();
  EXPECT_EQ(token.size(), 32u);
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
  // The token goes in before user/getOne, whose answer supplies the id_str set a few lines down.
  c.setToken(token);
  Reply user = c.call("user/getOne");
  EXPECT_EQ(user.field("0", "id_str"), "100000001");
  EXPECT_EQ(user.field("0", "gold"), "500");
  EXPECT_EQ(user.field("0", "stamina"), "30");
  EXPECT_EQ(user.field("0", "stamina_max"), "30");
  // The user row has a token field but leaves it blank; the client knows its token only from the
  // register reply.
  EXPECT_EQ(user.field("0", "token"), "");
  c.setIdStr(user.field("0", "id_str"));
  ProtocolClient other = client();
  EXPECT_EQ(other.post("user/checkName", {{"name", name}, {"tid", other.newTid()}}).status, 401);

  // 6. Starter lottery of colour 1 and the units.
  Reply starter = c.call("lottery/doLottery", {{"lottery_id", "1"}});
  ASSERT_EQ(starter.status, 200);
  // In a reward with id 1 the amount is a unit id: 1 and 2 here become the unit_id of serials
  // 10001 and 10002.
  EXPECT_EQ(starter.json, R"({"0":{"id":"1","amount":"1"},"1":{"id":"1","amount":"2"}})");
  Reply units = c.call("unit/getUserUnits");
  EXPECT_EQ(units.rows(), 2u);
  EXPECT_EQ(units.field("10001", "unit_id"), "1");
  EXPECT_EQ(units.field("10002", "unit_id"), "2");
  EXPECT_EQ(units.field("10002", "deck_id"), "0");

  // 7. The leader.
  ASSERT_EQ(c.call("unit/setProtect", {{"unit_id", "10001|2,10002|0"}}).status, 200);

  // 8. Hub start.
  Hub hub = hubStart(c);
  // setProtect took serial|value pairs separated by commas, so 10001|2 shows up here as protect 2.
  EXPECT_EQ(hub.units.field("10001", "protect"), "2");
  // Battles not yet cleared are listed too, with a count of 0.
  EXPECT_EQ(hub.clears.rows(), 30u);
  EXPECT_EQ(hub.clears.field("30", "count"), "0");
  EXPECT_EQ(hub.book.json, R"({"1":{"status":"1"},"2":{"status":"1"}})");
  EXPECT_EQ(hub.notices.rows(), 3u);

  // 9. Battle 1, and the retries a lost answer brings.
  ASSERT_EQ(c.call("quest/startBattle", {{"battle_id", "1"}}).status, 200);
  // A start costs one stamina, 30 to 29; the three battles leave the 27 checked at the end.
  EXPECT_EQ(userValue(c, "stamina"), 29);
  // The tid is fixed here instead of being made per call, so that the identical request can be
  // sent twice.
  RequestFields clear1 = {{"battle_id", "1"}, {"tid", c.newTid()}, {"token", token}};
  Reply won1 = c.post("quest/clearBattle", clear1);
  ASSERT_EQ(won1.status, 200);
  // A reward with id 3 is gold: its 200 lifts the 500 to 700.
  EXPECT_EQ(won1.json, R"({"0":{"id":"3","amount":"200"}})");
  // Repeating the request with the same tid must return the same body, byte for byte.
  EXPECT_EQ(c.post("quest/clearBattle", clear1).body, won1.body);
  // A new tid for the battle already cleared still gets the same rewards in its answer, but the
  // gold and exp checks below show that they were paid once.
  EXPECT_EQ(c.call("quest/clearBattle", {{"battle_id", "1"}}).json, won1.json);
  // Battle 2 has not been started, so clearing it is refused.
  EXPECT_EQ(c.call("quest/clearBattle", {{"battle_id", "2"}}).status, 400);
  EXPECT_EQ(userValue(c, "gold"), 700);
  EXPECT_EQ(userValue(c, "exp"), 5);

  // 10. Hub at step 40, the tutorial lottery.
  hub = hubStart(c);
  EXPECT_EQ(hub.clears.field("1", "count"), "1");
  EXPECT_EQ(hub.user.field("0", "gold"), "700");
  Reply tutorial = c.call("lottery/doLottery", {{"lottery_id", "5"}});
  ASSERT_EQ(tutorial.status, 200);
  EXPECT_EQ(tutorial.json,
            R"({"0":{"id":"1","amount":"2"},"1":{"id":"1","amount":"13"},"2":{"id":"1","amount":"13"},)"
            R"("3":{"id":"1","amount":"13"},"4":{"id":"1","amount":"13"}})");
  EXPECT_EQ(userValue(c, "gold"), 600);
  // The two starter units plus the five drawn, which take serials 10003 to 10007.
  EXPECT_EQ(c.call("unit/getUserUnits").rows(), 7u);

  // 11. Two syntheses.
  ASSERT_EQ(c.call("unit/addUnitCost", {{"target_unit_id", "10002"}, {"unit_id", "10004,10005"}}).status, 200);
  EXPECT_EQ(userValue(c, "gold"), 580);
  ASSERT_EQ(c.call("unit/addUnitCost", {{"target_unit_id", "10003"}, {"unit_id", "10006,10007"}}).status, 200);
  EXPECT_EQ(userValue(c, "gold"), 560);

  // 12. Evolution.
  ASSERT_EQ(c.call("unit/synthesize", {{"target_unit_id", "10002"}, {"use_unit_id", "10003"}}).status, 200);
  EXPECT_EQ(userValue(c, "gold"), 460);
  units = c.call("unit/getUserUnits");
  // Evolution changes the unit in place: it keeps serial 10002, while 10003 is consumed.
  EXPECT_EQ(units.field("10002", "current_grade"), "2");
  EXPECT_EQ(units.field("10002", "current_cost"), "0");
  // Seven units less four synthesized and one evolved away leave two.
  EXPECT_EQ(units.rows(), 2u);

  // 13. Battle 2.
  Reply won2 = winBattle(c, 2);
  ASSERT_EQ(won2.status, 200);
  EXPECT_EQ(won2.json, R"({"0":{"id":"1","amount":"17"},"1":{"id":"1","amount":"111"}})");
  units = c.call("unit/getUserUnits");
  // Serials go on from 10007, although the units that held 10003 to 10007 are gone.
  EXPECT_EQ(units.field("10008", "unit_id"), "17");
  EXPECT_EQ(units.field("10009", "unit_id"), "111");
  EXPECT_EQ(userValue(c, "exp"), 10);

  // 14. Hub at step 70, skill opening.
  hubStart(c);
  ASSERT_EQ(c.call("unit/openSkill", {{"target_unit_id", "10008"}, {"use_unit_id", "10009"}}).status, 200);
  EXPECT_EQ(userValue(c, "gold"), 410);
  units = c.call("unit/getUserUnits");
  EXPECT_EQ(units.field("10008", "skill_open_flag"), "1");
  // Four units became three, because opening the skill of 10008 used up 10009.
  EXPECT_EQ(units.rows(), 3u);

  // 16. Battle 3 opens quest 2.
  Reply won3 = winBattle(c, 3);
  ASSERT_EQ(won3.status, 200);
  EXPECT_EQ(won3.json, R"({"0":{"id":"3","amount":"300"}})");
  EXPECT_EQ(userValue(c, "gold"), 710);
  EXPECT_EQ(userValue(c, "exp"), 15);

  // 17. Hub at step 99.
  hub = hubStart(c);
  for (const char* b : {"1", "2", "3"}) EXPECT_EQ(hub.clears.field(b, "count"), "1") << b;
  EXPECT_EQ(hub.clears.field("4", "count"), "0");

  // 18. Restart: versions unchanged, the two start-up tables, no images.
  title(c, false);
  hubStart(c);

  // End state.
  auto state = c.state();
  EXPECT_EQ(state["user"]["rank_id"].GetInt64(), 1);
  EXPECT_EQ(state["user"]["exp"].GetInt64(), 15);
  EXPECT_EQ(state["user"]["gold"].GetInt64(), 710);
  EXPECT_EQ(state["user"]["crystal"].GetInt64(), 10);
  EXPECT_EQ(state["user"]["stamina"].GetInt64(), 27);
  // Must be an ASSERT, because the lines below index the array. The units are expected in serial
  // order.
  ASSERT_EQ(state["units"].Size(), 3u);
  EXPECT_EQ(state["units"][0]["serial"].GetInt64(), 10001);
  EXPECT_EQ(state["units"][0]["protect"].GetInt64(), 2);
  EXPECT_EQ(state["units"][1]["serial"].GetInt64(), 10002);
  EXPECT_EQ(state["units"][1]["current_grade"].GetInt64(), 2);
  EXPECT_EQ(state["units"][2]["serial"].GetInt64(), 10008);
  EXPECT_EQ(state["units"][2]["skill_open_flag"].GetInt64(), 1);
  for (const char* b : {"1", "2", "3"}) EXPECT_EQ(state["clears"][b].GetInt64(), 1) << b;
  std::vector<std::string> book;
  for (const auto& m : state["book"].GetObject()) book.push_back(m.name.GetString());
  // The book keeps units the player no longer owns, such as 13 and 111, and lists them in numeric
  // order, not as text.
  EXPECT_EQ(book, (std::vector<std::string>{"1", "2", "13", "17", "111"}));
  // One log entry per state-changing tid: the lotteries 2, setProtect, 3 starts, 3 clears
  // plus the clear retry with a new tid, 2 syntheses, evolution, skill opening.
  EXPECT_EQ(state["request_log"].GetInt64(), 15);
}
