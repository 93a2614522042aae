#pragma once
// SHA-256 of a byte string, as 64 lower-case hex digits. Used to fingerprint request
// payloads and generated content.
#include <string>

class Sha256 {
 public:
  static std::string hex(const std::string& bytes);
};
