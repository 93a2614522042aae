#pragma once
// An armature that can play a one-shot effect and leave its parent when the
// movement completes; the names of the duel's two effect armatures.
#include <string>

#include "engine/base/Vec2.h"
#include "engine/fx/Rig.h"

class ExtendArmature : public engine::Rig {
 public:
  static const std::string PUNISH_FILE_NAME;
  static const std::string FLASH_FILE_NAME;

  // Null when no loaded armature has the name.
  static ExtendArmature* create(const std::string& name);
  // No slots, no movements.
  static ExtendArmature* create();
  // Removes itself on the "complete" of its movement (never on a loop). Not
  // started: the caller plays the movement it wants once it is on a layer.
  static ExtendArmature* createEffectArmature(const std::string& name, engine::Vec2 position, float order);

  using Rig::Rig;

  // Reports every missing display; the drawing order stays as it is.
  void SetGlobalZOrder(float order);
};
