// Api's master and flag getters, the events that report their answers, and
// the master batch that the version check starts.
#include "api/Api.h"
#include "api/ApiInternal.h"
#include "api/MasterVersion.h"
#include "engine/base/Log.h"
#include "engine/base/Variant.h"
#include "engine/input/Signals.h"

using namespace ApiInternal;

namespace {

// The server's version answer is stored under the first name. The second holds the versions it is
// compared with, and syncMasterVersion handles the pair once a batch has finished.
constexpr const char* VERSION_TABLE = "master_version";
constexpr const char* CURRENT_VERSION_TABLE = "master_current_version";

}  // namespace

// ---- Master getters

void Api::getMaster(const std::string& apiName) {
  // The lookup is dereferenced unchecked, so apiName must be a name in ApiCallTable.
  const ApiCallInfo& info = live(apiName);
  CipherPair pair = info.pair;
  std::string key = info.table;
  // The pair and key are captured by value because the completion must not depend on this call's
  // locals.
  postRequest(baseUrl + info.path, getEncodedToken(pair.type, pair.file), [pair, key](const engine::HttpReply& r) {
    if (r.status != 200) {
      dispatchGetMasterError(r.status, r.body, pair.type, pair.file, key);
      return;
    }
    checkUpdateToken(r.body, pair.type, pair.file);
    // Stored before the event goes out, so a listener that reads the table finds the new answer.
    setMaster(key, r.body);
    dispatchGetMaster(key);
  });
}

// These getters only name their call; path, cipher pair and table come from the call table.
// updateMaster skips them and passes the same names straight to getMaster.
void Api::getQuestMaster() { getMaster("getQuestMaster"); }
void Api::getStageMaster() { getMaster("getStageMaster"); }
void Api::getBattleMaster() { getMaster("getBattleMaster"); }
void Api::getUnitMaster() { getMaster("getUnitMaster"); }
void Api::getDuelRankMaster() { getMaster("getDuelRankMaster"); }
void Api::getUserRankMaster() { getMaster("getUserRankMaster"); }
void Api::getSkillMaster() { getMaster("getSkillMaster"); }
void Api::getEventMaster() { getMaster("getEventMaster"); }
void Api::getLotteryMaster() { getMaster("getLotteryMaster"); }
void Api::getShopMaster() { getMaster("getShopMaster"); }
void Api::getHelpMaster() { getMaster("getHelpMaster"); }
void Api::getAiMaster() { getMaster("getAiMaster"); }
void Api::getNpcUnits() { getMaster("getNpcUnits"); }

void Api::getMasterVersion(engine::Layer* layer, StatusCallback cb) {
  // The callback is kept in masterCallback because the wait goes on past this request. It ends
  // with this request's own status on failure, 400 for a missing version row or a failed table,
  // 201 when there is nothing to fetch, and 200 when all awaited tables have arrived.
  masterCallback = startWait(layer, std::move(cb));
  CipherPair pair = live("getMasterVersion").pair;
  postRequest(baseUrl + live("getMasterVersion").path, getEncodedToken(pair.type, pair.file),
              [pair](const engine::HttpReply& r) {
                if (r.status != 200) {
                  stopWait_CB(masterCallback, r.status);
                  return;
                }
                checkUpdateToken(r.body, pair.type, pair.file);
                setMaster(VERSION_TABLE, r.body);
                // The event leads to onGetMaster, which compares the versions and starts the table
                // requests.
                dispatchGetMaster(VERSION_TABLE);
              });
}

// ---- Flag getters

void Api::getFlag(const std::string& path, const std::string& key) {
  // The pair is found by path here, not by call name; an unknown path gives a default CipherPair.
  CipherPair pair = pairOf(path);
  postRequest(baseUrl + path, getEncodedToken(pair.type, pair.file), [pair, key](const engine::HttpReply& r) {
    if (r.status != 200) {
      dispatchApiError(r.status, r.body, pair.type, pair.file);
      return;
    }
    checkUpdateToken(r.body, pair.type, pair.file);
    // A stored flag posts no event, so flag answers play no part in the count of awaited masters.
    setMaster(key, r.body);
  });
}

void Api::getQuestClearFlag() { getFlag("quest/getQuestClearFlag", "user_quest_clear_flag"); }
void Api::getStageClearFlag() { getFlag("quest/getStageClearFlag", "user_stage_clear_flag"); }
void Api::getNoticeCount() { getFlag("notice/getCount", live("getNoticeCount").table); }
// ---- Events and master loading

void Api::setEventDispatcher(engine::Signals* dispatcher) { eventDispatcher = dispatcher; }

void Api::setLayer(engine::Layer* layer) { apiLayer = layer; }

