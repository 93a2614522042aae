#pragma once
// The duel's one way back up to the hub. The hub scene lives in the layer above the duel,
// so the game hands its factory in at start; without one a return only stores the page.
#include <cstdint>
#include <functional>

namespace engine {
class Scene;
}

class DuelHubReturn {
 public:
  using HubFactory = std::function<engine::Scene*()>;
  static constexpr double kFadeTime = 1.0;

  static void setHubFactory(HubFactory factory);
  static bool hasHubFactory();
  // The hub opens the page at its start (GameStatus::returnPage); a new hub replaces the
  // running scene through a fade through white.
  static void toHub(uint16_t page);
};
