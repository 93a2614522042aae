#pragma once
// The keystream cipher of requests, answers, stored tables, the token and the image files.
// Symmetric and length-preserving; enciphered text may hold zero bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "api/codec/CipherKey.h"

class Cipher {
 public:
  // (type * 2^24 + file * 2^12 + offset) * multiplier, modulo 2^32.
  static std::uint32_t getKey(int type, int file, unsigned long offset);
  static void crypt(std::string& text, int type, int file);
  static void crypt(std::string& text, CipherPair pair) { crypt(text, pair.type, pair.file); }
  // The bytes are the piece of a text that starts at offset: a text may be enciphered in
  // pieces, each with its own offset.
  static void crypt(char* bytes, std::size_t size, CipherPair pair, std::size_t offset);
};
