#pragma once
// A width and height in design units (or pixels where stated).
namespace engine {

struct Size2 {
  float w = 0;
  float h = 0;

  constexpr Size2() = default;
  constexpr Size2(float w_, float h_) : w(w_), h(h_) {}

  constexpr bool operator==(Size2 o) const { return w == o.w && h == o.h; }
  constexpr bool operator!=(Size2 o) const { return !(*this == o); }
};

}  // namespace engine
