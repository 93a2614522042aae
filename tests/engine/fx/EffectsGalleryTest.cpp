// The effects gallery: emitters, an armature and a scroll view rendered off
// screen into ${build}/gallery/effects_*.png for people to look at. The checks
// only make sure the moment shown is the one named; the look is for the eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../Resources.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/fx/Emitter.h"
#include "engine/fx/Rig.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Scroller.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextLabel.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

using namespace engine;

namespace {

// Renders emitters, an armature and a scroll view off screen and saves a screenshot at chosen
// moments. The fixture paints its own small textures and writes them out as PNG files, so the
// emitter and rig definitions can refer to them by name. Each test builds its nodes on the
// fixture's scene, steps the harness by a fixed number of 1/60 s frames, checks the state and then
// takes the picture. Step counts and expected values therefore belong together: change one and the
// other has to be worked out again.
constexpr const char* kFont = "fonts/font_1_kokugl_1.15_rls.ttf";

// Coverage of a soft-edged shape: 1 inside, fading over the last `soft` units.
float soft(float distanceInside, float softness) { return std::clamp(distanceInside / softness, 0.0f, 1.0f); }

class EffectsGallery : public ::testing::Test {
 protected:
  void SetUp() override {
    testres::useBuiltResources();
    h.stage().setRenderer(std::make_unique<OffscreenRenderer>());
    scene = Scene::create();
    scene->add(ColourLayer::create({24, 28, 44}, 255), -10);
    h.run(scene);
    // The first frame has a dt of 0. Spending it here lets the tests convert steps to time
    // exactly, so 48 steps are 0.8 s.
    h.step(1);
    writePictures();
  }

  // Returns void because ASSERT_TRUE needs it. A failed write during SetUp is a fatal failure, so
  // gtest skips the test body.
  void writePicture(const std::string& name, const Bitmap& bmp) {
    std::vector<uint8_t> png = bmp.toPng();
    ASSERT_TRUE(h.writeFile(name, std::string(png.begin(), png.end())));
  }

  void writePictures() {
    Bitmap dot(16, 16);
    Bitmap glow(128, 128);
    Bitmap gem(72, 96);
    Bitmap crack(72, 96);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // Squaring the falloff below gathers the light in the middle: halfway out a is 0.5, but
        // the alpha is only a quarter of 255.
        const float a = soft(8 - std::hypot(x - 7.5f, y - 7.5f), 8);
        dot.setPixel(x, y, {255, 255, 255, uint8_t(255 * a * a)});
      }
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        const float r = std::hypot(x - 63.5f, y - 63.5f);
        // Two ramps multiplied make a ring: nothing up to radius 20, strongest at 40 (200 * 0.6 *
        // 1 = 120), nothing again from 64 outwards.
        glow.setPixel(x, y, {255, 240, 180, uint8_t(200 * soft(64 - r, 40) * soft(r - 20, 20))});
      }
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 72; ++x) {
        // A diamond, lit from the upper left.
        const float inside = 1 - std::abs(x - 35.5f) / 36 - std::abs(y - 47.5f) / 48;
        // Runs from 244 at pixel (0, 0) down to 78 at (71, 95), so the cast to uint8_t cannot
        // wrap.
        const uint8_t light = uint8_t(std::clamp(160 + (36 - x) + (48 - y), 0, 255));
        // inside is 1 at the centre and 0 on the edge. Times 36, the half width, it counts pixels
        // along a row, so the edge fades over about 2 pixels.
        gem.setPixel(x, y, {uint8_t(light / 3), uint8_t(light * 3 / 4), light, uint8_t(255 * soft(inside * 36, 2))});
        // A zigzag crack down the middle, with a branch to the right.
        const float zig = 36 + 7 * std::sin(float(y) / 5);
        // The bound on inside keeps the crack off the gem's rim. The branch leaves the zigzag at
        // row 40 and drifts 0.8 pixels right per row, so it is 8 pixels away at row 50.
        const bool line = inside > 0.08f && (std::abs(x - zig) < 1.6f || (y > 40 && y < 64 && std::abs(x - (zig + (y - 40) * 0.8f)) < 1.2f));
        crack.setPixel(x, y, {255, 255, 255, uint8_t(line ? 255 : 0)});
      }
    writePicture("dot.png", dot);
    writePicture("glow.png", glow);
    writePicture("gem.png", gem);
    writePicture("crack.png", crack);
  }

  // Anchored at its top left corner, so `at` is where the text begins and hangs down from. The
  // label is returned so that a test can change its text between pictures.
  TextLabel* caption(const std::string& text, Vec2 at) {
    TextLabel* l = TextLabel::create(text, kFont, 24);
    l->setAnchor({0, 1});
    l->setPosition(at);
    l->enableShadow({0, 0, 0, 255}, {1, -1});
    scene->add(l, 10);
    return l;
  }

  // A failed assertion here leaves only this helper; the calling test carries on to its next
  // picture.
  void shoot(const std::string& name) { ASSERT_TRUE(h.screenshot(testres::galleryPath(name))) << name; }

  // In the pairs the first number is the base and the second the spread round it; 180 round 90
  // sends particles in every direction. At 160 a second living 0.8 s on average, about 128 are
  // alive at once, which stays below the capacity.
  EmitterDef sparks(Rgba start, Rgba end) {
    EmitterDef def;
    def.capacity = 160;
    def.life = {0.8f, 0.3f};
    def.speed = {70, 30};
    def.angle = {90, 180};
    def.startSize = {22, 6};
    def.endSize = {4, 2};
    def.gravity = {0, -60};
    def.blend = BlendMode::Additive;
    def.texture = "dot.png";
    const Rgba colours[] = {start, end};
    ColourSpread* spreads[] = {&def.startColour, &def.endColour};
    for (int i = 0; i < 2; ++i) {
      // Channels go over as floats on the same 0 to 255 scale, without division. Only the base is
      // filled in; the colours' spread keeps its default.
      const float channels[] = {float(colours[i].r), float(colours[i].g), float(colours[i].b), float(colours[i].a)};
      std::copy(std::begin(channels), std::end(channels), spreads[i]->base);
    }
    def.rate = 160;
    return def;
  }

  Harness h;
  Scene* scene = nullptr;
};

}  // namespace

