/*
 * Hands out UUID text, first from an injected queue and then from kernel randomness. The queue is
 * shared by the process and guarded by a mutex; next takes from its front and falls back to
 * random.
 */
#include "engine/base/UuidSource.h"

#include <sys/random.h>

#include <cstdint>
#include <deque>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {

namespace {

struct Injected {
  std::mutex mutex;
  std::deque<std::string> sequence;
};

Injected& injected() {
  static Injected state;
  return state;
}

bool fillRandom(uint8_t* bytes, size_t count) {
  size_t got = 0;
  while (got < count) {
    // getrandom may deliver fewer bytes than asked, so the loop asks for the rest; an error gives
    // up.
    const ssize_t n = getrandom(bytes + got, count - got, 0);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string UuidSource::random() {
  uint8_t b[16] = {};
  if (!fillRandom(b, sizeof b)) {
    log("UuidSource: kernel random source failed");
    // Callers must expect an empty string when no randomness is available.
    return {};
  }
  // Only the high four bits are replaced: 0xAB becomes 0x4B.
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return strf("%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
              b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7],
              b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}

std::string UuidSource::next() {
  auto& in = injected();
  {
    std::lock_guard<std::mutex> lock(in.mutex);
    if (!in.sequence.empty()) {
      std::string out = std::move(in.sequence.front());
      in.sequence.pop_front();
      // Returning inside the block leaves random() to run without the lock.
      return out;
    }
  }
  return random();
}

void UuidSource::inject(std::vector<std::string> sequence) {
  auto& in = injected();
  std::lock_guard<std::mutex> lock(in.mutex);
  // Replaces whatever was left of an earlier sequence instead of adding to it.
  in.sequence.assign(sequence.begin(), sequence.end());
}

void UuidSource::reset() { inject({}); }

}  // namespace engine
