/*
 * Shows life, turn time, deck and grave for both sides and keeps them in step with the scene's
 * board. Build has to come first, because the other calls use the nodes it makes; it drops the old
 * ones, so it can be repeated. Card counts are read from the board at the moment a change is
 * reported, and the armatures' own callbacks then carry the animation on. lifeStep_ ties the two
 * together: ChangeLifeAnim raises it, and the crack's frame events compare themselves with it to
 * know where to stop.
 */
#include "duel/DuelGauges.h"

#include <algorithm>

#include "duel/DuelBaseScene.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "ui/SoundManager.h"

namespace {

namespace act = engine::act;

constexpr engine::Rgb kWhite{255, 255, 255};
constexpr engine::Vec2 kGraveLightAt{55, 93};
constexpr double kLifeFadeTime = 1.0;

// An empty armature stands in for one whose data is missing, so no gauge is ever null.
ExtendArmature* newArmature(const std::string& name) {
  if (ExtendArmature* armature = ExtendArmature::create(name)) return armature;
  return ExtendArmature::create();
}

// Asked before a movement is played by name, so that an empty armature, or art without that
// movement, is left as it is.
bool hasMovement(const engine::Rig& rig, const std::string& name) {
  for (const auto& movement : rig.def().movements) {
    if (movement.name == name) return true;
  }
  return false;
}

void detach(engine::Node* node) {
  if (node) node->detach();
}

}  // namespace

std::string DuelGauges::lifeName(int side, const char* movement) const {
  // Colour 2 gives "main_hp_02", and colour 7 falls back to "main_hp_01". The colour is read from
  // the board at each call, so after a change of leader Build must run again, or the names no
  // longer fit the armature.
  return engine::strf("%s_%02d", movement, ArtColor(scene_.board().LeaderColorNum[side]));
}

void DuelGauges::clear() {
  for (int side = 0; side < SIDE_COUNT; ++side) {
    // On the first Build these pointers are still null, which detach lets pass. The members keep
    // the old nodes until buildSide assigns new ones.
    for (engine::Node* node : {static_cast<engine::Node*>(life_[side].get()), static_cast<engine::Node*>(clock_[side].get()),
                               static_cast<engine::Node*>(deck_[side].get()), static_cast<engine::Node*>(grave_[side].get()),
                               static_cast<engine::Node*>(rightFrame_[side].get()),
                               static_cast<engine::Node*>(leftFrame_[side].get()),
                               static_cast<engine::Node*>(endParticle_[side].get())}) {
      detach(node);
    }
    lifeStep_[side] = 0;
  }
}

void DuelGauges::Build() {
  clear();
  for (int side = 0; side < SIDE_COUNT; ++side) buildSide(side);
}

void DuelGauges::buildSide(int side) {
  engine::Layer* board = scene_.get_Layer();
  const engine::Size2 s = board->contentSize();
  const int color = ArtColor(scene_.board().LeaderColorNum[side]);
  const float turn = side == 1 ? 180.0f : 0.0f;
  const bool mine = side == 0;
  // Side 1 is measured from the far edges and turned by 180 degrees. On a layer of 640 by 960 its
  // gauge stands at (610, 720).
  buildLife(side, mine ? engine::Vec2{30, 280} : engine::Vec2{s.w - 30, s.h - 240});
  // The clock's points are fixed and, unlike the gauge and the frames, do not follow the layer's
  // size.
  buildClock(side, mine ? engine::Vec2{618, 132} : engine::Vec2{22, 844});
  rightFrame_[side] = engine::Sprite::createNamed(engine::strf("main_frame_01_%02d.png", color));
  rightFrame_[side]->setPosition(mine ? engine::Vec2{s.w - 113, 140} : engine::Vec2{113, s.h - 92});
  leftFrame_[side] = engine::Sprite::createNamed(engine::strf("main_frame_02_%02d.png", color));
  leftFrame_[side]->setPosition(mine ? engine::Vec2{113, 140} : engine::Vec2{s.w - 113, s.h - 92});
  for (engine::Sprite* frame : {rightFrame_[side].get(), leftFrame_[side].get()}) {
    frame->setRotation(turn);
    board->add(frame, Z_FRAME);
  }
  buildPiles(side);
  endParticle_[side] = MoveParticle::create(engine::strf("life_animation/particle_main_hp_%02d.plist", color));
  // The particle may be missing, in which case the last step goes without it. Otherwise it waits
  // here, stopped and hidden, for ChangeLifeAnim.
  if (endParticle_[side]) {
    endParticle_[side]->setPosition(life_[side]->position());
    endParticle_[side]->stop();
    endParticle_[side]->setVisible(false);
    board->add(endParticle_[side].get(), Z_END_PARTICLE);
  }
}

