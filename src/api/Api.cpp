#include "api/Api.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <istream>
#include <iterator>

#include "api/Api2.h"
#include "api/ApiCallTable.h"
#include "api/LocalTables.h"
#include "api/MasterVersion.h"
#include "api/NoticeBook.h"
#include "api/UnitImages.h"
#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"
#include "engine/base/JsonDepth.h"
#include "engine/base/Log.h"
#include "engine/base/Variant.h"
#include "engine/gfx/Texture.h"
#include "engine/input/Signals.h"
#include "engine/net/Http.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextLabel.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"

std::string Api::baseUrl = QV_API_BASE_URL;
std::string Api::imageBaseUrl = QV_IMAGE_BASE_URL;
const std::string Api::testToken;
std::map<std::string, Api::Record> Api::tidMap;
std::vector<Api::Record> Api::apiQueue;
int Api::currentCount = 0;
int Api::updateCount = 0;
std::set<std::string> Api::awaitedMasters;
engine::Layer* Api::apiLayer = nullptr;
engine::Signals* Api::eventDispatcher = nullptr;
void (*Api::apiIntFunc)(int) = nullptr;
std::map<std::string, engine::Signals*> Api::listenedOn;
Api::StatusCallback Api::masterCallback;
Api::StatusCallback Api::imageCallback;
std::string Api::versionToRecord;

namespace {

constexpr int IMAGE_COUNT = 135;
constexpr const char* VERSION_TABLE = "master_version";
constexpr const char* CURRENT_VERSION_TABLE = "master_current_version";

CipherPair pairOf(const std::string& path) { return CipherKey::forPath(path).value_or(CipherPair{}); }

const ApiCallInfo& live(const std::string& apiName) { return *ApiCallTable::byName(apiName); }

std::string queueKey(std::size_t index) { return Api::QUEUE_KEY_PREFIX + std::to_string(index); }

std::string decode(const std::string& body, CipherPair pair) {
  std::string text = base64_decode(body);
  Cipher::crypt(text, pair);
  return text;
}

void ensureFolder(const std::string& folder) {
  auto& files = engine::Files::shared();
  std::string dir = files.writableDir() + folder;
  if (!files.dirExists(dir)) files.createDir(dir);
}

constexpr engine::Size2 OVER_LAYER_TEST_SIZE{512, 256};
constexpr float OVER_LAYER_TEST_FONT_SIZE = 30;

std::string imagePrefixOf(const std::string& folder) {
  return folder == UnitImages::CUTIN ? "unit_cut_" : "unit_illust_";
}

std::string imageFile(const std::string& prefix, int number) {
  return engine::strf("%s%05d.enc", prefix.c_str(), number);
}

// "FullSizeUnit" -> "master_fullsizeunit".
std::string imageVersionTable(const std::string& folder, bool current) {
  std::string name = folder;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return (current ? "master_current_" : "master_") + name;
}

TableRows readWithout(const std::string& apiName, const std::vector<std::string>& excluded) {
  const ApiCallInfo& info = live(apiName);
  std::vector<std::string> fields;
  for (const auto& f : info.fields) {
    if (std::find(excluded.begin(), excluded.end(), f) == excluded.end()) fields.push_back(f);
  }
  return LocalTables::readLocalValues(info.table, fields, info.pair.type, info.pair.file);
}

TableRows readCount(const std::string& table, const std::string& path) {
  CipherPair pair = pairOf(path);
  return LocalTables::readLocalValues(table, {"count"}, pair.type, pair.file);
}

std::string field(const Api::Record& record, const std::string& name) {
  auto it = record.find(name);
  return it == record.end() ? std::string() : it->second;
}

}  // namespace

