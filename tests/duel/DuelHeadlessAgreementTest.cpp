// One whole duel played through the scene with touches, and the same duel played headless
// from the same board and random stream: the board after every turn is the same.
#include <sstream>

#include "DuelSceneFixture.h"
#include "duel/core/DuelController.h"
#include "duel/core/DuelUtils.h"
#include "duel/core/HeadlessDuel.h"
#include "engine/base/Log.h"
#include "ui/SoundManager.h"

namespace {

using duelscene::P;

// Every hand card summoned if it can be (normally, else specially), then the first unit
// that can attack attacks; otherwise the turn is passed.
struct EagerPlayer : DuelController {
  // Ends the turn with exactly one attack or one pass. The order of choices must stay the same as
  // in playByTouch, or the two duels part at the first differing move.
  void PlayTurn(HeadlessDuel& duel, int side) override {
    DuelBoard& b = duel.Board();
    for (int slot = 0; slot < 3; ++slot) {
      const int card = b.HandIds[side][slot];
      // A negative id is an empty slot. The special summon is tried only when the normal one was
      // refused.
      if (card >= 0 && !duel.Summon(card, false)) duel.Summon(card, true);
    }
    for (const FieldColumn& column : b.FieldIds[side]) {
      for (int card : column) {
        // A refused attack returns false and the search goes on to the next card, column by
        // column.
        if (card >= 0 && duel.Attack(card)) return;
      }
    }
    duel.Pass();
  }
};

// Writes the board as text, so that two boards compare with one string and a mismatch prints both
// in readable form. Card order within each pile counts as a difference too.
std::string snapshot(const DuelBoard& b) {
  std::ostringstream out;
  out << "turn " << b.WhichTurn << " result " << b.Result;
  for (int side = 0; side < 2; ++side) {
    out << " | deck";
    for (int card : b.DeckIds[side]) out << ' ' << card;
    out << " hand";
    for (int card : b.HandIds[side]) out << ' ' << card;
    out << " grave";
    for (int card : b.GraveIds[side]) out << ' ' << card;
    out << " field";
    for (const FieldColumn& column : b.FieldIds[side]) {
      for (int card : column) out << ' ' << card;
    }
    out << " states";
    for (const UnitState& u : b.Cards[side]) out << ' ' << u.State << u.AtkNerf[0] << u.AtkNerf[1] << u.AtkNerf[2];
  }
  return out.str();
}

class DuelHeadlessAgreementTest : public duelscene::DuelSceneFixture {
 protected:
  bool settled() {
    // Waits until no card of either side has an action running, and gives false if that takes more
    // than 240 frames.
    return h.advanceUntil(
        [&] {
          for (int side = 0; side < 2; ++side) {
            for (int card = 0; card < duel->getCardCount(side); ++card) {
              if (duel->getCard(side, card)->runningActionCount() > 0) return false;
            }
          }
          return true;
        },
        240);
  }
  // The eager player's turn, by flicks on the cards and, to pass, down from the own grave.
  void playByTouch() {
    // A reference to the live board, so the checks after each flick see what that flick changed.
    DuelBoard& b = duel->board();
    for (int slot = 0; slot < 3; ++slot) {
      const int card = b.HandIds[0][slot];
      if (card < 0) continue;
      flick(at(0, card), {0, 60});
      // A flick gives no answer, so the slot is read again: the same card still there means the
      // normal summon was refused, and the downward flick asks for the special one.
      if (b.HandIds[0][slot] == card) flick(at(0, card), {0, -60});
      ASSERT_TRUE(settled());
    }
    for (const FieldColumn& column : b.FieldIds[0]) {
      for (int card : column) {
        // The rules are asked beforehand here, where the headless player simply tries the attack
        // and looks at the result.
        if (card < 0 || !b.Cards[0][card].IsAttack()) continue;
        flick(at(0, card), {0, 80});
        ASSERT_TRUE(b.fAttack);
        return;
      }
    }
    flick(duel->GravePosition(0), {0, -80});
    ASSERT_TRUE(b.fEndTurn);
  }
};

TEST_F(DuelHeadlessAgreementTest, AWholeDuelOnScreenMatchesTheHeadlessDuelTurnForTurn) {
  h.audio().clearCalls();
  ASSERT_TRUE(start({17, 17, 100, 17, 40, 17, 17, 40}, {40, 17, 17, 40, 17, 100, 17}));
  // Taken before any move, so both duels start from the same board. Without its presenter the copy
  // no longer reports to the scene.
  DuelBoard copy = duel->board();
  copy.SetPresenter(nullptr);
  // The random stream is copied by value at the same moment as the board. The screen duel uses up
  // the shared one, and this copy is put back before the headless run.
  const DuelUtils stream = *DuelUtils::GetInstance();

  std::vector<std::string> onScreen;
  P last = duel->getPhase();
  bool played = false;
  const bool ended = h.advanceUntil(
      [&] {
        const P phase = duel->getPhase();
        // Only a change of phase records a board, so a phase that lasts many frames adds one
        // snapshot and not one per frame.
        if (phase != last && (phase == P::E_PHASE_PLAYER_TURN_START || phase == P::E_PHASE_ENEMY_TURN_START ||
                              phase == P::E_PHASE_END_ANIM)) {
          onScreen.push_back(snapshot(duel->board()));
        }
        if (phase != P::E_PHASE_PLAYER_TURN) played = false;
        // Stored before the touches are played, since those step frames themselves. A phase that
        // changes meanwhile is then still noticed at the next check.
        last = phase;
        // settled() stands last because it steps frames; it runs only when a player's turn is
        // waiting to be played.
        if (phase == P::E_PHASE_PLAYER_TURN && !played && settled()) {
          played = true;
          playByTouch();
        }
        return phase == P::E_PHASE_END_ANIM;
      },
      60 * 60 * 30);
  ASSERT_TRUE(ended);
  ASSERT_GT(onScreen.size(), 4u);
  // The touches summoned and attacked on screen.
  EXPECT_TRUE(unitfixture::played(h.audio(), engine::strf("se_%03d", SoundManager::SE_ATTACK_CUTIN + 1)));
  EXPECT_TRUE(unitfixture::played(h.audio(), engine::strf("se_%03d", SoundManager::SE_UNLOCK + 1)));

  *DuelUtils::GetInstance() = stream;
  HeadlessDuel headless(copy);
  EagerPlayer player;
  // Only side 0 is given a controller, as only the player's side is played by touch on screen.
  headless.SetController(0, &player);
  std::vector<std::string> offScreen;
  headless.onTurnEnd = [&](const HeadlessDuel& d) { offScreen.push_back(snapshot(d.Board())); };
  EXPECT_NE(headless.Run(1000), 0);
  // Stops the test on a difference, so the loop below can index both lists by the same number.
  ASSERT_EQ(onScreen.size(), offScreen.size());
  for (size_t i = 0; i < onScreen.size(); ++i) EXPECT_EQ(onScreen[i], offScreen[i]) << "turn " << i;
  // The headless duel plays on the copy itself, so its result is read from there.
  EXPECT_EQ(duel->getResult(), copy.Result);
}

}  // namespace
