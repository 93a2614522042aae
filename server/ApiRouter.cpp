/*
 * Routes each client call by its path and makes state-changing calls repeatable. handle() answers
 * master data directly, and otherwise deciphers the payload and passes the fields to run(). There
 * one lock and one database transaction cover the token check, the search for an earlier reply
 * with the same tid, the handler and the storing of its reply. A re-sent call therefore gets the
 * first reply back instead of taking effect twice.
 */
#include "server/ApiRouter.h"

#include <cstdio>

#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"
#include "api/codec/Sha256.h"
#include "server/AccountCalls.h"
#include "server/BookCalls.h"
#include "server/FieldRules.h"
#include "server/LotteryCalls.h"
#include "server/NoticeCalls.h"
#include "server/QuestCalls.h"
#include "server/RequestLog.h"
#include "server/ShopCalls.h"
#include "server/UnitCalls.h"
#include "server/UserStore.h"
#include "server/content/ContentNames.h"

namespace {

// Reverses encode(): Base64 comes off first, then the same crypt call that enciphers also
// deciphers. The result is empty when the text does not parse as the expected fields.
std::optional<RequestFields> decodeFields(const std::string& payload, CipherPair pair) {
  std::string json = base64_decode(payload);
  Cipher::crypt(json, pair);
  return RequestJson::parseFields(json);
}

// Undoes the effect of a refused call but keeps the transaction, so the refusal is logged.
class Savepoint {
 public:
  // Needs the transaction to be open already. Outside one, SQLite would let the savepoint start
  // its own, and the RELEASE would commit it.
  explicit Savepoint(Database& db) : db_(db) { db_.exec("SAVEPOINT call"); }
  // ROLLBACK TO undoes the writes but leaves the savepoint open; the RELEASE in the destructor
  // ends it.
  void rollback() { db_.exec("ROLLBACK TO call"); }
  // Never throws: on a failed call the outer transaction is rolled back anyway.
  ~Savepoint() { sqlite3_exec(db_.handle(), "RELEASE call", nullptr, nullptr, nullptr); }

 private:
  Database& db_;
};

}  // namespace

ApiRouter::ApiRouter(ServerCore& core) : core_(core) {
  using A = Access;
  // Master routes carry no handler, because handle() answers them before run() could call one. The
  // last value of each route, changesState, decides whether replies are stored under their tid.
  for (const auto& m : content_names::masters()) routes_[m.path] = {nullptr, A::Master, false};
  routes_["user/getMasterVersion"] = {nullptr, A::Master, false};
  routes_["user/getOne"] = {AccountCalls::getOne, A::Token, false};
  routes_["user/checkName"] = {AccountCalls::checkName, A::Open, false};
  routes_["user/register"] = {AccountCalls::registerUser, A::Open, true};
  routes_["user/getCurrentToken"] = {AccountCalls::getCurrentToken, A::Open, false};
  routes_["quest/getBattleClearFlag"] = {QuestCalls::getBattleClearFlag, A::Token, false};
  routes_["quest/getQuestClearFlag"] = {QuestCalls::getQuestClearFlag, A::Token, false};
  routes_["quest/getStageClearFlag"] = {QuestCalls::getStageClearFlag, A::Token, false};
  routes_["quest/startBattle"] = {QuestCalls::startBattle, A::Token, true};
  routes_["quest/continue"] = {QuestCalls::battleContinue, A::Token, true};
  routes_["quest/clearBattle"] = {QuestCalls::clearBattle, A::Token, true};
  routes_["quest/clearBattleId"] = {QuestCalls::clearBattleId, A::Token, true};
  routes_["quest/clearContinueCount"] = {QuestCalls::clearContinueCount, A::Token, true};
  routes_["quest/clearQuest"] = {QuestCalls::acknowledge, A::Token, true};
  routes_["quest/clearStage"] = {QuestCalls::acknowledge, A::Token, true};
  routes_["unit/getUserUnits"] = {UnitCalls::getUserUnits, A::Token, false};
  routes_["unit/addUnitCost"] = {UnitCalls::addUnitCost, A::Token, true};
  routes_["unit/synthesize"] = {UnitCalls::synthesize, A::Token, true};
  routes_["unit/openSkill"] = {UnitCalls::openSkill, A::Token, true};
  routes_["unit/sellUnits"] = {UnitCalls::sellUnits, A::Token, true};
  routes_["unit/setProtect"] = {UnitCalls::setProtect, A::Token, true};
  routes_["unit/getCutinImageVersion"] = {UnitCalls::imageVersions, A::Token, false};
  routes_["unit/getFullSizeUnitImageVersion"] = {UnitCalls::imageVersions, A::Token, false};
  routes_["lottery/doLottery"] = {LotteryCalls::doLottery, A::Token, true};
  routes_["shop/buyItem"] = {ShopCalls::buyItem, A::Token, true};
  routes_["book/getBook"] = {BookCalls::getBook, A::Token, false};
  routes_["book/openPicture"] = {BookCalls::openPicture, A::Token, true};
  routes_["notice/getCount"] = {NoticeCalls::getCount, A::Token, false};
  routes_["notice/getNew"] = {NoticeCalls::getNew, A::Token, false};
  routes_["notice/open"] = {NoticeCalls::open, A::Token, true};
}

