/*
 * Plays the game's rules through the API and checks status, answer and stored state: refusals,
 * repeated requests, battle sessions, prices and caps, unit ownership, serial numbers, one-time
 * lotteries and names. The suite names are aliases of the one ServerFixture, so they only group
 * the tests. A typical test registers a player, prepares it with takeStarter(), grant() or the
 * control clock, sends calls, and then compares userValue(), unitCount() or state() with figures
 * worked out from the earlier steps. The order of calls within a test matters, since each one
 * builds on the units, coins and sessions left by those before it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ServerFixture.h"

using Status = ServerFixture;
using Idempotency = ServerFixture;
using Sessions = ServerFixture;
using Wallet = ServerFixture;
using Ownership = ServerFixture;
using OneTimeLottery = ServerFixture;
using Names = ServerFixture;
using Serials = ServerFixture;

// The refused calls run one after another against the same player and are all measured against one
// snapshot, so a call that changed something would also make the cases after it fail.
TEST_F(Status, EveryRefusalIs400AndChangesNothing) {
  ProtocolClient c = player("拒否");
  takeStarter(c);
  ProtocolClient other = player("他人");
  takeStarter(other);
  struct Case {
    const char* path;
    RequestFields fields;
  } cases[] = {
      {"quest/startBattle", {{"battle_id", "2"}}},            // not opened
      {"quest/startBattle", {{"battle_id", "31"}}},           // no such battle
      {"quest/startBattle", {{"battle_id", "1x"}}},           // not a number
      {"quest/clearBattle", {{"battle_id", "1"}}},            // no session
      {"quest/continue", {}},                                 // no session
      {"book/openPicture", {{"unit_id", "1"}}},               // no session
      {"lottery/doLottery", {{"lottery_id", "5"}}},           // tutorial before battle 1
      {"lottery/doLottery", {{"lottery_id", "12"}}},          // closed
      {"lottery/doLottery", {{"lottery_id", "21"}}},          // no such lottery
      {"lottery/doLottery", {{"lottery_id", "10"}}},          // 900 coins
      {"shop/buyItem", {{"shop_id", "1"}}},                   // stamina is full
      {"shop/buyItem", {{"shop_id", "2"}}},                   // no such item
      {"unit/sellUnits", {{"unit_id", "10001"}}},             // the leader is protected
      {"unit/sellUnits", {{"unit_id", "10001,10001"}}},       // repeated serial
      {"unit/addUnitCost", {{"target_unit_id", "10001"}, {"unit_id", "10002"}}},  // grade-1 target
      {"unit/synthesize", {{"target_unit_id", "10002"}, {"use_unit_id", "10001"}}},
      {"unit/openSkill", {{"target_unit_id", "10002"}, {"use_unit_id", "10001"}}},
      {"unit/setProtect", {{"unit_id", "10001|0,10002|0"}}},  // no leader left
      {"unit/setProtect", {{"unit_id", "10001|2,10002|2"}}},  // two leaders
      {"unit/setProtect", {{"unit_id", "10001|4"}}},          // bits beyond 3
      {"notice/open", {{"notice_id", "9"}}},                  // no such notice
      {"user/getCurrentToken", {}},
  };
  // The snapshot is taken after both starters, so it holds the state that each refusal has to
  // leave as it was.
  std::string before = c.stateText();
  for (const auto& k : cases) {
    Reply r = c.call(k.path, k.fields);
    EXPECT_EQ(r.status, 400) << k.path << " " << r.json;
    // Refused requests are logged too, so the text from the last "request_log" on may differ. Only
    // the part in front of it is compared, cut at the position found in the first snapshot for
    // both strings.
    EXPECT_EQ(c.stateText().substr(0, before.rfind("request_log")), before.substr(0, before.rfind("request_log")))
        << k.path;
  }
  // Serials are counted per player, so both players own a 10002. Selling the other player's must
  // leave this player's two units in place.
  Reply foreign = other.call("unit/sellUnits", {{"unit_id", "10002"}});
  EXPECT_EQ(foreign.status, 200) << "the other player's own serial";
  EXPECT_EQ(unitCount(c), 2u);
}

TEST_F(Status, Only401IsATakenNameInCheckName) {
  ProtocolClient a = player("太郎");
  ProtocolClient b = client();
  Reply taken = b.post("user/checkName", {{"name", "太郎"}, {"tid", b.newTid()}});
  EXPECT_EQ(taken.status, 401);
  EXPECT_EQ(taken.json, R"({"0":{"name":"太郎"}})");
  // The same taken name gives 401 in checkName but the general 400 in register.
  Reply again = b.post("user/register", {{"carrier_id", "2"}, {"name", "太郎"}, {"tid", b.newTid()},
                                         {"uuid1", "x"}, {"uuid2", "y"}});
  EXPECT_EQ(again.status, 400);
}

TEST_F(Idempotency, ARegistrationRepeatedFromTheSameDeviceIsTheSameUser) {
  ProtocolClient c = client();
  const std::string uuid1 = ProtocolClient::newUuid(), uuid2 = ProtocolClient::newUuid();
  // Both uuids are captured once and stay the same for every registration, while each send gets a
  // new tid. That makes the device, and not the request log, the thing that identifies the repeat.
  auto registration = [&](const std::string& name) {
    return c.post("user/register",
                  {{"carrier_id", "2"}, {"name", name}, {"tid", c.newTid()}, {"uuid1", uuid1}, {"uuid2", uuid2}});
  };
  Reply first = registration("一度");
  ASSERT_EQ(first.status, 200);
  const std::string firstToken = first.doc["token"].GetString();
  c.setToken(firstToken);
  const std::string idStr = c.call("user/getOne").field("0", "id_str");
  // Its answer lost, the client sends it again under a new tid: the same user, a new token.
  for (const char* name : {"一度", "別名"}) {
    Reply again = registration(name);
    ASSERT_EQ(again.status, 200) << name;
    const std::string token = again.doc["token"].GetString();
    EXPECT_NE(token, firstToken);
    c.setToken(token);
    Reply user = c.call("user/getOne");
    EXPECT_EQ(user.field("0", "id_str"), idStr) << name;
    EXPECT_EQ(user.field("0", "name"), "一度") << name;
  }
  // Registering again replaced the token, so the first one no longer opens the account.
  c.setToken(firstToken);
  EXPECT_EQ(c.call("user/getOne").status, 400);
  // Another device with the same name is still refused.
  Reply other = client().post("user/register", {{"carrier_id", "2"}, {"name", "一度"}, {"tid", c.newTid()},
                                                {"uuid1", ProtocolClient::newUuid()}, {"uuid2", ProtocolClient::newUuid()}});
  EXPECT_EQ(other.status, 400);
}

TEST_F(Idempotency, RepeatedTidReplaysTheFirstAnswerByteForByte) {
  ProtocolClient c = player("再送");
  // The tid is fixed in the fields and sent with post(), because call() would overwrite it with a
  // new one and nothing would be repeated.
  RequestFields lottery = {{"lottery_id", "1"}, {"tid", c.newTid()}, {"token", c.token()}};
  Reply first = c.post("lottery/doLottery", lottery);
  ASSERT_EQ(first.status, 200);
  for (int i = 0; i < 5; ++i) {
    Reply again = c.post("lottery/doLottery", lottery);
    EXPECT_EQ(again.status, 200);
    // The comparison uses the body as sent, before decoding, so a replay that was merely equal in
    // meaning would not pass.
    EXPECT_EQ(again.body, first.body);
  }
  // The starter lottery gives two units. Six sends that each drew would have left more.
  EXPECT_EQ(unitCount(c), 2u);
  // A refusal is logged too: the same tid stays refused even once the call would pass.
  RequestFields start = {{"battle_id", "1"}, {"tid", c.newTid()}, {"token", c.token()}};
  RequestFields clear = {{"battle_id", "1"}, {"tid", c.newTid()}, {"token", c.token()}};
  // No battle is open yet, so this clear is refused and the refusal is stored under its tid. After
  // the start below the battle is open, but the same tid still gets the stored 400.
  EXPECT_EQ(c.post("quest/clearBattle", clear).status, 400);
  EXPECT_EQ(c.post("quest/startBattle", start).status, 200);
  EXPECT_EQ(c.post("quest/clearBattle", clear).status, 400);
  // The start took one point from the full 30. The later requests with a used tid must not take
  // another.
  EXPECT_EQ(userValue(c, "stamina"), 29);
  // The same tid with another payload or path is refused.
  RequestFields changed = lottery;
  changed["lottery_id"] = "2";
  EXPECT_EQ(c.post("lottery/doLottery", changed).status, 400);
  // The tid first used for the lottery is sent here to another path. Replaying the lottery's
  // answer would be wrong, and so would starting a battle, which the unchanged stamina below rules
  // out.
  EXPECT_EQ(c.post("quest/startBattle", {{"battle_id", "1"}, {"tid", lottery["tid"]}, {"token", c.token()}}).status, 400);
  EXPECT_EQ(userValue(c, "stamina"), 29);
}

TEST_F(Idempotency, ConcurrentDuplicatesWaitAndReplay) {
  ProtocolClient c = player("同時");
  takeStarter(c);
  RequestFields buy = {{"shop_id", "5"}, {"tid", c.newTid()}, {"token", c.token()}};
  // The vector gets its full size before the threads start, because each thread holds a reference
  // to its own element and growth would move the elements.
  std::vector<Reply> replies(6);
  std::vector<std::thread> senders;
  for (auto& r : replies) {
    // Each thread uses a client of its own but the same fields, tid and token included, so the
    // server sees six copies of one request. buy is only read, which allows sharing it by
    // reference.
    senders.emplace_back([&, port = server().port(), control = server().controlPort()] {
      ProtocolClient own(port, control);
      r = own.post("shop/buyItem", buy);
    });
  }
  // All threads have to be joined before the replies are read, since they write to them.
  for (auto& t : senders) t.join();
  for (const auto& r : replies) {
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, replies[0].body);
  }
  // One purchase is paid for and one deck added, out of six requests: the crystals go from 10 to 9
  // and the decks from 1 to 2.
  EXPECT_EQ(userValue(c, "crystal"), 9);
  EXPECT_EQ(userValue(c, "deck_number"), 2);
}

TEST_F(Idempotency, ASlowFirstSendIsReplayedToItsResend) {
  ProtocolClient c = player("遅延");
  takeStarter(c);
  // The fault holds back a single startBattle for one second, long enough for the resend to arrive
  // while the first copy is still being handled.
  c.control("/fault", R"({"target":"quest/startBattle","kind":"delay","seconds":1,"count":1})");
  RequestFields start = {{"battle_id", "1"}, {"tid", c.newTid()}, {"token", c.token()}};
  Reply slow;
  std::thread first([&, port = server().port(), control = server().controlPort()] {
    ProtocolClient own(port, control);
    slow = own.post("quest/startBattle", start);
  });
  // Nothing orders this send against the one in the thread, so either may reach the server first.
  // The checks hold both ways: two equal answers and one point of stamina spent.
  Reply resend = c.post("quest/startBattle", start);
  // The thread writes slow, so it has to end before slow is read.
  first.join();
  EXPECT_EQ(resend.status, 200);
  EXPECT_EQ(slow.status, 200);
  EXPECT_EQ(slow.body, resend.body);
  EXPECT_EQ(userValue(c, "stamina"), 29);
}

TEST_F(Sessions, ClearsNeedTheirStartAndRetriesReplay) {
  ProtocolClient c = player("戦闘");
  takeStarter(c);
  EXPECT_EQ(c.call("quest/clearBattle", {{"battle_id", "1"}}).status, 400) << "without start";
  EXPECT_EQ(c.call("quest/continue").status, 400) << "continue without session";
  EXPECT_EQ(c.call("quest/startBattle", {{"battle_id", "2"}}).status, 400) << "unopened battle";
  ASSERT_EQ(c.call("quest/startBattle", {{"battle_id", "1"}}).status, 200);
  EXPECT_EQ(c.call("quest/clearBattle", {{"battle_id", "2"}}).status, 400) << "another battle";
  ASSERT_EQ(c.call("quest/continue").status, 200);
  // Continuing costs one crystal, 10 down to 9, and needs the battle to be open.
  EXPECT_EQ(userValue(c, "crystal"), 9);
  Reply won = c.call("quest/clearBattle", {{"battle_id", "1"}});
  ASSERT_EQ(won.status, 200);
  EXPECT_EQ(won.json, R"({"0":{"id":"3","amount":"200"}})");
  // call() makes a new tid, so this is not a replay from the request log. The server has to
  // recognise the battle just cleared and repeat its reward without paying again: 500 + 200 = 700
  // coins, not 900.
  Reply retry = c.call("quest/clearBattle", {{"battle_id", "1"}});
  EXPECT_EQ(retry.status, 200) << "a retry with a new tid after the session closed";
  EXPECT_EQ(retry.json, won.json);
  EXPECT_EQ(userValue(c, "gold"), 700);
  // Only the battle that was just cleared gets its answer repeated; another number is refused.
  EXPECT_EQ(c.call("quest/clearBattle", {{"battle_id", "2"}}).status, 400);
  EXPECT_EQ(c.call("quest/continue").status, 400) << "no open session after the clear";
  // Battle 1 again: EXP only, the tutorial coins come once.
  Reply replay = winBattle(c, 1);
  EXPECT_EQ(replay.status, 200);
  EXPECT_EQ(replay.json, "{}");
  EXPECT_EQ(userValue(c, "gold"), 700);
  EXPECT_EQ(userValue(c, "exp"), 10);
  auto state = c.state();
  // Two wins are counted. The retried clear above did not add a third.
  EXPECT_EQ(state["clears"]["1"].GetInt64(), 2);
  // A new start replaces the open session.
  ASSERT_EQ(c.call("quest/startBattle", {{"battle_id", "2"}}).status, 200);
  ASSERT_EQ(c.call("quest/startBattle", {{"battle_id", "1"}}).status, 200);
  // The start of battle 1 displaced the session of battle 2, so clearing battle 2 no longer has a
  // session to close.
  EXPECT_EQ(c.call("quest/clearBattle", {{"battle_id", "2"}}).status, 400);
}

TEST_F(Wallet, StaminaRegeneratesAPointPerWholeMinute) {
  // The clock is set before the player is registered, so that the registration already runs on the
  // controlled time.
  client().control("/clock", R"({"now":1000000})");
  ProtocolClient c = player("体力");
  takeStarter(c);
  // A granted stamina is the new value, whereas granted gold and crystals are added to what the
  // player has. The battle below then takes one point, which leaves 9.
  c.grant(R"({"stamina":10})");
  ASSERT_EQ(winBattle(c, 1).status, 200);  // spends from below the cap: stamp stays
  struct Case {
    long long after;
    const char* stamina;
  } cases[] = {{59, "9"}, {1, "10"}, {1, "10"}, {3540, "30"}};
  for (const auto& k : cases) {
    c.control("/clock", "{\"advance\":" + std::to_string(k.after) + "}");
    EXPECT_EQ(c.call("user/getOne").field("0", "stamina"), k.stamina) << k.after;
  }
}

TEST_F(Wallet, StaminaShortRefusesTheStart) {
  client().control("/clock", R"({"now":2000000})");
  ProtocolClient c = player("疲労");
  takeStarter(c);
  c.grant(R"({"stamina":0})");
  EXPECT_EQ(c.call("quest/startBattle", {{"battle_id", "1"}}).status, 400);
  // 61 seconds hold one whole minute and so give one point, just enough for battle 1, which takes
  // it back to 0.
  c.control("/clock", R"({"advance":61})");
  EXPECT_EQ(c.call("quest/startBattle", {{"battle_id", "1"}}).status, 200);
  EXPECT_EQ(userValue(c, "stamina"), 0);
}

TEST_F(Wallet, LotteriesNeedSlotsAndPrice) {
  ProtocolClient c = player("財布");
  takeStarter(c);
  ASSERT_EQ(winBattle(c, 1).status, 200);
  // The player has 500 coins at first and 200 from battle 1, so this grant empties the purse
  // exactly.
  c.grant(R"({"gold":-700})");
  EXPECT_EQ(c.call("lottery/doLottery", {{"lottery_id", "9"}}).status, 400) << "no coins";
  c.grant(R"({"gold":200})");
  std::string units;
  // Builds the list "30,30,..." with 28 entries and no comma in front. Together with the two
  // starter units they fill all 30 slots.
  for (int i = 0; i < 28; ++i) units += (i ? "," : "") + std::string("30");
  c.grant("{\"units\":\"" + units + "\"}");
  EXPECT_EQ(unitCount(c), 30u);
  EXPECT_EQ(c.call("lottery/doLottery", {{"lottery_id", "9"}}).status, 400) << "owned = unit_number";
  // Battle 1 has been won, so the tutorial lottery is open and the full box is what refuses it.
  EXPECT_EQ(c.call("lottery/doLottery", {{"lottery_id", "5"}}).status, 400) << "tutorial too";
  // 10001 and 10002 are the starter units, so 10003 is the first granted one. Selling it frees one
  // slot, which the draw of a single unit below fills again, back to 30.
  ASSERT_EQ(c.call("unit/sellUnits", {{"unit_id", "10003"}}).status, 200);
  Reply drawn = c.call("lottery/doLottery", {{"lottery_id", "9"}});
  EXPECT_EQ(drawn.status, 200);
  EXPECT_EQ(drawn.rows(), 1u);
  EXPECT_EQ(unitCount(c), 30u);
}

TEST_F(Wallet, ShopItemsStopAtTheirCaps) {
  ProtocolClient c = player("商店");
  takeStarter(c);
  EXPECT_EQ(c.call("shop/buyItem", {{"shop_id", "1"}}).status, 400) << "stamina full";
  // Three purchases take the decks from 1 to the cap of 4, so the fourth has to be refused.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c.call("shop/buyItem", {{"shop_id", "5"}}).status, 200);
  EXPECT_EQ(c.call("shop/buyItem", {{"shop_id", "5"}}).status, 400) << "deck 4 is the cap";
  // The three decks used up part of the crystals. The grant makes sure that the fifteen purchases
  // below can be paid.
  c.grant(R"({"crystal":20})");
  for (int i = 0; i < 15; ++i) EXPECT_EQ(c.call("shop/buyItem", {{"shop_id", "4"}}).status, 200);
  EXPECT_EQ(c.call("shop/buyItem", {{"shop_id", "4"}}).status, 400) << "unit_max";
  // Fifteen purchases lead from 30 slots to 120, which is six slots each on average.
  EXPECT_EQ(userValue(c, "unit_number"), 120);
  c.grant(R"({"crystal":-100})");
  EXPECT_EQ(c.call("shop/buyItem", {{"shop_id", "3"}}).status, 400) << "no crystal";
}

TEST_F(Wallet, StrengtheningNeedsCoins) {
  ProtocolClient c = player("強化");
  takeStarter(c);
  // The grant numbers the two materials 10003 and 10004, behind the starter units, and takes away
  // the 500 starting coins.
  c.grant(R"({"units":"13,13,2","gold":-500})");
  EXPECT_EQ(c.call("unit/addUnitCost", {{"target_unit_id", "10002"}, {"unit_id", "10003,10004"}}).status, 400);
  c.grant(R"({"gold":20})");
  // Two materials cost 20 coins, so the purse is empty again. That the same serials work here also
  // shows that the refused call did not use them up.
  EXPECT_EQ(c.call("unit/addUnitCost", {{"target_unit_id", "10002"}, {"unit_id", "10003,10004"}}).status, 200);
  EXPECT_EQ(userValue(c, "gold"), 0);
}

TEST_F(Ownership, ListsAndSerialsAreCheckedStrictly) {
  ProtocolClient c = player("所有");
  takeStarter(c);
  ProtocolClient other = player("他者");
  takeStarter(other);
  other.grant(R"({"units":"13"})");
  c.grant(R"({"units":"13,13,13"})");
  // Bit 2 marks the leader and bit 1 a favourite. Both marks are set here so that the protected
  // cases below have something to run into, and so that a refused setProtect has values it could
  // damage.
  ASSERT_EQ(c.call("unit/setProtect", {{"unit_id", "10001|2,10003|1"}}).status, 200);
  struct Case {
    const char* what;
    const char* path;
    RequestFields fields;
  } cases[] = {
      {"foreign serial", "unit/sellUnits", {{"unit_id", "10004,20003"}}},
      {"duplicate serial", "unit/addUnitCost", {{"target_unit_id", "10002"}, {"unit_id", "10004,10004"}}},
      {"target as material", "unit/addUnitCost", {{"target_unit_id", "10002"}, {"unit_id", "10002"}}},
      {"protected material", "unit/addUnitCost", {{"target_unit_id", "10002"}, {"unit_id", "10003"}}},
      {"protected sale", "unit/sellUnits", {{"unit_id", "10003"}}},
      {"empty item", "unit/sellUnits", {{"unit_id", "10004,"}}},
      {"empty list", "unit/sellUnits", {{"unit_id", ""}}},
      {"sign", "unit/sellUnits", {{"unit_id", "+10004"}}},
      {"space", "unit/sellUnits", {{"unit_id", "10004, 10005"}}},
      {"bits without serial", "unit/setProtect", {{"unit_id", "|2"}}},
      {"trailing comma", "unit/setProtect", {{"unit_id", "10001|2,"}}},
      {"unowned serial", "unit/setProtect", {{"unit_id", "10001|2,10099|0"}}},
      {"repeated serial", "unit/setProtect", {{"unit_id", "10001|2,10001|0"}}},
      {"bits not a number", "unit/setProtect", {{"unit_id", "10001|two"}}},
      {"evolution with itself", "unit/synthesize", {{"target_unit_id", "10002"}, {"use_unit_id", "10002"}}},
  };
  for (const auto& k : cases) EXPECT_EQ(c.call(k.path, k.fields).status, 400) << k.what;
  // Several lists begin with a valid serial, such as "10004,". A call that sold units while still
  // reading its list would have left fewer than five.
  EXPECT_EQ(unitCount(c), 5u);
  EXPECT_EQ(unitCount(other), 3u);
  // No refused protect call changed a bit, nor the other player's unit of the same serial.
  const auto protectOf = [](ProtocolClient& p, long long serial) -> long long {
    auto state = p.state();
    for (const auto& u : state["units"].GetArray())
      if (u["serial"].GetInt64() == serial) return u["protect"].GetInt64();
    // A missing serial gives -1, which matches none of the expected values, so a lost unit fails
    // the check as well.
    return -1ll;
  };
  EXPECT_EQ(protectOf(c, 10001), 2);
  EXPECT_EQ(protectOf(c, 10003), 1);
  // Both players own a 10003, and only the caller's was marked as a favourite.
  EXPECT_EQ(protectOf(other, 10003), 0);
}

TEST_F(Ownership, StrengtheningTakesOnlyTheCallersFreeMaterialsAndNeedsAStoneOrASkillToOpen) {
  ProtocolClient c = player("素材");
  takeStarter(c);
  ProtocolClient other = player("隣人");
  takeStarter(other);
  other.grant(R"({"units":"13,111"})");
  // 10003 to 10008 four materials of gauge 10, 10007 a second unit 2, 10008 a
  // unit with a skill to open, 10009 and 10010 its materials.
  c.grant(R"({"units":"13,13,13,13,2,17,111,111","gold":2000})");
  // The snapshot is taken anew for each call, because accepted calls in between change the state.
  // The comparison again stops in front of the request log.
  const auto unchanged = [&](const char* what, const char* path, RequestFields fields) {
    const std::string before = c.stateText();
    EXPECT_EQ(c.call(path, fields).status, 400) << what;
    EXPECT_EQ(c.stateText().substr(0, before.rfind("request_log")), before.substr(0, before.rfind("request_log")))
        << what;
  };
  unchanged("a material of another player", "unit/addUnitCost", {{"target_unit_id", "10002"}, {"unit_id", "10003,20003"}});
  unchanged("the leader as material", "unit/addUnitCost", {{"target_unit_id", "10002"}, {"unit_id", "10003,10001"}});
  unchanged("another player's target", "unit/addUnitCost", {{"target_unit_id", "20002"}, {"unit_id", "10003"}});
  ASSERT_EQ(c.call("unit/addUnitCost", {{"target_unit_id", "10002"}, {"unit_id", "10003,10004"}}).status, 200);
  // Both copies get two materials each, since the evolution below joins 10002 with 10007.
  ASSERT_EQ(c.call("unit/addUnitCost", {{"target_unit_id", "10007"}, {"unit_id", "10005,10006"}}).status, 200);
  ASSERT_EQ(c.call("unit/setProtect", {{"unit_id", "10001|2,10007|1"}}).status, 200);
  unchanged("a favourite as the evolution's material", "unit/synthesize",
            {{"target_unit_id", "10002"}, {"use_unit_id", "10007"}});
  unchanged("another player's copy", "unit/synthesize", {{"target_unit_id", "10002"}, {"use_unit_id", "20002"}});
  // Only the favourite mark is removed before the evolution is sent again. It now passes, so the
  // mark was the one thing that stopped it.
  ASSERT_EQ(c.call("unit/setProtect", {{"unit_id", "10001|2,10007|0"}}).status, 200);
  ASSERT_EQ(c.call("unit/synthesize", {{"target_unit_id", "10002"}, {"use_unit_id", "10007"}}).status, 200);
  // Numbering goes on behind 10010, although earlier serials have been used up. The two materials
  // become 10011 and 10012 and the new copy 10013.
  c.grant(R"({"units":"13,13,2"})");
  ASSERT_EQ(c.call("unit/addUnitCost", {{"target_unit_id", "10002"}, {"unit_id", "10011,10012"}}).status, 200);
  unchanged("every stone released", "unit/synthesize", {{"target_unit_id", "10002"}, {"use_unit_id", "10013"}});
  unchanged("no skill icon", "unit/openSkill", {{"target_unit_id", "10002"}, {"use_unit_id", "10009"}});
  unchanged("another player's skill material", "unit/openSkill", {{"target_unit_id", "10008"}, {"use_unit_id", "20004"}});
  unchanged("the material as its own target", "unit/openSkill", {{"target_unit_id", "10009"}, {"use_unit_id", "10009"}});
  // Opening the skill uses 10009. 10010 is still there for the next call, which is therefore
  // refused because the skill is open and not for want of a material.
  ASSERT_EQ(c.call("unit/openSkill", {{"target_unit_id", "10008"}, {"use_unit_id", "10009"}}).status, 200);
  unchanged("a skill already open", "unit/openSkill", {{"target_unit_id", "10008"}, {"use_unit_id", "10010"}});
  EXPECT_EQ(unitCount(other), 4u);
}

TEST_F(Ownership, LeaderNeedsAnOpenBookPageAfterRegistration) {
  ProtocolClient c = player("隊長");
  takeStarter(c);
  EXPECT_EQ(c.call("unit/setProtect", {{"unit_id", "10001|0,10002|2"}}).status, 400);
  // 3 is leader plus favourite. 10001 is the leader already, so its book page does not matter.
  EXPECT_EQ(c.call("unit/setProtect", {{"unit_id", "10001|3,10002|1"}}).status, 200) << "already leader";
  // openPicture is refused outside a battle, so one has to be started first.
  ASSERT_EQ(c.call("quest/startBattle", {{"battle_id", "1"}}).status, 200);
  ASSERT_EQ(c.call("book/openPicture", {{"unit_id", "2"}}).status, 200);
  EXPECT_EQ(c.call("book/openPicture", {{"unit_id", "77"}}).status, 200) << "unseen units are ignored";
  EXPECT_EQ(c.call("book/openPicture", {{"unit_id", "abc"}}).status, 200);
  auto state = c.state();
  EXPECT_EQ(state["book"]["2"].GetInt64(), 2);
  EXPECT_FALSE(state["book"].HasMember("77"));
  // This is the request refused at the top of the test. Opening the page of unit 2 is what lets
  // 10002 become leader now.
  EXPECT_EQ(c.call("unit/setProtect", {{"unit_id", "10001|0,10002|2"}}).status, 200);
}

TEST_F(Serials, PastSixteenBitsUnitsStillArriveAndServeEveryUnitCall) {
  ProtocolClient c = player("古参");
  // The counter is moved before the first lottery, so the two starter units get 65535, the largest
  // 16-bit number, and 65536, the first that needs more bits.
  c.grant(R"({"next_serial":65535})");
  ASSERT_EQ(c.call("lottery/doLottery", {{"lottery_id", "1"}}).status, 200);
  ASSERT_EQ(c.call("unit/setProtect", {{"unit_id", "65535|2,65536|0"}}).status, 200);
  c.grant(R"({"units":"13,13,13"})");
  Reply units = c.call("unit/getUserUnits");
  // Two starter units and three granted ones make five rows, with serials 65535 to 65539.
  ASSERT_EQ(units.rows(), 5u);
  EXPECT_EQ(units.field("65536", "id"), "65536");
  EXPECT_EQ(units.field("65539", "id"), "65539");
  ASSERT_EQ(c.call("unit/setProtect", {{"unit_id", "65535|2,65536|1,65537|0,65538|0,65539|0"}}).status, 200);
  // A favourite may not be used up as material, but it can still be the target of one.
  ASSERT_EQ(c.call("unit/addUnitCost", {{"target_unit_id", "65536"}, {"unit_id", "65537"}}).status, 200);
  ASSERT_EQ(c.call("unit/sellUnits", {{"unit_id", "65538,65539"}}).status, 200);
  auto state = c.state();
  // One unit went as material and two were sold, so 65535 and 65536 remain. The checks below rely
  // on the units being listed in that order.
  ASSERT_EQ(state["units"].Size(), 2u);
  EXPECT_EQ(state["units"][1]["serial"].GetInt64(), 65536);
  EXPECT_EQ(state["units"][1]["protect"].GetInt64(), 1);
  // The cost has grown from the material, so the call reached the unit with the full serial and
  // kept its favourite mark.
  EXPECT_GT(state["units"][1]["current_cost"].GetInt64(), 0);
}

// The last serial is the largest a unit call can name; a grant that would pass it is refused whole.
TEST_F(Serials, TheLastSerialIsGrantedAndNoGrantGoesPastIt) {
  ProtocolClient c = player("満杯");
  // Only the one serial 999999999 is left, while the starter lottery needs two.
  c.grant(R"({"next_serial":999999999})");
  const std::string before = c.stateText();
  Reply refused = c.call("lottery/doLottery", {{"lottery_id", "1"}});  // two units for one serial
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.json, R"({"error":"serials_exhausted"})");
  EXPECT_EQ(c.stateText().substr(0, before.rfind("request_log")), before.substr(0, before.rfind("request_log")));
  // Moving the counter back by one makes room for exactly two units, which get 999999998 and
  // 999999999.
  c.grant(R"({"next_serial":999999998})");
  ASSERT_EQ(c.call("lottery/doLottery", {{"lottery_id", "1"}}).status, 200);
  EXPECT_EQ(c.call("unit/setProtect", {{"unit_id", "999999998|2,999999999|1"}}).status, 200);
  // control() is called directly because grant() drops the answer, and here the answer has to show
  // the error.
  EXPECT_NE(c.control("/grant", "{\"id_str\":\"" + c.idStr() + "\",\"units\":\"13\"}").find("error"),
            std::string::npos);
  for (const char* next : {"999999999", "1000000001"}) {  // an owned serial, past the last
    EXPECT_NE(c.control("/grant", "{\"id_str\":\"" + c.idStr() + "\",\"next_serial\":" + next + "}").find("error"),
              std::string::npos)
        << next;
  }
  // Neither the refused lottery nor the refused grants left a unit behind; the two come from the
  // lottery that passed.
  EXPECT_EQ(unitCount(c), 2u);
}

TEST_F(OneTimeLottery, RepeatsGetTheFirstAnswerForFree) {
  ProtocolClient c = player("一度");
  Reply first = c.call("lottery/doLottery", {{"lottery_id", "3"}});
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.json, R"({"0":{"id":"1","amount":"7"},"1":{"id":"1","amount":"8"}})");
  // The starter can be taken once. Pressing another colour afterwards returns the units of the
  // first choice, 7 and 8, and not its own.
  Reply otherColour = c.call("lottery/doLottery", {{"lottery_id", "1"}});
  EXPECT_EQ(otherColour.status, 200);
  EXPECT_EQ(otherColour.json, first.json);
  EXPECT_EQ(c.call("lottery/doLottery", {{"lottery_id", "7"}}).status, 400) << "tutorial before battle 1";
  ASSERT_EQ(c.call("unit/setProtect", {{"unit_id", "10001|2,10002|0"}}).status, 200);
  ASSERT_EQ(winBattle(c, 1).status, 200);
  Reply tutorial = c.call("lottery/doLottery", {{"lottery_id", "5"}});  // another colour's button
  // Battle 1 has opened the tutorial lotteries. The five units drawn here become the fixed answer
  // for the other colours too.
  ASSERT_EQ(tutorial.status, 200);
  EXPECT_EQ(tutorial.json,
            R"({"0":{"id":"1","amount":"8"},"1":{"id":"1","amount":"15"},"2":{"id":"1","amount":"15"},)"
            R"("3":{"id":"1","amount":"15"},"4":{"id":"1","amount":"15"}})");
  EXPECT_EQ(c.call("lottery/doLottery", {{"lottery_id", "7"}}).json, tutorial.json);
  // 2 starter units and 5 from the tutorial make 7, so none of the repeats added a unit.
  EXPECT_EQ(unitCount(c), 7u);
  // 500 coins at first and 200 from battle 1 make 700. One tutorial draw takes 100; had the repeat
  // been charged as well, 500 would be left.
  EXPECT_EQ(userValue(c, "gold"), 600);
}

TEST_F(OneTimeLottery, StarterNeedsAnEmptyBox) {
  ProtocolClient c = player("空箱");
  // The granted unit is there before the starter was ever taken, so the refusal comes from the box
  // not being empty.
  c.grant(R"({"units":"30"})");
  EXPECT_EQ(c.call("lottery/doLottery", {{"lottery_id", "1"}}).status, 400);
}

TEST_F(Names, CheckAndRegisterFollowTheNameRules) {
  // Holds the name that the last case finds taken.
  ProtocolClient taken = player("既存");
  struct Case {
    std::string name;
    // The status expected from checkName. The one for register is derived from it below, as
    // register answers 400 where checkName says 401.
    int check;
  } cases[] = {
      {"", 400},
      {"あいうえおかきく", 200},   // 8 code points, 24 bytes
      {"あいうえおかきくけ", 400}, // 9 code points
      {"abcdefgh", 200},
      {"a\"b", 200},
      {"a\\b", 200},
      {"a\nb", 400},
      {"a\tb", 400},
      {"\xE3\x81", 400},  // cut UTF-8
      {"既存", 401},
  };
  for (const auto& k : cases) {
    // Every case gets a new client and new uuids, because a repeated device would be given its
    // earlier user instead of having the name checked. Accepted names are really registered, so no
    // name may appear twice in the table.
    ProtocolClient c = client();
    Reply check = c.post("user/checkName", {{"name", k.name}, {"tid", c.newTid()}});
    EXPECT_EQ(check.status, k.check) << k.name;
    Reply reg = c.post("user/register", {{"carrier_id", "2"}, {"name", k.name}, {"tid", c.newTid()},
                                         {"uuid1", ProtocolClient::newUuid()}, {"uuid2", ProtocolClient::newUuid()}});
    // checkName and register have to agree: what the first accepts, the second registers at once,
    // and everything else is refused.
    EXPECT_EQ(reg.status, k.check == 200 ? 200 : 400) << k.name;
  }
}
