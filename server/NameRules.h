#pragma once
// Player names: 1 to 8 code points of valid UTF-8 and no control characters.
#include <string>

class NameRules {
 public:
  static constexpr int MAX_CODE_POINTS = 8;
  static bool valid(const std::string& name);
};
