#pragma once
// The form in which requests, answers and the token travel and are stored: the bytes
// enciphered with a call's pair, then Base64. One pass each way, with no copy between the
// cipher and the Base64.
#include <string>

#include "api/codec/CipherKey.h"

class CipherText {
 public:
  static std::string encode(const std::string& plain, CipherPair pair);
  // Never fails, as base64_decode: text that is not Base64 gives shorter or meaningless bytes.
  static std::string decode(const std::string& stored, CipherPair pair);
};
