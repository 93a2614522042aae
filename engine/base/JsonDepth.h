#pragma once
// The nesting of JSON text, measured without parsing it. The JSON reader recurses once per
// level, so text from outside (a server answer, a file anyone can edit) is checked before it
// is parsed: a few hundred thousand "[" would otherwise exhaust the stack.
#include <cstddef>
#include <string>

namespace engine {

class JsonDepth {
 public:
  // Far deeper than any table, settings file or armature the game reads.
  static constexpr int MAX = 64;

  // False when arrays and objects nest deeper than limit; brackets inside strings do not count.
  static bool within(const std::string& text, int limit = MAX);
};

}  // namespace engine
