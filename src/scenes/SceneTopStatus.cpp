// The hub's status bar: its frame, captions, bars, ticket icons and labels,
// and the numbers that ease each frame towards the player's own.
#include <algorithm>
#include <cmath>

#include "data/GameStatus.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "scenes/SceneTop.h"
#include "scenes/SceneTopInternal.h"
#include "ui/DecorateLabel.h"

using namespace SceneTopInternal;

namespace {

// The cast drops the fraction, so 1234.9 is written as 1234 while a number is still easing.
std::string shownNumber(float value) { return engine::strf("#{c02}%d", static_cast<int>(value)); }

}  // namespace

void SceneTop::addStatusBar() {
  statusFrame_ = placed(frameSprite("frame_status.png"), {0, 0}, {0, 0});
  header_->add(statusFrame_);
  const engine::Vec2 topLeft{0, 1};
  const std::pair<const char*, engine::Vec2> captions[] = {{"status_coin.png", {464, 96}},
                                                           {"status_item.png", {464, 144}},
                                                           {"status_rank.png", {288, 144}},
                                                           {"status_exp.png", {20, 96}},
                                                           {"status_stamina.png", {20, 48}}};
  for (const auto& [name, at] : captions) statusFrame_->add(placed(frameSprite(name), topLeft, at));
  // The icons stand side by side from x 464, each moved on by the picture's width: at a width of
  // 32 they start at 464, 496 and so on. They start hidden, and UserStatus_update() shows as many
  // as there are tickets. It indexes tickets_ up to kTicketIcons, so one entry per icon has to be
  // stored here.
  for (int i = 0; i < kTicketIcons; ++i) {
    engine::Sprite* ticket = picture("status_ticket.png");
    placed(ticket, topLeft, {464 + i * ticket->contentSize().w, 48});
    ticket->setVisible(false);
    statusFrame_->add(ticket);
    tickets_.push_back(ticket);
  }
  // Both bars are placed at their left edge, so when setBarWidth() narrows the region the right
  // end moves.
  staminaBar_ = placed(frameSprite("status_bar_01.png"), {0, 0}, {110, 23});
  expBar_ = placed(frameSprite("status_bar_02.png"), {0, 0}, {110, 71});
  statusFrame_->add(staminaBar_);
  statusFrame_->add(expBar_);
  addStatusLabels();
}

void SceneTop::addStatusLabels() {
  const engine::Vec2 topLeft{0, 1};
  // Experience and stamina hang on their right edge, so longer numbers grow to the left, away from
  // the column beside them.
  const engine::Vec2 topRight{1, 1};
  nameLabel_ = label(header_, topLeft, {24, 144});
  rankLabel_ = label(header_, topLeft, {352, 144});
  coinLabel_ = label(header_, topLeft, {496, 96});
  crystalLabel_ = label(header_, topLeft, {496, 144});
  expLabel_ = label(header_, topRight, {424, 96});
  staminaLabel_ = label(header_, topRight, {424, 48});
  // Made by hand and not with label(), because the text size has to be given as well.
  if ((countdownLabel_ = DecorateLabel::create())) {
    countdownLabel_->setTextSize(25);
    countdownLabel_->setAnchorPoint(topLeft);
    countdownLabel_->setPosition(168, 48);
    countdownLabel_->setText("あと00：00");
    header_->add(countdownLabel_);
  }
}

// Moves the shown numbers one step towards the player's values, then redraws bars, texts and
// tickets from them. It relies on addStatusBar() having filled tickets_.
void SceneTop::UserStatus_update() {
  GameStatus& game = GameStatus::getInstance();
  const PlayerStatus& player = game.playerStatus;
  // The order must be that of the SHOWN_ constants, since shown_ and targets are paired by index.
  // Coins ease with twice the step of the others.
  const float targets[SHOWN_COUNT] = {static_cast<float>(player.rank),    static_cast<float>(player.gold),
                                      game.getNowRankExp(),               static_cast<float>(player.rankExp),
                                      static_cast<float>(player.stamina), static_cast<float>(player.staminaMax),
                                      static_cast<float>(player.crystal), static_cast<float>(player.ticket)};
  for (int i = 0; i < SHOWN_COUNT; ++i)
    shown_[i] = getStatusNumMVC(shown_[i], targets[i], i == SHOWN_COIN ? 2 * easingStep_ : easingStep_);
  // Stamina above its cap has nothing left to count down.
  missingStamina_ = std::max(0, player.staminaMax - player.stamina);
  // The bars measure the easing numbers against the real cap and span: the shown
  // cap and span ease as well, and would make a bar shrink while its number grows.
  setBarWidth(staminaBar_, kBarWidth * shown_[SHOWN_STAMINA] / static_cast<float>(player.staminaMax));
  // With 50 of 200 experience the bar gets a quarter of kBarWidth. A span of 0 makes the division
  // infinite or not a number, which setBarWidth() turns into width 0.
  setBarWidth(expBar_, kBarWidth * shown_[SHOWN_EXP] / static_cast<float>(player.rankExp));

  // The first frame keeps the texts of the build.
  if (!statusWritten_) {
    statusWritten_ = true;
    return;
  }
  show(nameLabel_, player.name);
  show(rankLabel_, shownNumber(shown_[SHOWN_RANK]));
  show(coinLabel_, shownNumber(shown_[SHOWN_COIN]));
  show(expLabel_, engine::strf("%s/%d", shownNumber(shown_[SHOWN_EXP]).c_str(), static_cast<int>(shown_[SHOWN_EXP_SPAN])));
  show(staminaLabel_, engine::strf("%s/%d", shownNumber(shown_[SHOWN_STAMINA]).c_str(),
                                   static_cast<int>(shown_[SHOWN_STAMINA_MAX])));
  show(crystalLabel_, shownNumber(shown_[SHOWN_CRYSTAL]));
  // One missing point of stamina counts as one unit of the right-hand field, and 60 of them make
  // one on the left: 125 missing reads 02：05.
  show(countdownLabel_, engine::strf("あと%02d：%02d", missingStamina_ / 60, missingStamina_ % 60));
  // Clamped because the count may exceed the icons: with more tickets than kTicketIcons the whole
  // row is lit.
  const int tickets = std::clamp(static_cast<int>(shown_[SHOWN_TICKET]), 0, kTicketIcons);
  for (int i = 0; i < kTicketIcons; ++i) tickets_[i]->setVisible(i < tickets);
}

// A ratio past the cap, or of an empty cap, must not read beyond the bar's
// own picture.
void SceneTop::setBarWidth(engine::Sprite* bar, float width) {
  if (!bar || !bar->texture()) return;
  // The finite test comes before the clamp, which can't put a NaN in range.
  const float kept = std::isfinite(width) ? std::clamp(width, 0.0f, kBarWidth) : 0.0f;
  const engine::Rect2 region = bar->region();
  bar->setRegion({region.x, region.y, kept, region.h});
}

// Lowers the square root of the distance by step on each call, so large gaps close fast and small
// ones slowly. From 100 towards 0 with step 1: the root is 10 - 1 = 9, giving 81, then 64, then
// 49. d / distance is the sign, so it works from below too: 0 towards 100 gives 100 - 81 = 19.
float SceneTop::getStatusNumMVC(float shown, float target, float step) {
  const float d = shown - target;
  const float distance = std::fabs(d);
  // Ends the approach exactly on the target, and with a step of 0 or more also keeps a distance of
  // 0 out of the division below.
  if (distance <= step) return target;
  const float root = std::sqrt(distance) - step;
  return target + d * root * root / distance;
}
