// Synthesis, evolution and skill opening: the confirmation with the cost,
// the coins taken before the call, the call, and once the server has agreed
// the changed units and the production. A failed call changes nothing here.
#include "api/ApiCallType.h"
#include "data/GameStatus.h"
#include "data/UnitData.h"
#include "engine/base/Log.h"
#include "scenes/DeckDialogs.h"
#include "scenes/DeckSale.h"
#include "scenes/DeckStrengthening.h"
#include "scenes/SceneDeck.h"
#include "scenes/TutorialStep.h"
#include "engine/nodes/Sprite.h"
#include "ui/DecorateLabel.h"

namespace {

using Kind = DeckStrengthening::Kind;

constexpr float kQuestionLift = 32;

// A kind other than synthesis or evolution falls through to the skill question. The text is a
// format string that confirmStrengthening fills with a single int, the cost, so a new question
// must take exactly that one value.
const char* question(int kind) {
  if (kind == DeckStrengthening::KIND_SYNTHESIS) return SceneDeck::kComposeQuestion;
  return kind == DeckStrengthening::KIND_EVOLUTION ? SceneDeck::kEvolutionQuestion : SceneDeck::kSkillQuestion;
}

}  // namespace

// The figures are worked out from the material box as it is at the call and are not kept up to
// date afterwards. Whoever changes the materials in compose mode has to call setTargetView(true)
// again, as the flick handlers do.
void SceneDeck::showComposeFigures(const GameStatus::PlayerCardData& card) {
  const UnitData& units = UnitData::getInstance();
  const DeckStrengthening rules(units);
  // With no tab open the reference below still needs a list that outlives the expression. The
  // static empty one serves for that, and the rules then work on zero materials.
  static const std::vector<DeckMedal> kNone;
  const DeckTab* tab = editor_.subBox.currentTab();
  const std::vector<DeckMedal>& materials = tab ? tab->medals : kNone;
  DeckMedal target;
  target.card = card;
  // The order is that of the labels: name, gauge, gauge left, cost. The loop indexes this array by
  // label, so targetLabels_ must not grow past four without a text added here.
  const std::string texts[] = {units.getName(card.unitId), engine::strf(kGaugeFigure, card.currentCost),
                               engine::strf(kGaugeLeftFigure, rules.gaugeLeft(target, materials)),
                               engine::strf(kCostFigure, rules.synthesisCost(target, materials))};
  for (size_t i = 0; i < targetLabels_.size(); ++i) {
    if (!targetLabels_[i]) continue;
    targetLabels_[i]->setVisible(true);
    targetLabels_[i]->setText(texts[i]);
  }
  targetGauge_->setVisible(true);
  DrawExpBer(targetGauge_, card);
}

void SceneDeck::CallBack_UnitCompose() { confirmStrengthening(DeckStrengthening::KIND_SYNTHESIS); }

void SceneDeck::CallBack_UnitEvolution() { confirmStrengthening(DeckStrengthening::KIND_EVOLUTION); }

void SceneDeck::CallBack_UnitSkill() { confirmStrengthening(DeckStrengthening::KIND_SKILL); }

// This step asks and changes nothing. The cost is worked out for the text, and
// onStrengtheningConfirmed works it out again from the boxes as they are when the answer comes.
void SceneDeck::confirmStrengthening(int kind) {
  const DeckTab* materials = editor_.subBox.currentTab();
  if (editor_.targetBox.empty() || !materials) return;
  const DeckStrengthening rules(UnitData::getInstance());
  const int cost = rules.cost(kind, editor_.targetBox.front(), materials->medals);
  // Just the kind is captured, no medal or material list, because references into the boxes could
  // go stale while the dialog is open. Button 0 is the yes.
  DeckDialogs::question(root_, engine::strf(question(kind), cost), kQuestionLift, [this, kind](int index) {
    if (index == 0) onStrengtheningConfirmed(kind);
  });
}