const Api::TidCall* Api::tidCallOf(const std::string& name) {
  // The requests that carry a transaction id: their paths, argument fields and how
  // their answers are handled.
  static const TidCall TID_CALLS[] = {
      {"sellUnits", "unit/sellUnits", {"unit_id"}, TidCall::Kind::Action},
      {"addUnitCost", "unit/addUnitCost", {"unit_id", "target_unit_id"}, TidCall::Kind::Action},
      {"synthesizeUnit", "unit/synthesize", {"use_unit_id", "target_unit_id"}, TidCall::Kind::Action},
      {"openSkill", "unit/openSkill", {"use_unit_id", "target_unit_id"}, TidCall::Kind::Action},
      {"setProtect", "unit/setProtect", {"unit_id"}, TidCall::Kind::Action},
      {"startBattle", "quest/startBattle", {"battle_id"}, TidCall::Kind::Action},
      {"openPicture", "book/openPicture", {"unit_id"}, TidCall::Kind::Action},
      {"buyItem", "shop/buyItem", {"shop_id"}, TidCall::Kind::Action},
      {"battleContinue", "quest/continue", {}, TidCall::Kind::Action},
      {"battleClearContinueCount", "quest/clearContinueCount", {}, TidCall::Kind::Action},
      {"clearQuest", "quest/clearQuest", {"quest_id"}, TidCall::Kind::Action},
      {"clearStage", "quest/clearStage", {"stage_id"}, TidCall::Kind::Action},
      {"clearBattle", "quest/clearBattle", {"battle_id"}, TidCall::Kind::Table, 200},
      {"doLottery", "lottery/doLottery", {"lottery_id"}, TidCall::Kind::Table, 200},
      {"checkName", "user/checkName", {"name"}, TidCall::Kind::Table, 401, false},
      {"registerUser", "user/register", {"name", "uuid1", "uuid2", "carrier_id"}, TidCall::Kind::Register, 200, false},
      {"openNotice", "notice/open", {"notice_id"}, TidCall::Kind::Notice},
  };
  for (const auto& call : TID_CALLS) {
    if (name == call.name) return &call;
  }
  return nullptr;
}

// ---- Operations in play

TableRows Api::readLotteryRewards() { return Api2::readLotteryRewards(); }

// Unlike the live reader, every call deciphers the file again into a texture
// that only the returned sprite owns.
engine::Sprite* Api::readImage(const std::string& folder, const std::string& file) {
  auto bitmap = UnitImages::decodeImage(folder, file);
  if (!bitmap) return nullptr;
  return engine::Sprite::createFromTexture(engine::Texture::create(std::move(*bitmap)));
}

// ---- Master getters

void Api::getMaster(const std::string& apiName) {
  const ApiCallInfo& info = live(apiName);
  CipherPair pair = info.pair;
  std::string key = info.table;
  postRequest(baseUrl + info.path, getEncodedToken(pair.type, pair.file), [pair, key](const engine::HttpReply& r) {
    if (r.status != 200) {
      dispatchGetMasterError(r.status, r.body, pair.type, pair.file, key);
      return;
    }
    checkUpdateToken(r.body, pair.type, pair.file);
    setMaster(key, r.body);
    dispatchGetMaster(key);
  });
}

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
                dispatchGetMaster(VERSION_TABLE);
              });
}

// ---- Flag getters

void Api::getFlag(const std::string& path, const std::string& key) {
  CipherPair pair = pairOf(path);
  postRequest(baseUrl + path, getEncodedToken(pair.type, pair.file), [pair, key](const engine::HttpReply& r) {
    if (r.status != 200) {
      dispatchApiError(r.status, r.body, pair.type, pair.file);
      return;
    }
    checkUpdateToken(r.body, pair.type, pair.file);
    setMaster(key, r.body);
  });
}

void Api::getQuestClearFlag() { getFlag("quest/getQuestClearFlag", "user_quest_clear_flag"); }
void Api::getStageClearFlag() { getFlag("quest/getStageClearFlag", "user_stage_clear_flag"); }
void Api::getNoticeCount() { getFlag("notice/getCount", live("getNoticeCount").table); }

// ---- Table calls

void Api::getBook(engine::Layer* layer, StatusCallback cb) {
  auto done = std::make_shared<StatusCallback>(startWait(layer, std::move(cb)));
  const ApiCallInfo& info = live("getBook");
  CipherPair pair = info.pair;
  std::string key = info.table;
  postRequest(baseUrl + info.path, getEncodedToken(pair.type, pair.file),
              [pair, key, done](const engine::HttpReply& r) {
                if (r.status == 200) {
                  checkUpdateToken(r.body, pair.type, pair.file);
                  setMaster(key, r.body);
                }
                stopWait_CB(*done, r.status);
              });
}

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
      rows = Api2::readTable(apiName);
    }
    stopWait_CB(*done, r.status, rows);
  });
}

void Api::getUser(engine::Layer*, RowsCallback cb) { getRows("getUser", std::move(cb)); }
void Api::getUserUnits(engine::Layer*, RowsCallback cb) { getRows("getUserUnits", std::move(cb)); }
void Api::getBattleClearFlag(engine::Layer*, RowsCallback cb) { getRows("getBattleClearFlag", std::move(cb)); }

