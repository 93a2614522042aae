#pragma once
// A hub whose player lives on the local game server.
#include "SceneRig.h"
#include "scenes/SceneTop.h"
#include "scenes/TutorialStep.h"

// Runs a fresh hub at the tutorial step and waits, in wall time, until it has
// loaded the player and settled on its start page; null when it did not.
inline SceneTop* startHubAt(SceneRig& rig, int step) {
  GameStatus::getInstance().playerStatus.tutorialProgress = static_cast<uint8_t>(step);
  const bool replacing = rig.h.stage().runningScene() != nullptr;
  rig.h.run(SceneTop::createScene());
  if (replacing) rig.h.step();
  SceneTop* hub = rig.running<SceneTop>();
  if (!hub) return nullptr;
  const bool settled = rig.h.advanceUntilReal([hub] {
    return hub->apiManager().getNetworkState() == NETWORK_IDLE && !hub->switchLocked() &&
           hub->currentPage() != PAGE_NONE && hub->baseLayer()->isVisible();
  });
  return settled ? hub : nullptr;
}
