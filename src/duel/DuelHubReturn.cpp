/*
 * Stores the page to open, then replaces the duel with a scene from the factory handed in earlier.
 */
#include "duel/DuelHubReturn.h"

#include "data/GameStatus.h"
#include "engine/nodes/Scene.h"
#include "engine/stage/Stage.h"

namespace {

DuelHubReturn::HubFactory& hubFactory() {
  // Made on first use, so setHubFactory does not depend on the order of static initialisation.
  static DuelHubReturn::HubFactory factory;
  return factory;
}

}  // namespace

void DuelHubReturn::setHubFactory(HubFactory factory) { hubFactory() = std::move(factory); }

bool DuelHubReturn::hasHubFactory() { return static_cast<bool>(hubFactory()); }

void DuelHubReturn::toHub(uint16_t page) {
  GameStatus::getInstance().returnPage = page;
  engine::Scene* hub = hubFactory() ? hubFactory()() : nullptr;
  // The page stays stored.
  if (!hub) return;
  engine::Stage::instance().replaceWithFade(hub, kFadeTime, {255, 255, 255});
}
