/*
 * Decodes the next piece of stored text into the buffer and deciphers it in place.
 */
#include "api/codec/CipherTextStream.h"

#include <algorithm>

#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"

void CipherTextStream::refill() {
  size_ = at_ = 0;
  if (stopped_ || read_ == stored_.size()) return;
  std::size_t chars = std::min(PIECE_CHARS, stored_.size() - read_);
  size_ = base64_decode_into(piece_, stored_.data() + read_, chars, stopped_);
  read_ += chars;
  // Needs the piece's starting offset, so decoded_ grows only afterwards.
  Cipher::crypt(piece_, size_, pair_, decoded_);
  decoded_ += size_;
}
