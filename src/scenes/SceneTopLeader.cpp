// The hub's own top page: the marquee, the title frame with the leader's
// name, rarity and colour, the event banner and the leader's illustration.
#include "api/Api2.h"
#include "data/GameStatus.h"
#include "data/UnitData.h"
#include "data/Utility.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "scenes/SceneTop.h"
#include "scenes/SceneTopInternal.h"
#include "ui/DecorateLabel.h"

using namespace SceneTopInternal;

// Builds the nodes that Refresh() and showLeader() later fill. It must run before the first
// Refresh(), which uses banner_ and rarity_ without a null check, and topPage_ must already have
// its size, because the title hangs 48 below its height.
void SceneTop::addTopPageParts() {
  engine::Sprite* marquee = picture("frame_marquee.png");
  const engine::Size2 marqueeSize = marquee->contentSize();
  marquee->setPosition(marqueeSize.w / 2, marqueeSize.h / 2);
  topPage_->add(marquee, 1);
  marqueeLabel_ = label(marquee, {0.5f, 1}, {marqueeSize.w / 2, 40});

  engine::Sprite* title = placed(picture("frame_title.png"), {0, 0}, {0, topPage_->contentSize().h - 48});
  title->setCascadeOpacity(true);
  topPage_->add(title);
  const engine::Size2 titleSize = title->contentSize();
  rarity_ = engine::Sprite::create();
  rarity_->setPosition(104, 24);
  title->add(rarity_);
  if ((titleLabel_ = DecorateLabel::create())) {
    titleLabel_->setTextSize(50);
    titleLabel_->setAnchorPoint({0.5f, 0.5f});
    titleLabel_->setPosition(titleSize.w / 2, titleSize.h / 2);
    titleLabel_->setText("トップ");
    title->add(titleLabel_);
  }
  colourLabel_ = label(title, {1, 0.5f}, {titleSize.w - 64, titleSize.h / 2});

  banner_ = placed(engine::Sprite::create(), {0, 0}, {0, 72});
  banner_->setVisible(false);
  topPage_->add(banner_);
}

// --- the top page

void SceneTop::Refresh() {
  engine::log("SceneTop:Refresh");
  // The illustration was retained in showLeader(), so it is detached and given up here before a
  // new one is read. Clearing the pointer matters when no new picture arrives: the next Refresh()
  // would otherwise release the old one again.
  if (leader_) {
    leader_->detach();
    SpriteRelease(leader_);
    leader_ = nullptr;
  }
  showLeader();
  GameStatus& game = GameStatus::getInstance();
  // Number 0 means no event and asks for no file. Event 7 asks for event_banner_07.png, and the
  // banner stays hidden when that picture can't be shown.
  if (game.eventBannerNo != 0 && banner_->showFile(engine::strf("event_banner_%02d.png", game.eventBannerNo)))
    banner_->setVisible(true);
  else
    banner_->setVisible(false);
  show(marqueeLabel_, Utility::getPlayerUnitInfoString());
}

void SceneTop::showLeader() {
  const int id = GameStatus::getInstance().getLeaderUnitID();
  // Without a leader the name, rarity and colour keep their last values.
  if (id == 0) return;
  if ((leader_ = Api2::readImage("FullSizeUnit", engine::strf("unit_illust_%05d.enc", id)))) {
    leader_->retain();
    leader_->setAnchor({0.5f, 0.5f});
    leader_->setPosition(320, 336);
    leader_->setVisible(true);
    topPage_->add(leader_);
  }
  const UnitData& units = UnitData::getInstance();
  const UnitData::UnitStatus2& unit = units.getUnitStatus(id);
  show(titleLabel_, unit.name);
  // Three rarities share one picture: 1 to 3 give 01 and 4 to 6 give 02, as in (5 + 2) / 3 = 2.
  rarity_->showFrame(engine::strf("unit_rarity_%02d.png", (unit.rarity + 2) / 3));
  // Colour and grade pick one inline icon: colour 2 with grade 1 gives 2 * 3 + 1 = 7, so the text
  // is #{i07}.
  show(colourLabel_, engine::strf("#{i%02d}", unit.colorId * 3 + unit.grade));
}
