#pragma once
// A solid draw command straight from a design rectangle, for the renderer tests.
#include "engine/base/Rect2.h"
#include "engine/base/Rgba.h"
#include "engine/gfx/DrawCommand.h"

inline engine::DrawCommand quad(engine::Rect2 r, engine::Rgba colour) {
  engine::DrawCommand c;
  c.corners[0] = {r.x, r.y};
  c.corners[1] = {r.maxX(), r.y};
  c.corners[2] = {r.maxX(), r.maxY()};
  c.corners[3] = {r.x, r.maxY()};
  c.colour = colour;
  return c;
}
