#pragma once
// The owned units: listing, synthesis, evolution, skill opening, sale and protect bits.
#include "server/ApiAnswer.h"
#include "server/CallContext.h"

class UnitCalls {
 public:
  static ApiAnswer getUserUnits(CallContext& c);
  static ApiAnswer addUnitCost(CallContext& c);
  static ApiAnswer synthesize(CallContext& c);
  static ApiAnswer openSkill(CallContext& c);
  static ApiAnswer sellUnits(CallContext& c);
  static ApiAnswer setProtect(CallContext& c);
  // Legacy image versions: every image at version 1.
  static ApiAnswer imageVersions(CallContext& c);
};
