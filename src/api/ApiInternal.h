#pragma once
// The helpers that Api's files share: the cipher pair of a path, the live
// client's entry of a request, an answer deciphered and a record's field.
#include <string>

#include "api/Api.h"
#include "api/ApiCallTable.h"
#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"
#include "api/codec/CipherKey.h"

namespace ApiInternal {

inline CipherPair pairOf(const std::string& path) { return CipherKey::forPath(path).value_or(CipherPair{}); }

inline const ApiCallInfo& live(const std::string& apiName) { return *ApiCallTable::byName(apiName); }

inline std::string decode(const std::string& body, CipherPair pair) {
  std::string text = base64_decode(body);
  Cipher::crypt(text, pair);
  return text;
}

inline std::string field(const Api::Record& record, const std::string& name) {
  auto it = record.find(name);
  return it == record.end() ? std::string() : it->second;
}

}  // namespace ApiInternal