void DuelGauges::buildLife(int side, engine::Vec2 at) {
  ExtendArmature* life = newArmature(lifeName(side, "main_hp"));
  life_[side] = life;
  life->setPosition(at);
  life->setRotation(side == 1 ? 180.0f : 0.0f);
  const std::string flash = lifeName(side, "main_hp_flash");
  // Held on the first frame of the flash until FlashLife plays it.
  if (hasMovement(*life, flash)) {
    life->play(flash, 0);
    life->holdAt(0);
  }
  // Both callbacks hold a plain this, so the gauges must live as long as the armature can still
  // play.
  life->onMovement = [this, side](engine::Rig&, engine::RigMovementEvent type, const std::string& movement) {
    lifeMovement(side, type, movement);
  };
  life->onFrameEvent = [this, side](engine::Rig&, const std::string&, const std::string& event, int frame, int) {
    lifeFrameEvent(side, event, frame);
  };
  scene_.get_Layer()->add(life, Z_GAUGE);
}

void DuelGauges::buildClock(int side, engine::Vec2 at) {
  ExtendArmature* clock = newArmature("main_count");
  clock_[side] = clock;
  clock->setPosition(at);
  clock->setRotation(side == 1 ? 180.0f : 0.0f);
  if (hasMovement(*clock, "main_count_01")) {
    clock->play("main_count_01", 0);
    clock->holdAt(0);
  }
  clock->onMovement = [this](engine::Rig& rig, engine::RigMovementEvent type, const std::string& movement) {
    // The end of the start movement lets the turn end and begins the loop at half speed. The name
    // check keeps the loop's own completions from coming through here.
    if (type != engine::RigMovementEvent::Complete || movement != "main_count_01") return;
    scene_.setfEndClockTurn(true);
    rig.setSpeed(kClockLoopSpeed);
    rig.play("main_count_02");
  };
  scene_.get_Layer()->add(clock, Z_GAUGE);
}

void DuelGauges::buildPiles(int side) {
  grave_[side] = newArmature("hakaba_ani2");
  grave_[side]->setPosition(kGraveLightAt);
  if (!grave_[side]->def().movements.empty()) grave_[side]->playIndex(0);
  scene_.getGraveHitArea(side)->add(grave_[side].get());
  deck_[side] = newArmature("tefuda_ani");
  // On the deck itself, in the deck box's space.
  engine::Node* box = scene_.getDeckHitArea(side);
  // Worked out once: if the deck box later moves against the unit layer, the pile no longer stands
  // on the deck.
  deck_[side]->setPosition(box->toLocal(scene_.getUnitLayer()->toWorld(scene_.DeckPosition(side))));
  if (hasMovement(*deck_[side], "hikari_1")) deck_[side]->play("hikari_1");
  deck_[side]->onMovement = [](engine::Rig& rig, engine::RigMovementEvent type, const std::string& movement) {
    // The light of a draw falls back to the idle movement.
    if (type == engine::RigMovementEvent::Complete && movement == "hikari_2") rig.play("hikari_1");
  };
  scene_.getDeckHitArea(side)->add(deck_[side].get());
}

void DuelGauges::FlashLife() {
  for (int side = 0; side < SIDE_COUNT; ++side) {
    const std::string flash = lifeName(side, "main_hp_flash");
    if (hasMovement(*life_[side], flash)) life_[side]->play(flash, 0);
  }
}

// The flash ends in the crack movement, held at its start until the first step.
void DuelGauges::lifeMovement(int side, engine::RigMovementEvent type, const std::string& movement) {
  if (type != engine::RigMovementEvent::Complete || movement != lifeName(side, "main_hp_flash")) return;
  const std::string crack = lifeName(side, "main_hp_crack");
  if (!hasMovement(*life_[side], crack)) return;
  // Playing before the pause makes the crack the current movement, which is how ChangeLifeAnim
  // knows that it can go on from the held frame.
  life_[side]->play(crack, 0);
  life_[side]->pause();
}

// Each step's crack stops on the frame before its event.
void DuelGauges::lifeFrameEvent(int side, const std::string& event, int frame) {
  if (lifeStep_[side] >= LIFE_STEPS) return;
  // Only the event of the present step stops the crack, so a jump from step 1 to 3 runs on through
  // crack_02_stop. An event on frame 50 holds frame 49; resuming may meet that event again, but by
  // then the step is higher and the name no longer matches.
  if (event == engine::strf("crack_%02d_stop", lifeStep_[side])) life_[side]->holdAt(std::max(frame - 1, 0));
}

