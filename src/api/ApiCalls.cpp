// Api's table and action calls, registration, notices, the user data chain
// and the token request: each hands its answer to the caller's callback.
#include <iterator>

#include "api/Api.h"
#include "api/Api2.h"
#include "api/ApiInternal.h"
#include "api/NoticeBook.h"

using namespace ApiInternal;

// ---- Table calls

void Api::getBook(engine::Layer* layer, StatusCallback cb) {
  // The callback sits in a shared pointer because the reply handler may be copied, and all copies
  // must work on the same callback. It outlives this method for as long as the request holds the
  // handler.
  auto done = std::make_shared<StatusCallback>(startWait(layer, std::move(cb)));
  const ApiCallInfo& info = live("getBook");
  CipherPair pair = info.pair;
  std::string key = info.table;
  postRequest(baseUrl + info.path, getEncodedToken(pair.type, pair.file),
              [pair, key, done](const engine::HttpReply& r) {
                // Only a 200 may touch the token or the stored table; an error body would
                // otherwise overwrite good data. The wait ends for every status, or the caller
                // would be left waiting.
                if (r.status == 200) {
                  checkUpdateToken(r.body, pair.type, pair.file);
                  setMaster(key, r.body);
                }
                stopWait_CB(*done, r.status);
              });
}

// Common path of the calls that return a whole table. The callback gets the status in any case,
// but rows only with a 200; otherwise the map is empty.
void Api::getRows(const std::string& apiName, RowsCallback cb) {
  auto done = std::make_shared<RowsCallback>(startWait(nullptr, std::move(cb)));
  const ApiCallInfo& info = live(apiName);
  CipherPair pair = info.pair;
  postRequest(baseUrl + info.path, getEncodedToken(pair.type, pair.file), [apiName, done](const engine::HttpReply& r) {
    TableRows rows;
    if (r.status == 200) {
      const ApiCallInfo& answered = live(apiName);
      checkUpdateToken(r.body, answered.pair.type, answered.pair.file);
      setMaster(answered.table, r.body);
      // The rows are read back from the table that was just written, so this must follow
      // setMaster. The caller thus sees the same data that later local reads will give.
      rows = Api2::readTable(apiName);
    }
    stopWait_CB(*done, r.status, rows);
  });
}

// The layer of these three calls is not used: getRows starts its wait with a null layer.
void Api::getUser(engine::Layer*, RowsCallback cb) { getRows("getUser", std::move(cb)); }
void Api::getUserUnits(engine::Layer*, RowsCallback cb) { getRows("getUserUnits", std::move(cb)); }
void Api::getBattleClearFlag(engine::Layer*, RowsCallback cb) { getRows("getBattleClearFlag", std::move(cb)); }

void Api::clearBattle(const std::string& battle_id, engine::Layer* layer, RowsCallback cb) {
  // This call reports rows, so the place of the status callback is passed as null and the rows
  // callback comes last.
  startCall("clearBattle", {{"battle_id", battle_id}}, nullptr, startWait(layer, std::move(cb)));
}

void Api::doLottery(const std::string& lottery_id, engine::Layer* layer, RowsCallback cb) {
  startCall("doLottery", {{"lottery_id", lottery_id}}, nullptr, startWait(layer, std::move(cb)));
}

// A taken name answers 401 with the name's row; every other status, 200 included, gives no rows.
void Api::checkName(const std::string& name, engine::Layer* layer, RowsCallback cb) {
  startCall("checkName", {{"name", name}}, nullptr, startWait(layer, std::move(cb)));
}

// ---- Action calls

void Api::sellUnits(const std::string& unit_id, engine::Layer* layer, StatusCallback cb) {
  startCall("sellUnits", {{"unit_id", unit_id}}, startWait(layer, std::move(cb)));
}

void Api::addUnitCost(const std::string& unit_id, const std::string& target_unit_id, engine::Layer* layer,
                      StatusCallback cb) {
  // The first member is named "unit_id" here but "use_unit_id" in synthesizeUnit and openSkill.
  // The names must agree with the rows in ApiCallTable, so the three calls cannot share one field
  // list.
  startCall("addUnitCost", {{"unit_id", unit_id}, {"target_unit_id", target_unit_id}},
            startWait(layer, std::move(cb)));
}

void Api::synthesizeUnit(const std::string& use_unit_id, const std::string& target_unit_id, engine::Layer* layer,
                         StatusCallback cb) {
  startCall("synthesizeUnit", {{"use_unit_id", use_unit_id}, {"target_unit_id", target_unit_id}},
            startWait(layer, std::move(cb)));
}

void Api::openSkill(const std::string& use_unit_id, const std::string& target_unit_id, engine::Layer* layer,
                    StatusCallback cb) {
  startCall("openSkill", {{"use_unit_id", use_unit_id}, {"target_unit_id", target_unit_id}},
            startWait(layer, std::move(cb)));
}

void Api::setProtect(const std::string& unit_id, engine::Layer* layer, StatusCallback cb) {
  startCall("setProtect", {{"unit_id", unit_id}}, startWait(layer, std::move(cb)));
}

void Api::startBattle(const std::string& battle_id, engine::Layer* layer, StatusCallback cb) {
  startCall("startBattle", {{"battle_id", battle_id}}, startWait(layer, std::move(cb)));
}

void Api::openPicture(const std::string& unit_id, engine::Layer* layer, StatusCallback cb) {
  startCall("openPicture", {{"unit_id", unit_id}}, startWait(layer, std::move(cb)));
}

