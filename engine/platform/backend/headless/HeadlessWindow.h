#pragma once
// A frame without a window: nothing to pump, software rendering so that
// screenshots still work.
#include "engine/platform/Window.h"

namespace engine {

class HeadlessWindow : public Window {
 public:
  HeadlessWindow(std::string title, Size2 frame) : title_(std::move(title)), frame_(frame) {}
  const std::string& title() const override { return title_; }
  Size2 frameSize() const override { return frame_; }
  std::unique_ptr<Renderer> createRenderer() override;
  void pumpEvents() override {}

 private:
  std::string title_;
  Size2 frame_;
};

}  // namespace engine
