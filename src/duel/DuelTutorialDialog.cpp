/*
 * Shows one tutorial page in a framed window over a dimmed screen. Title and text come from two
 * tables indexed by page; init builds the window hidden and with its input off, and SetText can
 * swap the page and refit the frame. GetOpenAction and GetCloseAction do the showing and hiding,
 * and both go through setOpen, which switches the touch listener and the button menu together. The
 * window's own button runs the close action, which hides the dialog without removing it.
 */
#include "duel/DuelTutorialDialog.h"

#include <array>

#include "duel/DuelPictures.h"
#include "engine/act/Act.h"
#include "engine/base/Make.h"
#include "engine/gfx/FrameAtlas.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextLabel.h"
#include "engine/stage/Stage.h"
#include "ui/DialogLayer.h"
#include "ui/SoundManager.h"

namespace {

namespace act = engine::act;

// Indexed by the E_TEXT_TYPE value, so the order must match that enum and the order of kTexts.
// isPage checks against this table's size for both, so a new page needs an entry in each and a
// larger array size.
constexpr std::array<const char*, 6> kTitles = {
    "-召喚と攻撃-",
    "-バトルの終了と報酬-",
    "-防御とダメージ-",
    "-スキルを持ったユニット-",
    "-スキル使用ユニットの登場-",
    "-「はじまりの導き」クリア-",
};

// Adjacent literals join into one page, and only the comma after a page's last line separates it
// from the next. Dropping one would merge two pages and leave the last entry null. Marks such as
// #{i16} go to DecorateLabel unchanged.
constexpr std::array<const char*, 6> kTexts = {
    // TEXT_SUMMON_ATTACK
    "画面の最下部にある\n"
    "#{i30}(手札)の#{i16}をタッチし表示された\n"
    "[召喚]ボタンをタッチすることで\n"
    "#{i16}召喚がおこなえます。\n"
    "\n"
    "※但し#{i02}以上の召喚には\n"
    "自身より1つランクの低い同属性#{i16}が\n"
    "場に存在していなければなりません。\n"
    "※#{i02}を召喚するためには、\n"
    "先に#{i01}の召喚を\n"
    "おこなう必要があります。\n"
    "\n"
    "場の#{i16}をタッチし表示された\n"
    "[攻撃]ボタンをタッチすることで\n"
    "敵軍#{i16}を攻撃することが可能です。\n"
    "\n"
    "※召喚・攻撃は#{i16}を上フリックすると\n"
    "ショートカット操作がおこなえます。\n"
    "\n"
    "それでは、上記手順をおこなってみてください。\n"
    "\n"
    "※画面右下にターンの制限時間をあらわす\n"
    "砂時計があります。\n"
    "制限時間を超えると強制的に\n"
    "ターンエンドとなりますので注意してください。\n",
    // TEXT_BATTLE_END
    "#{i30}、#{i28}(山札)を含む敵軍の\n"
    "すべての#{i16}を破壊することで\n"
    "勝利となります。\n"
    "バトルに勝利することで#{i34}(コイン)や\n"
    "#{i16}などを入手できます。\n"
    "\n"
    "手に入れた#{i34}を使って\n"
    "更に#{i16}を増やしてみましょう。\n"
    "\n"
    "次に表示される画面下の#{i42}(ショップ)の\n"
    "メニューボタンをタッチし\n"
    "[ガチャ]を選択してください。\n",
    // TEXT_DEFENCE_DAMAGE
    "相手の場に存在する#{i16}属性と\n"
    "攻撃をおこなった#{i16}の魔力石の属性が\n"
    "同じ場合は、その攻撃は相手の#{i16}に\n"
    "阻まれます。\n"
    "\n"
    "攻撃を受けた#{i16}はダメージを負い、\n"
    "1点のダメージで行動不能、\n"
    "2点のダメージで破壊されます。\n"
    "\n"
    "※行動不能になった#{i16}は\n"
    "攻撃やスキルの使用がおこなえません。\n"
    "\n"
    "相手の場に防御できる#{i16}が\n"
    "存在しない場合は、\n"
    "相手の#{i30}に、#{i30}もなかった場合は\n"
    "#{i28}に直接攻撃をします。\n"
    "\n"
    "#{i30}にダメージを受けたら、#{i30}の#{i16}を失い、\n"
    "#{i28}に受けたら、#{i28}の#{i16}を失います。\n"
    "\n"
    "#{i30}、#{i28}にも#{i16}が存在しない場合は、\n"
    "相手の場の一番左側の列の後ろの#{i16}に\n"
    "ダメージをあたえます。\n",
    // TEXT_SKILL_UNIT
    "報酬としてスキルが使用可能となる#{i01}と\n"
    "他#{i01}のスキルを解放する#{i13}\n"
    "[人魚姫の魔女]を獲得しました。\n"
    "\n"
    "※スキルが使用可能となる#{i16}は\n"
    "フレームの下部にスキルアイコンが\n"
    "表示されています。\n"
    "※スキルアイコンは、\n"
    "使用できるスキルの特性により\n"
    "数種類に区分されています。\n"
    "\n"
    "クエストで獲得したユニットも\n"
    "所持一覧BOX内に入ります。\n"
    "\n"
    "次に表示される画面下の#{i41}の\n"
    "メニューボタンをタッチし\n"
    "[ユニット合成]を選択してください。\n",
    // TEXT_SKILL_USE
    "スキルが使用できる#{i16}は場に召喚することで\n"
    "その力を発揮することができます。\n"
    "\n"
    "場のスキル使用可能#{i16}をタッチし\n"
    "表示された[スキル]ボタンをタッチすることで、\n"
    "その#{i16}固有のスキルを\n"
    "使用することができます。\n"
    "\n"
    "※場の#{i16}を下フリックするとスキル発動の\n"
    "ショートカット操作がおこなえます。\n"
    "\n"
    "但し、スキル使用には相応の代償を\n"
    "払わなければなりません。\n"
    "その代償を支払うことができない場合は、\n"
    "スキルは使用できませんので注意してください。\n",
    // TEXT_QUEST_CLEAR
    "以上で、クエスト1はクリアとなり\n"
    "クエスト2「旅立ちの試練」が解放されます。\n"
    "\n"
    "これまでの操作で\n"
    "基本的な内容はおこなっていますが、\n"
    "より詳しい情報を確認したい、\n"
    "操作方法がわからなくなった等の場合は、\n"
    "#{i45}(その他)内の[ヘルプ]を\n"
    "参照してください。\n"
    "\n"
    "※以後、クエスト1では#{i34}や#{i16}は\n"
    "入手できなくなります。\n"
    "※クエスト2以降はクリア後も\n"
    "バトル勝利時にEXPや#{i34}、#{i16}を\n"
    "獲得できますので\n"
    "ガチャ等も上手く利用して\n"
    "自身のデッキを強化してください。\n"
    "\n"
    "「澄環のクイルマー」の世界を\n"
    "お楽しみください！！\n",
};

// Guards both tables: a page outside 0 to 5 gives an empty title and text instead of a read past
// the end.
bool isPage(int page) { return page >= 0 && page < int(kTitles.size()); }

}  // namespace

