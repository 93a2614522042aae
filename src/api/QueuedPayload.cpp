/*
 * Takes the token out of a request payload or puts one in: the payload is decoded to its fields,
 * changed and encoded again with the same pair.
 */
#include "api/QueuedPayload.h"

#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"
#include "api/codec/RequestJson.h"

namespace {

// The request's members, or nothing when the payload is not one object of texts.
std::optional<RequestFields> decode(const std::string& payload, CipherPair pair) {
  std::string text = base64_decode(payload);
  Cipher::crypt(text, pair);
  return RequestJson::parseFields(text);
}

}  // namespace

std::string QueuedPayload::withoutToken(const std::string& payload, CipherPair pair) {
  auto fields = decode(payload, pair);
  // erase reports 0 when there is no token, and the payload then keeps its exact bytes.
  if (!fields || fields->erase("token") == 0) return payload;
  return RequestJson::getEncodedJson(pair.type, pair.file, *fields);
}

std::string QueuedPayload::withToken(const std::string& payload, CipherPair pair, const std::string& token) {
  auto fields = decode(payload, pair);
  // emplace does not overwrite, so a token already there stays, even an empty one.
  if (!fields || !fields->emplace("token", token).second) return payload;
  return RequestJson::getEncodedJson(pair.type, pair.file, *fields);
}
