// Api's static state, the supporting operations most of them hand to the live
// client, the wait log around each call, and the reset.
#include "api/Api.h"

#include <rapidjson/document.h>

#include <iterator>

#include "api/Api2.h"
#include "api/ApiInternal.h"
#include "api/LocalTables.h"
#include "api/codec/Cipher.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"

using namespace ApiInternal;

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
