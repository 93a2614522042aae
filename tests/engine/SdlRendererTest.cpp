#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/Quads.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/SdlRenderer.h"
#include "engine/stage/View.h"
#include "engine/testkit/Harness.h"

using namespace engine;

namespace {

// SDL's software renderer on a surface: the real geometry path, no window.
class SdlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(sdl);
    view.setFrameSize({40, 40});
    view.fitDesign(20, 20, FitPolicy::ShowAll);  // 2 pixels per unit
  }
  void TearDown() override {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  Rgba at(int x, int y) const {
    const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }

  Harness h;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  View view;
};

}  // namespace

TEST_F(SdlRendererTest, DrawsQuadsTexturesAndScissorsInFramePixels) {
  Bitmap bmp(20, 20);  // the top half white, the bottom clear
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) bmp.setPixel(x, y, {255, 255, 255, 255});
  DrawList list;
  list.add(quad({0, 0, 10, 10}, {255, 0, 0, 255}));  // bottom-left quarter of the frame
  DrawCommand textured = quad({10, 10, 10, 10}, {0, 255, 0, 255});
  textured.texture = Texture::create(bmp);
  textured.source = {0, 0, 20, 20};
  list.add(textured);  // top-right quarter
  list.pushScissor({0, 10, 5, 10});
  list.add(quad({0, 10, 10, 10}, {0, 0, 255, 255}));  // top-left quarter, cut to its left half
  list.popScissor();
  {
    SdlRenderer renderer(sdl);
    renderer.render(list, view);
    EXPECT_EQ(at(5, 35), Rgba(255, 0, 0, 255));
    EXPECT_EQ(at(30, 3), Rgba(0, 255, 0, 255)) << "the texture's top at the quad's top";
    EXPECT_EQ(at(30, 17), Rgba(0, 0, 0, 255)) << "its clear bottom half";
    EXPECT_EQ(at(4, 5), Rgba(0, 0, 255, 255));
    EXPECT_EQ(at(15, 5), Rgba(0, 0, 0, 255)) << "outside the scissor";
    EXPECT_TRUE(textured.texture->backendData()) << "uploaded once and kept with the texture";
  }
  textured.texture.reset();  // the renderer is gone: dropping the upload must not touch it
}