TEST_F(EffectsGallery, EmittersInFlightAndResetInASequence) {
  // In flight: a trail left in the parent's space while the emitter curves up.
  Emitter* flight = Emitter::create(sparks({255, 170, 60, 255}, {255, 40, 0, 0}));
  ASSERT_NE(flight, nullptr);
  flight->setPositionType(PositionType::Relative);
  flight->setPosition(80, 560);
  scene->add(flight);
  // The curve is a symmetrical arch, so half its time brings the emitter to about (320, 815), its
  // highest point.
  flight->run(act::bezierTo(1.6, {80, 900}, {560, 900}, {560, 560}));
  caption("飛行中のエミッター (in flight, relative trail)", {20, 940});

  // Stopped with removal on, waiting on its layer for the reset of a sequence.
  EmitterDef burstDef = sparks({120, 200, 255, 255}, {40, 80, 255, 0});
  burstDef.duration = 0.3f;
  burstDef.speed = {160, 40};
  burstDef.angle = {90, 180};
  // 500 a second for 0.3 s makes 150 particles, which fit into the capacity of 200.
  burstDef.rate = 500;
  burstDef.capacity = 200;
  Emitter* burst = Emitter::create(burstDef);
  burst->setRemoveWhenDone(true);
  // Stopping before the emitter is added means no particle is ever born while it waits. Removal is
  // decided at a last death, so the emitter stays on the scene although removal is on.
  burst->stop();
  burst->setPosition(320, 240);
  scene->add(burst);
  scene->run(act::sequence({act::delay(0.9), act::onNode(burst, act::call([burst] { burst->reset(); }))}));
  TextLabel* state = caption("", {20, 420});

  h.step(48);  // 0.8 s: mid flight, the burst still waits
  // About 128 have been emitted by now, and those from the last half second, some 80, are too
  // young to have died.
  EXPECT_GT(flight->liveCount(), 50);
  EXPECT_EQ(burst->parent(), scene);
  EXPECT_EQ(burst->liveCount(), 0);
  state->setText("停止中、リセット待ち (stopped, waiting)");
  shoot("effects_emitters_waiting.png");

  h.step(18);  // 1.1 s: the burst was reset 0.2 s ago
  EXPECT_TRUE(burst->emitting());
  // 0.2 s at 500 a second gives about 100 particles, and the 0.3 s duration has not run out yet.
  EXPECT_GT(burst->liveCount(), 50);
  state->setText("リセット後 (reset by the sequence)");
  shoot("effects_emitters_reset.png");

  // Holds a reference, because the scene lets go of the emitter on removal and the condition below
  // still asks it for its parent.
  RcPtr<Emitter> keep(burst);
  ASSERT_TRUE(h.advanceUntil([burst] { return burst->parent() == nullptr; }, 120));  // gone after its last death
}