void Api::clearBattle(const std::string& battle_id, engine::Layer* layer, RowsCallback cb) {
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
  startCall("battleClearContinueCount", {}, startWait(layer, std::move(cb)));
}

void Api::clearQuest(const std::string& quest_id) { startCall("clearQuest", {{"quest_id", quest_id}}); }

void Api::clearStage(const std::string& stage_id) { startCall("clearStage", {{"stage_id", stage_id}}); }

// ---- Requests with a transaction id

// Each call keeps its own tid, callback and count of sends: a second call of the
// same name is a transaction of its own, and a re-send replays only its own call.
void Api::startCall(const std::string& name, const Record& arguments, StatusCallback done, RowsCallback rowsDone) {
  const TidCall* spec = tidCallOf(name);
  if (!spec) return;
  auto call = std::make_shared<Call>();
  call->spec = spec;
  call->fields = arguments;
  call->fields["tid"] = getTransactionId();
  call->done = std::move(done);
  call->rowsDone = std::move(rowsDone);
  send(call);
}

void Api::send(const std::shared_ptr<Call>& call) {
  ++call->sends;
  const std::string tid = field(call->fields, "tid");
  Record pending = call->fields;
  pending["apiname"] = call->spec->name;
  tidMap[tid] = std::move(pending);
  RequestFields fields(call->fields.begin(), call->fields.end());
  if (call->spec->withToken) fields["token"] = getToken();
  CipherPair pair = pairOf(call->spec->path);
  postRequest(baseUrl + call->spec->path, RequestJson::getEncodedJson(pair.type, pair.file, fields),
              [call](const engine::HttpReply& r) { answer(call, r); });
}

void Api::answer(const std::shared_ptr<Call>& call, const engine::HttpReply& r) {
  switch (call->spec->kind) {
    case TidCall::Kind::Action: checkResponse(call, r); return;
    case TidCall::Kind::Table: answerTable(call, r); return;
    case TidCall::Kind::Register: answerRegistration(call, r); return;
    case TidCall::Kind::Notice: answerNoticeOpening(call, r); return;
  }
}

void Api::checkResponse(const std::shared_ptr<Call>& call, const engine::HttpReply& r) {
  CipherPair pair = pairOf(call->spec->path);
  if (r.status == 200) {
    checkUpdateToken(r.body, pair.type, pair.file);
  } else if (r.status == 400 || r.status == -1) {
    dispatchApiError(r.status, r.body, pair.type, pair.file);
  } else if (resendOrQueue(call)) {
    return;
  }
  finish(call, r.status);
}

// The answers of these are never sent again, so every one is final.
void Api::answerTable(const std::shared_ptr<Call>& call, const engine::HttpReply& r) {
  tidMap.erase(field(call->fields, "tid"));
  TableRows rows;
  if (r.status == call->spec->storedStatus) {
    const ApiCallInfo& answered = live(call->spec->name);
    if (call->spec->withToken) checkUpdateToken(r.body, answered.pair.type, answered.pair.file);
    setMaster(answered.table, r.body);
    rows = Api2::readTable(call->spec->name);
  }
  stopWait_CB(call->rowsDone, r.status, rows);
}

// A token is taken only from the answer of a registration still waited for: not
// from one that arrives after the user data was erased or the client reset.
void Api::answerRegistration(const std::shared_ptr<Call>& call, const engine::HttpReply& r) {
  if (r.status == 200) {
    if (tidMap.count(field(call->fields, "tid")) > 0) takeRegisteredToken(r.body);
  } else if (r.status != 400 && resendOrQueue(call)) {
    return;
  }
  finish(call, r.status);
}

void Api::takeRegisteredToken(const std::string& body) {
  rapidjson::Document doc;
  std::string text = decode(body, pairOf("user/register"));
  if (engine::JsonDepth::within(text)) doc.Parse(text.data(), text.size());
  // An empty token would wipe the stored one.
  if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("token") && doc["token"].IsString() &&
      doc["token"].GetStringLength() > 0) {
    setToken(std::string(doc["token"].GetString(), doc["token"].GetStringLength()));
  }
}

void Api::answerNoticeOpening(const std::shared_ptr<Call>& call, const engine::HttpReply& r) {
  CipherPair pair = pairOf(call->spec->path);
  if (r.status == 200) {
    checkUpdateToken(r.body, pair.type, pair.file);
    NoticeBook::openNotice(r.body, pair.type, pair.file);
  } else if (r.status == 400) {
    dispatchApiError(r.status, r.body, pair.type, pair.file);
  } else {
    bool fromQueue = call->fromQueue;
    // A request that already came from the queue stays queued: flushing again
    // would re-send it without end while the server keeps failing.
    if (!resendOrQueue(call) && !fromQueue) executeQueue();
    return;
  }
  finish(call, r.status);
}

