#pragma once
// The payload a queued record keeps: the request without its token, so that "api_queue"
// holds no copy of it. The token goes back in when the record is sent again; a record
// stored with its token (as older versions did) is sent as it is.
#include <string>

#include "api/codec/CipherKey.h"

class QueuedPayload {
 public:
  // The payload re-encoded without "token"; unchanged when it has none or does not decode.
  static std::string withoutToken(const std::string& payload, CipherPair pair);
  // The payload re-encoded with "token" added; unchanged when it has one or does not decode.
  static std::string withToken(const std::string& payload, CipherPair pair, const std::string& token);
};
