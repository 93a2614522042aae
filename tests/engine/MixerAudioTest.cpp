/*
 * Checks effects and music on a mixer opened afresh for each test. Effects are tracked in two
 * ways, by path for what is loaded and by id for what is playing, and the tests show that the two
 * are independent.
 */
#include <gtest/gtest.h>

#include "Resources.h"
#include "engine/audio/MixerAudio.h"
#include "engine/base/LogCapture.h"
#include "engine/testkit/Harness.h"

using namespace engine;

namespace {

constexpr const char* kEffect = "sound/ogg/se_001.ogg";

// SDL's dummy audio driver: a real mixer without a sound card.
class MixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testres::useBuiltResources();
    audio = MixerAudio::open();
    // A skip in the set-up keeps the test body from running, so the tests can use the mixer
    // without a null check.
    if (!audio) GTEST_SKIP() << "no SDL audio driver";
  }
  // Declared before the mixer and therefore destroyed after it.
  Harness h;
  std::unique_ptr<MixerAudio> audio;
};

}  // namespace

TEST_F(MixerAudioTest, PlayingLoadsAgainWhatWasUnloadedAndUnloadingNeverCuts) {
  EXPECT_FALSE(audio->effectLoaded(kEffect));
  int first = audio->playEffect(kEffect, true, 1, 0, 1);
  EXPECT_GT(first, 0);
  EXPECT_TRUE(audio->effectLoaded(kEffect)) << "played without a preload";
  audio->unloadEffect(kEffect);
  EXPECT_FALSE(audio->effectLoaded(kEffect));
  EXPECT_TRUE(audio->effectPlaying(first)) << "the playing instance goes on";

  int second = audio->playEffect(kEffect, true, 1, -0.5f, 0.5f);
  // A later instance gets a higher id, so an old id does not name a newer one.
  EXPECT_GT(second, first);
  EXPECT_TRUE(audio->effectLoaded(kEffect)) << "loaded again";
  audio->stopEffect(first);
  EXPECT_FALSE(audio->effectPlaying(first));
  EXPECT_TRUE(audio->effectPlaying(second));
  audio->stopEffect(first);  // stale: harmless
  audio->stopAllEffects();
  EXPECT_FALSE(audio->effectPlaying(second));

  audio->preloadEffect(kEffect);
  // Two preloads are undone by a single unload.
  audio->preloadEffect(kEffect);
  audio->unloadEffect(kEffect);
  EXPECT_FALSE(audio->effectLoaded(kEffect)) << "preloads are not counted";
}

TEST_F(MixerAudioTest, MusicAndMissingFiles) {
  audio->playMusic("sound/ogg/bgm_01.ogg", true);
  EXPECT_TRUE(audio->musicPlaying());
  audio->pauseMusic();
  EXPECT_FALSE(audio->musicPlaying());
  audio->resumeMusic();
  EXPECT_TRUE(audio->musicPlaying());
  // Volumes above 1 are held at 1.
  audio->setMusicVolume(2);
  EXPECT_EQ(audio->musicVolume(), 1);
  audio->stopMusic(true);
  EXPECT_FALSE(audio->musicPlaying());

  LogCapture log;
  // Id 0 means that nothing was played; real ids are greater than 0.
  EXPECT_EQ(audio->playEffect("sound/ogg/se_999.ogg", false, 1, 0, 1), 0);
  audio->playMusic("sound/ogg/bgm_99.ogg", false);
  EXPECT_FALSE(audio->musicPlaying());
  EXPECT_TRUE(log.contains("no effect sound/ogg/se_999.ogg"));
  EXPECT_TRUE(log.contains("no music sound/ogg/bgm_99.ogg"));
}
