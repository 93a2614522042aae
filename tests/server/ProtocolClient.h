#pragma once
// A small client of the game protocol for tests: enciphers requests like the game does,
// deciphers answers with the pair of the requested path, and drives the test-control port.
#include <httplib.h>
#include <rapidjson/document.h>

#include <string>

#include "api/codec/RequestJson.h"

struct Reply {
  int status = 0;          // 0: no answer
  std::string body;        // as sent (Base64)
  std::string json;        // deciphered
  rapidjson::Document doc; // parsed json (an object when it parses)

  std::string field(const std::string& row, const std::string& name) const;
  std::size_t rows() const { return doc.IsObject() ? doc.MemberCount() : 0; }
};

class ProtocolClient {
 public:
  ProtocolClient(int apiPort, int controlPort);

  // POST with the fields as given (add "token" and "tid" yourself, or use call()).
  Reply post(const std::string& path, const RequestFields& fields);
  // POST with the raw body.
  Reply postRaw(const std::string& path, const std::string& body);
  // Adds the stored token and a new tid.
  Reply call(const std::string& path, RequestFields fields = {});
  Reply get(const std::string& path);

  // Registers a new player and keeps its token and id_str.
  void registerUser(const std::string& name);
  std::string newTid();
  static std::string newUuid();
  const std::string& token() const { return token_; }
  const std::string& idStr() const { return idStr_; }
  void setToken(const std::string& token) { token_ = token; }
  // From here on the tids start with the user's id, as the game's do once "user" is stored.
  void setIdStr(const std::string& idStr) { idStr_ = idStr; }

  std::string control(const std::string& path, const std::string& json);
  // The control state of the current player, parsed.
  rapidjson::Document state();
  std::string stateText();
  // Grants units ("1,2") or wallet through the control port.
  void grant(const std::string& json);

 private:
  httplib::Client api_;
  httplib::Client control_;
  std::string token_;
  std::string idStr_;
};
