// The sort dialog: seven icons over the target panel's place, each tap
// moving its icon to the next rule and sorting both boxes by the rules
// chosen so far, newest first.
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "scenes/DeckNodes.h"
#include "scenes/SceneDeck.h"
#include "ui/DialogLayer.h"
#include "ui/PageAndScrollLayer.h"

namespace {

using N = DeckNodes;

constexpr int kSortDialogZ = 90;
constexpr engine::Size2 kSortArea{640, 272};
constexpr float kAreaY = 592;
constexpr int kIconsPerRow = 5;
constexpr float kIconLeft = 56;
constexpr float kIconSpacing = 112;
constexpr float kUpperRowY = 144;
constexpr float kLowerRowY = 48;
constexpr engine::Vec2 kCloseAt{592, 224};

// Icons count from 0 in the code and from 1 in the picture names, and just the last digit of the
// rule is used: icon 2 with rule 13 gives sort_icon_03_03_01.png.
std::string iconPicture(int icon, int rule) { return engine::strf("sort_icon_%02d_%02d_01.png", icon + 1, rule % 10); }

}  // namespace

// A finger that moved further than kTapSlop was dragging and opens nothing. Comparing squares
// gives the same answer as comparing lengths and saves the root.
void SceneDeck::onTouchEnded_SortButton(const engine::Touch& touch) {
  const engine::Vec2 moved = touch.viewLocation - touch.viewStart;
  if (moved.x * moved.x + moved.y * moved.y > kTapSlop * kTapSlop) return;
  // Goes with the loop below, which draws the icons with rule 1: pictures and sort state both
  // start from the beginning at each opening.
  sort_.resetIcons();
  DialogLayer* dialog = DialogLayer::create(true);
  if (!dialog) return;
  sortDialog_ = dialog;
  dialog->setOverlayLayer(root_, kSortDialogZ);
  dialog->setBackkeyClose(true);
  PageAndScrollLayer* area = PageAndScrollLayer::create();
  area->setContentSize(kSortArea);
  area->setCascadeOpacity(true);
  area->setClippingRect(kSortArea);
  // Over the target panel, wherever the page lies on the screen.
  area->setAnchor(N::kBottomLeft);
  area->setPosition(root_->toWorld({0, kAreaY}));
  dialog->addNodeBGLayer(area);
  engine::Layer* page = N::plainLayer(kSortArea);
  area->addPageLayer(page);
  N::placed(page, N::picture("window_unit_info.png"), N::kBottomLeft, N::kBottomLeft);
  for (int k = 0; k < DeckSort::kIcons; ++k) {
    // Five icons fill the upper row, from x 56 to 504 in steps of 112. Icon 5 wraps round to x 56
    // in the lower row and icon 6 stands at 168.
    const float x = kIconLeft + kIconSpacing * static_cast<float>(k % kIconsPerRow);
    sortIcons_[k] = N::placed(page, N::picture(iconPicture(k, 1)), N::kBottomLeft,
                              {x, k < kIconsPerRow ? kUpperRowY : kLowerRowY});
  }
  // The close button also forgets the rules gathered so far, so those chosen at the next opening
  // do not build on them.
  area->addButton(0, "button_win_close_01.png", "button_win_close_02.png", kCloseAt, [this, dialog] {
    sort_.clearHistory();
    dialog->CloseDialog();
  });
  area->setCallbackTapAction([this](const engine::Touch* tap) { onSortIconTapped(tap); });
}

// The first icon hit takes the tap and ends the search. Its new rule goes both to the picture and
// to the sort, which keeps what the icon shows in step with the order of the boxes.
void SceneDeck::onSortIconTapped(const engine::Touch* touch) {
  if (!touch) return;
  for (int k = 0; k < DeckSort::kIcons; ++k) {
    if (!sortIcons_[k] || !tapsInside(sortIcons_[k], *touch)) continue;
    const int rule = sort_.tapIcon(k);
    N::show(sortIcons_[k], iconPicture(k, rule));
    CallBack_SortRule(rule);
    return;
  }
}

void SceneDeck::CallBack_SortRule(int rule) {
  // The rule has to be in the history before the sort runs, or the tap would show its effect one
  // tap late.
  sort_.push(rule);
  sort_.sortBoxes({&editor_.subBox, &editor_.mainBox});
}
