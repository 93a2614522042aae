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
#include "engine/nodes/Sprite.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"

std::string Api::baseUrl = QV_API_BASE_URL;
std::string Api::imageBaseUrl = QV_IMAGE_BASE_URL;
const std::string Api::testToken;
int Api::retryCount = 0;
int Api::retryFlag = 0;
std::map<std::string, Api::Record> Api::tidMap;
std::vector<Api::Record> Api::apiQueue;
int Api::currentCount = 0;
int Api::updateCount = 0;
std::set<std::string> Api::awaitedMasters;
engine::Layer* Api::apiLayer = nullptr;
engine::Signals* Api::eventDispatcher = nullptr;
void (*Api::apiIntFunc)(int) = nullptr;
std::map<std::string, engine::Signals*> Api::listenedOn;
Api::StatusCallback Api::statusCallback;
Api::RowsCallback Api::rowsCallback;

namespace {

constexpr int IMAGE_COUNT = 135;
constexpr const char* VERSION_TABLE = "master_version";
constexpr const char* CURRENT_VERSION_TABLE = "master_current_version";
// Marks a pending entry whose request came from the queue, so that running out
// of re-sends again does not flush the queue once more.
constexpr const char* FROM_QUEUE = "\x01from_queue";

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
  startWait(layer, std::move(cb));
  CipherPair pair = live("getMasterVersion").pair;
  postRequest(baseUrl + live("getMasterVersion").path, getEncodedToken(pair.type, pair.file),
              [pair](const engine::HttpReply& r) {
                if (r.status != 200) {
                  stopWait_CB(r.status);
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
  startWait(layer, std::move(cb));
  const ApiCallInfo& info = live("getBook");
  CipherPair pair = info.pair;
  std::string key = info.table;
  postRequest(baseUrl + info.path, getEncodedToken(pair.type, pair.file), [pair, key](const engine::HttpReply& r) {
    if (r.status == 200) {
      checkUpdateToken(r.body, pair.type, pair.file);
      setMaster(key, r.body);
    }
    stopWait_CB(r.status);
  });
}

void Api::getRows(const std::string& apiName, RowsCallback cb) {
  startWait(nullptr, std::move(cb));
  const ApiCallInfo& info = live(apiName);
  CipherPair pair = info.pair;
  postRequest(baseUrl + info.path, getEncodedToken(pair.type, pair.file), [apiName](const engine::HttpReply& r) {
    TableRows rows;
    if (r.status == 200) {
      const ApiCallInfo& answered = live(apiName);
      checkUpdateToken(r.body, answered.pair.type, answered.pair.file);
      setMaster(answered.table, r.body);
      rows = Api2::readTable(apiName);
    }
    stopWait_CB(r.status, rows);
  });
}

void Api::getUser(engine::Layer*, RowsCallback cb) { getRows("getUser", std::move(cb)); }
void Api::getUserUnits(engine::Layer*, RowsCallback cb) { getRows("getUserUnits", std::move(cb)); }
void Api::getBattleClearFlag(engine::Layer*, RowsCallback cb) { getRows("getBattleClearFlag", std::move(cb)); }

// The answers of these three are never re-sent by the client, so every final
// answer (200, the name check's 401, 400) ends the pending entry: a later call
// then gets a tid of its own instead of replaying the first one's.
void Api::tableWithTid(const std::string& apiName, const RequestFields& arguments, long storedStatus) {
  const ApiCallInfo& info = live(apiName);
  bool withToken = info.body != ApiCallInfo::Body::NoToken;
  requestWithTid(apiName, info.path, arguments, withToken, [apiName, storedStatus, withToken](const engine::HttpReply& r) {
    TableRows rows;
    if (r.status == 200 || r.status == 400 || r.status == storedStatus) tidMap.erase(apiName);
    if (r.status == storedStatus) {
      const ApiCallInfo& answered = live(apiName);
      if (withToken) checkUpdateToken(r.body, answered.pair.type, answered.pair.file);
      setMaster(answered.table, r.body);
      rows = Api2::readTable(apiName);
    }
    stopWait_CB(r.status, rows);
  });
}

void Api::clearBattle(const std::string& battle_id, engine::Layer* layer, RowsCallback cb) {
  startWait(layer, std::move(cb));
  tableWithTid("clearBattle", {{"battle_id", battle_id}}, 200);
}

void Api::doLottery(const std::string& lottery_id, engine::Layer* layer, RowsCallback cb) {
  startWait(layer, std::move(cb));
  tableWithTid("doLottery", {{"lottery_id", lottery_id}}, 200);
}

// A taken name answers 401 with the name's row; every other status, 200 included, gives no rows.
void Api::checkName(const std::string& name, engine::Layer* layer, RowsCallback cb) {
  startWait(layer, std::move(cb));
  tableWithTid("checkName", {{"name", name}}, 401);
}

// ---- Action calls

void Api::requestWithTid(const std::string& apiName, const std::string& path, const RequestFields& arguments,
                         bool withToken, Handler handler) {
  Record& entry = tidMap[apiName];
  auto kept = entry.find("tid");
  std::string tid = kept == entry.end() ? getTransactionId() : kept->second;
  RequestFields fields = arguments;
  for (const auto& [name, value] : arguments) entry[name] = value;
  entry["tid"] = tid;
  fields["tid"] = tid;
  if (withToken) fields["token"] = getToken();
  CipherPair pair = pairOf(path);
  postRequest(baseUrl + path, RequestJson::getEncodedJson(pair.type, pair.file, fields), std::move(handler));
}

void Api::action(const std::string& name, const std::string& path, const RequestFields& arguments) {
  std::vector<std::string> fieldNames;
  for (const auto& argument : arguments) fieldNames.push_back(argument.first);
  CipherPair pair = pairOf(path);
  requestWithTid(name, path, arguments, true, [pair, name, fieldNames](const engine::HttpReply& r) {
    checkResponse(r, pair.type, pair.file, name, fieldNames);
  });
}

void Api::sellUnits(const std::string& unit_id, engine::Layer* layer, StatusCallback cb) {
  startWait(layer, std::move(cb));
  action("sellUnits", "unit/sellUnits", {{"unit_id", unit_id}});
}

void Api::addUnitCost(const std::string& unit_id, const std::string& target_unit_id, engine::Layer* layer,
                      StatusCallback cb) {
  startWait(layer, std::move(cb));
  action("addUnitCost", "unit/addUnitCost", {{"unit_id", unit_id}, {"target_unit_id", target_unit_id}});
}

void Api::synthesizeUnit(const std::string& use_unit_id, const std::string& target_unit_id, engine::Layer* layer,
                         StatusCallback cb) {
  startWait(layer, std::move(cb));
  action("synthesizeUnit", "unit/synthesize", {{"use_unit_id", use_unit_id}, {"target_unit_id", target_unit_id}});
}

void Api::openSkill(const std::string& use_unit_id, const std::string& target_unit_id, engine::Layer* layer,
                    StatusCallback cb) {
  startWait(layer, std::move(cb));
  action("openSkill", "unit/openSkill", {{"use_unit_id", use_unit_id}, {"target_unit_id", target_unit_id}});
}

void Api::setProtect(const std::string& unit_id, engine::Layer* layer, StatusCallback cb) {
  startWait(layer, std::move(cb));
  action("setProtect", "unit/setProtect", {{"unit_id", unit_id}});
}

void Api::startBattle(const std::string& battle_id, engine::Layer* layer, StatusCallback cb) {
  startWait(layer, std::move(cb));
  action("startBattle", "quest/startBattle", {{"battle_id", battle_id}});
}

void Api::openPicture(const std::string& unit_id, engine::Layer* layer, StatusCallback cb) {
  startWait(layer, std::move(cb));
  action("openPicture", "book/openPicture", {{"unit_id", unit_id}});
}

void Api::buyItem(const std::string& shop_id, engine::Layer* layer, StatusCallback cb) {
  startWait(layer, std::move(cb));
  action("buyItem", "shop/buyItem", {{"shop_id", shop_id}});
}

void Api::battleContinue(engine::Layer* layer, StatusCallback cb) {
  startWait(layer, std::move(cb));
  action("battleContinue", "quest/continue", {});
}

void Api::battleClearContinueCount(engine::Layer* layer, StatusCallback cb) {
  startWait(layer, std::move(cb));
  action("battleClearContinueCount", "quest/clearContinueCount", {});
}

void Api::clearQuest(const std::string& quest_id) { action("clearQuest", "quest/clearQuest", {{"quest_id", quest_id}}); }

void Api::clearStage(const std::string& stage_id) { action("clearStage", "quest/clearStage", {{"stage_id", stage_id}}); }

void Api::checkResponse(const engine::HttpReply& answer, int type, int file, const std::string& name,
                        const std::vector<std::string>& fieldNames) {
  if (answer.status == 200) {
    tidMap.erase(name);
    checkUpdateToken(answer.body, type, file);
  } else if (answer.status == 400 || answer.status == -1) {
    tidMap.erase(name);
    dispatchApiError(answer.status, answer.body, type, file);
  } else {
    retryFlag = 1;
    ++retryCount;
    Record entry = tidMap[name];
    if (retryCount > retryCountMax) {
      setApiQueue(entry, name, fieldNames);
      retryFlag = 0;
    } else {
      executeApi(name, entry);
    }
  }
  stopWait_CB(answer.status);
}

// ---- Re-sending and the queue

void Api::executeApi(const std::string& name, const Record& fields) {
  auto f = [&fields](const char* key) { return field(fields, key); };
  using Send = std::function<void()>;
  const std::map<std::string, Send> operations = {
      {"sellUnits", [&] { sellUnits(f("unit_id"), apiLayer, statusCallback); }},
      {"addUnitCost", [&] { addUnitCost(f("unit_id"), f("target_unit_id"), apiLayer, statusCallback); }},
      {"synthesizeUnit", [&] { synthesizeUnit(f("use_unit_id"), f("target_unit_id"), apiLayer, statusCallback); }},
      {"openSkill", [&] { openSkill(f("use_unit_id"), f("target_unit_id"), apiLayer, statusCallback); }},
      {"setProtect", [&] { setProtect(f("unit_id"), apiLayer, statusCallback); }},
      {"startBattle", [&] { startBattle(f("battle_id"), apiLayer, statusCallback); }},
      {"openPicture", [&] { openPicture(f("unit_id"), apiLayer, statusCallback); }},
      {"buyItem", [&] { buyItem(f("shop_id"), apiLayer, statusCallback); }},
      {"battleContinue", [&] { battleContinue(apiLayer, statusCallback); }},
      {"battleClearContinueCount", [&] { battleClearContinueCount(apiLayer, statusCallback); }},
      {"clearQuest", [&] { clearQuest(f("quest_id")); }},
      {"clearStage", [&] { clearStage(f("stage_id")); }},
      {"clearBattle", [&] { clearBattle(f("battle_id"), apiLayer, rowsCallback); }},
      {"doLottery", [&] { doLottery(f("lottery_id"), apiLayer, rowsCallback); }},
      {"checkName", [&] { checkName(f("name"), apiLayer, rowsCallback); }},
      {"registerUser",
       [&] { registerUser(f("name"), f("uuid1"), f("uuid2"), f("carrier_id"), apiLayer, statusCallback); }},
      {"openNotice", [&] { openNotice(f("notice_id")); }},
  };
  auto it = operations.find(name);
  if (it != operations.end()) it->second();
}

void Api::setApiQueue(const Record& entry, const std::string& name, const std::vector<std::string>& fieldNames) {
  retryCount = 0;
  Record record{{"apiname", name}, {"tid", field(entry, "tid")}};
  for (const auto& f : fieldNames) record[f] = field(entry, f);
  apiQueue.push_back(std::move(record));
  if (apiQueue.size() > MAX_QUEUED) apiQueue.erase(apiQueue.begin());
  tidMap.erase(name);
  saveApiQueue();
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
  for (const auto& record : records) {
    std::string name = field(record, "apiname");
    Record& entry = tidMap[name];
    entry["tid"] = field(record, "tid");
    entry[FROM_QUEUE] = "1";
    executeApi(name, record);
  }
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
  startWait(layer, std::move(cb));
  RequestFields arguments{{"name", name},
                          {"uuid1", uuid1.empty() ? getUuid() : uuid1},
                          {"uuid2", uuid2.empty() ? getUuid() : uuid2},
                          {"carrier_id", carrier_id.empty() ? "2" : carrier_id}};
  CipherPair pair = pairOf("user/register");
  requestWithTid("registerUser", "user/register", arguments, false, [pair](const engine::HttpReply& r) {
    if (r.status == 200) {
      tidMap.erase("registerUser");
      rapidjson::Document doc;
      std::string text = decode(r.body, pair);
      if (engine::JsonDepth::within(text)) doc.Parse(text.data(), text.size());
      // An empty token would wipe the stored one.
      if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("token") && doc["token"].IsString() &&
          doc["token"].GetStringLength() > 0) {
        setToken(std::string(doc["token"].GetString(), doc["token"].GetStringLength()));
      }
    } else if (r.status == 400) {
      tidMap.erase("registerUser");
    } else {
      retryFlag = 1;
      ++retryCount;
      Record entry = tidMap["registerUser"];
      if (retryCount > retryCountMax) {
        setApiQueue(entry, "registerUser", {"name", "uuid1", "uuid2", "carrier_id"});
        retryFlag = 0;
      } else {
        executeApi("registerUser", entry);
      }
    }
    stopWait_CB(r.status);
  });
}

void Api::registerUser(const std::string& name, engine::Layer* layer, StatusCallback cb) {
  registerUser(name, "", "", "", layer, std::move(cb));
}

void Api::getNewNotice(const std::string& notice_id, engine::Layer* layer, StatusCallback cb) {
  startWait(layer, std::move(cb));
  CipherPair pair = pairOf("notice/getNew");
  RequestFields fields{{"token", getToken()}, {"notice_id", notice_id}};
  postRequest(baseUrl + "notice/getNew", RequestJson::getEncodedJson(pair.type, pair.file, fields),
              [pair](const engine::HttpReply& r) {
                if (r.status == 200) {
                  checkUpdateToken(r.body, pair.type, pair.file);
                  setMaster(NoticeBook::TMP_TABLE, r.body);
                  NoticeBook::mergeNotices();
                } else {
                  dispatchApiError(r.status, r.body, pair.type, pair.file);
                }
                stopWait_CB(r.status);
              });
}

void Api::openNotice(const std::string& notice_id) {
  CipherPair pair = pairOf("notice/open");
  requestWithTid("openNotice", "notice/open", {{"notice_id", notice_id}}, true, [pair](const engine::HttpReply& r) {
    if (r.status == 200) {
      tidMap.erase("openNotice");
      checkUpdateToken(r.body, pair.type, pair.file);
      NoticeBook::openNotice(r.body, pair.type, pair.file);
    } else if (r.status == 400) {
      tidMap.erase("openNotice");
      dispatchApiError(r.status, r.body, pair.type, pair.file);
    } else if (++retryCount > retryCountMax) {
      Record entry = tidMap["openNotice"];
      setApiQueue(entry, "openNotice", {"notice_id"});
      // A request that already came from the queue stays queued: flushing again
      // would re-send it without end while the server keeps failing.
      if (entry.count(FROM_QUEUE) == 0) executeQueue();
    } else {
      executeApi("openNotice", tidMap["openNotice"]);
    }
  });
}

void Api::getUserDataSets(engine::Layer* layer, StatusCallback cb) {
  startWait(layer, std::move(cb));
  chainUserData(0);
}

void Api::chainUserData(std::size_t step) {
  static const char* const CHAIN[] = {"getUser", "getUserUnits", "getBattleClearFlag"};
  const ApiCallInfo& info = live(CHAIN[step]);
  CipherPair pair = info.pair;
  postRequest(baseUrl + info.path, getEncodedToken(pair.type, pair.file), [step](const engine::HttpReply& r) {
    const ApiCallInfo& answered = live(CHAIN[step]);
    bool last = step + 1 == std::size(CHAIN);
    if (r.status == 200) {
      checkUpdateToken(r.body, answered.pair.type, answered.pair.file);
      setMaster(answered.table, r.body);
      if (!last) {
        chainUserData(step + 1);
        return;
      }
    }
    stopWait_CB(r.status);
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
  getImages(IMAGE_COUNT, UnitImages::CUTIN, "unit_cut_", layer, std::move(cb));
}

void Api::getFullSizeUnitImages(engine::Layer* layer, StatusCallback cb) {
  currentCount = 0;
  updateCount = 0;
  getImages(IMAGE_COUNT, UnitImages::FULL_SIZE_UNIT, "unit_illust_", layer, std::move(cb));
}

void Api::getImages(int count, const std::string& folder, const std::string& prefix, engine::Layer* layer,
                    StatusCallback cb) {
  ensureFolder(folder);
  bool missing = false;
  for (int i = 1; i <= count; ++i) {
    std::string file = imageFile(prefix, i);
    if (engine::Files::shared().exists(UnitImages::localPath(folder, file))) continue;
    ++updateCount;
    if (!missing) startWait(layer, cb);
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

void Api::getImageCallback(const engine::HttpReply& reply) {
  if (reply.status != 200) {
    stopWait_CB(reply.status);
    return;
  }
  std::string folder, file;
  if (!UnitImages::splitImageUrl(reply.request->url(), folder, file)) return;
  ensureFolder(folder);
  // An empty body is no image: stored, it would look present for good.
  if (reply.body.empty() || !engine::Files::shared().writeBytes(UnitImages::localPath(folder, file), reply.body)) {
    engine::log("Api: cannot write %s/%s", folder.c_str(), file.c_str());
    stopWait_CB(500);
    return;
  }
  if (++currentCount == updateCount) stopWait_CB(200);
}

void Api::getImageVersion(const std::string& path, const std::string& folder, const std::string& prefix,
                          StatusCallback cb) {
  startWait(nullptr, std::move(cb));
  std::string table = imageVersionTable(folder, false);
  syncTable(table, imageVersionTable(folder, true));
  CipherPair pair = pairOf(path);
  postRequest(baseUrl + path, getEncodedToken(pair.type, pair.file),
              [pair, table, folder, prefix](const engine::HttpReply& r) {
                if (r.status != 200) {
                  stopWait_CB(r.status);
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
  if (numbers.empty()) {
    stopWait_CB(200);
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

long Api::getFileSize(std::istream& stream) {
  auto position = stream.tellg();
  stream.seekg(0, std::ios::end);
  long size = static_cast<long>(stream.tellg());
  stream.seekg(position);
  return size;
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
  listenOnce(GET_MASTER_ERROR, [](engine::Variant*) { stopWait_CB(400); });
}

void Api::setGetMasterFinishListener() {
  listenOnce(GET_MASTER_FINISH, [](engine::Variant*) {
    syncMasterVersion();
    stopWait_CB(200);
  });
}

// A version answer without its row cannot tell what changed, so it fails the
// check rather than reporting that nothing changed.
void Api::onGetMaster(const std::string& key) {
  if (key == VERSION_TABLE) {
    if (readMasterVersion().count("0") == 0) {
      stopWait_CB(400);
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
    stopWait_CB(201);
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

void Api::startWait(engine::Layer*, StatusCallback cb) {
  engine::log("connection-API.");
  statusCallback = std::move(cb);
}

void Api::startWait(engine::Layer*, RowsCallback cb) {
  engine::log("connection-RewardAPI.");
  rowsCallback = std::move(cb);
}

// The slot is copied before the call: the callback may start a request that replaces it.
void Api::stopWait_CB(long status) {
  engine::log("disconnection-API.");
  if (status == 0 || status == -1 || !statusCallback) return;
  StatusCallback cb = statusCallback;
  cb(status);
}

void Api::stopWait_CB(long status, const TableRows& rows) {
  engine::log("disconnection-Reward-API.");
  if (status == 0 || status == -1 || !rowsCallback) return;
  RowsCallback cb = rowsCallback;
  cb(status, rows);
}

void Api::eraseUserData() { Api2::eraseUserData(); }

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
  statusCallback = nullptr;
  rowsCallback = nullptr;
  retryCount = 0;
  retryFlag = 0;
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