// True when the call was sent again; false when its re-sends ran out and it was queued.
bool Api::resendOrQueue(const std::shared_ptr<Call>& call) {
  if (call->sends <= retryCountMax) {
    send(call);
    return true;
  }
  std::vector<std::string> fieldNames(call->spec->fields.begin(), call->spec->fields.end());
  setApiQueue(call->fields, call->spec->name, fieldNames);
  return false;
}

void Api::finish(const std::shared_ptr<Call>& call, long status) {
  tidMap.erase(field(call->fields, "tid"));
  stopWait_CB(call->done, status);
}

// ---- Re-sending and the queue

// A queued record goes out once more with its own tid; its caller was told of
// its failure when it was queued, so nobody is called back.
void Api::executeApi(const std::string& name, const Record& fields) {
  const TidCall* spec = tidCallOf(name);
  if (!spec) return;
  Record record = unsealed(fields);
  auto call = std::make_shared<Call>();
  call->spec = spec;
  for (const char* f : spec->fields) call->fields[f] = field(record, f);
  std::string tid = field(record, "tid");
  call->fields["tid"] = tid.empty() ? getTransactionId() : tid;
  call->fromQueue = true;
  send(call);
}

void Api::setApiQueue(const Record& entry, const std::string& name, const std::vector<std::string>& fieldNames) {
  Record record{{"apiname", name}, {"tid", field(entry, "tid")}};
  for (const auto& f : fieldNames) record[f] = field(entry, f);
  apiQueue.push_back(sealed(std::move(record)));
  if (apiQueue.size() > MAX_QUEUED) apiQueue.erase(apiQueue.begin());
  tidMap.erase(field(entry, "tid"));
  saveApiQueue();
}

// A registration's name and device ids are not kept in clear: its record holds
// them enciphered in "data", with the pair of the registration.
Api::Record Api::sealed(Record record) {
  if (field(record, "apiname") != "registerUser") return record;
  RequestFields fields;
  for (const char* f : tidCallOf("registerUser")->fields) {
    fields[f] = field(record, f);
    record.erase(f);
  }
  record["data"] = RequestJson::getEncodedJson(pairOf("user/register").type, pairOf("user/register").file, fields);
  return record;
}

Api::Record Api::unsealed(Record record) {
  auto data = record.find("data");
  if (data == record.end()) return record;
  std::string text = decode(data->second, pairOf("user/register"));
  record.erase(data);
  rapidjson::Document doc;
  if (engine::JsonDepth::within(text)) doc.Parse(text.data(), text.size());
  if (doc.HasParseError() || !doc.IsObject()) return record;
  for (const auto& m : doc.GetObject()) {
    if (m.value.IsString()) record[m.name.GetString()] = std::string(m.value.GetString(), m.value.GetStringLength());
  }
  return record;
}

// The keys mirror the queue: keys past its end are emptied, so that a later
// load does not bring back records that have left it.
void Api::saveApiQueue() {
  auto& prefs = engine::Prefs::shared();
  for (std::size_t i = 0; i < apiQueue.size(); ++i) {
    prefs.setString(queueKey(i), RequestJson::getJson(RequestFields(apiQueue[i].begin(), apiQueue[i].end())));
  }
  for (std::size_t i = apiQueue.size(); !prefs.getString(queueKey(i)).empty(); ++i) prefs.setString(queueKey(i), "");
}

void Api::executeQueue() {
  std::vector<Record> records;
  records.swap(apiQueue);
  saveApiQueue();
  for (const auto& record : records) executeApi(field(record, "apiname"), record);
}

std::vector<Api::Record> Api::loadApiQueue() {
  auto& prefs = engine::Prefs::shared();
  std::vector<Record> records;
  for (std::size_t i = 0;; ++i) {
    std::string text = prefs.getString(queueKey(i));
    if (text.empty()) break;
    prefs.setString(queueKey(i), "");
    rapidjson::Document doc;
    if (!engine::JsonDepth::within(text)) break;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) break;
    Record record;
    for (const auto& m : doc.GetObject()) {
      if (m.value.IsString()) record[m.name.GetString()] = std::string(m.value.GetString(), m.value.GetStringLength());
    }
    records.push_back(std::move(record));
  }
  return records;
}

