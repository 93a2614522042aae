#pragma once
// Told about a Scroller's changes. onZoomed is part of the interface only:
// scrollers do not zoom, so it is never called.
namespace engine {

class Scroller;

class ScrollerDelegate {
 public:
  virtual ~ScrollerDelegate() = default;
  virtual void onScrolled(Scroller& scroller) { (void)scroller; }
  virtual void onZoomed(Scroller& scroller) { (void)scroller; }
};

}  // namespace engine
