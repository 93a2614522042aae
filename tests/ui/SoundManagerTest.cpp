/*
 * Checks which files SoundManager picks for its ids and what reaches the audio engine. The tests
 * call the shared SoundManager and then read the harness's RecordingAudio, which keeps the calls,
 * the loaded effects and the music state for comparison.
 */
#include "ui/SoundManager.h"

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudio.h"
#include "engine/testkit/Harness.h"

namespace {

class SoundManagerTest : public ::testing::Test {
 protected:
  // Must stay above audio, whose initialiser asks the harness for it: members are initialised in
  // the order they are declared.
  engine::Harness h;
  SoundManager& sound = *SoundManager::GetInstance();
  engine::RecordingAudio& audio = h.audio();
};

}  // namespace

TEST_F(SoundManagerTest, EffectIdsNameTheirFiles) {
  // The ids 39, -1 and 1000 name no effect and fall back to se_001, the file SE_WIN also has.
  const std::pair<int, const char*> cases[] = {
      {SoundManager::SE_WIN, "se_001"},           {SoundManager::SE_DECIDE, "se_009"},
      {SoundManager::SE_PAGE, "se_014"},          {SoundManager::SE_ATTACK_FIRE, "se_019"},
      {SoundManager::SE_HIT_WATER, "se_022"},     {SoundManager::SE_SUMMON_GRASS, "se_029"},
      {SoundManager::SE_SUMMON_LIGHT, "se_030"},  {SoundManager::SE_TIME_WARNING, "se_039"},
      {39, "se_001"},                             {-1, "se_001"},
      {1000, "se_001"},
  };
  for (auto [id, name] : cases) {
    // Four rows expect the same se_001 call, so without clearing, the second of them would already
    // count 2 instead of 1.
    audio.clearCalls();
    sound.PlaySE(id);
    const std::string file = std::string("sound/ogg/") + name + ".ogg";
    EXPECT_EQ(SoundManager::SEFile(id), file) << id;
    EXPECT_EQ(audio.count("playEffect " + file + " loop=0 pitch=1.0 pan=0.0 gain=1.0"), 1u) << id;
  }
  audio.clearCalls();
  sound.PlaySE(SoundManager::SE_SLIDE, true);
  EXPECT_EQ(audio.count("playEffect sound/ogg/se_015.ogg loop=1 pitch=1.0 pan=0.0 gain=1.0"), 1u);
}

TEST_F(SoundManagerTest, MusicIdsAreNotTheFileNumbers) {
  // Unknown ids, here 7 and -2, fall back to bgm_03, the duel music.
  const std::pair<int, const char*> cases[] = {
      {SoundManager::BGM_DUEL, "bgm_03"}, {SoundManager::BGM_04, "bgm_04"}, {SoundManager::BGM_TITLE, "bgm_01"},
      {SoundManager::BGM_TOP, "bgm_02"},  {7, "bgm_03"},                    {-2, "bgm_03"},
  };
  for (auto [id, name] : cases) {
    sound.PlayBGM(id, true);
    EXPECT_EQ(audio.music(), std::string("sound/ogg/") + name + ".ogg") << id;
    EXPECT_TRUE(audio.musicLoops());
  }
  sound.StopBGM();
  EXPECT_FALSE(audio.musicPlaying());
}

TEST_F(SoundManagerTest, LoadsAndUnloadsEveryEffect) {
  sound.PreLoadAllSE();
  // The loaded effects are a set of paths, so 39 means 39 different files.
  EXPECT_EQ(audio.loadedEffects().size(), 39u);
  sound.UnLoadSE({SoundManager::SE_DECIDE, SoundManager::SE_PAGE});
  EXPECT_EQ(audio.loadedEffects().count("sound/ogg/se_009.ogg"), 0u);
  sound.UnLoadAllSE();
  EXPECT_TRUE(audio.loadedEffects().empty());
  // Starts from the empty set just checked, so the comparison can be exact. Id 40 is out of range
  // and loads the fallback se_001.
  sound.PreLoadSE({SoundManager::SE_CANCEL, SoundManager::E_SE_TYPE(40)});
  EXPECT_EQ(audio.loadedEffects(), (std::set<std::string>{"sound/ogg/se_010.ogg", "sound/ogg/se_001.ogg"}));
}

TEST_F(SoundManagerTest, VolumesReachTheEngine) {
  sound.SetSEVolume(0.25f);
  sound.SetBGMVolume(0.5f);
  EXPECT_EQ(sound.GetSEVolume(), 0.25f);
  EXPECT_EQ(sound.GetBGMVolume(), 0.5f);
  // Read after the music volume was set to 0.5, so it also shows that the two volumes stay apart.
  // Both values are exact in binary, which lets the floats be compared with EXPECT_EQ.
  EXPECT_EQ(audio.effectsVolume(), 0.25f);
}
