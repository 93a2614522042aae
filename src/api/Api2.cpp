// The live client's state, its encoding and identity, and its requests:
// the post, the answer stored by API name, the re-send and the batch status.
#include "api/Api2.h"

#include <rapidjson/document.h>

#include "api/ApiCallTable.h"
#include "api/ApiQueue.h"
#include "api/LocalTables.h"
#include "api/NoticeBook.h"
#include "api/QueuedPayload.h"
#include "api/UnitImages.h"
#include "api/Uuid.h"
#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"
#include "api/codec/CipherKey.h"
#include "engine/base/JsonDepth.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/Prefs.h"

// Turns a call name and up to two arguments into an enciphered POST, and turns the reply into a
// stored table plus a status and error that callers poll by API name. A request runs from
// request() through payloadOf(), post() and setParameterAndPost() to ApiPostRequest(); its reply
// enters at ApiHttpResponse(), which stores the answer, sends again or gives up. State is static
// and keyed by API name, so a second request of the same name overwrites the first one's status.
// init() has to run before the first request, because it fills baseUrl.
std::string Api2::baseUrl;
std::string Api2::imageBaseUrl;
const std::string Api2::testToken;
std::map<std::string, std::string> Api2::apiStatus;
std::map<std::string, int> Api2::apiStatusNumber;
std::map<std::string, int> Api2::apiError;
std::string Api2::registrationUuid1;
std::string Api2::registrationUuid2;
std::vector<std::string> Api2::masterApiNames;
std::map<std::string, std::shared_ptr<ApiParams>> Api2::unanswered;
std::map<std::string, std::pair<std::string, std::string>> Api2::pendingVersions;

namespace {

constexpr const char* TOKEN_KEY = "api_token";

// Holds the configured address apart from baseUrl, so a change made by setServerUrls() takes
// effect only when init() copies it.
std::string& configuredApiUrl() {
  static std::string url = QV_API_BASE_URL;
  return url;
}

std::string& configuredImageUrl() {
  static std::string url = QV_IMAGE_BASE_URL;
  return url;
}

// Dereferences the lookup unchecked, so the name must have a row in the call table.
const ApiCallInfo& callInfo(const std::string& name) { return *ApiCallTable::byName(name); }

RequestFields requestFields(const ApiCallInfo& info, const std::string& tid, const std::string& first,
                            const std::string& second) {
  RequestFields fields{{"tid", tid}};
  if (info.body == ApiCallInfo::Body::TokenAndTid) fields["token"] = Api2::getToken();
  if (info.body == ApiCallInfo::Body::Register) {
    // Both ids are made together and then kept, so a rebuilt registration payload can equal the
    // lost one. With fresh ids on each build, resend() would find a difference and start a new
    // call.
    if (Api2::registrationUuid1.empty()) {
      Api2::registrationUuid1 = Api2::getUuid();
      Api2::registrationUuid2 = Api2::getUuid();
    }
    fields["uuid1"] = Api2::registrationUuid1;
    fields["uuid2"] = Api2::registrationUuid2;
    fields["carrier_id"] = "2";
  }
  // An empty field name in the table row means the call takes no such argument, and whatever the
  // caller passed is dropped.
  if (!info.first.empty()) fields[info.first] = first;
  if (!info.second.empty()) fields[info.second] = second;
  return fields;
}

}  // namespace

// ---- Encoding and identity

std::uint32_t Api2::getKey(int type, int file, unsigned long offset) { return Cipher::getKey(type, file, offset); }

void Api2::crypt(std::string& text, int type, int file) { Cipher::crypt(text, type, file); }

std::string Api2::getJson(const RequestFields& fields) { return RequestJson::getJson(fields); }

std::string Api2::getEncodedJson(int type, int file, const RequestFields& fields) {
  return RequestJson::getEncodedJson(type, file, fields);
}

std::string Api2::getEncodedToken(int type, int file) { return getEncodedJson(type, file, {{"token", getToken()}}); }

// Reverses setToken(): base64 first, then the cipher with the token key. If nothing is stored the
// decoded text is empty and testToken is returned instead.
std::string Api2::getToken() {
  std::string token = base64_decode(engine::Prefs::shared().getString(TOKEN_KEY));
  Cipher::crypt(token, CipherKey::forToken());
  return token.empty() ? testToken : token;
}