ApiReply ApiRouter::encode(const std::string& path, const ApiAnswer& answer) const {
  std::string text = answer.json;
  // The pair is dereferenced unchecked, so the path must have one; handle() gets here only for
  // paths found in routes_.
  Cipher::crypt(text, *CipherKey::forPath(path));
  return {answer.status, base64_encode(text)};
}

ApiReply ApiRouter::handle(const std::string& path, const std::string& body) {
  auto route = routes_.find(path);
  // Unknown paths get a final 400; a 404 would be re-sent by the client.
  if (route == routes_.end()) return {400, ""};
  // Master answers go out as the content store holds them, without reading the body, taking the
  // lock or enciphering here.
  if (route->second.access == Access::Master) return {200, *core_.content.masterAnswer(path)};
  static const std::string PREFIX = "data=";
  if (body.compare(0, PREFIX.size(), PREFIX) != 0) return encode(path, ApiAnswer::refuse("body"));
  // The payload arrives literally ("+" stays "+"): it is not form-decoded.
  std::string payload = body.substr(PREFIX.size());
  auto fields = decodeFields(payload, *CipherKey::forPath(path));
  if (!fields) return encode(path, ApiAnswer::refuse("payload"));
  return run(path, route->second, payload, std::move(*fields));
}

ApiReply ApiRouter::run(const std::string& path, const Route& route, const std::string& payload, RequestFields fields) {
  // Held until the reply is ready, so calls run one at a time on the shared connection and their
  // transactions cannot mix.
  std::lock_guard<std::mutex> lock(core_.writer);
  CallContext c{core_.db, core_.content, core_.clock.now(), core_.seed, path, std::move(fields), "", std::nullopt};
  c.tid = c.field("tid");
  if (!c.tid.empty() && !FieldRules::validTid(c.tid)) return encode(path, ApiAnswer::refuse("tid"));
  // A call without a tid still runs, but its reply is not stored, so a re-send would run it again.
  bool logged = route.changesState && !c.tid.empty();
  try {
    // IMMEDIATE takes SQLite's write lock at the start, so the checks below and the writes that
    // rest on them see the same state.
    core_.db.exec("BEGIN IMMEDIATE");
    if (route.access == Access::Token) {
      c.user = UserStore::byToken(core_.db, c.field("token"));
      if (!c.user) {
        core_.db.exec("ROLLBACK");
        logCall(path, c, 400);
        return encode(path, ApiAnswer::refuse("token"));
      }
    }
    // Taken before the handler runs, because registerUser sets c.user itself. A registration is
    // thus stored under user 0, and its re-send, also 0 at this point, matches.
    long long requester = c.user ? c.user->id : 0;
    std::string hash = Sha256::hex(payload);
    if (logged) {
      if (auto first = RequestLog::find(core_.db, c.tid)) {
        core_.db.exec("ROLLBACK");
        // A tid counts as a repeat only with the same path, payload and user. A purchase re-sent
        // unchanged gets its stored status and body, and the handler is not run; the same tid with
        // another payload is refused as tid_reused.
        bool same = first->path == path && first->payloadHash == hash && first->userId == requester;
        logCall(path, c, same ? first->status : 400);
        if (!same) return encode(path, ApiAnswer::refuse("tid_reused"));
        return {first->status, first->body};
      }
    }
    ApiReply reply;
    {
      // The block closes the savepoint before the reply is stored, so undoing a refused call
      // cannot remove its log row.
      Savepoint call(core_.db);
      ApiAnswer answer = route.handler(c);
      // Only a 400 is undone. The 401 from checkName passes through, and that handler writes
      // nothing.
      if (answer.status == 400) call.rollback();
      reply = encode(path, answer);
    }
    // Stored in the same transaction as the call's effects, so both are committed or neither is.
    // Refusals are stored too, and a re-send gets the same 400.
    if (logged) RequestLog::store(core_.db, c.tid, {requester, path, hash, reply.status, reply.body}, c.now);
    core_.db.exec("COMMIT");
    logCall(path, c, reply.status);
    return reply;
  } catch (const std::exception& e) {
    // Whatever failed, leave no transaction open behind: the next call must find a clean
    // connection. Nothing is logged, so a re-send runs the call again.
    if (!sqlite3_get_autocommit(core_.db.handle())) {
      sqlite3_exec(core_.db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    std::fprintf(stderr, "server: %s failed: %s\n", path.c_str(), e.what());
    return {500, ""};
  }
}

// The callers end their transaction before logging. A "-" stands for a call without a known user,
// such as one with a refused token.
void ApiRouter::logCall(const std::string& path, const CallContext& c, int status) const {
  // Path, user, tid and status only: never the token or the deciphered body.
  if (core_.quiet) return;
  std::fprintf(stderr, "server: %s user=%s tid=%s status=%d\n", path.c_str(), c.user ? c.user->idStr.c_str() : "-",
               FieldRules::printable(c.tid).c_str(), status);
}
