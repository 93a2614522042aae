/*
 * Lets tests steer and inspect a running server core through JSON requests. Each path is bound to
 * a public method that takes text and returns a JSON string, and the HTTP status is derived from
 * that string alone. Grants and state reads hold the core's writer mutex, while clock and fault
 * requests go straight to the core's own objects.
 */
#include "server/ControlInterface.h"

#include <algorithm>

#include <httplib.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "server/QuestCalls.h"
#include "server/RequestLog.h"
#include "server/Rewards.h"
#include "server/SerialList.h"
#include "server/ServerCore.h"
#include "server/Statement.h"
#include "server/UnitStore.h"
#include "server/UserStore.h"

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// The word goes in unescaped, so callers pass plain fixed words. The key must stay first, because
// the reply helper tells an error by it.
std::string error(const std::string& what) { return "{\"error\":\"" + what + "\"}"; }
const std::string OK = "{\"ok\":true}";

// The iterative flag keeps deep nesting off the call stack. Anything but an object fails, since
// the member lookups that follow are valid only on one.
bool parse(const std::string& body, rapidjson::Document& doc) {
  doc.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
  return !doc.HasParseError() && doc.IsObject();
}

// A value of another type counts as missing: "5" in quotes or 1.5 yields the fallback.
long long integer(const rapidjson::Document& doc, const char* name, long long fallback) {
  return doc.HasMember(name) && doc[name].IsInt64() ? doc[name].GetInt64() : fallback;
}

std::string text(const rapidjson::Document& doc, const char* name) {
  return doc.HasMember(name) && doc[name].IsString() ? doc[name].GetString() : "";
}

void put(Writer& w, const char* key, long long v) {
  w.Key(key);
  w.Int64(v);
}

}  // namespace

// The handlers keep the this pointer, so this object must outlive the serving. The local reply is
// captured by copy for the same reason.
void ControlInterface::route(httplib::Server& server) {
  auto reply = [](httplib::Response& res, const std::string& json) {
    // Searching backwards from position 0 is a prefix test: {"error" gives 400, {"user" gives 200.
    res.status = json.rfind("{\"error\"", 0) == 0 ? 400 : 200;
    res.set_content(json, "application/json");
  };
  server.Post("/reset", [this, reply](const httplib::Request&, httplib::Response& res) { reply(res, reset()); });
  server.Post("/clock", [this, reply](const httplib::Request& q, httplib::Response& res) { reply(res, clock(q.body)); });
  server.Post("/grant", [this, reply](const httplib::Request& q, httplib::Response& res) { reply(res, grant(q.body)); });
  server.Post("/fault", [this, reply](const httplib::Request& q, httplib::Response& res) { reply(res, fault(q.body)); });
  server.Post("/faults/clear", [this, reply](const httplib::Request&, httplib::Response& res) { reply(res, clearFaults()); });
  server.Get("/state", [this, reply](const httplib::Request& q, httplib::Response& res) {
    reply(res, state(q.get_param_value("id_str")));
  });
}

std::string ControlInterface::reset() {
  core_.reset();
  return OK;
}

// The fields apply in a fixed order, whatever their order in the body: {"advance":5,"now":100}
// freezes at 100 and answers 105. An empty object only reads the clock.
std::string ControlInterface::clock(const std::string& body) {
  rapidjson::Document doc;
  if (!parse(body, doc)) return error("body");
  if (doc.HasMember("now")) core_.clock.freeze(integer(doc, "now", 0));
  if (doc.HasMember("advance")) core_.clock.advance(integer(doc, "advance", 0));
  if (doc.HasMember("resume")) core_.clock.resume();
  return "{\"now\":" + std::to_string(core_.clock.now()) + "}";
}

std::string ControlInterface::grant(const std::string& body) {
  rapidjson::Document doc;
  if (!parse(body, doc)) return error("body");
  std::lock_guard<std::mutex> lock(core_.writer);
  auto user = UserStore::byIdStr(core_.db, text(doc, "id_str"));
  if (!user) return error("no_user");
  // A next serial at or below an owned unit's would collide with it.
  long long nextSerial = integer(doc, "next_serial", user->nextSerial);
  long long lastOwned = 0;
  for (const auto& u : UnitStore::list(core_.db, user->id)) lastOwned = std::max(lastOwned, u.serial);
  // With 7 as the highest owned serial, 7 is refused and 8 accepted. A player without units has 0
  // here, so 1 is the lowest.
  if (nextSerial <= lastOwned || nextSerial > UnitStore::LAST_SERIAL + 1) return error("next_serial");
  core_.db.exec("BEGIN IMMEDIATE");
  // Set before the loop, because the grants take their serials from the user passed to them.
  user->nextSerial = nextSerial;
  for (long long unit : SerialList::contentIds(text(doc, "units"))) {
    if (!core_.content.hasUnit(unit) || !UnitStore::grant(core_.db, *user, unit)) {
      // One unknown or refused unit also undoes the units granted before it, and the user is not
      // saved.
      core_.db.exec("ROLLBACK");
      return error("unit");
    }
  }
  // Gold and crystal are added to the balance and cut at the cap, whereas stamina, ticket and exp
  // replace the old value.
  user->gold = std::min(Rewards::WALLET_CAP, user->gold + integer(doc, "gold", 0));
  user->crystal = std::min(Rewards::WALLET_CAP, user->crystal + integer(doc, "crystal", 0));
  if (doc.HasMember("stamina")) {
    user->stamina = integer(doc, "stamina", user->stamina);
    user->staminaStamp = core_.clock.now();
  }
  user->ticket = integer(doc, "ticket", user->ticket);
  user->exp = integer(doc, "exp", user->exp);
  UserStore::save(core_.db, *user);
  core_.db.exec("COMMIT");
  return OK;
}

