/*
 * Checks what the game keeps in its settings between calls: the queue of requests still without an
 * answer, and the table of notices. A request is recorded under its transaction id, loses its
 * record when an answer comes, and otherwise stays until executeQueue sends it again. Notices
 * arrive by getNewNotice, are merged into the "notice" table, and are flagged or removed by
 * openNotice. Each test creates an ApiRig before touching the static Api2 and ApiQueue state, and
 * answers arrive only as the rig steps frames.
 */
#include <gtest/gtest.h>

#include "ApiRig.h"
#include "api/ApiQueue.h"
#include "api/NoticeBook.h"

namespace {

// Reads the stored text rather than ApiQueue::queue, so the tests see what would survive a
// restart.
std::string queueText() { return engine::Prefs::shared().getString(ApiQueue::QUEUE_KEY); }

// The map sorts its members, which is why the stored text reads apiName, data, tid. The data holds
// '+', '/' and '=' because these must pass through the JSON text unescaped.
std::map<std::string, std::string> record(const std::string& name, const std::string& tid) {
  return {{"tid", tid}, {"data", "P+/="}, {"apiName", name}};
}

// Row 5 mixes a number, an escaped text, a null and the unlisted "extra"; row 12 has the item_id
// "0", which decides what opening it does.
const char* TWO_NOTICES =
    R"({"5":{"title":"A","description":"line\nbreak \"q\"","item_id":3,"amount":1,"extra":"z","gift_id":null},)"
    R"("12":{"title":"B","item_id":"0"}})";

// Fills the table directly, enciphered as a getNewNotice answer would be, without sending a
// request.
void storeNotices() { LocalTables::setMaster("notice", ApiRig::answer("getNewNotice", TWO_NOTICES)); }

}  // namespace

// The first record of a tid wins: the second save names getBook, yet the stored text still says
// getUser. Erasing leaves an unreadable text as it is, while saving replaces it with a new object.
TEST(Queue, SavesEachTidOnceInMemberOrder) {
  ApiRig rig;
  ApiQueue::saveApiQueue("t1", record("getUser", "t1"));
  EXPECT_EQ(queueText(), R"({"t1":{"apiName":"getUser","data":"P+/=","tid":"t1"}})");
  ApiQueue::saveApiQueue("t1", record("getBook", "t1"));
  EXPECT_EQ(queueText(), R"({"t1":{"apiName":"getUser","data":"P+/=","tid":"t1"}})");
  engine::Prefs::shared().setString(ApiQueue::QUEUE_KEY, "[not an object");
  ApiQueue::eraseUserDefault("t1");  // unparsable: left alone
  EXPECT_EQ(queueText(), "[not an object");
  ApiQueue::saveApiQueue("t2", record("getBook", "t2"));
  EXPECT_EQ(queueText(), R"({"t2":{"apiName":"getBook","data":"P+/=","tid":"t2"}})");
  ApiQueue::eraseUserDefault("t2");
  EXPECT_EQ(queueText(), "{}");
}

// Of the 40 records t0 to t39 the oldest eight are dropped, leaving t8 to t39, which is 32. Every
// record has the same "tid" member "x", so it is the key passed to saveApiQueue that tells them
// apart.
TEST(Queue, KeepsOnlyTheNewestRecords) {
  ApiRig rig;
  for (int i = 0; i < 40; ++i) ApiQueue::saveApiQueue("t" + std::to_string(i), record("getUser", "x"));
  ApiQueue::loadApiQueue();
  ASSERT_EQ(ApiQueue::queue.size(), ApiQueue::MAX_RECORDS);
  EXPECT_EQ(ApiQueue::queue.front().begin()->first, "t8");
  EXPECT_EQ(ApiQueue::queue.back().begin()->first, "t39");
  EXPECT_TRUE(ApiQueue::getApiStatus("t20"));
  ApiQueue::eraseApiQueue("t20");
  EXPECT_FALSE(ApiQueue::getApiStatus("t20"));
}

