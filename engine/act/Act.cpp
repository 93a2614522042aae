/*
 * Builds each action with make and hands it back as a raw pointer. The To and By variants share
 * one class and differ in a final flag, false for an absolute goal and true for a relative one.
 * Composite actions first turn their children into owning pointers, instant ones wrap a small
 * closure over the target node, and the named easings all pass through eased() with a curve from
 * the ease namespace.
 */
#include "engine/act/Act.h"

#include "engine/act/BezierAction.h"
#include "engine/act/DelayAction.h"
#include "engine/act/EaseAction.h"
#include "engine/act/FadeAction.h"
#include "engine/act/InstantAction.h"
#include "engine/act/JumpAction.h"
#include "engine/act/MoveAction.h"
#include "engine/act/OnNode.h"
#include "engine/act/Repeat.h"
#include "engine/act/RepeatForever.h"
#include "engine/act/ScaleAction.h"
#include "engine/act/Sequence.h"
#include "engine/act/TintAction.h"
#include "engine/act/Together.h"
#include "engine/base/Make.h"
#include "engine/nodes/Node.h"

namespace engine::act {

namespace {
// Takes ownership of the children in their given order and drops nulls, so {a, nullptr, b} becomes
// a list of two. Callers can therefore leave an optional step null.
std::vector<RcPtr<TimedAction>> held(const std::vector<TimedAction*>& list) {
  std::vector<RcPtr<TimedAction>> out;
  for (TimedAction* a : list)
    if (a) out.emplace_back(a);
  return out;
}
}  // namespace

TimedAction* moveTo(double d, Vec2 p) { return make<MoveAction>(d, p, false); }
TimedAction* moveBy(double d, Vec2 delta) { return make<MoveAction>(d, delta, true); }
// One factor serves both axes: scaleTo(1, 2) is the same action as scaleTo(1, 2, 2).
TimedAction* scaleTo(double d, float s) { return make<ScaleAction>(d, s, s, false); }
TimedAction* scaleTo(double d, float sx, float sy) { return make<ScaleAction>(d, sx, sy, false); }
TimedAction* scaleBy(double d, float s) { return make<ScaleAction>(d, s, s, true); }
TimedAction* scaleBy(double d, float sx, float sy) { return make<ScaleAction>(d, sx, sy, true); }
// The casts here and in fadeOut give make the same argument type as fadeTo passes.
TimedAction* fadeIn(double d) { return make<FadeAction>(d, uint8_t(255)); }
TimedAction* fadeOut(double d) { return make<FadeAction>(d, uint8_t(0)); }
TimedAction* fadeTo(double d, uint8_t opacity) { return make<FadeAction>(d, opacity); }
TimedAction* tintTo(double d, uint8_t r, uint8_t g, uint8_t b) { return make<TintAction>(d, r, g, b, false); }
// The deltas are signed ints, so a channel can also go down; tintTo takes final channel values
// from 0 to 255.
TimedAction* tintBy(double d, int dr, int dg, int db) { return make<TintAction>(d, dr, dg, db, true); }
TimedAction* jumpTo(double d, Vec2 p, float height, int jumps) { return make<JumpAction>(d, p, height, jumps, false); }
TimedAction* jumpBy(double d, Vec2 delta, float height, int jumps) {
  return make<JumpAction>(d, delta, height, jumps, true);
}
TimedAction* bezierTo(double d, Vec2 c1, Vec2 c2, Vec2 end) { return make<BezierAction>(d, c1, c2, end, false); }
TimedAction* bezierBy(double d, Vec2 c1, Vec2 c2, Vec2 end) { return make<BezierAction>(d, c1, c2, end, true); }
TimedAction* delay(double d) { return make<DelayAction>(d); }

TimedAction* sequence(std::vector<TimedAction*> children) { return make<Sequence>(held(children)); }
TimedAction* sequence(std::initializer_list<TimedAction*> children) {
  // Naming the vector type selects the overload above. Passing the initializer list straight on
  // would pick this function again and recurse without end.
  return sequence(std::vector<TimedAction*>(children));
}
TimedAction* together(std::vector<TimedAction*> children) { return make<Together>(held(children)); }
TimedAction* together(std::initializer_list<TimedAction*> children) {
  return together(std::vector<TimedAction*>(children));
}
// The child goes on as it is: unlike the lists above, it is not filtered for null here.
TimedAction* repeat(TimedAction* child, int times) { return make<Repeat>(child, times); }
Action* repeatForever(TimedAction* child) { return make<RepeatForever>(child); }

TimedAction* show() {
  return make<InstantAction>([](Node* n) { n->setVisible(true); });
}
TimedAction* hide() {
  return make<InstantAction>([](Node* n) { n->setVisible(false); });
}
TimedAction* place(Vec2 p) {
  // The position is copied into the closure, while the node arrives as an argument when the action
  // runs.
  return make<InstantAction>([p](Node* n) { n->setPosition(p); });
}
TimedAction* call(std::function<void()> fn) {
  return make<InstantAction>([fn = std::move(fn)](Node*) {
    // The function may stop or remove the action that owns this closure. Running a local copy
    // keeps its captured values alive until it returns.
    auto copy = fn;
    // An empty function is accepted and does nothing; calling it would throw
    // std::bad_function_call.
    if (copy) copy();
  });
}
TimedAction* removeSelf() {
  // This can take the node and its actions out of the runner in mid-step; ActionRunner::step holds
  // its own references to both until the step returns.
  return make<InstantAction>([](Node* n) { n->detach(true); });
}
TimedAction* onNode(Node* node, TimedAction* inner) { return make<OnNode>(node, inner); }

// The curve is taken by value and moved on, so a temporary from ease:: is not copied again.
TimedAction* eased(TimedAction* inner, Ease curve) { return make<EaseAction>(inner, std::move(curve)); }
TimedAction* easeIn(TimedAction* inner, double rate) { return eased(inner, ease::in(rate)); }
TimedAction* easeOut(TimedAction* inner, double rate) { return eased(inner, ease::out(rate)); }
TimedAction* easeInOut(TimedAction* inner, double rate) { return eased(inner, ease::inOut(rate)); }
TimedAction* sineIn(TimedAction* inner) { return eased(inner, ease::sineIn()); }
TimedAction* sineOut(TimedAction* inner) { return eased(inner, ease::sineOut()); }
TimedAction* sineInOut(TimedAction* inner) { return eased(inner, ease::sineInOut()); }
TimedAction* expoIn(TimedAction* inner) { return eased(inner, ease::expoIn()); }
TimedAction* expoOut(TimedAction* inner) { return eased(inner, ease::expoOut()); }
TimedAction* expoInOut(TimedAction* inner) { return eased(inner, ease::expoInOut()); }
TimedAction* backOut(TimedAction* inner) { return eased(inner, ease::backOut()); }

}  // namespace engine::act
