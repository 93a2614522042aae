#pragma once
// Writes a Variant as an XML property list, the format PlistReader reads: maps as dicts in
// key order, so the same value always gives the same bytes.
#include <string>

#include "engine/base/Variant.h"

class PlistWriter {
 public:
  static std::string write(const engine::Variant& root);
};