TEST(Queue, ExecuteQueueResendsTheRecordedPayloads) {
  ApiRig rig;
  rig.scripted->setFallback({-1, "", 1});
  Api2::getUser();
  rig.steps(8);  // six sends, then kept
  // The text starts with {"tid": so the id begins at index 2 and runs to the next quote. For
  // {"t1": that quote is at 4, and 4 - 2 gives the two characters t1.
  std::string tid = queueText().substr(2, queueText().find('"', 2) - 2);
  auto original = rig.sentTo(ApiRig::url("getUser")).front()->body();
  rig.scripted->script(ApiRig::url("getUser"), {200, ApiRig::answer("getUser", "{}"), 1});
  Api2::executeQueue();
  EXPECT_EQ(ApiQueue::apiNames, (std::vector<std::string>{"getUser"}));
  // Compared before any frame is stepped: executeQueue sends at once, and only the answer waits
  // for the frame loop.
  EXPECT_EQ(rig.sentTo(ApiRig::url("getUser")).back()->body(), original);
  rig.steps(1);
  EXPECT_EQ(queueText().find(tid), std::string::npos);
  EXPECT_EQ(Api2::executeQueueStatus(), API_STATUS_FINISHED);
  EXPECT_EQ(Api2::executeQueueError(), API_ERROR_NONE);
}

// The merge rewrites the answer: the number 3 becomes "3", the null gift_id and the unlisted
// "extra" drop out, and rows and fields come in text order, so "12" stands before "5".
TEST(Notices, TheMergeStoresPlainRowsOfListedFieldsAsTexts) {
  ApiRig rig;
  rig.script("getNewNotice", 200, TWO_NOTICES);
  Api2::getNewNotice("1");
  rig.steps(1);
  ASSERT_EQ(Api2::error("getNewNotice"), API_ERROR_NONE);
  EXPECT_EQ(LocalTables::decodedText("notice", ApiRig::pairOf("getNewNotice")),
            R"({"12":{"item_id":"0","title":"B"},)"
            R"("5":{"amount":"1","description":"line\nbreak \"q\"","item_id":"3","title":"A"}})");
  auto notices = Api2::readCurrentNotice();
  EXPECT_EQ(notices["5"]["description"], "line\nbreak \"q\"");
  EXPECT_EQ(notices["5"].count("gift_id"), 0u);
  EXPECT_EQ(notices["12"]["title"], "B");
}

// A temporary row replaces the whole row of the same id, not just its fields: row 5 keeps only its
// new title. Rows 5 and 12 with 5 and 7 give three.
TEST(Notices, TemporaryRowsOverrideAndAreAdded) {
  ApiRig rig;
  storeNotices();
  LocalTables::setMaster("notice_tmp", ApiRig::answer("getNewNotice", R"({"5":{"title":"T"},"7":{"title":"N"}})"));
  NoticeBook::mergeNotices();
  auto notices = Api2::readCurrentNotice();
  EXPECT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices["5"], (std::map<std::string, std::string>{{"title", "T"}}));
  EXPECT_EQ(notices["7"]["title"], "N");
}

// Row 5, with item_id "3", gets a read_flag; row 12, with item_id "0", is removed. An unknown id
// gains a row holding only the flag. A notice_id that is a number or missing changes nothing, and
// none of these answers counts as an error.
TEST(Notices, OpeningFlagsOrRemovesTheNotice) {
  struct Case {
    const char* answer;
    std::map<std::string, std::map<std::string, std::string>> expectChanged;  // rows that differ from the start
    std::vector<std::string> removed;
  } cases[] = {
      {R"({"notice_id":"5"})", {{"5", {{"amount", "1"}, {"description", "line\nbreak \"q\""}, {"item_id", "3"},
                                        {"read_flag", "1"}, {"title", "A"}}}},
       {}},
      {R"({"notice_id":"12"})", {}, {"12"}},
      {R"({"notice_id":"99"})", {{"99", {{"read_flag", "1"}}}}, {}},
      {R"({"notice_id":5})", {}, {}},
      {R"({"other":"5"})", {}, {}},
  };
  for (const auto& c : cases) {
    ApiRig rig;
    storeNotices();
    NoticeBook::mergeNotices();
    auto before = Api2::readCurrentNotice();
    rig.script("openNotice", 200, c.answer);
    Api2::openNotice("x");
    rig.steps(1);
    auto after = Api2::readCurrentNotice();
    // Starting from the rows before the call also checks that the rows a case does not name stay
    // untouched.
    auto expected = before;
    for (const auto& [id, row] : c.expectChanged) expected[id] = row;
    for (const auto& id : c.removed) expected.erase(id);
    EXPECT_EQ(after, expected) << c.answer;
    EXPECT_EQ(Api2::error("openNotice"), API_ERROR_NONE);
  }
}

