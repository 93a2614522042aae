/*
 * Drives the stage's audio engine and reads the calls and the resulting state back through the
 * harness's recorder.
 */
#include <gtest/gtest.h>

#include "engine/audio/RecordingAudio.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

using namespace engine;

TEST(RecordingAudio, RecordsCallsAndKeepsState) {
  Harness h;
  AudioEngine& audio = h.stage().audio();
  audio.preloadEffect("sound/ogg/se_009.ogg");
  audio.preloadEffect("sound/ogg/se_014.ogg");
  audio.playEffect("sound/ogg/se_009.ogg", false, 1.0f, 0.0f, 1.0f);
  audio.unloadEffect("sound/ogg/se_014.ogg");
  audio.playMusic("sound/ogg/bgm_01.ogg", true);
  EXPECT_TRUE(audio.musicPlaying());
  audio.stopMusic(true);
  RecordingAudio& rec = h.audio();
  // The whole entry must match, including the flag as 0 and one decimal per number.
  EXPECT_EQ(rec.count("playEffect sound/ogg/se_009.ogg loop=0 pitch=1.0 pan=0.0 gain=1.0"), 1u);
  // Playing keeps an effect loaded; only the unloaded one is gone.
  EXPECT_EQ(rec.loadedEffects(), (std::set<std::string>{"sound/ogg/se_009.ogg"}));
  EXPECT_FALSE(audio.musicPlaying());
  EXPECT_TRUE(rec.music().empty());
  EXPECT_EQ(rec.calls().back(), "stopMusic release=1");
}
