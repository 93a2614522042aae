#pragma once
// The fixed rows of the live client: one per API name, with the call's code,
// path, stored table, the fields its readers extract and the shape of its body.
// Built once and never changed, so the readers may use it from any thread.
#include <string>
#include <vector>

#include "api/codec/CipherKey.h"

struct ApiCallInfo {
  enum class Body {
    TokenOnly,    // {"token"}; a tid is still made for the queue and the status
    TokenAndTid,  // "token", "tid" and the arguments
    NoToken,      // "tid" and the arguments (the name check)
    Register,     // "name", two new UUIDs, "carrier_id" and "tid"
    Local,        // names a local table only; never posted
  };

  int code = 0;
  std::string name;
  std::string path;   // below the API base URL; empty for Local
  std::string table;  // stored table, empty when the answer is not kept
  std::vector<std::string> fields;
  Body body = Body::TokenAndTid;
  std::string first;   // member name of the runner's first argument
  std::string second;  // and of its second
  CipherPair pair;
};

class ApiCallTable {
 public:
  // Every row, in table order.
  static const std::vector<ApiCallInfo>& all();
  // Null for unknown names and codes.
  static const ApiCallInfo* byName(const std::string& name);
  static const ApiCallInfo* byCode(int code);
};
