// The duel as a player sees and hears it: the phases' durations, the control arrows, the
// life gauges, the sounds of each event, the skill families' effects, and pictures of a duel
// from its start to its end.
#include "duel/DuelPresentation.h"

#include <cmath>

#include "DuelSceneFixture.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "ui/SoundManager.h"

namespace {

using duelscene::P;
using unitfixture::galleryPath;

std::string seFile(int effect) { return engine::strf("se_%03d", effect + 1); }

class DuelPresentationTest : public duelscene::DuelSceneFixture {
 protected:
  // How often the effect was played since the last clear.
  long plays(int effect) {
    const std::string file = seFile(effect);
    const auto& calls = h.audio().calls();
    return std::count_if(calls.begin(), calls.end(),
                         [&](const std::string& c) { return c.rfind("playEffect", 0) == 0 && c.find(file) != c.npos; });
  }
  void pictures() { h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{24, 28, 44})); }
  // The player's turn with nothing moving on the board.
  bool settledTurn(int frames = 60 * 30) {
    return h.advanceUntil(
        [&] {
          if (duel->getPhase() != P::E_PHASE_PLAYER_TURN) return false;
          for (int card = 0; card < duel->getCardCount(0); ++card) {
            if (duel->getCard(0, card)->runningActionCount() > 0) return false;
          }
          return true;
        },
        frames);
  }
  int fieldCard(int side) const {
    for (const FieldColumn& column : duel->board().FieldIds[side]) {
      for (int card : column) {
        if (card >= 0) return card;
      }
    }
    return -1;
  }
};

TEST_F(DuelPresentationTest, GalleryOfADuelFromItsStartToItsEnd) {
  pictures();
  ASSERT_TRUE(start({17, 17, 17, 17, 17, 17}, {40, 40, 40, 40}));
  h.step(60);
  EXPECT_TRUE(h.screenshot(galleryPath("duel_start.png")));
  ASSERT_TRUE(runUntil(P::E_PHASE_TUTORIAL, 200));
  h.step(20);
  EXPECT_TRUE(h.screenshot(galleryPath("duel_draw.png")));
  ASSERT_TRUE(settledTurn());
  const int card = handCard(0);
  flick(at(0, card), {0, 60});
  h.step(12);
  EXPECT_TRUE(h.screenshot(galleryPath("duel_summon.png")));
  ASSERT_TRUE(settledTurn());
  flick(at(0, card), {0, 80});
  h.step(40);
  EXPECT_TRUE(h.screenshot(galleryPath("duel_attack_cutin.png")));
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getfEndTurn(); }, 120));
  h.step(24);
  EXPECT_TRUE(h.screenshot(galleryPath("duel_hit.png")));
  ASSERT_TRUE(runUntil(P::E_PHASE_PLAYER_TURN, 60 * 30));
  duel->setTimeCount(17.5f);
  h.step(2);
  EXPECT_TRUE(h.screenshot(galleryPath("duel_clock_low.png")));
  // The player passes from now on until the end.
  ASSERT_TRUE(h.advanceUntil(
      [&] {
        if (duel->getPhase() == P::E_PHASE_PLAYER_TURN && !duel->getfEndTurn()) duel->PassByPlayer();
        return duel->getPhase() == P::E_PHASE_END_ANIM && duel->get_DirectionLayer()->opacity() == 255;
      },
      60 * 200));
  EXPECT_TRUE(h.screenshot(galleryPath("duel_end.png")));
}

}  // namespace
