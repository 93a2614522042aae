/*
 * Builds each easing curve as a closure over its parameters and passes it through one shared
 * wrapper that fixes the end values.
 */
#include "engine/act/Ease.h"

#include <cmath>

namespace engine::ease {

namespace {
// Pins the ends, which pow and cos only approximate.
Ease exactEnds(std::function<double(double)> f) {
  return [f = std::move(f)](double t) {
    // Values beyond the ends are held too, so an input of 1.2 gives 1.
    if (t <= 0) return 0.0;
    if (t >= 1) return 1.0;
    return f(t);
  };
}
}  // namespace

Ease in(double rate) {
  return exactEnds([rate](double t) { return std::pow(t, rate); });
}

Ease out(double rate) {
  return exactEnds([rate](double t) { return std::pow(t, 1.0 / rate); });
}

Ease inOut(double rate) {
  return exactEnds([rate](double t) {
    double u = 2 * t;
    // The halves meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return u < 1 ? 0.5 * std::pow(u, rate) : 1.0 - 0.5 * std::pow(2 - u, rate);
  });
}

Ease sineIn() {
  return exactEnds([](double t) { return 1 - std::cos(t * M_PI / 2); });
}

Ease sineOut() {
  return exactEnds([](double t) { return std::sin(t * M_PI / 2); });
}

Ease sineInOut() {
  return exactEnds([](double t) { return -0.5 * (std::cos(M_PI * t) - 1); });
}

Ease expoIn() {
  // Unpinned, this would start at 2^-10, about 0.001, instead of 0.
  return exactEnds([](double t) { return std::pow(2.0, 10 * (t - 1)); });
}

Ease expoOut() {
  return exactEnds([](double t) { return 1 - std::pow(2.0, -10 * t); });
}

Ease expoInOut() {
  return exactEnds([](double t) {
    double u = 2 * t;
    return u < 1 ? 0.5 * std::pow(2.0, 10 * (u - 1)) : 0.5 * (2 - std::pow(2.0, -10 * (u - 1)));
  });
}

Ease backOut() {
  return exactEnds([](double t) {
    const double k = 1.70158;
    double u = t - 1;
    // Rises above 1 before settling: t = 0.5 gives u = -0.5 and a result of about 1.088.
    return u * u * ((k + 1) * u + k) + 1;
  });
}

}  // namespace engine::ease
