// The notices over the result: the rank-up, the ticket limit and the first
// clear's crystal, each closed by its own button or touch.
#include <algorithm>

#include "duel/DuelResultDialog.h"
#include "duel/DuelResultDialogInternal.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/nodes/ColourLayer.h"

using namespace DuelResultDialogInternal;
namespace act = engine::act;

namespace {

constexpr engine::Size2 kNoticeSize{540, 360};
constexpr engine::Size2 kCrystalNoticeSize{480, 480};
constexpr uint8_t kNoticeDim = 128;
constexpr uint16_t kNoticeTitleSize = 40;
// The crystal notice shrinks to a tenth and is then removed, whereas the other notices shrink to
// nothing.
constexpr float kCrystalNoticeShrink = 0.1f;
constexpr double kMenuCloseTime = 0.25;

}  // namespace

// A null title leaves the title line out and moves the text up into its place. The flag is given
// as a member pointer so that one button handler can serve each notice.
void DuelResultDialog::openNotice(int z, const char* title, const std::string& text, bool DuelResultDialog::*flag) {
  this->*flag = true;
  engine::ColourLayer* notice = engine::ColourLayer::create({0, 0, 0}, kNoticeDim);
  if (!notice) {
    // Without a notice there is no button to clear the flag, so it is taken back here; otherwise
    // it would stay raised for good.
    this->*flag = false;
    return;
  }
  layer_->add(notice, z);
  engine::RcPtr<engine::TouchListener> listener(engine::TouchListener::create());
  listener->setSwallow(true);
  listener->onBegan = [](const engine::Touch&) { return true; };
  // Attached to the notice, so touches stop there and do not reach the result page's buttons
  // beneath it.
  engine::Stage::instance().input().addTouchListener(listener.get(), notice);

  ExtendScale9Sprite* window = noticeFrame(kNoticeSize);
  window->setPosition(screenCentre());
  notice->add(window);
  const engine::Size2 size = window->contentSize();
  float textTop = size.h - kTitleDrop;
  if (title) {
    centred(window, title, {size.w / 2, size.h - kTitleDrop}, kNoticeTitleSize);
    // In the frame of height 360 the text starts at 260 below a title and at 310 without one.
    textTop = size.h - kTextDrop;
  }
  // Anchored at its top edge, so that further lines grow downwards and never into the title.
  addLabel(window, text, {size.w / 2, textTop}, {0.5f, 1}, engine::HAlign::Centre);

  // The button lives inside the notice and the notice inside the dialog: plain pointers, so
  // that nothing holds itself.
  engine::Menu* menu = addButtons(window);
  engine::TouchListener* raw = listener.get();
  addButton(menu, "O　K", {size.w / 2, kNoticeButtonY}, [this, notice, raw, window, flag](engine::MenuButton*) {
    playSE(SoundManager::SE_DECIDE);
    // The notice stops holding touches as soon as its button is pressed, before the shrink begins.
    engine::Stage::instance().input().remove(raw);
    // The flag falls only after the shrink, so whoever waits for it does not go on under a closing
    // window. The notice goes last, because it takes the window that runs these steps with it.
    window->run(act::sequence({
        act::scaleTo(kNoticeCloseTime, 0),
        act::call([this, flag] { this->*flag = false; }),
        act::onNode(notice, act::removeSelf()),
    }));
  });
}

void DuelResultDialog::GetQuestRunkUpDialog(int z, int oldRank, int newRank) {
  openNotice(z, "ランクアップ！",
             engine::strf("%dランクが%dランクになり、\nスタミナが全回復しました！\nランクアップボーナスとして\n"
                          "クリスタル#{i35}を1つゲットしました！",
                          oldRank, newRank),
             &DuelResultDialog::fRanckUpDialog_);
}

void DuelResultDialog::GetTicketOverDialog(int z) {
  // The limit notice has no title, so its single line stands at the top of the frame.
  openNotice(z, nullptr, "対戦チケットをこれ以上所持することができません", &DuelResultDialog::fTicketOverDialog_);
}

void DuelResultDialog::menuCloseCallback(engine::MenuButton*) {
  playSE(SoundManager::SE_CANCEL);
  // The reference held by the last step keeps the dialog alive until it has left its parent. Only
  // the inner layer shrinks here, not the dialog node itself.
  engine::RcPtr<DuelResultDialog> self(this);
  layer_->run(act::sequence({act::scaleTo(kMenuCloseTime, 0), act::call([self] { self->detach(); })}));
}

// Unlike the other notices it has no dim, no button and no flag: a touch anywhere closes it, and
// the dialog keeps no record that it is open.
void DuelResultDialog::GetQuestGetCrystalDialog(int z) {
  engine::Layer* notice = engine::Layer::create();
  if (!notice) return;
  layer_->add(notice, z);
  ExtendScale9Sprite* window = noticeFrame(kCrystalNoticeSize);
  window->setPosition(screenCentre());
  notice->add(window);
  const engine::Size2 size = window->contentSize();
  engine::Sprite* picture = addPicture(window, "main_result_01.png", {size.w / 2, size.h - kTextDrop});
  // Shrinks a picture that is too wide for the frame and never enlarges one: at a width of 600 in
  // the 480 frame the scale is 0.8. The inner maximum avoids dividing by the zero width of an
  // empty picture.
  picture->setScale(std::min(1.0f, size.w / std::max(1.0f, picture->contentSize().w)));
  centred(window, "クエスト初クリアボーナス！\n\n#{c02}クリスタル#{i35}を１つ！\nゲットしました！\n",
          {size.w / 2, size.h / 2 - kTitleDrop});

  engine::RcPtr<engine::TouchListener> listener(engine::TouchListener::create());
  listener->setSwallow(true);
  listener->onBegan = [](const engine::Touch&) { return true; };
  engine::TouchListener* raw = listener.get();
  listener->onEnded = [notice, raw, window](const engine::Touch&) {
    engine::Stage::instance().input().remove(raw);
    window->run(act::sequence({act::scaleTo(kNoticeCloseTime, kCrystalNoticeShrink), act::onNode(notice, act::removeSelf())}));
  };
  engine::Stage::instance().input().addTouchListener(listener.get(), notice);
}