// Without a dispatcher no listener is added and no event is posted. Each
// listener is added once: a second one would count every table twice.
void Api::listenOnce(const std::string& event, std::function<void(engine::Variant*)> listener) {
  if (!eventDispatcher) return;
  // Both tests are needed: a new dispatcher has no listener of ours yet, and the same dispatcher
  // needs one again if its listeners were removed.
  if (listenedOn[event] == eventDispatcher && eventDispatcher->listenerCount(event) > 0) return;
  listenedOn[event] = eventDispatcher;
  eventDispatcher->addSignalListener(event, std::move(listener), 1);
}

void Api::setGetMasterListener() {
  listenOnce(GET_MASTER, [](engine::Variant* v) { onGetMaster(v ? v->asString() : ""); });
}

void Api::setGetMasterErrorListenr() {
  // One failed table ends the whole wait with 400, whichever table it was.
  listenOnce(GET_MASTER_ERROR, [](engine::Variant*) { stopWait_CB(masterCallback, 400); });
}

void Api::setGetMasterFinishListener() {
  listenOnce(GET_MASTER_FINISH, [](engine::Variant*) {
    // Synced only after the last awaited table, so a batch that failed halfway still shows up as
    // changed at the next check. It comes before the callback, which may already rely on the
    // synced versions.
    syncMasterVersion();
    stopWait_CB(masterCallback, 200);
  });
}

// A version answer without its row cannot tell what changed, so it fails the
// check rather than reporting that nothing changed.
void Api::onGetMaster(const std::string& key) {
  if (key == VERSION_TABLE) {
    if (readMasterVersion().count("0") == 0) {
      stopWait_CB(masterCallback, 400);
      return;
    }
    updateMaster(checkUpdatedMaster());
    return;
  }
  // Only a table that this batch asked for counts, and only once.
  if (awaitedMasters.erase(key) == 0) return;
  // With two tables awaited, the first answer leaves one in the set and the second empties it,
  // which posts the finish event.
  if (awaitedMasters.empty() && eventDispatcher) eventDispatcher->emit(GET_MASTER_FINISH);
}

void Api::dispatchGetMaster(const std::string& key) {
  if (!eventDispatcher) return;
  // The value lives on the stack, so a listener must not keep the pointer after emit returns.
  engine::Variant value(key);
  eventDispatcher->emit(GET_MASTER, &value);
}

// Status, body and pair are ignored; the event carries just the table's name.
void Api::dispatchGetMasterError(long, const std::string&, int, int, const std::string& key) {
  if (!eventDispatcher) return;
  engine::Variant value(key);
  eventDispatcher->emit(GET_MASTER_ERROR, &value);
}

void Api::dispatchApiError(long status, const std::string& body, int type, int file) {
  if (!eventDispatcher) return;
  // Status -1 means there was no answer, so a fixed text stands in for a body to decipher.
  std::string text = status == -1 ? NO_CONNECTION_TEXT : decode(body, {type, file});
  // The text is cut at its first NUL byte; without one, find returns npos and substr keeps it
  // whole.
  engine::Variant value(text.substr(0, text.find('\0')));
  eventDispatcher->emit(API_ERROR, &value);
}

void Api::logApiError(engine::Variant* value) {
  const std::string text = value ? value->asString() : "";
  if (text == NO_CONNECTION_TEXT) {
    engine::log("api_error : %s", text.c_str());
  } else {
    // For other errors just the size is logged, not the deciphered text.
    engine::log("api_error : %zu bytes", text.size());
  }
}

std::vector<std::string> Api::checkUpdatedMaster() {
  // Where a version table has no row "0", operator[] supplies an empty row to compare with.
  return MasterVersion::changedFields(readCurrentMasterVersion()["0"], readMasterVersion()["0"]);
}

void Api::updateMaster(const std::vector<std::string>& list) {
  // Names left over from an earlier batch would keep the set from emptying, and the finish event
  // would not come.
  awaitedMasters.clear();
  std::vector<std::string> getters;
  for (const auto& name : list) {
    std::string apiName = MasterVersion::apiNameOf(name);
    // A changed field without a getter is skipped; awaiting it would hold the batch open.
    if (apiName.empty()) continue;
    awaitedMasters.insert(live(apiName).table);
    getters.push_back(apiName);
  }
  if (getters.empty()) {
    stopWait_CB(masterCallback, 201);
    return;
  }
  // Requests start only after the set is complete. If the first answer came while the set held one
  // name of three, it would empty the set and report the batch as finished too early.
  for (const auto& apiName : getters) getMaster(apiName);
}

void Api::syncMasterVersion() { syncTable(VERSION_TABLE, CURRENT_VERSION_TABLE); }