void SceneDeck::onStrengtheningConfirmed(int kind) {
  const DeckTab* tab = editor_.subBox.currentTab();
  if (editor_.targetBox.empty() || !tab) return;
  GameStatus& game = GameStatus::getInstance();
  const DeckStrengthening rules(UnitData::getInstance());
  const DeckMedal& target = editor_.targetBox.front();
  const std::vector<DeckMedal>& materials = tab->medals;
  // An index into the materials, negative when none of them fits. Synthesis uses up the whole box,
  // so its 0 is a mere placeholder that passes the test below.
  const int chosen = kind == DeckStrengthening::KIND_EVOLUTION ? rules.evolutionMaterial(target, materials)
                     : kind == DeckStrengthening::KIND_SKILL   ? rules.skillMaterial(target, materials)
                                                               : 0;
  // The emptiness test is needed for synthesis: with no materials chosen is still 0, and
  // materials[0] would be read out of range further down.
  if (chosen < 0 || materials.empty()) return;
  // Comes after the material checks, so that no coins are taken for a request that cannot be sent.
  // A false result ends the attempt before the call.
  if (!game.playerStatus.MoneyUse(dialogLayer_, rules.cost(kind, target, materials))) return;
  apiManager_.resetMember();
  const std::string targetSerial = std::to_string(target.card.serial);
  const uint64_t material = materials[static_cast<size_t>(chosen)].card.serial;
  if (kind == DeckStrengthening::KIND_SYNTHESIS) {
    // Summed now and carried in the callback, so the gauge change matches the materials that were
    // sent even if the box looks different when the answer arrives.
    const int sum = rules.gaugeSum(materials);
    apiManager_.addApiProcess(API_ADD_UNIT_COST, DeckSale::ownedSerials(game, materials), targetSerial);
    apiManager_.setDLEndCallback([this, sum] { onComposeDone(sum); });
  } else if (kind == DeckStrengthening::KIND_EVOLUTION) {
    // The material travels on as a serial and not as an index, which would point at another medal
    // if the box were sorted or changed before the answer.
    apiManager_.addApiProcess(API_SYNTHESIZE_UNIT, std::to_string(material), targetSerial);
    apiManager_.setDLEndCallback([this, material] { onEvolutionDone(material); });
  } else {
    apiManager_.addApiProcess(API_OPEN_SKILL, std::to_string(material), targetSerial);
    apiManager_.setDLEndCallback([this, material] { onSkillOpenDone(material); });
  }
  apiManager_.setDLErrCallback([] {});
}

void SceneDeck::onComposeDone(int sum) {
  DeckTab* tab = editor_.subBox.currentTab();
  if (editor_.targetBox.empty() || !tab) return;
  DeckMedal& target = editor_.targetBox.front();
  // Must be read before applySynthesis changes the target. UnitComposeResult later hands this
  // value and the new currentCost to the result screen as the two ends of the gauge's change.
  oldGauge_ = target.card.currentCost;
  const DeckStrengthening rules(UnitData::getInstance());
  rules.applySynthesis(GameStatus::getInstance(), target, sum);
  // Has to come before consumeAll, because the production collects the unit ids of the materials
  // from the tab. After it the list would no longer hold them.
  UnitComposeProduction(DeckStrengthening::KIND_SYNTHESIS);
  rules.consumeAll(GameStatus::getInstance(), tab->medals);
  finishStrengthening(TutorialEvent::SYNTHESIZED);
}

// Neither a target without a stone left nor one without a skill is sent; an
// answer for one changes nothing.
void SceneDeck::onEvolutionDone(uint64_t material) {
  DeckTab* tab = editor_.subBox.currentTab();
  const DeckStrengthening rules(UnitData::getInstance());
  if (editor_.targetBox.empty() || !tab || !rules.stoneLeft(editor_.targetBox.front().card)) return;
  rules.applyEvolution(GameStatus::getInstance(), editor_.targetBox.front());
  UnitComposeProduction(DeckStrengthening::KIND_EVOLUTION);
  // One material is used up here, found by its serial, and the rest of the box stays. It goes
  // after the production has read the box, as in onComposeDone.
  rules.consume(GameStatus::getInstance(), tab->medals, material);
  finishStrengthening(TutorialEvent::EVOLVED);
}

void SceneDeck::onSkillOpenDone(uint64_t material) {
  DeckTab* tab = editor_.subBox.currentTab();
  const DeckStrengthening rules(UnitData::getInstance());
  if (editor_.targetBox.empty() || !tab || !rules.hasSkill(editor_.targetBox.front().card)) return;
  rules.applySkillOpening(GameStatus::getInstance(), editor_.targetBox.front());
  UnitComposeProduction(DeckStrengthening::KIND_SKILL);
  rules.consume(GameStatus::getInstance(), tab->medals, material);
  finishStrengthening(TutorialEvent::SKILL_OPENED);
}

// The common end of the three strengthenings, called once the data has changed and the materials
// are gone. The boxes are redrawn first, then the target panel with the target's new figures.
void SceneDeck::finishStrengthening(TutorialEvent event) {
  tutorialAdvance(event);
  TabRefresh();
  setTargetView(true);
}