// ---- Registration, notices, user data, token

void Api::registerUser(const std::string& name, const std::string& uuid1, const std::string& uuid2,
                       const std::string& carrier_id, engine::Layer* layer, StatusCallback cb) {
  StatusCallback done = startWait(layer, std::move(cb));
  startCall("registerUser",
            {{"name", name},
             {"uuid1", uuid1.empty() ? getUuid() : uuid1},
             {"uuid2", uuid2.empty() ? getUuid() : uuid2},
             {"carrier_id", carrier_id.empty() ? "2" : carrier_id}},
            std::move(done));
}

void Api::registerUser(const std::string& name, engine::Layer* layer, StatusCallback cb) {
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
                  setMaster(NoticeBook::TMP_TABLE, r.body);
                  NoticeBook::mergeNotices();
                } else {
                  dispatchApiError(r.status, r.body, pair.type, pair.file);
                }
                stopWait_CB(*done, r.status);
              });
}

void Api::openNotice(const std::string& notice_id) { startCall("openNotice", {{"notice_id", notice_id}}); }

void Api::getUserDataSets(engine::Layer* layer, StatusCallback cb) {
  chainUserData(0, std::make_shared<StatusCallback>(startWait(layer, std::move(cb))));
}

void Api::chainUserData(std::size_t step, std::shared_ptr<StatusCallback> done) {
  static const char* const CHAIN[] = {"getUser", "getUserUnits", "getBattleClearFlag"};
  const ApiCallInfo& info = live(CHAIN[step]);
  CipherPair pair = info.pair;
  postRequest(baseUrl + info.path, getEncodedToken(pair.type, pair.file), [step, done](const engine::HttpReply& r) {
    const ApiCallInfo& answered = live(CHAIN[step]);
    bool last = step + 1 == std::size(CHAIN);
    if (r.status == 200) {
      checkUpdateToken(r.body, answered.pair.type, answered.pair.file);
      setMaster(answered.table, r.body);
      if (!last) {
        chainUserData(step + 1, done);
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
                if (apiIntFunc) apiIntFunc(static_cast<int>(r.status));
              });
}

// ---- Unit images

void Api::getCutinImages(engine::Layer* layer, StatusCallback cb) {
  currentCount = 0;
  updateCount = 0;
  getImages(IMAGE_COUNT, UnitImages::CUTIN, imagePrefixOf(UnitImages::CUTIN), layer, std::move(cb));
}

void Api::getFullSizeUnitImages(engine::Layer* layer, StatusCallback cb) {
  currentCount = 0;
  updateCount = 0;
  getImages(IMAGE_COUNT, UnitImages::FULL_SIZE_UNIT, imagePrefixOf(UnitImages::FULL_SIZE_UNIT), layer, std::move(cb));
}

void Api::getImages(int count, const std::string& folder, const std::string& prefix, engine::Layer* layer,
                    StatusCallback cb) {
  ensureFolder(folder);
  versionToRecord.clear();
  bool missing = false;
  for (int i = 1; i <= count; ++i) {
    std::string file = imageFile(prefix, i);
    if (engine::Files::shared().exists(UnitImages::localPath(folder, file))) continue;
    ++updateCount;
    if (!missing) imageCallback = startWait(layer, cb);
    missing = true;
    getImage(folder + "/" + file);
  }
  if (!missing && cb) cb(201);
}

void Api::getImage(const std::string& path) {
  engine::HttpRequest request(engine::HttpRequest::Method::Get, imageBaseUrl + path);
  request.setCompletion(&Api::getImageCallback);
  engine::Http::shared().send(std::move(request));
}

// The batch's caller hears of its first failure, or of its last file written.
void Api::getImageCallback(const engine::HttpReply& reply) {
  if (reply.status != 200) {
    versionToRecord.clear();
    stopWait_CB(imageCallback, reply.status);
    return;
  }
  std::string folder, file;
  if (!UnitImages::splitImageUrl(reply.request->url(), folder, file)) return;
  ensureFolder(folder);
  // An empty body is no image: stored, it would look present for good.
  if (reply.body.empty() || !engine::Files::shared().writeBytes(UnitImages::localPath(folder, file), reply.body,
                                                                 engine::Files::Durability::Cached)) {
    engine::log("Api: cannot write %s/%s", folder.c_str(), file.c_str());
    versionToRecord.clear();
    stopWait_CB(imageCallback, 500);
    return;
  }
  if (++currentCount != updateCount) return;
  recordImageVersion();
  stopWait_CB(imageCallback, 200);
}

// The version list becomes the one to compare against only once every changed
// file of it was written: a failed download is asked for again by the next check.
void Api::recordImageVersion() {
  if (versionToRecord.empty()) return;
  syncTable(imageVersionTable(versionToRecord, false), imageVersionTable(versionToRecord, true));
  versionToRecord.clear();
}

void Api::getImageVersion(const std::string& path, const std::string& folder, const std::string& prefix,
                          StatusCallback cb) {
  imageCallback = startWait(nullptr, std::move(cb));
  versionToRecord.clear();
  std::string table = imageVersionTable(folder, false);
  CipherPair pair = pairOf(path);
  postRequest(baseUrl + path, getEncodedToken(pair.type, pair.file),
              [pair, table, folder, prefix](const engine::HttpReply& r) {
                if (r.status != 200) {
                  stopWait_CB(imageCallback, r.status);
                  return;
                }
                checkUpdateToken(r.body, pair.type, pair.file);
                setMaster(table, r.body);
                checkUpdatedImage(folder, prefix, pair.type, pair.file);
              });
}

void Api::getCutinImageVersion(engine::Layer*, StatusCallback cb) {
  getImageVersion("unit/getCutinImageVersion", UnitImages::CUTIN, "unit_cut_", std::move(cb));
}

void Api::getFullSizeUnitImageVersion(engine::Layer*, StatusCallback cb) {
  getImageVersion("unit/getFullSizeUnitImageVersion", UnitImages::FULL_SIZE_UNIT, "unit_illust_", std::move(cb));
}

// Every changed image is fetched again; a row key that names no image number is skipped.
void Api::checkUpdatedImage(const std::string& folder, const std::string& prefix, int type, int file) {
  TableRows latest = readLocalValues(imageVersionTable(folder, false), {"id", "updated"}, type, file);
  TableRows current = readLocalValues(imageVersionTable(folder, true), {"id", "updated"}, type, file);
  std::vector<int> numbers;
  for (const auto& [key, row] : latest) {
    auto before = current.find(key);
    int updated = std::atoi(field(row, "updated").c_str());
    if (before != current.end() && std::atoi(field(before->second, "updated").c_str()) >= updated) continue;
    int number = std::atoi(key.c_str());
    if (number > 0) numbers.push_back(number);
  }
  versionToRecord = folder;
  if (numbers.empty()) {
    recordImageVersion();
    stopWait_CB(imageCallback, 200);
    return;
  }
  getImages2(folder, prefix, numbers);
}

void Api::getImages2(const std::string& folder, const std::string& prefix, const std::vector<int>& numbers) {
  ensureFolder(folder);
  currentCount = 0;
  updateCount = static_cast<int>(numbers.size());
  for (int number : numbers) getImage(folder + "/" + imageFile(prefix, number));
}

long Api::getFileSize(std::istream& stream) { return Api2::getFileSize(stream); }

// Asks only: the answers are not kept.
void Api::checkFile(const std::string& folder, int count) {
  for (int i = 1; i <= count; ++i) {
    engine::Files::shared().exists(UnitImages::localPath(folder, imageFile(imagePrefixOf(folder), i)));
  }
}

// A test of a dialog over a layer: one text button that closes it.
void Api::OverLayerTest(engine::Layer* layer) {
  if (!layer) return;
  DialogLayer* dialog = DialogLayer::create(true);
  if (!dialog) return;
  FlexibleWindow* window = dialog->makeTemplateDialog(layer, OVER_LAYER_TEST_SIZE);
  if (!window) return;
  auto* text = engine::TextLabel::create("CloseBtn", "Arial", OVER_LAYER_TEST_FONT_SIZE);
  auto* close = engine::MenuButton::fromLabel(text, [dialog](engine::MenuButton*) { dialog->CloseDialog(); });
  close->setName("CloseBtn");
  close->setPosition({window->contentSize().w / 2, window->contentSize().h / 2});
  engine::Menu* menu = engine::Menu::create();
  menu->setName("closeMenu");
  menu->setPosition({0, 0});
  menu->add(close);
  window->add(menu);
}

// ---- Events and master loading

void Api::setEventDispatcher(engine::Signals* dispatcher) { eventDispatcher = dispatcher; }

void Api::setLayer(engine::Layer* layer) { apiLayer = layer; }

// Without a dispatcher no listener is added and no event is posted. Each
// listener is added once: a second one would count every table twice.
void Api::listenOnce(const std::string& event, std::function<void(engine::Variant*)> listener) {
  if (!eventDispatcher) return;
  if (listenedOn[event] == eventDispatcher && eventDispatcher->listenerCount(event) > 0) return;
  listenedOn[event] = eventDispatcher;
  eventDispatcher->addSignalListener(event, std::move(listener), 1);
}

void Api::setGetMasterListener() {
  listenOnce(GET_MASTER, [](engine::Variant* v) { onGetMaster(v ? v->asString() : ""); });
}

void Api::setGetMasterErrorListenr() {
  listenOnce(GET_MASTER_ERROR, [](engine::Variant*) { stopWait_CB(masterCallback, 400); });
}

void Api::setGetMasterFinishListener() {
  listenOnce(GET_MASTER_FINISH, [](engine::Variant*) {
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
  if (awaitedMasters.empty() && eventDispatcher) eventDispatcher->emit(GET_MASTER_FINISH);
}

void Api::dispatchGetMaster(const std::string& key) {
  if (!eventDispatcher) return;
  engine::Variant value(key);
  eventDispatcher->emit(GET_MASTER, &value);
}

void Api::dispatchGetMasterError(long, const std::string&, int, int, const std::string& key) {
  if (!eventDispatcher) return;
  engine::Variant value(key);
  eventDispatcher->emit(GET_MASTER_ERROR, &value);
}

void Api::dispatchApiError(long status, const std::string& body, int type, int file) {
  if (!eventDispatcher) return;
  std::string text = status == -1 ? NO_CONNECTION_TEXT : decode(body, {type, file});
  engine::Variant value(text.substr(0, text.find('\0')));
  eventDispatcher->emit(API_ERROR, &value);
}

void Api::logApiError(engine::Variant* value) {
  const std::string text = value ? value->asString() : "";
  if (text == NO_CONNECTION_TEXT) {
    engine::log("api_error : %s", text.c_str());
  } else {
    engine::log("api_error : %zu bytes", text.size());
  }
}

std::vector<std::string> Api::checkUpdatedMaster() {
  return MasterVersion::changedFields(readCurrentMasterVersion()["0"], readMasterVersion()["0"]);
}

void Api::updateMaster(const std::vector<std::string>& list) {
  awaitedMasters.clear();
  std::vector<std::string> getters;
  for (const auto& name : list) {
    std::string apiName = MasterVersion::apiNameOf(name);
    if (apiName.empty()) continue;
    awaitedMasters.insert(live(apiName).table);
    getters.push_back(apiName);
  }
  if (getters.empty()) {
    stopWait_CB(masterCallback, 201);
    return;
  }
  for (const auto& apiName : getters) getMaster(apiName);
}

void Api::syncMasterVersion() { syncTable(VERSION_TABLE, CURRENT_VERSION_TABLE); }

// ---- Supporting operations

std::uint32_t Api::getKey(int type, int file, unsigned long offset) { return Cipher::getKey(type, file, offset); }

void Api::crypt(std::string& text, int type, int file) { Cipher::crypt(text, type, file); }

std::string Api::getJson(const RequestFields& fields) { return RequestJson::getJson(fields); }

std::string Api::getEncodedToken(int type, int file) { return Api2::getEncodedToken(type, file); }

std::string Api::getToken() { return Api2::getToken(); }

void Api::setToken(const std::string& token) { Api2::setToken(token); }

std::string Api::getUuid() { return Api2::getUuid(); }

// Without a stored user the tid is two UUIDs, as the live client makes it: an
// empty tid would let the server apply a re-sent request twice.
std::string Api::getTransactionId() { return Api2::getTransactionId(); }

void Api::postRequest(const std::string& url, const std::string& payload, Handler handler) {
  auto& http = engine::Http::shared();
  http.setConnectTimeout(timeoutSecond);
  http.setReadTimeout(timeoutSecond);
  engine::HttpRequest request(engine::HttpRequest::Method::Post, url, "data=" + payload);
  request.setCompletion(std::move(handler));
  http.send(std::move(request));
}

std::string Api::unescape(const std::string& text) { return LocalTables::unescape(text); }

TableRows Api::readLocalValues(const std::string& key, const std::vector<std::string>& fields, int type, int file) {
  return LocalTables::readLocalValues(key, fields, type, file);
}

void Api::setMaster(const std::string& key, const std::string& body) { LocalTables::setMaster(key, body); }

void Api::syncTable(const std::string& from, const std::string& to) {
  LocalTables::setMaster(to, LocalTables::storedText(from));
}

std::string Api::getMessage(const std::string& body, int type, int file) {
  rapidjson::Document doc;
  if (!LocalTables::parseAnswer(doc, decode(body, {type, file}))) return {};
  auto it = doc.FindMember("message");
  if (it == doc.MemberEnd() || !it->value.IsString()) return {};
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

void Api::checkUpdateToken(const std::string& body, int type, int file) { Api2::checkUpdateToken(body, type, file); }

Api::StatusCallback Api::startWait(engine::Layer*, StatusCallback cb) {
  engine::log("connection-API.");
  return cb;
}

Api::RowsCallback Api::startWait(engine::Layer*, RowsCallback cb) {
  engine::log("connection-RewardAPI.");
  return cb;
}

// Every final answer reaches its caller, no connection (-1) and a broken one (0)
// included, and only once: the callback is taken out of its slot before the call.
void Api::stopWait_CB(StatusCallback& cb, long status) {
  engine::log("disconnection-API.");
  StatusCallback taken = std::move(cb);
  cb = nullptr;
  if (taken) taken(status);
}

void Api::stopWait_CB(RowsCallback& cb, long status, const TableRows& rows) {
  engine::log("disconnection-Reward-API.");
  RowsCallback taken = std::move(cb);
  cb = nullptr;
  if (taken) taken(status, rows);
}

// A registration still in flight is forgotten with the data: its answer's token
// would otherwise bring back a user that was just erased.
void Api::eraseUserData() {
  Api2::eraseUserData();
  for (auto it = tidMap.begin(); it != tidMap.end();) {
    it = field(it->second, "apiname") == "registerUser" ? tidMap.erase(it) : std::next(it);
  }
}

// ---- Readers

TableRows Api::readQuestMaster() { return Api2::readQuestMaster(); }
TableRows Api::readStageMaster() { return readWithout("getStageMaster", {"battle_number"}); }
TableRows Api::readBattleMaster() { return readWithout("getBattleMaster", {"id2", "get_color_id"}); }
TableRows Api::readUnitMaster() { return Api2::readUnitMaster(); }
TableRows Api::readUserUnits() { return Api2::readUserUnits(); }
TableRows Api::readDuelRankMaster() { return Api2::readDuelRankMaster(); }
TableRows Api::readUserRankMaster() { return Api2::readUserRankMaster(); }
TableRows Api::readSkillMaster() { return Api2::readSkillMaster(); }
TableRows Api::readEventMaster() { return Api2::readEventMaster(); }
TableRows Api::readBattleRewards() { return Api2::readBattleRewards(); }
TableRows Api::readBattleClearFlag() { return Api2::readBattleClearFlag(); }
TableRows Api::readLotteryMaster() { return Api2::readLotteryMaster(); }
TableRows Api::readShopMaster() { return Api2::readShopMaster(); }
TableRows Api::readHelpMaster() { return Api2::readHelpMaster(); }
TableRows Api::readAiMaster() { return Api2::readAiMaster(); }
TableRows Api::readNpcUnits() { return Api2::readNpcUnits(); }
TableRows Api::readBook() { return Api2::readBook(); }
TableRows Api::readUser() { return Api2::readUser(); }
TableRows Api::readNoticeCount() { return Api2::readNoticeCount(); }
TableRows Api::readCurrentNotice() { return Api2::readCurrentNotice(); }
TableRows Api::readTmpNotice() { return Api2::readTmpNotice(); }
TableRows Api::readQuestClearFlag() { return readCount("user_quest_clear_flag", "quest/getQuestClearFlag"); }
TableRows Api::readStageClearFlag() { return readCount("user_stage_clear_flag", "quest/getStageClearFlag"); }
TableRows Api::readMasterVersion() { return Api2::readTable("getMasterVersion"); }
TableRows Api::readCurrentMasterVersion() { return Api2::readTable("getCurrentMasterVersion"); }

// ---- Tests

void Api::reset() {
  tidMap.clear();
  apiQueue.clear();
  masterCallback = nullptr;
  imageCallback = nullptr;
  versionToRecord.clear();
  currentCount = 0;
  updateCount = 0;
  awaitedMasters.clear();
  listenedOn.clear();
  apiLayer = nullptr;
  eventDispatcher = nullptr;
  apiIntFunc = nullptr;
}

void Api::setServerUrls(const std::string& api, const std::string& images) {
  baseUrl = api;
  imageBaseUrl = images;
}