void Api2::setToken(const std::string& token) {
  engine::Prefs::shared().setString(TOKEN_KEY, LocalTables::encode(token, CipherKey::forToken()));
}

std::string Api2::getUuid() { return Uuid::getUuid(); }

// Prefixes a fresh uuid with the stored user's id, so id_str "42" gives "42_" plus the uuid.
// Before a user row is stored, as at registration, a second uuid takes the place of the id.
std::string Api2::getTransactionId() {
  auto user = readUser();
  auto row = user.find("0");
  if (row != user.end()) {
    auto id = row->second.find("id_str");
    if (id != row->second.end()) return id->second + "_" + getUuid();
  }
  std::string first = getUuid();
  return first + "_" + getUuid();
}

// The lookups work on a copy of the table, so a missing row or field yields empty strings and adds
// nothing to the store.
std::map<std::string, std::string> Api2::getCurrentUuid() {
  auto row = readUser()["0"];
  return {{"uuid1", row["uuid1"]}, {"uuid2", row["uuid2"]}};
}

// Blanks only the two preference entries; statuses, lost requests and registration ids in memory
// stay until reset().
void Api2::eraseUserData() {
  engine::Prefs::shared().setString(LocalTables::DATA_KEY, "");
  engine::Prefs::shared().setString(TOKEN_KEY, "");
}

// ---- Requests and answers

void Api2::init() {
  baseUrl = configuredApiUrl();
  imageBaseUrl = configuredImageUrl();
  UnitImages::resetStatuses();
  clearApiStatus();
}

void Api2::reset() {
  apiStatus.clear();
  apiStatusNumber.clear();
  apiError.clear();
  masterApiNames.clear();
  unanswered.clear();
  pendingVersions.clear();
  ApiQueue::queue.clear();
  ApiQueue::apiNames.clear();
  registrationUuid1.clear();
  registrationUuid2.clear();
}

void Api2::setServerUrls(const std::string& api, const std::string& images) {
  configuredApiUrl() = api;
  configuredImageUrl() = images;
}

// An unknown name or a Local call returns before anything is posted, leaving its status as it was.
void Api2::request(const std::string& apiName, const std::string& first, const std::string& second) {
  const ApiCallInfo* info = ApiCallTable::byName(apiName);
  if (!info || info->body == ApiCallInfo::Body::Local) return;
  std::string tid = getTransactionId();
  post(*info, tid, payloadOf(*info, tid, first, second));
}

// A TokenOnly payload carries neither the tid nor the arguments. Other payloads include the tid,
// so resend() must pass the old one to get comparable text.
std::string Api2::payloadOf(const ApiCallInfo& info, const std::string& tid, const std::string& first,
                            const std::string& second) {
  return info.body == ApiCallInfo::Body::TokenOnly
             ? getEncodedToken(info.pair.type, info.pair.file)
             : getEncodedJson(info.pair.type, info.pair.file, requestFields(info, tid, first, second));
}

void Api2::post(const ApiCallInfo& info, const std::string& tid, const std::string& payload) {
  setParameterAndPost(info.pair.type, info.pair.file, info.name, baseUrl + info.path, payload, tid,
                      &Api2::ApiHttpResponse);
}

bool Api2::resend(int code, const std::string& first, const std::string& second) {
  const ApiCallInfo* info = ApiCallTable::byCode(code);
  const auto lost = info ? unanswered.find(info->name) : unanswered.end();
  if (lost == unanswered.end()) return start(code, first, second);
  // Holds its own reference, so the tid and payload stay valid even if the map entry is erased
  // while the request is being posted.
  const std::shared_ptr<ApiParams> last = lost->second;
  // Rebuilds the payload under the old tid to tell whether this is the same call. If buyItem "3"
  // was lost, asking for "3" with the same token matches and goes out under its old tid, while "4"
  // differs and gets a new one.
  if (payloadOf(*info, last->tid, first, second) != last->payload) return start(code, first, second);
  post(*info, last->tid, last->payload);
  return true;
}

