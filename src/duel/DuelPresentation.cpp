#include "duel/DuelPresentation.h"

DuelPresentation::DuelPresentation(DuelBaseScene& scene)
    : gauges_(scene),
      cutins_(scene),
      startEnd_(scene),
      arrows_(scene),
      flights_(scene),
      hits_(scene),
      families_(scene),
      skills_(scene) {}

void DuelPresentation::Build() {
  gauges_.Build();
  cutins_.Build();
  arrows_.Build();
  hits_.Build();
}

// A pass's hit lands on the passing side itself, without particles.
void DuelPresentation::OnHit(const HitEvent& e) {
  if (e.attackerCard < 0) {
    flights_.OnPassHit(e);
  } else {
    hits_.SetAttackEffect(e);
  }
}
