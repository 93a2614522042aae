#pragma once
// A solid draw command straight from a design rectangle, and a frame whose
// pixels are design units, for the renderer tests.
#include "engine/base/Rect2.h"
#include "engine/base/Rgba.h"
#include "engine/gfx/DrawCommand.h"
#include "engine/stage/View.h"

inline engine::DrawCommand quad(engine::Rect2 r, engine::Rgba colour) {
  engine::DrawCommand c;
  c.corners[0] = {r.x, r.y};
  c.corners[1] = {r.maxX(), r.y};
  c.corners[2] = {r.maxX(), r.maxY()};
  c.corners[3] = {r.x, r.maxY()};
  c.colour = colour;
  return c;
}

inline engine::View viewOf(float w, float h) {
  engine::View v;
  v.setFrameSize({w, h});
  v.fitDesign(w, h, engine::FitPolicy::ShowAll);
  return v;
}