bool Api2::start(int code, const std::string& first, const std::string& second) {
  // These three codes have their own operations and pollers. The same cases appear in statusOf()
  // and errorOf(), and the three switches must agree or a call would be started under one name and
  // polled under another.
  switch (code) {
    case API_GET_MASTER_VERSION: getMasterVersion(); return true;
    case API_GET_CUTIN_IMAGES: getCutinImages(); return true;
    case API_GET_FULL_SIZE_UNIT_IMAGES: getFullSizeUnitImages(); return true;
    default: break;
  }
  const ApiCallInfo* info = ApiCallTable::byCode(code);
  if (!info) return false;
  request(info->name, first, second);
  return true;
}

int Api2::statusOf(int code) {
  switch (code) {
    case API_GET_MASTER_VERSION: return getMasterVersionStatus();
    case API_GET_CUTIN_IMAGES: return getCutinImagesStatus();
    case API_GET_FULL_SIZE_UNIT_IMAGES: return getFullSizeUnitImagesStatus();
    default: break;
  }
  const ApiCallInfo* info = ApiCallTable::byCode(code);
  return info ? status(info->name) : API_STATUS_IDLE;
}

int Api2::errorOf(int code) {
  switch (code) {
    case API_GET_MASTER_VERSION: return getMasterVersionError();
    case API_GET_CUTIN_IMAGES: return getCutinImagesError();
    case API_GET_FULL_SIZE_UNIT_IMAGES: return getFullSizeUnitImagesError();
    default: break;
  }
  const ApiCallInfo* info = ApiCallTable::byCode(code);
  return info ? error(info->name) : API_ERROR_NONE;
}

// Uses find, so polling a name that was never requested reports idle without creating an entry.
int Api2::status(const std::string& apiName) {
  auto it = apiStatusNumber.find(apiName);
  return it == apiStatusNumber.end() ? API_STATUS_IDLE : it->second;
}

int Api2::error(const std::string& apiName) {
  auto it = apiError.find(apiName);
  return it == apiError.end() ? API_ERROR_NONE : it->second;
}

// Resets what pollers see but cancels nothing: a reply still on its way will later set its call to
// finished.
void Api2::clearApiStatus() {
  for (const auto& info : ApiCallTable::all()) {
    apiStatusNumber[info.name] = API_STATUS_IDLE;
    apiError[info.name] = API_ERROR_NONE;
  }
}

void Api2::setParameterAndPost(int type, int file, const std::string& apiName, const std::string& url,
                               const std::string& payload, const std::string& tid,
                               void (*callback)(const std::shared_ptr<ApiParams>&, const engine::HttpReply&)) {
  auto params = std::make_shared<ApiParams>();
  *params = ApiParams{type, file, apiName, url, tid, payload, callback, 0};
  // The queue entry is written before the send and without the token. It stays until finish()
  // erases it by tid, so a call that got no answer keeps its entry.
  ApiQueue::saveApiQueue(tid, {{"apiName", apiName}, {"data", QueuedPayload::withoutToken(payload, {type, file})}, {"tid", tid}});
  // The status is set before sending, so a completion that ran during the send would not have its
  // result overwritten.
  apiStatus[apiName] = tid;
  apiStatusNumber[apiName] = API_STATUS_SENT;
  apiError[apiName] = API_ERROR_NONE;
  ApiPostRequest(params);
}

void Api2::ApiPostRequest(const std::shared_ptr<ApiParams>& params) {
  auto& http = engine::Http::shared();
  http.setConnectTimeout(timeoutSecond);
  http.setReadTimeout(timeoutSecond);
  engine::HttpRequest request(engine::HttpRequest::Method::Post, params->url, "data=" + params->payload);
  request.setUserData(params.get());
  // The lambda shares ownership of params and keeps them alive until the reply arrives; the raw
  // pointer given as user data owns nothing.
  request.setCompletion([params](const engine::HttpReply& reply) { params->callback(params, reply); });
  http.send(std::move(request));
}

