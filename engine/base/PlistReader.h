#pragma once
// Reads XML property lists into a Variant: dict -> map, array -> array,
// string/date -> string, integer -> int, real -> double, true/false -> bool,
// data -> string of the decoded bytes.
#include <string>

#include "engine/base/Variant.h"

namespace engine {

class PlistReader {
 public:
  // A null Variant when the text is not a property list; the reason is logged.
  static Variant parse(const std::string& xml);
  // Resolves name through the search paths of Files::shared().
  static Variant readFile(const std::string& name);
};

}  // namespace engine