DuelTutorialDialog* DuelTutorialDialog::create(E_TEXT_TYPE page, int) { return engine::make<DuelTutorialDialog>(page); }

DuelTutorialDialog::~DuelTutorialDialog() {
  // The stage's input was given this listener, so it is taken out before the dialog goes. The
  // pointer is still null if init stopped before creating it.
  if (listener_) engine::Stage::instance().input().remove(listener_.get());
}

std::string DuelTutorialDialog::GetTitle(E_TEXT_TYPE page) { return isPage(page) ? kTitles[size_t(page)] : ""; }

std::string DuelTutorialDialog::GetText(E_TEXT_TYPE page) { return isPage(page) ? kTexts[size_t(page)] : ""; }

// The order matters: the dim layer must exist before the listener is tied to it, and labels and
// button before buildFrame puts them into the frame.
bool DuelTutorialDialog::init() {
  if (!Layer::init()) return false;
  engine::Stage& stage = engine::Stage::instance();
  // Registered before buildButton and buildFrame look up their pictures.
  stage.frames().addSheet(kMenuSheet, kMenuPicture);
  SoundManager::GetInstance()->PreLoadSE({SoundManager::SE_DECIDE});
  layer_ = engine::ColourLayer::create({0, 0, 0}, kDim, stage.view().visibleSize());
  if (!layer_) return false;
  add(layer_.get());
  listener_ = engine::TouchListener::create();
  listener_->setSwallow(true);
  // Accepting each touch, with swallowing on, keeps touches from going on to what lies behind the
  // window.
  listener_->onBegan = [](const engine::Touch&) { return true; };
  stage.input().addTouchListener(listener_.get(), layer_.get());
  // Off until setOpen(true); otherwise the hidden window would go on claiming touches.
  listener_->setEnabled(false);
  fShowReserve_ = false;

  buildLabels();
  buildButton();
  buildFrame();
  setVisible(false);
  return true;
}

void DuelTutorialDialog::buildLabels() {
  infoLabel_ = DecorateLabel::create();
  // Anchored at its top edge, so longer text grows downward from the place fitFrame gives it.
  infoLabel_->setAnchorPoint({0.5f, 1});
  infoLabel_->setHorizon(engine::HAlign::Centre);
  infoLabel_->setTextSize(kTextSize);
  infoLabel_->setWidth(kFirstLineWidth);
  infoLabel_->setText(GetText(textType_));
  titleLabel_ = DecorateLabel::create();
  titleLabel_->setTextSize(kTitleSize);
  titleLabel_->setAnchorPoint({0.5f, 0.5f});
  titleLabel_->setHorizon(engine::HAlign::Centre);
  titleLabel_->setText(GetTitle(textType_));
}