TEST_F(EffectsGallery, ArmaturePlayingPausedAtAFrameEventAndResumed) {
  // The crack slot hangs under the gem and so turns with it. Its display 0 is null, which draws
  // nothing; the key at frame 20 switches to the picture on the same frame as the event.
  const char* json = R"({
    "name": "gallery_crystal", "fps": 30, "size": [160, 160],
    "slots": [
      {"name": "glow", "displays": ["glow.png"], "pose": {"opacity": 120}},
      {"name": "gem", "parent": "", "displays": ["gem.png"]},
      {"name": "crack", "parent": "gem", "z": 1, "displays": [null, "crack.png"], "pose": {"display": 0}}
    ],
    "movements": [
      {"name": "crystal", "frames": 60,
       "tracks": [
         {"slot": "glow", "keys": [{"frame": 0, "scaleX": 0.8, "scaleY": 0.8, "opacity": 60},
                                   {"frame": 30, "scaleX": 1.3, "scaleY": 1.3, "opacity": 255},
                                   {"frame": 59, "scaleX": 0.8, "scaleY": 0.8, "opacity": 60}]},
         {"slot": "gem", "keys": [{"frame": 0, "rotation": -12}, {"frame": 30, "rotation": 12}, {"frame": 59, "rotation": -12}]},
         {"slot": "crack", "keys": [{"frame": 0, "display": 0}, {"frame": 20, "display": 1}, {"frame": 40, "display": 1, "colour": [255, 120, 120], "scaleX": 1.2}]}
       ],
       "events": [{"frame": 20, "name": "crack_02_start", "slot": "crack"}]}
    ]})";
  auto def = RigDef::fromJson(json);
  ASSERT_TRUE(def);
  Rig* rig = Rig::create(std::make_shared<const RigDef>(std::move(*def)));
  ASSERT_NE(rig, nullptr);
  rig->setPosition(320, 520);
  rig->setScale(2);
  // Pausing from inside the callback stops the rig on the event's frame, even when the step would
  // have carried it further.
  rig->onFrameEvent = [](Rig& r, const std::string&, const std::string&, int, int) { r.pause(); };
  scene->add(rig);
  TextLabel* state = caption("", {20, 940});
  rig->play("crystal");

  // At 30 frames a second, two steps of 1/60 s make one rig frame.
  h.step(20);  // 10 frames in
  EXPECT_EQ(rig->currentFrame(), 10);
  state->setText(strf("再生中 (playing), frame %d", rig->currentFrame()));
  shoot("effects_rig_playing.png");

  // Without the pause these 60 steps would reach frame 40.
  h.step(60);  // the event at frame 20 paused it there
  EXPECT_TRUE(rig->isPaused());
  EXPECT_EQ(rig->currentFrame(), 20);
  state->setText(strf("crack_02_start で停止 (paused), frame %d", rig->currentFrame()));
  shoot("effects_rig_paused.png");

  // Starting one frame later leaves the event at 20 behind, so the callback does not pause the rig
  // again. 40 steps add 20 frames: 21 + 20 = 41, just past the crack's tinted key at 40.
  rig->playFrom(rig->currentFrame() + 1);
  h.step(40);
  EXPECT_EQ(rig->currentFrame(), 41);
  state->setText(strf("再開 (resumed at current + 1), frame %d", rig->currentFrame()));
  shoot("effects_rig_resumed.png");
}

TEST_F(EffectsGallery, ScrollViewMidDrag) {
  Layer* content = Layer::create();
  content->setContentSize({400, 12 * 90});
  for (int i = 0; i < 12; ++i) {
    Sprite* row = Sprite::create();
    row->setRegion({0, 0, 380, 80});
    row->setAnchor({0, 0});
    // y grows upwards, so the first row sits highest: 1080 - 90 + 5 = 995, and the last one at 5.
    // Rows are 80 high in slots of 90.
    row->setPosition(10, content->contentSize().h - 90 * float(i + 1) + 5);
    row->setColour({uint8_t(70 + i * 12), uint8_t(110 + (i % 3) * 40), uint8_t(200 - i * 8)});
    content->add(row);
    TextLabel* text = TextLabel::create(strf("リストの行 %02d  row %02d", i + 1, i + 1), kFont, 28);
    text->setAnchor({0, 0.5f});
    text->setPosition(30, row->position().y + 40);
    content->add(text, 1);
  }
  Scroller* scroller = Scroller::create({400, 500}, content);
  scroller->setPosition(120, 220);
  scroller->scrollToTop();
  // 4 units larger than the view on each side, and added before the scroller so that it lies
  // behind as a border.
  ColourLayer* frame = ColourLayer::create({255, 255, 255}, 60, {408, 508});
  frame->setPosition(116, 216);
  scene->add(frame);
  scene->add(scroller);
  caption("ドラッグ中のスクロールビュー (mid-drag, clipped)", {20, 940});
  TextLabel* numbers = caption("", {20, 900});

  h.touchBegin(0, {320, 400});
  h.step(1);
  for (int i = 1; i <= 10; ++i) {
    // Ten moves of 23 lift the finger by 230 to y 630, still inside the view, which ends at 720.
    h.touchMove(0, {320, 400 + 23.0f * i});
    h.step(1);
  }
  EXPECT_TRUE(scroller->isDragging());
  // The top of the list is at view height minus content height, 500 - 1080 = -580. The content
  // follows the finger one to one, giving -350.
  EXPECT_FLOAT_EQ(scroller->offset().y, 500 - 1080 + 230);
  numbers->setText(strf("offset %.0f (min %.0f, max %.0f)", scroller->offset().y, scroller->minOffset().y,
                        scroller->maxOffset().y));
  shoot("effects_scroller_middrag.png");
  // Let go only after the picture, since the drag has to be in progress when it is taken.
  h.touchEnd(0, {320, 630});
  h.step(1);
}