TEST(Queue, RecordsKeepNoTokenAndItIsAddedWhenTheyAreSent) {
  ApiRig rig;
  Api2::setToken("secret-token");
  rig.scripted->setFallback({-1, "", 1});
  Api2::startBattle("3");
  rig.steps(8);
  const auto original = rig.sentTo(ApiRig::url("startBattle")).front()->body();
  EXPECT_NE(ApiRig::decodeBody(original, ApiRig::pairOf("startBattle")).find("secret-token"), std::string::npos);
  ApiQueue::loadApiQueue();
  ASSERT_EQ(ApiQueue::queue.size(), 1u);
  const auto record = ApiQueue::queue.front().begin()->second;
  // A record holds the payload alone, so the "data=" that decodeBody expects is put in front.
  EXPECT_EQ(ApiRig::decodeBody("data=" + record.at("data"), ApiRig::pairOf("startBattle")),
            R"({"battle_id":"3","tid":")" + record.at("tid") + R"("})");
  // Dropping the five characters of "data=" leaves the payload as sent, token included; that form
  // must not be in the store.
  EXPECT_EQ(engine::Prefs::shared().getString(ApiQueue::QUEUE_KEY).find(original.substr(5)), std::string::npos);
  // With the list in memory emptied, the resend has to come from the stored text.
  ApiQueue::queue.clear();

  rig.scripted->script(ApiRig::url("startBattle"), {200, ApiRig::answer("startBattle", "{}"), 1});
  Api2::executeQueue();
  // Equal bytes show that the token is put back at its original place among the members.
  EXPECT_EQ(rig.sentTo(ApiRig::url("startBattle")).back()->body(), original);
}

// A payload that already has a token goes out byte for byte; the current token neither replaces it
// nor is added beside it.
TEST(Queue, AnOlderRecordThatCarriesItsTokenIsSentAsItIs) {
  ApiRig rig;
  Api2::setToken("new-token");
  const CipherPair pair = ApiRig::pairOf("startBattle");
  const std::string payload =
      RequestJson::getEncodedJson(pair.type, pair.file, {{"battle_id", "3"}, {"tid", "u_1"}, {"token", "old-token"}});
  engine::Prefs::shared().setString(ApiQueue::QUEUE_KEY, R"({"u_1":{"apiName":"startBattle","data":")" + payload +
                                                             R"(","tid":"u_1"}})");
  rig.scripted->script(ApiRig::url("startBattle"), {200, ApiRig::answer("startBattle", "{}"), 1});
  Api2::executeQueue();
  ASSERT_EQ(rig.sentTo(ApiRig::url("startBattle")).size(), 1u);
  EXPECT_EQ(rig.sentTo(ApiRig::url("startBattle")).back()->body(), "data=" + payload);
  EXPECT_EQ(queueText().find("old-token"), std::string::npos);
}

// The brackets are balanced, so only the depth makes this text unreadable. It is then treated like
// broken text: loading gives nothing, erasing leaves it, and the next save replaces it.
TEST(Queue, ADeeplyNestedStoredQueueCountsAsEmpty) {
  ApiRig rig;
  const std::string deep = "{\"t0\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
  engine::Prefs::shared().setString(ApiQueue::QUEUE_KEY, deep);
  ApiQueue::loadApiQueue();
  EXPECT_TRUE(ApiQueue::queue.empty());
  ApiQueue::eraseUserDefault("t0");
  EXPECT_EQ(queueText(), deep);
  ApiQueue::saveApiQueue("t1", record("getUser", "t1"));
  EXPECT_EQ(queueText(), R"({"t1":{"apiName":"getUser","data":"P+/=","tid":"t1"}})");
}
