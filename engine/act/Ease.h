#pragma once
// Easing curves. Every curve gives exactly 0 at 0 and exactly 1 at 1; rates
// below 1 are allowed.
#include <functional>

namespace engine {

using Ease = std::function<double(double)>;

namespace ease {
Ease in(double rate);     // t^r
Ease out(double rate);    // t^(1/r)
Ease inOut(double rate);  // 2t<1: 0.5 (2t)^r, else 1 - 0.5 (2-2t)^r
Ease sineIn();
Ease sineOut();
Ease sineInOut();
Ease expoIn();
Ease expoOut();
Ease expoInOut();
Ease backOut();  // overshoots, k = 1.70158
}  // namespace ease

}  // namespace engine
