// A strengthening's production and its result screen: the hub's music stops
// for the production and starts again when a tap skips it or closes the
// result. A tap on a result that closes a lesson shows the next lesson's
// text on it instead, and the result stays.
#include "data/GameStatus.h"
#include "data/UnitData.h"
#include "scenes/DeckStrengthening.h"
#include "scenes/SceneDeck.h"
#include "scenes/TutorialStep.h"
#include "ui/SoundManager.h"

namespace {

constexpr int kScreenZ = 90;

int tutorialStep() { return GameStatus::getInstance().playerStatus.tutorialProgress; }

// The tap that leads here may come during the production or on the result, so both effects are
// stopped before the hub's music starts over them.
void restartMusic() {
  SoundManager* sound = SoundManager::GetInstance();
  sound->StopSE(SoundManager::SE_COMPOSE_RESULT);
  sound->StopSE(SoundManager::SE_COMPOSE);
  sound->PlayBGM(SoundManager::BGM_TOP, true);
}

}  // namespace

// Everything the production shows is copied into the options before it opens, so the callers may
// use up the materials right after this returns. The result screen follows from onEnd, whether the
// production was skipped or ran through.
void SceneDeck::UnitComposeProduction(int kind) {
  if (editor_.targetBox.empty()) return;
  SoundManager* sound = SoundManager::GetInstance();
  sound->StopBGM();
  sound->PlaySE(SoundManager::SE_COMPOSE);
  DeckProduction::Options options;
  options.parent = root_;
  options.z = kScreenZ;
  options.kind = kind;
  options.targetUnitId = editor_.targetBox.front().card.unitId;
  if (const DeckTab* materials = editor_.subBox.currentTab())
    for (const DeckMedal& m : materials->medals) options.materialUnitIds.push_back(m.card.unitId);
  options.onEnd = [this, kind](bool skipped) {
    // After a production that ran to its end the music stays off, and the tap that closes the
    // result brings it back.
    if (skipped) restartMusic();
    production_ = nullptr;
    UnitComposeResult(kind);
  };
  production_ = DeckProduction::open(std::move(options));
}

// By now the strengthening has been applied, so currentCost is the new gauge, while oldGauge_
// holds what onComposeDone saved before the change.
void SceneDeck::UnitComposeResult(int kind) {
  if (editor_.targetBox.empty()) return;
  const GameStatus::PlayerCardData& target = editor_.targetBox.front().card;
  const UnitData& units = UnitData::getInstance();
  DeckComposeResult::Options options;
  options.parent = root_;
  options.z = kScreenZ;
  options.kind = kind;
  options.targetUnitId = target.unitId;
  options.oldGauge = oldGauge_;
  options.gauge = target.currentCost;
  options.maximum = units.getLevelMaxCost(target.unitId);
  options.skillName = DeckComposeResult::skillName(units.getSmallDes(target.unitId));
  options.onTap = [this](DeckComposeResult&) { onComposeResultTouched(); };
  composeResult_ = DeckComposeResult::open(std::move(options));
}

// The step is read afresh at each tap, so a result kept open for a lesson can be closed by a later
// tap once the tutorial has moved on.
void SceneDeck::onComposeResultTouched() {
  if (!composeResult_) return;
  const int step = tutorialStep();
  const DeckStrengthening rules(UnitData::getInstance());
  const bool full = !editor_.targetBox.empty() && rules.gaugeFull(editor_.targetBox.front().card);
  // The two synthesis steps count as finished lessons only with a full gauge; at
  // TUTORIAL_COMPOSE_FIRST with a gauge not yet full the tap simply closes the result. The
  // evolution and skill steps need no such condition.
  const bool lesson = ((step == TUTORIAL_COMPOSE_FIRST || step == TUTORIAL_COMPOSE_SECOND_RUN) && full) ||
                      step == TUTORIAL_EVOLVE_DONE || step == TUTORIAL_SKILL_DONE;
  if (lesson) {
    showTutorialText(step, composeResult_.get());
    return;
  }
  restartMusic();
  composeResult_->close();
  composeResult_ = nullptr;
}