void Api2::ApiHttpResponse(const std::shared_ptr<ApiParams>& params, const engine::HttpReply& reply) {
  if (reply.status == 200 || reply.status == 401) {
    // The answer is stored before finish() marks the call finished, so a poller that sees the
    // finished status can already read the table.
    bool usable = handleStoredAnswer(*params, reply.body);
    finish(params->apiName, params->tid, usable ? API_ERROR_NONE : API_ERROR_REJECTED);
  } else if (reply.status == 400) {
    finish(params->apiName, params->tid, API_ERROR_REJECTED);
  } else if (params->count < retryCount) {
    ++params->count;
    ApiPostRequest(params);
  } else {
    engine::log("Api2: %s got no answer", params->apiName.c_str());
    // Kept for resend(). The status still becomes finished, so callers must read the error to tell
    // this from success.
    unanswered[params->apiName] = params;
    apiStatus.erase(params->apiName);
    apiStatusNumber[params->apiName] = API_STATUS_FINISHED;
    apiError[params->apiName] = API_ERROR_NO_ANSWER;
  }
}

// Closes a call the server has answered, whether accepted or refused. With the unanswered entry
// gone, a later resend() makes a new call with a new tid.
void Api2::finish(const std::string& apiName, const std::string& tid, int error) {
  unanswered.erase(apiName);
  ApiQueue::eraseApiQueue(tid);
  ApiQueue::eraseUserDefault(tid);
  apiStatus.erase(apiName);
  apiStatusNumber[apiName] = API_STATUS_FINISHED;
  apiError[apiName] = error;
}

// False when the answer cannot be used (a registration without a token, a version
// answer without its row, a master without rows), which the runner must see as a
// failure. A master the version check awaits is refused before it is stored when it
// has no rows, so the table the game holds and its version stay.
bool Api2::handleStoredAnswer(const ApiParams& params, const std::string& body) {
  const ApiCallInfo& info = callInfo(params.apiName);
  const bool awaited = pendingVersions.count(info.name) != 0;
  if (!info.table.empty() && !LocalTables::storeAnswer(info.table, body, {params.type, params.file}, awaited)) {
    // Drops the awaited version, so a later answer for this master is not recorded under it.
    pendingVersions.erase(info.name);
    return false;
  }
  // Registration and the version check report their own result and return here, without reaching
  // noteMasterStored().
  if (info.name == "registerUser") return storeToken(params, body);
  if (info.name == "getMasterVersion") return handleMasterVersion();
  if (info.name == "getNewNotice") NoticeBook::mergeNotices();
  if (info.name == "openNotice") NoticeBook::openNotice(body, params.type, params.file);
  noteMasterStored(info.name);
  return true;
}

bool Api2::storeToken(const ApiParams& params, const std::string& body) {
  std::string text = base64_decode(body);
  Cipher::crypt(text, params.type, params.file);
  rapidjson::Document doc;
  // Nesting is checked before parsing because rapidjson's default parser recurses, and very deep
  // input could exhaust the stack.
  if (!engine::JsonDepth::within(text)) return false;
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError() || !doc.IsObject()) return false;
  auto it = doc.FindMember("token");
  // A missing, non-string or empty token fails the registration and leaves the previously stored
  // token in place.
  if (it == doc.MemberEnd() || !it->value.IsString() || it->value.GetStringLength() == 0) return false;
  setToken(std::string(it->value.GetString(), it->value.GetStringLength()));
  return true;
}

void Api2::getUserDataSets() {
  // Clears the status of every call in the table, not just these three, so an earlier finished
  // status cannot make the new batch look complete.
  clearApiStatus();
  getUser();
  getUserUnits();
  getBattleClearFlag();
}

int Api2::getUserDataSetsStatus() { return combinedStatus({"getUser", "getUserUnits", "getBattleClearFlag"}); }

int Api2::getUserDataSetsError() { return largestError({"getUser", "getUserUnits", "getBattleClearFlag"}); }

// A batch is as far as its slowest call: finished only once every call has answered.
int Api2::combinedStatus(const std::vector<std::string>& names) {
  // Without this an empty list would return the starting value and look finished.
  if (names.empty()) return API_STATUS_IDLE;
  int result = API_STATUS_FINISHED;
  // Taking the minimum relies on the status constants rising from idle through sent to finished:
  // finished, sent, finished gives sent.
  for (const auto& name : names) result = std::min(result, status(name));
  return result;
}

// Relies on API_ERROR_NONE being the lowest error value. One failed call marks the whole batch,
// and of two different errors the numerically larger is reported.
int Api2::largestError(const std::vector<std::string>& names) {
  int result = API_ERROR_NONE;
  for (const auto& name : names) result = std::max(result, error(name));
  return result;
}
