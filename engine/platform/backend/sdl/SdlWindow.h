#pragma once
// The desktop window: SDL video with a geometry renderer at the frame's
// logical size (a frame larger than the desktop is shown scaled down).
// Events: the left mouse button is the first finger (id 0); Escape is the
// back key (auto-repeat ignored); minimise and restore are background and
// foreground; focus loss reports too. While a text field holds the key
// focus, typed text, Backspace and Return are queued for it and the IME's
// composition goes to the text input.
#include <SDL2/SDL.h>

#include <memory>

#include "engine/platform/AppDelegate.h"
#include "engine/platform/Window.h"

namespace engine {

class SdlWindow : public Window {
 public:
  // Null (logged) when SDL has no video.
  static std::unique_ptr<SdlWindow> open(const std::string& title, Size2 frame, const ContextAttributes& attributes);
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer, std::string title, Size2 frame);
  ~SdlWindow() override;

  const std::string& title() const override { return title_; }
  Size2 frameSize() const override { return frame_; }
  std::unique_ptr<Renderer> createRenderer() override;
  void pumpEvents() override;
  void startTextInput(const Rect2& fieldBox) override;
  void stopTextInput() override;

 private:
  void handle(const SDL_Event& e);
  void windowEvent(const SDL_WindowEvent& e);
  void key(const SDL_KeyboardEvent& e);
  void mouse(int phase, int x, int y);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::string title_;
  Size2 frame_;
  bool mouseDown_ = false;
  bool minimised_ = false;
};

}  // namespace engine
