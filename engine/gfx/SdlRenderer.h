#pragma once
// Draws each frame's list with SDL's geometry rendering (no GL of our own):
// quads batched while texture, blend and scissor stay the same. Textures are
// uploaded on first use and kept with the Texture. The renderer draws the
// frame in frame pixels; SDL scales it to the window. Screenshots render the
// last list in software.
#include <SDL2/SDL.h>

#include <memory>
#include <vector>

#include "engine/gfx/DrawList.h"
#include "engine/gfx/Renderer.h"

namespace engine {

class SdlRenderer : public Renderer {
 public:
  // Does not own the SDL renderer, which must outlive this object.
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer() override;

  void render(const DrawList& list, const View& view) override;
  bool screenshot(const std::string& path) override;

 private:
  SDL_Texture* upload(Texture& texture);
  void flush();

  SDL_Renderer* renderer_;
  // Uploaded textures check it before they destroy themselves.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  DrawList last_;
  const View* lastView_ = nullptr;

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Texture* batchTexture_ = nullptr;
  BlendMode batchBlend_ = BlendMode::Normal;
};

}  // namespace engine