std::string ControlInterface::state(const std::string& idStr) {
  // One lock spans all the queries, so no other holder of it can write between them.
  std::lock_guard<std::mutex> lock(core_.writer);
  auto user = UserStore::byIdStr(core_.db, idStr);
  if (!user) return error("no_user");
  rapidjson::StringBuffer out;
  Writer w(out);
  w.StartObject();
  w.Key("user");
  w.StartObject();
  w.Key("name");
  w.String(user->name.c_str());
  put(w, "exp", user->exp);
  put(w, "rank_id", user->rankId);
  put(w, "stamina", user->stamina);
  put(w, "stamina_max", user->staminaMax);
  put(w, "stamina_stamp", user->staminaStamp);
  put(w, "gold", user->gold);
  put(w, "crystal", user->crystal);
  put(w, "ticket", user->ticket);
  put(w, "unit_number", user->unitNumber);
  put(w, "deck_number", user->deckNumber);
  put(w, "starter_color", user->starterColor);
  w.EndObject();
  w.Key("units");
  w.StartArray();
  for (const auto& u : UnitStore::list(core_.db, user->id)) {
    w.StartObject();
    put(w, "serial", u.serial);
    put(w, "unit_id", u.unitId);
    put(w, "current_grade", u.currentGrade);
    put(w, "current_cost", u.currentCost);
    put(w, "skill_open_flag", u.skillOpenFlag);
    put(w, "protect", u.protect);
    w.EndObject();
  }
  w.EndArray();
  w.Key("clears");
  w.StartObject();
  for (long long b : core_.content.battleIds()) {
    long long n = QuestCalls::clearCount(core_.db, user->id, b);
    // Battles without a clear are left out, so a missing key means 0.
    if (n) put(w, std::to_string(b).c_str(), n);
  }
  w.EndObject();
  w.Key("book");
  w.StartObject();
  for (const auto& [unit, status] : UnitStore::book(core_.db, user->id)) put(w, std::to_string(unit).c_str(), status);
  w.EndObject();
  Statement s = core_.db.prepare("SELECT battle_id, open, continues FROM sessions WHERE user_id = ?");
  s.bind(user->id);
  w.Key("session");
  w.StartObject();
  // Without a session row the object stays empty, unlike a session whose open is 0.
  if (s.step()) {
    put(w, "battle_id", s.integer(0));
    put(w, "open", s.integer(1));
    put(w, "continues", s.integer(2));
  }
  w.EndObject();
  put(w, "request_log", RequestLog::count(core_.db, user->id));
  w.EndObject();
  return out.GetString();
}

std::string ControlInterface::fault(const std::string& body) {
  rapidjson::Document doc;
  if (!parse(body, doc)) return error("body");
  std::string target = text(doc, "target");
  std::string kind = text(doc, "kind");
  Fault f;
  f.remaining = static_cast<int>(integer(doc, "count", -1));
  if (kind == "delay") {
    f.kind = Fault::Kind::Delay;
    f.delaySeconds = static_cast<int>(integer(doc, "seconds", 11));
  } else if (kind == "drop") {
    f.kind = Fault::Kind::Drop;
  } else if (kind == "400" || kind == "401" || kind == "404" || kind == "500") {
    f.status = std::stoi(kind);
  } else {
    return error("kind");
  }
  // A count of 0 is refused because take() counts down only positive values, so 0 would act like
  // -1 and never run out. Kinds other than delay pass the range check with the default of 11
  // seconds.
  if (target.empty() || f.remaining == 0 || f.delaySeconds < 0 || f.delaySeconds > 60) return error("target");
  core_.faults.plant(target, f);
  return OK;
}

std::string ControlInterface::clearFaults() {
  core_.faults.clear();
  return OK;
}