void Api::buyItem(const std::string& shop_id, engine::Layer* layer, StatusCallback cb) {
  startCall("buyItem", {{"shop_id", shop_id}}, startWait(layer, std::move(cb)));
}

void Api::battleContinue(engine::Layer* layer, StatusCallback cb) {
  startCall("battleContinue", {}, startWait(layer, std::move(cb)));
}

void Api::battleClearContinueCount(engine::Layer* layer, StatusCallback cb) {
  // This name has no row in ApiCallTable, nor do clearQuest and clearStage below, so
  // ApiCallTable::byName() gives null for them.
  startCall("battleClearContinueCount", {}, startWait(layer, std::move(cb)));
}

// No callback and no layer are passed, so the caller gets no word of the outcome; clearStage and
// openNotice work the same way.
void Api::clearQuest(const std::string& quest_id) { startCall("clearQuest", {{"quest_id", quest_id}}); }

void Api::clearStage(const std::string& stage_id) { startCall("clearStage", {{"stage_id", stage_id}}); }
// ---- Registration, notices, user data, token

void Api::registerUser(const std::string& name, const std::string& uuid1, const std::string& uuid2,
                       const std::string& carrier_id, engine::Layer* layer, StatusCallback cb) {
  StatusCallback done = startWait(layer, std::move(cb));
  // Empty arguments are filled in here. Each empty UUID gets a getUuid() call of its own, and an
  // empty carrier_id becomes "2"; values that were passed in are sent as they are.
  startCall("registerUser",
            {{"name", name},
             {"uuid1", uuid1.empty() ? getUuid() : uuid1},
             {"uuid2", uuid2.empty() ? getUuid() : uuid2},
             {"carrier_id", carrier_id.empty() ? "2" : carrier_id}},
            std::move(done));
}

void Api::registerUser(const std::string& name, engine::Layer* layer, StatusCallback cb) {
  // The three empty strings select the defaults of the longer overload: two generated UUIDs and
  // carrier "2".
  registerUser(name, "", "", "", layer, std::move(cb));
}

void Api::getNewNotice(const std::string& notice_id, engine::Layer* layer, StatusCallback cb) {
  auto done = std::make_shared<StatusCallback>(startWait(layer, std::move(cb)));
  CipherPair pair = pairOf("notice/getNew");
  RequestFields fields{{"token", getToken()}, {"notice_id", notice_id}};
  postRequest(baseUrl + "notice/getNew", RequestJson::getEncodedJson(pair.type, pair.file, fields),
              [pair, done](const engine::HttpReply& r) {
                if (r.status == 200) {
                  checkUpdateToken(r.body, pair.type, pair.file);
                  // The answer goes to the temporary table and not to the "notice" table, which
                  // would lose the notices already kept there. mergeNotices() must run after this,
                  // as it works from what was just stored.
                  setMaster(NoticeBook::TMP_TABLE, r.body);
                  NoticeBook::mergeNotices();
                } else {
                  // A failure goes to the general error handling as well as to the caller's own
                  // callback below.
                  dispatchApiError(r.status, r.body, pair.type, pair.file);
                }
                stopWait_CB(*done, r.status);
              });
}

void Api::openNotice(const std::string& notice_id) { startCall("openNotice", {{"notice_id", notice_id}}); }

void Api::getUserDataSets(engine::Layer* layer, StatusCallback cb) {
  // One wait covers the whole chain, and its callback is handed from step to step.
  chainUserData(0, std::make_shared<StatusCallback>(startWait(layer, std::move(cb))));
}

// Requests one table and, from its reply, the next. The steps run one after another because each
// answer may bring a new token, and the following request must be encoded with it. step must be a
// valid index into CHAIN.
void Api::chainUserData(std::size_t step, std::shared_ptr<StatusCallback> done) {
  static const char* const CHAIN[] = {"getUser", "getUserUnits", "getBattleClearFlag"};
  const ApiCallInfo& info = live(CHAIN[step]);
  CipherPair pair = info.pair;
  postRequest(baseUrl + info.path, getEncodedToken(pair.type, pair.file), [step, done](const engine::HttpReply& r) {
    const ApiCallInfo& answered = live(CHAIN[step]);
    // With three names, step 0 gives 1 == 3 and goes on, while step 2 gives 3 == 3 and ends the
    // chain.
    bool last = step + 1 == std::size(CHAIN);
    if (r.status == 200) {
      checkUpdateToken(r.body, answered.pair.type, answered.pair.file);
      setMaster(answered.table, r.body);
      if (!last) {
        chainUserData(step + 1, done);
        // Leaves without ending the wait, since the next step now holds the callback. A failed
        // step falls through instead: the chain stops, the callback gets that status, and the
        // tables stored by earlier steps remain.
        return;
      }
    }
    stopWait_CB(*done, r.status);
  });
}

// The server issues no token this way; the request carries nothing and its
// answer only goes through the token check.
void Api::getCurrentToken() {
  CipherPair pair = pairOf("user/getCurrentToken");
  postRequest(baseUrl + "user/getCurrentToken", RequestJson::getEncodedJson(pair.type, pair.file, {}),
              [pair](const engine::HttpReply& r) {
                if (r.status != 200) {
                  dispatchApiError(r.status, r.body, pair.type, pair.file);
                  return;
                }
                checkUpdateToken(r.body, pair.type, pair.file);
                // There is no callback parameter here, so success is reported through apiIntFunc
                // if one is set, and only after the token has been updated.
                if (apiIntFunc) apiIntFunc(static_cast<int>(r.status));
              });
}
