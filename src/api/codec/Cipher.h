#pragma once
// The keystream cipher of requests, answers, stored tables, the token and the image files.
// Symmetric and length-preserving; enciphered text may hold zero bytes.
#include <cstdint>
#include <string>

#include "api/codec/CipherKey.h"

class Cipher {
 public:
  // (type * 2^24 + file * 2^12 + offset) * multiplier, modulo 2^32.
  static std::uint32_t getKey(int type, int file, unsigned long offset);
  static void crypt(std::string& text, int type, int file);
  static void crypt(std::string& text, CipherPair pair) { crypt(text, pair.type, pair.file); }
};
