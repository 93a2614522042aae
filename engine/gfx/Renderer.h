#pragma once
// A backend that turns a frame's sorted draw list into pixels (or records it).
#include <string>

namespace engine {

class DrawList;
class View;

class Renderer {
 public:
  virtual ~Renderer() = default;
  // `view` maps world design units to frame pixels.
  virtual void render(const DrawList& list, const View& view) = 0;
  // Writes the last rendered frame as PNG; false when the backend cannot.
  virtual bool screenshot(const std::string& path) { (void)path; return false; }
};

}  // namespace engine
