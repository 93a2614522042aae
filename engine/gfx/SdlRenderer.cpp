/*
 * Turns a sorted draw list into batches of SDL geometry. render() clears the frame, gathers quads
 * in member buffers, and calls flush() before the texture, blend or clip changes and once more
 * before presenting. upload() supplies the SDL texture of each command, reusing the copy kept with
 * the Texture. The list is kept after the frame, so screenshot() can draw it again through
 * OffscreenRenderer.
 */
#include "engine/gfx/SdlRenderer.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/stage/View.h"

namespace engine {

namespace {

SDL_BlendMode sdlBlend(BlendMode mode) { return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// World y runs up and frame y runs down, so the world's top-left corner gives the first pixel.
// Edges are rounded rather than sizes, so clips that share an edge meet on the same pixel: edges
// at 10.4 and 20.6 become 10 and 21, a width of 11.
SDL_Rect scissorPixels(const Rect2& world, const View& view) {
  Vec2 a = view.designToView({world.x, world.maxY()});
  Vec2 b = view.designToView({world.maxX(), world.y});
  int x0 = int(std::lround(a.x)), y0 = int(std::lround(a.y));
  int x1 = int(std::lround(b.x)), y1 = int(std::lround(b.y));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool sameScissor(const DrawCommand& a, const DrawCommand& b) {
  return a.clipped == b.clipped && (!a.clipped || a.scissor == b.scissor);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlRenderer::~SdlRenderer() { *alive_ = false; }

SDL_Texture* SdlRenderer::upload(Texture& texture) {
  // Texture::editPixels() empties this slot, which is what makes edited pixels upload again.
  if (texture.backendData()) return static_cast<SDL_Texture*>(texture.backendData().get());
  const Bitmap& bmp = texture.bitmap();
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, bmp.width(), bmp.height());
  if (!t) {
    logTag("render", "texture upload failed: %s", SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, bmp.data(), bmp.width() * 4);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  std::weak_ptr<bool> alive = alive_;
  texture.setBackendData(std::shared_ptr<void>(t, [alive](void* p) {
    // A renderer already gone has destroyed its textures itself.
    if (auto a = alive.lock(); a && *a) SDL_DestroyTexture(static_cast<SDL_Texture*>(p));
  }));
  return t;
}

void SdlRenderer::flush() {
  if (indices_.empty()) return;
  if (batchTexture_) {
    // SDL takes the blend mode from the texture when there is one, and from the renderer's draw
    // state when there is none.
    SDL_SetTextureBlendMode(batchTexture_, sdlBlend(batchBlend_));
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(batchBlend_));
  }
  SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                     int(indices_.size()));
  vertices_.clear();
  indices_.clear();
}

void SdlRenderer::render(const DrawList& list, const View& view) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderClear(renderer_);
  // Null makes the first command count as a scissor change, which replaces the batch texture and
  // blend left over from the last frame.
  const DrawCommand* previous = nullptr;
  for (const DrawCommand& c : list.commands()) {
    SDL_Texture* tex = c.texture ? upload(*c.texture) : nullptr;
    // A skipped command does not become `previous`, so the next one is compared with the last
    // command drawn.
    if (c.texture && !tex) continue;
    bool scissorChanged = !previous || !sameScissor(*previous, c);
    if (scissorChanged || tex != batchTexture_ || c.blend != batchBlend_) {
      // Quads already gathered must be drawn under the state they were gathered with, so this
      // comes before the new texture, blend and clip are set.
      flush();
      batchTexture_ = tex;
      batchBlend_ = c.blend;
    }
    if (scissorChanged) {
      SDL_Rect clip = c.clipped ? scissorPixels(c.scissor, view) : SDL_Rect{};
      SDL_RenderSetClipRect(renderer_, c.clipped ? &clip : nullptr);
    }
    previous = &c;

    // Dividing by the texture's size turns source pixels into SDL's 0 to 1 range: x = 16 in a
    // texture 64 wide gives 0.25.
    float tw = c.texture ? float(c.texture->width()) : 1, th = c.texture ? float(c.texture->height()) : 1;
    // Corners run bottom-left, bottom-right, top-right, top-left; texture rows from the top.
    const Vec2 uv[4] = {{c.source.x, c.source.maxY()}, {c.source.maxX(), c.source.maxY()},
                        {c.source.maxX(), c.source.y}, {c.source.x, c.source.y}};
    int base = int(vertices_.size());
    for (int i = 0; i < 4; ++i) {
      Vec2 p = view.designToView(c.corners[i]);
      SDL_Vertex v;
      v.position = {p.x, p.y};
      v.color = {c.colour.r, c.colour.g, c.colour.b, c.colour.a};
      v.tex_coord = {uv[i].x / tw, uv[i].y / th};
      vertices_.push_back(v);
    }
    // Two triangles share the diagonal from corner 0 to corner 2. The second quad of a batch has
    // base 4 and adds 4, 5, 6, 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  }
  flush();
  SDL_RenderPresent(renderer_);
  last_ = list;
  // Kept by address, so the view must still exist when screenshot() is called.
  lastView_ = &view;
}

bool SdlRenderer::screenshot(const std::string& path) {
  if (!lastView_) return false;
  OffscreenRenderer software;
  software.render(last_, *lastView_);
  return software.screenshot(path);
}

}  // namespace engine
