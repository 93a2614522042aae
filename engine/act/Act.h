/*
 * Declares the vocabulary for describing animations as nested calls, such as sequence({moveTo(1,
 * p), call(fn)}). Timed actions can be nested in sequence, together, repeat, onNode and the
 * easings, and the finished tree is given to an ActionRunner, which starts and steps it. As the
 * results are auto-released, one that is to outlive the next drain of the pool needs an owner.
 */
#pragma once
// Factory functions for every kind of action; each answers an auto-released
// action (d = seconds).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/act/Action.h"
#include "engine/act/Ease.h"
#include "engine/act/TimedAction.h"
#include "engine/base/Vec2.h"

namespace engine {
// A forward declaration is enough, as only pointers to Node appear here.
class Node;
}

namespace engine::act {

// In each pair To names the final value and By a change from the value at the start: from x = 10,
// moveTo x = 50 ends at 50 and moveBy x = 50 at 60.
TimedAction* moveTo(double d, Vec2 p);
TimedAction* moveBy(double d, Vec2 delta);
TimedAction* scaleTo(double d, float s);
TimedAction* scaleTo(double d, float sx, float sy);
TimedAction* scaleBy(double d, float s);
TimedAction* scaleBy(double d, float sx, float sy);
TimedAction* fadeIn(double d);
TimedAction* fadeOut(double d);
TimedAction* fadeTo(double d, uint8_t opacity);
TimedAction* tintTo(double d, uint8_t r, uint8_t g, uint8_t b);
TimedAction* tintBy(double d, int dr, int dg, int db);
TimedAction* jumpTo(double d, Vec2 p, float height, int jumps);
TimedAction* jumpBy(double d, Vec2 delta, float height, int jumps);
// The control points follow the same rule as the end: absolute here, offsets from the start point
// in bezierBy.
TimedAction* bezierTo(double d, Vec2 c1, Vec2 c2, Vec2 end);
TimedAction* bezierBy(double d, Vec2 c1, Vec2 c2, Vec2 end);
TimedAction* delay(double d);

TimedAction* sequence(std::vector<TimedAction*> children);
TimedAction* sequence(std::initializer_list<TimedAction*> children);
TimedAction* together(std::vector<TimedAction*> children);
TimedAction* together(std::initializer_list<TimedAction*> children);
TimedAction* repeat(TimedAction* child, int times);
// Answers a plain Action, so the type system keeps an endless action out of sequence, together,
// repeat and the easings.
Action* repeatForever(TimedAction* child);

TimedAction* show();
TimedAction* hide();
TimedAction* place(Vec2 p);
TimedAction* call(std::function<void()> fn);
// Detaches the target with clean-up.
TimedAction* removeSelf();
// Runs `inner` on `node` (retained) instead of the runner's target.
TimedAction* onNode(Node* node, TimedAction* inner);

TimedAction* eased(TimedAction* inner, Ease curve);
TimedAction* easeIn(TimedAction* inner, double rate);
TimedAction* easeOut(TimedAction* inner, double rate);
TimedAction* easeInOut(TimedAction* inner, double rate);
TimedAction* sineIn(TimedAction* inner);
TimedAction* sineOut(TimedAction* inner);
TimedAction* sineInOut(TimedAction* inner);
TimedAction* expoIn(TimedAction* inner);
TimedAction* expoOut(TimedAction* inner);
TimedAction* expoInOut(TimedAction* inner);
TimedAction* backOut(TimedAction* inner);

}  // namespace engine::act
