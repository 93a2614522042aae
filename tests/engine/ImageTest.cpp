/*
 * Checks the path from image bytes to drawn quads: PNG bytes become a bitmap, a bitmap becomes a
 * texture, the store and the atlas hand textures and named frames to sprites, and a step turns
 * sprites into draw commands. The tests from the store on write files into a harness and use its
 * stage. Textures are reference counted, so a sprite still shows its texture after the store or
 * atlas has dropped it. Raw pointers from create calls last until the next step unless something
 * else holds them.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Assets.h"
#include "engine/base/LogCapture.h"
#include "engine/gfx/FrameAtlas.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/gfx/TextureStore.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

using namespace engine;

TEST(Bitmap, DecodesPngBytesAndRefusesAnythingElse) {
  Bitmap original(3, 2, {0, 0, 0, 0});
  // Pixel (2, 1) is the last one of a 3x2 image, and its four different values would show swapped
  // channels or colour multiplied by alpha.
  original.setPixel(2, 1, {10, 20, 30, 40});
  std::vector<uint8_t> png = original.toPng();
  auto decoded = Bitmap::fromBytes(png.data(), png.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 3);
  EXPECT_EQ(decoded->height(), 2);
  EXPECT_EQ(decoded->pixel(2, 1), Rgba(10, 20, 30, 40));

  // Untrusted bytes: nothing of these may crash or answer an image.
  std::vector<uint8_t> truncated(png.begin(), png.begin() + long(png.size() / 2));
  // The width field starts at 16, after the 8 signature bytes, 4 length bytes and 4 type bytes of
  // a PNG, high byte first: 0x000186a0 is 100000.
  std::vector<uint8_t> huge = Bitmap(1, 1).toPng();
  // IHDR width at offset 16: claim 100000 pixels (the CRC no longer matches either)
  huge[16] = 0, huge[17] = 1, huge[18] = 0x86, huge[19] = 0xa0;
  const std::pair<const char*, std::vector<uint8_t>> bad[] = {
      {"empty", {}}, {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"truncated", truncated}, {"huge header", huge}};
  for (const auto& [what, bytes] : bad) EXPECT_FALSE(Bitmap::fromBytes(bytes.data(), bytes.size())) << what;
  EXPECT_FALSE(Bitmap::fromBytes(nullptr, 100));
  // Any single corrupted byte decodes to a sane image or to nothing.
  for (size_t i = 0; i < png.size(); ++i) {
    // A fresh copy each round keeps the damage to one byte. The check below takes the pixel count
    // of the 3x2 original, 6, as the mark of a sane image.
    std::vector<uint8_t> flipped = png;
    flipped[i] ^= 0xff;
    auto b = Bitmap::fromBytes(flipped.data(), flipped.size());
    if (b) {
      EXPECT_EQ(b->width() * b->height(), 6) << i;
    }
  }
}

TEST(Texture, IsAWhiteMaskUntilAColouredPixelIsDrawnIntoIt) {
  Bitmap mask(4, 2, {0, 0, 0, 0});
  mask.setPixel(1, 0, {255, 255, 255, 90});
  mask.setPixel(2, 1, {255, 255, 255, 255});
  mask.setPixel(3, 1, {12, 34, 56, 0});  // a transparent pixel's colour does not show
  RcPtr<Texture> texture = Texture::create(mask);
  EXPECT_TRUE(texture->whiteMask());
  // One visible pixel with green one below 255 is enough to end the mask, even at alpha 1. The
  // question was already asked just above, so an answer remembered from then must not be given
  // again.
  texture->editPixels().setPixel(0, 0, {255, 254, 255, 1});
  EXPECT_FALSE(texture->whiteMask()) << "edited pixels are looked at again";
  EXPECT_TRUE(Bitmap(2, 2, {255, 255, 255, 255}).whiteMask());
  EXPECT_FALSE(Bitmap(2, 2, {255, 0, 0, 255}).whiteMask());
}

// A 4x4 texture of one colour, perhaps with one odd pixel at (1, 1), gets a 2x2
// paste over (1, 1)..(2, 2); what it knew before or not, it then tells what
// its pixels are.
TEST(Texture, APasteTellsWhatThePixelsAreWithoutLosingWhatItKnew) {
  constexpr Rgba kClear{0, 0, 0, 0}, kInk{255, 255, 255, 160}, kWhite{255, 255, 255, 255}, kRed{200, 0, 0, 255};
  struct Case {
    const char* what;
    Rgba fill;
    std::optional<Rgba> odd;
    Rgba pasted;
    bool whiteMask;
    bool opaque;
  };
  const Case cases[] = {
      {"a white glyph on a clear page", kClear, {}, kInk, true, false},
      {"a coloured glyph on a clear page", kClear, {}, {255, 200, 255, 160}, false, false},
      {"a white glyph beside a coloured one", kClear, kRed, kInk, true, false},  // the coloured one is pasted over
      {"a white glyph on a page with a coloured pixel left", kRed, {}, kInk, false, false},
      {"an opaque glyph on a clear page", kClear, {}, kWhite, true, false},
      {"an opaque glyph over the one clear pixel", kWhite, kClear, kWhite, true, true},
      {"an opaque white glyph on an opaque red page", kRed, {}, kWhite, false, true},
      {"a glyph with clear pixels on an opaque page", kWhite, {}, kInk, true, false},
  };
  for (const Case& c : cases) {
    // Each case runs with and without the questions asked before the paste, since the answers must
    // agree whether the texture had them already or works them out afterwards.
    for (bool askedBefore : {false, true}) {
      Bitmap page(4, 4, c.fill);
      if (c.odd) page.setPixel(1, 1, *c.odd);
      RcPtr<Texture> texture = Texture::create(page);
      if (askedBefore) {
        texture->whiteMask();
        texture->opaque();
      }
      // The paste replaces pixels and does not blend: white of alpha 160 over an opaque page makes
      // opaque() false. The other 12 of the 16 page pixels stay as filled.
      texture->paste(Bitmap(2, 2, c.pasted), 1, 1);
      EXPECT_EQ(texture->whiteMask(), c.whiteMask) << c.what << (askedBefore ? ", asked before" : "");
      EXPECT_EQ(texture->opaque(), c.opaque) << c.what << (askedBefore ? ", asked before" : "");
    }
  }
  // A 2x2 paste at (2, 1) covers (2, 1) to (3, 2), so the checks take its last pixel, one to its
  // left and one below it.
  RcPtr<Texture> texture = Texture::create(Bitmap(4, 4));
  texture->paste(Bitmap(2, 2, kRed), 2, 1);
  EXPECT_EQ(texture->bitmap().pixel(3, 2), kRed);
  EXPECT_EQ(texture->bitmap().pixel(1, 2), kClear);
  EXPECT_EQ(texture->bitmap().pixel(3, 3), kClear);
}

TEST(TextureStore, KeysLoadsAndPurges) {
  Harness h;
  h.writeFile("bg.png", assets::png(8, 4, {1, 2, 3, 255}));
  h.writeFile("junk.png", "not a png");
  TextureStore& store = h.stage().textures();
  LogCapture log;
  Texture* bg = store.load("bg.png");
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->size(), Size2(8, 4));
  EXPECT_EQ(store.load("bg.png"), bg);
  EXPECT_EQ(store.get("bg.png"), bg);
  EXPECT_FALSE(store.load("missing.png"));
  EXPECT_FALSE(store.load("junk.png"));
  EXPECT_TRUE(log.contains("textures: no file missing.png"));
  Texture* picture = store.add("unit_cut_00012.enc", Bitmap(2, 2, {9, 9, 9, 255}));
  EXPECT_EQ(store.get("unit_cut_00012.enc"), picture);

  // A live sprite keeps its texture through remove and purge.
  RcPtr<Sprite> sprite = Sprite::createFromTexture(picture);
  h.step();  // the pool lets go of the create references
  // The store's reference goes here and the pool's went in the step, so the sprite alone keeps the
  // texture alive.
  store.remove("unit_cut_00012.enc");
  EXPECT_FALSE(store.get("unit_cut_00012.enc"));
  EXPECT_EQ(sprite->texture()->width(), 2);
  store.add("held.png", Bitmap(1, 1));
  RcPtr<Sprite> holder = Sprite::create("held.png");
  store.purgeUnused();
  EXPECT_FALSE(store.get("bg.png"));
  EXPECT_TRUE(store.get("held.png"));
}

TEST(FrameAtlas, SheetsByPlistWithCountedLoads) {
  Harness h;
  assets::writeButtonSheet(h);
  FrameAtlas& atlas = h.stage().frames();
  ASSERT_TRUE(atlas.addSheet("sheet.plist"));
  ASSERT_TRUE(atlas.addSheet("sheet.plist"));  // again: cheap and harmless
  EXPECT_EQ(atlas.loadCount("sheet.plist"), 2);
  SpriteFrame* ok = atlas.frame("btn_ok_on.png");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->rect(), Rect2(32, 0, 32, 16));
  EXPECT_EQ(ok->texture()->width(), 64);
  EXPECT_FALSE(atlas.frame("nope.png"));

  // An old scene's destructor removes the sheet the new scene loaded too.
  RcPtr<Sprite> sprite = Sprite::createFromFrame("btn_ok.png");
  // Two loads need two removals: the count goes from 2 to 1 and the frames stay, then to 0 and
  // they go.
  atlas.removeSheet("sheet.plist");
  EXPECT_TRUE(atlas.frame("btn_ok.png"));
  atlas.removeSheet("sheet.plist");
  EXPECT_FALSE(atlas.frame("btn_ok.png"));
  atlas.removeSheet("sheet.plist");  // one too many: harmless
  EXPECT_EQ(atlas.loadCount("sheet.plist"), 0);
  EXPECT_EQ(sprite->texture()->width(), 64);  // sprites keep what they show

  // Broken sheets and frames outside the image.
  LogCapture log;
  h.writeFile("bad.plist", "<plist><dict><key>frames</key>");
  // The sheet image is 64 wide: in.png fills it exactly, while out.png starts at 60 with width 8
  // and ends at 68. Only that frame is left out, and the sheet still loads.
  h.writeFile("outside.plist", assets::sheet("sheet.png", {{"in.png", {0, 0, 64, 32}}, {"out.png", {60, 0, 8, 8}}}));
  h.writeFile("noimage.plist", assets::sheet("gone.png", {{"x.png", {0, 0, 1, 1}}}));
  EXPECT_FALSE(atlas.addSheet("bad.plist"));
  EXPECT_FALSE(atlas.addSheet("missing.plist"));
  EXPECT_FALSE(atlas.addSheet("noimage.plist"));
  EXPECT_TRUE(atlas.addSheet("outside.plist"));
  EXPECT_TRUE(atlas.frame("in.png"));
  EXPECT_FALSE(atlas.frame("out.png"));
  EXPECT_TRUE(log.contains("frames: frame out.png outside sheet.png skipped"));
  // The image may be named by the caller.
  h.writeFile("other.png", assets::png(4, 4, {0, 0, 0, 255}));
  // No ignored.png was written, so the load can succeed only through the image passed as second
  // argument.
  h.writeFile("tiny.plist", assets::sheet("ignored.png", {{"t.png", {0, 0, 4, 4}}}));
  EXPECT_TRUE(atlas.addSheet("tiny.plist", "other.png"));
  EXPECT_EQ(atlas.frame("t.png")->texture()->width(), 4);
}

TEST(Sprite, FilesAndFramesAreSeparateNamespaces) {
  Harness h;
  assets::writeButtonSheet(h);
  // The file gets a size unlike the 32x16 frame of the same name, so the size tells which one a
  // create call picked.
  h.writeFile("btn_ok.png", assets::png(10, 20, {0, 0, 0, 255}));
  h.stage().frames().addSheet("sheet.plist");
  LogCapture log;
  struct Case {
    const char* what;
    Sprite* sprite;
    Size2 size;
  };
  // No step runs in this test, so the pool's references keep these raw sprites alive. The last
  // case depends on the sheet image being in the store already, since get does not load files.
  const Case cases[] = {
      {"file", Sprite::create("btn_ok.png"), {10, 20}},
      {"frame of the same name", Sprite::createFromFrame("btn_ok.png"), {32, 16}},
      {"either: frames first", Sprite::createNamed("btn_ok.png"), {32, 16}},
      {"either: then a file", Sprite::createNamed("sheet.png"), {64, 32}},
      {"texture part", Sprite::createFromTexture(h.stage().textures().get("sheet.png"), {1, 2, 3, 4}), {3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.sprite);
    EXPECT_EQ(c.sprite->contentSize(), c.size);
    EXPECT_EQ(c.sprite->anchor(), Vec2(0.5f, 0.5f));
  }
  EXPECT_FALSE(Sprite::create("none.png"));
  EXPECT_FALSE(Sprite::createFromFrame("sheet.png"));
  EXPECT_TRUE(log.contains("sprite: no image file none.png"));
  EXPECT_TRUE(log.contains("sprite: no frame sheet.png"));

  // Showing another image; an unknown one leaves the sprite as it was.
  Sprite* s = Sprite::create("btn_ok.png");
  EXPECT_TRUE(s->showFrame("btn_ok_on.png"));
  EXPECT_EQ(s->region(), Rect2(32, 0, 32, 16));
  EXPECT_FALSE(s->showFile("none.png"));
  EXPECT_EQ(s->region(), Rect2(32, 0, 32, 16));
  // A region keeps its origin and sets the size (bars grow this way).
  s->setRegion({32, 0, 8, 16});
  EXPECT_EQ(s->contentSize(), Size2(8, 16));
}

TEST(Sprite, DrawsTexturedOrSolidQuads) {
  Harness h;
  assets::writeButtonSheet(h);
  h.stage().frames().addSheet("sheet.plist");
  Scene* scene = Scene::create();
  h.run(scene);
  Sprite* button = Sprite::createFromFrame("btn_ok.png");
  // With the anchor in the middle, a 32x16 frame at (100, 100) runs from (84, 92) to (116, 108).
  button->setPosition({100, 100});
  scene->add(button);
  Sprite* dim = Sprite::create();  // black of the visible size at 128
  dim->setRegion({0, 0, 640, 960});
  dim->setAnchor({0, 0});
  dim->setColour(Rgb::black());
  dim->setOpacity(128);
  scene->add(dim);
  scene->add(Sprite::create());  // empty: draws nothing
  h.step();
  const auto& cmds = h.lastDrawList().commands();
  // Three sprites give two commands, in the order they were added. The assert stops the test
  // before a shorter list is indexed.
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].texture.get(), button->texture());
  EXPECT_EQ(cmds[0].source, Rect2(0, 0, 32, 16));
  EXPECT_EQ(cmds[0].corners[0], Vec2(84, 92));
  EXPECT_EQ(cmds[0].corners[2], Vec2(116, 108));
  EXPECT_FALSE(cmds[1].texture);
  EXPECT_EQ(cmds[1].colour, Rgba(0, 0, 0, 128));
  EXPECT_EQ(cmds[1].corners[2], Vec2(640, 960));
}

TEST(TextureStore, ScenesChangingPurgeWhatNothingHolds) {
  Harness h;
  h.writeFile("title_bg.png", assets::png(4, 4, {0, 0, 0, 255}));
  Scene* title = Scene::create();
  title->add(Sprite::create("title_bg.png"));
  h.run(title);
  h.step();
  // The change of scene happens in the next step; the title scene then goes with its sprite, the
  // last holder, and the texture is purged with no call to purgeUnused here.
  h.stage().replace(Scene::create());
  h.step();
  EXPECT_FALSE(h.stage().textures().get("title_bg.png"));
}
