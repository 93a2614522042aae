// The armature reader, and the poses of every slot of every movement it accepts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/fx/RigDef.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto def = engine::RigDef::fromJson(std::string(reinterpret_cast<const char*>(data), size));
  if (!def) return 0;
  for (const auto& movement : def->movements) {
    for (std::size_t slot = 0; slot < def->slots.size(); ++slot) {
      for (float frame : {-1.0f, 0.0f, 0.5f, float(movement.frames) / 2, float(movement.frames), 1e9f}) {
        def->poseAt(movement, int(slot), frame);
      }
    }
  }
  return 0;
}
