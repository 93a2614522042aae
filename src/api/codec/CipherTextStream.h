#pragma once
// The plain bytes of a stored text (Base64 of enciphered bytes) as a RapidJSON input
// stream, decoded and deciphered a piece at a time: a parse reads a large table without
// its text ever being decoded whole.
#include <cstddef>
#include <string>

#include "api/codec/Base64.h"
#include "api/codec/CipherKey.h"

class CipherTextStream {
 public:
  using Ch = char;

  // The stored text must outlive the stream.
  CipherTextStream(const std::string& stored, CipherPair pair) : stored_(stored), pair_(pair) {}

  Ch Peek() {
    if (at_ == size_) refill();
    return at_ == size_ ? '\0' : piece_[at_];
  }
  Ch Take() {
    Ch c = Peek();
    if (at_ < size_) ++at_;
    return c;
  }
  std::size_t Tell() const { return decoded_ - size_ + at_; }

  // The write side of the stream concept, used only by in-place parsing.
  Ch* PutBegin() { return nullptr; }
  void Put(Ch) {}
  void Flush() {}
  std::size_t PutEnd(Ch*) { return 0; }

 private:
  static constexpr std::size_t PIECE_CHARS = 4096;

  void refill();

  const std::string& stored_;
  CipherPair pair_;
  char piece_[base64_decoded_capacity(PIECE_CHARS)];
  std::size_t read_ = 0;     // characters of the stored text decoded so far
  std::size_t decoded_ = 0;  // bytes decoded so far
  std::size_t size_ = 0;     // bytes in the piece
  std::size_t at_ = 0;       // next byte of the piece
  bool stopped_ = false;
};
