// Api's requests with a transaction id: the table of them, sending, their
// answers by kind, the re-sends and the queue kept in the preferences.
#include <rapidjson/document.h>

#include "api/Api.h"
#include "api/Api2.h"
#include "api/ApiInternal.h"
#include "api/NoticeBook.h"
#include "engine/base/JsonDepth.h"
#include "engine/platform/Prefs.h"

using namespace ApiInternal;

namespace {

std::string queueKey(std::size_t index) { return Api::QUEUE_KEY_PREFIX + std::to_string(index); }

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
