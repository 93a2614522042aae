// The property-list reader, and the particle files read from its values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/PlistReader.h"
#include "engine/fx/EmitterDef.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const engine::Variant plist = engine::PlistReader::parse(std::string(reinterpret_cast<const char*>(data), size));
  engine::EmitterDef::fromVariant(plist);
  return 0;
}
