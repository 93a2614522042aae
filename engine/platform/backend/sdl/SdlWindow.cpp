/*
 * Opens an SDL window with its renderer and turns SDL events into calls on the stage. open()
 * creates both handles and passes them to the constructor; the object then owns them until its
 * destructor. pumpEvents() empties SDL's queue through handle(), which passes window changes to
 * the hooks and queues touches, keys and text in the stage's InputHub for dispatch later in the
 * frame. mouseDown_ and minimised_ carry state between events, so that motion without a press and
 * repeated notices are ignored.
 */
#include "engine/platform/backend/sdl/SdlWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/gfx/SdlRenderer.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TextInput.h"
#include "engine/stage/Stage.h"

namespace engine {

namespace {

// SDL reads these values when it creates a GL window, so they must be set before SDL_CreateWindow.
void applyAttributes(const ContextAttributes& a) {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// The frame, shrunk to fit the desktop's usable area when it is larger.
SDL_Point windowSizeFor(Size2 frame) {
  SDL_Rect usable{0, 0, int(frame.w), int(frame.h)};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {int(frame.w), int(frame.h)};
  // The smaller ratio keeps the aspect, and the 1.0 stops enlargement: a 1000x2000 frame with
  // 1920x1000 usable gives min(1, 1.92, 0.5) = 0.5, so a 500x1000 window.
  float fit = std::min({1.0f, float(usable.w) / frame.w, float(usable.h) / frame.h});
  return {std::max(1, int(std::lround(frame.w * fit))), std::max(1, int(std::lround(frame.h * fit)))};
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, Size2 frame, const ContextAttributes& attributes) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logTag("window", "no video: %s", SDL_GetError());
    return nullptr;
  }
  applyAttributes(attributes);
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  SDL_Point size = windowSizeFor(frame);
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                        flags | SDL_WINDOW_OPENGL);
  // A failed GL window is not fatal: the second attempt drops only the OpenGL flag and keeps size
  // and position.
  if (!window) {
    logTag("window", "no GL window (%s); trying without GL", SDL_GetError());
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
  }
  if (!window) {
    logTag("window", "cannot open a window: %s", SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    logTag("window", "no renderer: %s", SDL_GetError());
    // No SdlWindow owns the handle yet, so this path has to destroy it itself.
    SDL_DestroyWindow(window);
    return nullptr;
  }
  // The frame keeps its pixels whatever the window's size; mouse positions
  // arrive in frame pixels.
  SDL_RenderSetLogicalSize(renderer, int(frame.w), int(frame.h));
  // SDL2 turns text input on together with video on desktops; it stays off here until a field asks
  // through startTextInput().
  SDL_StopTextInput();
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0)
    logTag("window", "%dx%d frame in a %dx%d window, %s renderer", int(frame.w), int(frame.h), size.x, size.y, info.name);
  return std::make_unique<SdlWindow>(window, renderer, title, frame);
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer, std::string title, Size2 frame)
    : window_(window), renderer_(renderer), title_(std::move(title)), frame_(frame) {}

SdlWindow::~SdlWindow() {
  // The renderer draws into the window, so it is destroyed first.
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

// The window still destroys renderer_ in its destructor, so the returned object must not draw once
// the window is gone.
std::unique_ptr<Renderer> SdlWindow::createRenderer() { return std::make_unique<SdlRenderer>(renderer_); }

void SdlWindow::startTextInput(const Rect2& fieldBox) {
  const View& view = Stage::instance().view();
  // Design y points up and view y down, so maxY() gives the top edge. The corners then go from
  // frame pixels to window coordinates, which differ when the window is scaled, because SDL places
  // the IME in window coordinates.
  Vec2 topLeft = view.designToView({fieldBox.x, fieldBox.maxY()});
  Vec2 bottomRight = view.designToView({fieldBox.maxX(), fieldBox.y});
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  SDL_RenderLogicalToWindow(renderer_, topLeft.x, topLeft.y, &x0, &y0);
  SDL_RenderLogicalToWindow(renderer_, bottomRight.x, bottomRight.y, &x1, &y1);
  SDL_Rect rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
  SDL_SetTextInputRect(&rect);
  SDL_StartTextInput();
}

void SdlWindow::stopTextInput() { SDL_StopTextInput(); }

void SdlWindow::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

void SdlWindow::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: Stage::instance().quit(); break;
    case SDL_WINDOWEVENT: windowEvent(e.window); break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL can synthesise mouse events from touches; those carry SDL_TOUCH_MOUSEID and start no
      // press here.
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) mouse(0, e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_) mouse(1, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) mouse(2, e.button.x, e.button.y);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: key(e.key); break;
    case SDL_TEXTINPUT:
      if (Stage::instance().input().keyFocus()) Stage::instance().input().queueText(e.text.text);
      break;
    case SDL_TEXTEDITING: TextInput::shared().compose(e.edit.text); break;
    default: break;
  }
}

void SdlWindow::windowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      if (minimised_) break;
      minimised_ = true;
      // Motion and release are ignored from here until a new left press.
      mouseDown_ = false;
      call(hooks_.background);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      // The flag pairs the hooks: foreground fires only after a background, so the SHOWN event of
      // a newly opened window calls nothing.
      if (!minimised_) break;
      minimised_ = false;
      call(hooks_.foreground);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      mouseDown_ = false;
      call(hooks_.focusLost);
      break;
    default: break;
  }
}

void SdlWindow::key(const SDL_KeyboardEvent& e) {
  bool down = e.type == SDL_KEYDOWN;
  InputHub& input = Stage::instance().input();
  if (input.keyFocus()) {  // an editing field; a held Backspace repeats
    if (e.keysym.sym == SDLK_BACKSPACE) input.queueKey(kKeyBackspace, down);
    if (e.keysym.sym == SDLK_RETURN || e.keysym.sym == SDLK_KP_ENTER) input.queueKey(kKeyEnter, down);
  }
  // This test comes after the field's keys, so a held Backspace still repeats while a held Escape
  // counts once.
  if (e.repeat) return;
  if (e.keysym.sym == SDLK_ESCAPE) input.queueKey(kKeyBack, down);
}

// phase indexes the table below: 0 is the press, 1 motion, 2 the release, and only the release
// clears mouseDown_. The hub receives the point twice, in design units and in frame pixels.
void SdlWindow::mouse(int phase, int x, int y) {
  static const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
  mouseDown_ = phase != 2;
  Stage& stage = Stage::instance();
  Vec2 view{float(x), float(y)};
  // The mouse is always the first finger.
  stage.input().queueTouch(phases[phase], 0, stage.view().viewToDesign(view), view);
}

}  // namespace engine