void DuelTutorialDialog::buildButton() {
  button_ = engine::MenuButton::fromSprites(DuelPictures::pictureOrEmpty(kButtonNormal), DuelPictures::pictureOrEmpty(kButtonSelected), nullptr,
                                            [this](engine::MenuButton*) {
                                              SoundManager::GetInstance()->PlaySE(SoundManager::SE_DECIDE);
                                              // The close action begins by disabling the menu, so
                                              // a second tap cannot start another close.
                                              run(GetCloseAction());
                                            });
  const engine::Size2 size = button_->contentSize();
  if (engine::TextLabel* label = engine::TextLabel::create(kButtonText, DialogLayer::kFontPath, DialogLayer::kFontSize)) {
    label->setAnchor({0.5f, 0.5f});
    label->setPosition(size.w / 2, size.h / 2);
    button_->add(label);
  }
  buttons_ = engine::Menu::create();
  buttons_->setPosition(0, 0);
  buttons_->setCascadeOpacity(true);
  buttons_->add(button_.get());
  // Matches the disabled listener: the button works only between opening and closing.
  buttons_->setEnabled(false);
}

// Title, text and buttons are children of the frame, so scaling the frame alone opens and closes
// the whole window.
void DuelTutorialDialog::buildFrame() {
  const engine::Size2 screen = engine::Stage::instance().view().visibleSize();
  frameSprite_ = DuelPictures::frameOrEmpty(kFrame, kInset);
  frameSprite_->setPosition(screen.w / 2, screen.h / 2);
  layer_->add(frameSprite_.get());
  frameSprite_->add(titleLabel_.get());
  frameSprite_->add(infoLabel_.get());
  frameSprite_->add(buttons_.get());
  // Comes last, since it positions the children in the frame and needs the text already set.
  fitFrame();
}

// Run after each text change, because the frame's height follows the text's. Title and text are
// placed from the top edge and the button from the bottom: text 100 taller moves the first two up
// by 100 in frame space, while the button stays at kButtonY.
void DuelTutorialDialog::fitFrame() {
  frameSprite_->setContentSize({kFrameWidth, infoLabel_->contentSize().h + kFrameExtra});
  const engine::Size2 size = frameSprite_->contentSize();
  titleLabel_->setPosition(size.w / 2, size.h - kTitleDrop);
  infoLabel_->setPosition(size.w / 2, size.h - kTextDrop);
  button_->setPosition(size.w / 2, kButtonY);
}

// Both labels get the new page before fitFrame, which measures the text.
void DuelTutorialDialog::SetText(E_TEXT_TYPE page) {
  titleLabel_->setText(GetTitle(page));
  infoLabel_->setText(GetText(page));
  fitFrame();
  // Takes effect from the next page on: the first page set keeps the narrower lines.
  infoLabel_->setWidth(int(frameSprite_->contentSize().w - kLineWidthLess));
}

void DuelTutorialDialog::setOpen(bool open) {
  fShowReserve_ = open;
  listener_->setEnabled(open);
  buttons_->setEnabled(open);
}

engine::TimedAction* DuelTutorialDialog::GetOpenAction() {
  // The reference held by the action keeps the dialog alive for as long as the action exists.
  engine::RcPtr<DuelTutorialDialog> self(this);
  return act::sequence({
      act::call([self] {
        // Touches are taken from the first moment, before the frame has grown, so nothing behind
        // can be pressed during the opening.
        self->setOpen(true);
        // Set before show(), or the frame would appear at its old size for a moment before growing
        // from 0.
        self->frameSprite_->setScale(0);
      }),
      act::show(),
      act::onNode(frameSprite_.get(), act::scaleTo(kOpenTime, 1)),
  });
}

// Run it on the dialog itself, as hide() acts on the node that runs it. Hiding comes after the
// shrinking, so the dim layer stays until the frame is gone.
engine::TimedAction* DuelTutorialDialog::GetCloseAction() {
  engine::RcPtr<DuelTutorialDialog> self(this);
  return act::sequence({
      act::call([self] {
        // Input is let go at the start, so touches already reach what lies behind while the frame
        // shrinks.
        self->setOpen(false);
        // Gives the shrinking a fixed start, even if the frame had not finished growing.
        self->frameSprite_->setScale(1);
      }),
      act::onNode(frameSprite_.get(), act::scaleTo(kCloseTime, 0)),
      act::hide(),
  });
}