void DuelGauges::UnitInGrave(int side) {
  // Ends a grey flash still running, so that two do not tint the gauge at once.
  life_[side]->stopTagged(FLASH_TAG);
  ChangeLifeAnim(side);
}

void DuelGauges::ChangeLifeAnim(int side) {
  const DuelBoard& b = scene_.board();
  const float perStep = b.DeckMax[side] / float(LIFE_STEPS);
  const float graves = float(b.GraveIds[side].size());
  // A deck of 30 makes 5 cards a step: 14 graves give int(2.8) = 2, and 40 would give 8, cut to 6.
  // A starting deck of 0 counts one card a step instead of dividing by zero.
  const int step = std::min(LIFE_STEPS, int(graves / (perStep > 0 ? perStep : 1.0f)));
  ExtendArmature* life = life_[side].get();
  // No new step reached: the gauge blinks grey twice, 4 x 0.25 = 1 s in all. A grave that has
  // shrunk ends up here as well, so cracks do not heal before the next Build.
  if (step <= lifeStep_[side]) {
    engine::TimedAction* flash = act::sequence({act::tintTo(kGreyFlash, kGrey.r, kGrey.g, kGrey.b),
                                                act::tintTo(kGreyFlash, kWhite.r, kWhite.g, kWhite.b),
                                                act::tintTo(kGreyFlash, kGrey.r, kGrey.g, kGrey.b),
                                                act::tintTo(kGreyFlash, kWhite.r, kWhite.g, kWhite.b),
                                                act::call([life] { life->setColour(kWhite); })});
    flash->setTag(FLASH_TAG);
    life->run(flash);
    return;
  }
  // Raised before the crack moves on, since lifeFrameEvent reads it to choose the stop.
  lifeStep_[side] = step;
  const std::string crack = lifeName(side, "main_hp_crack");
  const bool cracking = life->currentMovement() == crack;
  if (step < LIFE_STEPS) {
    if (cracking) {
      life->playFrom(life->currentFrame());
    } else if (hasMovement(*life, crack)) {
      life->play(crack, 0);
    }
  } else {
    // The crack must be the current movement before the jump to LIFE_END_FRAME. At the last step
    // lifeFrameEvent returns early, so nothing holds it again.
    if (!cracking && hasMovement(*life, crack)) life->play(crack, 0);
    if (hasMovement(*life, crack)) life->playFrom(LIFE_END_FRAME);
    if (MoveParticle* particle = endParticle_[side].get()) {
      particle->setVisible(true);
      particle->reset();
    }
    SoundManager::GetInstance()->StopBGM();
    SoundManager::GetInstance()->PlaySE(SoundManager::SE_LIFE_END);
  }
}

void DuelGauges::UnitOutDeck(int side, bool draw) {
  ExtendArmature* pile = deck_[side].get();
  const DuelBoard& b = scene_.board();
  if (draw) {
    // A draw that comes while the light is still playing neither restarts it nor starts a new
    // scaling.
    if (pile->currentMovement() == "hikari_2" && !pile->isComplete()) return;
    if (hasMovement(*pile, "hikari_2")) pile->play("hikari_2", 0);
  }
  // The pile shrinks with the deck: 12 cards left of 30 give a scale of 0.4, an empty deck 0.
  const float share = b.DeckMax[side] > 0 ? float(b.DeckIds[side].size()) / float(b.DeckMax[side]) : 0.0f;
  pile->run(act::scaleTo(kDeckScaleTime, share));
}

void DuelGauges::StartClock(int side) {
  ExtendArmature* clock = clock_[side].get();
  scene_.setfEndClockTurn(false);
  // The loop of an earlier turn leaves the speed at a half.
  clock->setSpeed(1.0f);
  if (!hasMovement(*clock, "main_count_01")) {
    // Without the start movement no completion would come to set the flag, and the turn could not
    // end.
    scene_.setfEndClockTurn(true);
    return;
  }
  clock->play("main_count_01", 0);
}

void DuelGauges::StopClock(int side) { clock_[side]->stop(); }

engine::TimedAction* DuelGauges::FadeOutLife(int side) {
  // Bound to the gauge, so the caller can run it on another node.
  return act::onNode(life_[side].get(), act::fadeOut(kLifeFadeTime));
}
