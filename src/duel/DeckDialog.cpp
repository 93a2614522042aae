/*
 * Fills the scroll area of a pile dialog with one card back for each card left. Places follow the
 * index, so a back without a picture leaves its place empty.
 */
#include "duel/DeckDialog.h"

#include "engine/base/Make.h"
#include "engine/nodes/Sprite.h"

DeckDialog* DeckDialog::create(int count, int z) { return engine::make<DeckDialog>(count, z); }

bool DeckDialog::init() {
  if (!buildFrame({kWindowHeight, 0.5f, 80, 60}, count_)) return false;
  engine::Layer* content = getScrollLayer();
  const float height = content->contentSize().h;
  for (int i = 0; i < count_; ++i) {
    engine::Sprite* back = engine::Sprite::createNamed(kCardBack);
    if (!back) continue;
    back->setPosition(GridPlace(i, height));
    back->setVisible(true);
    content->add(back);
  }
  content->setGlobalZ(float(z_ + kScrollZAbove));
  return true;
}
