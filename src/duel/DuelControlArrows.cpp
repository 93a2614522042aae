/*
 * Marks the possible moves of a side 0 card with up to two looping arrows. Build must run first,
 * since the other methods dereference both sprites; SetControlArrow then asks the scene what is
 * allowed and show starts each loop.
 */
#include "duel/DuelControlArrows.h"

#include "duel/DuelBaseScene.h"
#include "engine/act/Act.h"

namespace act = engine::act;

void DuelControlArrows::Build() {
  if (arrows_[0]) return;
  for (auto& arrow : arrows_) {
    arrow = engine::Sprite::createNamed("unit_arrow_summon.png");
    arrow->setVisible(false);
    scene_.getUnitLayer()->add(arrow.get(), Z_ARROW);
  }
}

void DuelControlArrows::SetControlArrow(int card, bool hand) {
  // Stops the previous card's loops first, so no old movement runs on beside a new one.
  HideControlArrow();
  const Unit* unit = scene_.getCard(0, card);
  const engine::Vec2 at = unit->position();
  if (hand) {
    if (scene_.IsSummonNormal(0, card) != -1) {
      show(0, "unit_arrow_summon.png", {at.x, at.y + kStep}, kStep);
    } else if (scene_.IsSummonAddress(0, card) != -1) {
      // Starts 120 above the card and sinks to 60 above it, then jumps back.
      show(1, "unit_arrow_special.png", {at.x, at.y + 2 * kStep}, -kStep);
    }
    return;
  }
  if (unit->getState() != Unit::STATE_ACTIVE) return;
  if (unit->IsAttack()) show(0, "unit_arrow_attack.png", {at.x, at.y + kStep}, kStep);
  if (scene_.SkillUsable(0, card)) show(1, "unit_arrow_skill.png", {at.x, at.y - kStep}, -kStep);
}

void DuelControlArrows::show(int i, const char* frame, engine::Vec2 from, float by) {
  engine::Sprite* arrow = arrows_[i].get();
  arrow->showFrame(frame);
  arrow->setPosition(from);
  arrow->setVisible(true);
  arrow->run(act::repeatForever(act::sequence({act::moveBy(kMoveTime, {0, by}), act::place(from)})));
}

void DuelControlArrows::HideControlArrow() {
  for (auto& arrow : arrows_) {
    arrow->stopActions();
    arrow->setVisible(false);
  }
}
