#pragma once
// New version-4 UUIDs as lowercase 8-4-4-4-12 text, from the kernel random
// source. Tests inject a sequence: its entries are answered in order, then
// fresh random UUIDs again.
#include <string>
#include <vector>

namespace engine {

class UuidSource {
 public:
  static std::string next();
  static void inject(std::vector<std::string> sequence);
  static void reset();  // drops what is left of an injected sequence
  // A random UUID, bypassing any injected sequence.
  static std::string random();
};

}  // namespace engine
