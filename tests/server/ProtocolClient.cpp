/*
 * Builds enciphered posts for the game API, decodes the answers and keeps one player's token and
 * id_str between calls. post() encodes the fields and hands them to postRaw(), which deciphers the
 * answer with the pair of the same path; call() puts the token and a new tid in first. The token
 * comes from registerUser() or setToken(), so one of them goes before call(). grant() and state()
 * use the second port and name the player by idStr_.
 */
#include "ProtocolClient.h"

#include <atomic>
#include <cstdio>

#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"
#include "api/codec/CipherKey.h"

std::string Reply::field(const std::string& row, const std::string& name) const {
  if (!doc.IsObject() || !doc.HasMember(row.c_str())) return "<no row>";
  const auto& r = doc[row.c_str()];
  if (!r.IsObject() || !r.HasMember(name.c_str()) || !r[name.c_str()].IsString()) return "<no field>";
  return r[name.c_str()].GetString();
}

ProtocolClient::ProtocolClient(int apiPort, int controlPort) : api_("127.0.0.1", apiPort), control_("127.0.0.1", controlPort) {
  api_.set_read_timeout(30, 0);
  control_.set_read_timeout(30, 0);
}

Reply ProtocolClient::postRaw(const std::string& path, const std::string& body) {
  Reply r;
  auto res = api_.Post(("/api/1.0/" + path).c_str(), body, "application/x-www-form-urlencoded");
  if (!res) return r;
  r.status = res->status;
  r.body = res->body;
  r.json = base64_decode(r.body);
  // Cipher::crypt works in place. A path without a pair leaves json as the plain Base64-decoded
  // bytes.
  if (auto pair = CipherKey::forPath(path)) Cipher::crypt(r.json, *pair);
  r.doc.Parse(r.json.c_str());
  return r;
}

Reply ProtocolClient::post(const std::string& path, const RequestFields& fields) {
  auto pair = CipherKey::forPath(path);
  // A path without a pair still gets a body, so that the server's refusal of it can be tested.
  CipherPair p = pair ? *pair : CipherPair{1, 1};
  return postRaw(path, "data=" + RequestJson::getEncodedJson(p.type, p.file, fields));
}

std::string ProtocolClient::newUuid() {
  // Unique across every client of the test program, like real UUIDs.
  static std::atomic<int> counter{0};
  char uuid[40];
  std::snprintf(uuid, sizeof uuid, "00000000-0000-4000-8000-%012d", ++counter);
  return uuid;
}

std::string ProtocolClient::newTid() { return (idStr_.empty() ? newUuid() : idStr_) + "_" + newUuid(); }

Reply ProtocolClient::call(const std::string& path, RequestFields fields) {
  fields["token"] = token_;
  fields["tid"] = newTid();
  return post(path, fields);
}

Reply ProtocolClient::get(const std::string& path) {
  Reply r;
  auto res = api_.Get(("/" + path).c_str());
  if (!res) return r;
  r.status = res->status;
  r.body = res->body;
  return r;
}

void ProtocolClient::registerUser(const std::string& name) {
  // A leftover id would prefix the tid of the new registration; once cleared, newTid() uses a
  // fresh uuid instead.
  idStr_.clear();
  Reply reg = post("user/register",
                   {{"carrier_id", "2"}, {"name", name}, {"tid", newTid()}, {"uuid1", newUuid()}, {"uuid2", newUuid()}});
  token_ = reg.doc.IsObject() && reg.doc.HasMember("token") ? reg.doc["token"].GetString() : "";
  Reply user = call("user/getOne");
  idStr_ = user.field("0", "id_str");
}

std::string ProtocolClient::control(const std::string& path, const std::string& json) {
  auto res = control_.Post(path.c_str(), json, "application/json");
  return res ? res->body : "";
}

std::string ProtocolClient::stateText() {
  auto res = control_.Get(("/state?id_str=" + idStr_).c_str());
  return res ? res->body : "";
}

rapidjson::Document ProtocolClient::state() {
  rapidjson::Document doc;
  doc.Parse(stateText().c_str());
  return doc;
}

void ProtocolClient::grant(const std::string& json) {
  std::string body = json;
  // Position 1 is just behind the opening brace, so json has to start with it: {"gold":5} becomes
  // {"id_str":"7","gold":5}. An empty {} has size 2 and gets no comma.
  body.insert(1, "\"id_str\":\"" + idStr_ + "\"" + (json.size() > 2 ? "," : ""));
  control("/grant", body);
}
