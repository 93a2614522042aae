/*
 * Shows two centred items one after the other on a white layer, then moves on to the title. init()
 * builds both items and starts one sequence on white_; its last step calls resourceChack(), which
 * resets the stored user if needed before it replaces the scene. No touch handling is set up, so
 * only the sequence leads onward.
 */
#include "scenes/SceneLogo.h"

#include "data/GameStatus.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextLabel.h"
#include "engine/platform/Prefs.h"
#include "engine/stage/Stage.h"
#include "scenes/SceneTitle.h"
#include "scenes/StoreKeys.h"
#include "ui/ScreenSize.h"

namespace {

constexpr const char* kFont = "fonts/font_1_kokugl_1.15_rls.ttf";
constexpr float kNoticeSize = 30;
constexpr float kNoticeMargin = 16;

// Fade in, stay, fade out, on the given node.
engine::TimedAction* showOnce(engine::Node* node) {
  using namespace engine::act;
  return onNode(node, sequence({fadeIn(SceneLogo::kFadeTime), delay(SceneLogo::kStayTime),
                                fadeOut(SceneLogo::kFadeTime)}));
}

}  // namespace

engine::Scene* SceneLogo::createScene() { return sceneWith<SceneLogo>(); }

SceneLogo* SceneLogo::create() { return engine::make<SceneLogo>(); }

SceneLogo::~SceneLogo() { LayerRelease(white_); }

bool SceneLogo::init() {
  if (!SceneLayer::init()) return false;
  ScreenSize& screen = ScreenSize::getInstance();
  GameStatus::getInstance();

  addMarginLayers();
  white_ = engine::ColourLayer::create({255, 255, 255}, 255);
  if (!white_) return false;
  screen.setLayerRect(white_, ScreenSize::LAYER_SCREEN);
  keep(white_);
  const engine::Vec2 centre{white_->contentSize().w / 2, white_->contentSize().h / 2};

  engine::Sprite* logo = picture("company_logo.png");
  logo->setPosition(centre);
  // showOnce() only fades, so both items must start at opacity 0 or they would be seen together
  // from the first frame.
  logo->setOpacity(0);
  white_->add(logo);

  engine::TextLabel* notice = engine::TextLabel::create(kNotice, kFont, kNoticeSize, {}, engine::HAlign::Centre);
  if (!notice) return false;
  notice->setTextColour({0, 0, 255});
  notice->enableShadow({255, 255, 0, 255}, {1, -1});
  notice->setAnchor({0.5f, 0.5f});
  notice->setPosition(centre);
  // Its longest lines are wider than the design width at this size: shrink
  // the whole text to fit rather than cut the line ends off.
  const float room = white_->contentSize().w - 2 * kNoticeMargin;
  // On a layer 640 wide the room is 608, so a text 760 wide is scaled by 0.8. A narrower text
  // keeps its size.
  if (notice->contentSize().w > room) notice->setScale(room / notice->contentSize().w);
  notice->setOpacity(0);
  white_->add(notice);

  white_->run(engine::act::sequence({showOnce(logo), showOnce(notice), engine::act::call([this] { resourceChack(); })}));
  return true;
}

void SceneLogo::resourceChack() {
  engine::log("--do UserDataInit!--");
  // Runs before the title scene is created, so the title starts from the reset values.
  UserDataInit();
  engine::Stage::instance().replace(SceneTitle::createScene());
}

void SceneLogo::UserDataInit() {
  engine::Prefs& store = engine::Prefs::shared();
  engine::log("--in UserDataInit!--");
  engine::log("-->1:%d", kUserDataDeleted);
  // A missing key reads as 0, which differs from the mark and so leads to the reset.
  const int deleted = store.getInt(kUserDataDeletedKey, 0);
  engine::log("-->2:%d", deleted);
  if (deleted == kUserDataDeleted) return;
  engine::log("--init user data!--");
  store.setString(kUserIdKey, kUnregistered);
  store.setString(kTutorialKey, "");
  for (const char* deck : kDeckKeys) store.setString(deck, "");
  // Set after the values above, so the mark does not stand ahead of the reset it records.
  store.setInt(kUserDataDeletedKey, kUserDataDeleted);
  store.flush();
}
