/*
 * Builds armatures from definitions looked up by name in the shared rig library, and can set one
 * up as an effect that detaches itself when a movement completes.
 */
#include "ui/ExtendArmature.h"

#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/fx/RigLibrary.h"

const std::string ExtendArmature::PUNISH_FILE_NAME = "tunder";
const std::string ExtendArmature::FLASH_FILE_NAME = "NewAnimation14";

ExtendArmature* ExtendArmature::create(const std::string& name) {
  auto def = engine::RigLibrary::shared().find(name);
  if (!def) {
    engine::log("Rig: no armature named %s is loaded", name.c_str());
    return nullptr;
  }
  return engine::make<ExtendArmature>(std::move(def));
}

ExtendArmature* ExtendArmature::create() {
  // An empty definition skips the library lookup, so this form cannot fail for want of a loaded
  // name.
  return engine::make<ExtendArmature>(std::make_shared<const engine::RigDef>());
}

ExtendArmature* ExtendArmature::createEffectArmature(const std::string& name, engine::Vec2 position, float order) {
  ExtendArmature* armature = create(name);
  if (!armature) return nullptr;
  // Captures nothing and works on the rig it is handed. Detaching may release that rig, so nothing
  // should touch it afterwards.
  armature->onMovement = [](engine::Rig& rig, engine::RigMovementEvent type, const std::string&) {
    if (type == engine::RigMovementEvent::Complete) rig.detach(true);
  };
  armature->setPosition(position);
  armature->SetGlobalZOrder(order);
  return armature;
}

void ExtendArmature::SetGlobalZOrder(float) {
  for (size_t slot = 0; slot < slotCount(); ++slot)
    for (const std::string& display : displays(slot))
      if (display.empty()) engine::log("armature display null !!!");
}
