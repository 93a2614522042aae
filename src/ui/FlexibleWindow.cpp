/*
 * Draws a window frame of any size from nine pictures, which init loads in order and setWindowSize
 * stretches and places. init must have succeeded first, as the sizing indexes all nine pieces.
 */
#include "ui/FlexibleWindow.h"

#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/nodes/Sprite.h"

namespace {
constexpr int kPieces = 9;
}

FlexibleWindow* FlexibleWindow::create() { return engine::make<FlexibleWindow>(); }

bool FlexibleWindow::init() {
  for (int i = 0; i < kPieces; ++i) {
    engine::Sprite* piece = engine::Sprite::createNamed(engine::strf("window_%02d.png", i + 1));
    if (!piece) return false;
    piece->setAnchor({0, 0});
    add(piece);
    pieces_.push_back(piece);
  }
  return true;
}

void FlexibleWindow::setWindowSize(engine::Size2 size) {
  setContentSize(size);
  auto w = [this](int i) { return pieces_[i]->contentSize().w; };
  auto h = [this](int i) { return pieces_[i]->contentSize().h; };

  float sx = 1;
  // With corners 40 wide and an edge 20 wide, a window of 500 gives (500 - 80) / 20 = 21. The top
  // row's scale serves all three rows, so their pictures should match in width.
  if (w(0) + w(2) <= size.w) sx = (size.w - w(0) - w(2)) / w(1);
  for (int i : {1, 4, 7}) pieces_[i]->setScaleX(sx);
  float sy = 1;
  if (h(0) + h(6) <= size.h) sy = (size.h - h(0) - h(6)) / h(3);
  for (int i : {3, 4, 5}) pieces_[i]->setScaleY(sy);

  // Pieces are numbered from the top but placed from the bottom, so the top row starts above the
  // lower corner and the stretched side.
  const float top = h(6) + sy * h(3);
  pieces_[0]->setPosition(0, top);
  pieces_[1]->setPosition(w(0), top);
  pieces_[2]->setPosition(w(0) + sx * w(1), top);
  pieces_[3]->setPosition(0, h(6));
  pieces_[4]->setPosition(w(3), h(6));
  pieces_[5]->setPosition(w(3) + sx * w(4), h(6));
  pieces_[6]->setPosition(0, 0);
  pieces_[7]->setPosition(w(6), 0);
  pieces_[8]->setPosition(w(6) + sx * w(7), 0);
}
