// The hub's menu bar and its page switching: the buttons the tutorial step
// enables, the tutorial's refusal to leave the deck page, and the slide from
// one page to the next.
#include <algorithm>

#include "data/GameStatus.h"
#include "data/Utility.h"
#include "engine/act/Act.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "scenes/SceneTop.h"
#include "scenes/SceneTopInternal.h"
#include "scenes/TutorialStep.h"
#include "ui/SoundManager.h"

using namespace SceneTopInternal;

namespace {

constexpr engine::Size2 kRefusalSize{512, 480};
constexpr engine::Rgb kEnabledTint{255, 255, 255};
constexpr engine::Rgb kDisabledTint{128, 128, 128};
constexpr double kSlideEaseRate = 5;
constexpr float kSlideScale = 0.9f;

// One button: its two pictures and the page it opens.
struct MenuEntry {
  const char* normal;
  const char* selected;
  int page;
};
// Indexed by the MENU_ constants, so the order here must follow theirs: addMenuBar() takes the
// pictures and target from it, and menuEnabledAt() the page to test.
constexpr MenuEntry kMenuEntries[SceneTop::MENU_COUNT] = {
    {"button_top_01.png", "button_top_02.png", PAGE_TOP},       {"button_quest_01.png", "button_quest_02.png", PAGE_QUEST},
    {"button_duel_01.png", "button_duel_02.png", PAGE_DUEL},    {"button_deck_01.png", "button_deck_02.png", PAGE_DECK},
    {"button_gshop_01.png", "button_gshop_02.png", PAGE_SHOP}, {"button_other_01.png", "button_other_02.png", PAGE_OTHER}};
// The visible items, left to right.
constexpr int kMenuRow[] = {SceneTop::MENU_TOP, SceneTop::MENU_QUEST, SceneTop::MENU_DECK, SceneTop::MENU_SHOP,
                            SceneTop::MENU_OTHER};
constexpr int kMenuRowWidth = 576;
constexpr int kMenuItemWidth = 96;
constexpr engine::Vec2 kMenuOrigin{80, 48};
constexpr int kMenuZ = 99;

}  // namespace

void SceneTop::addMenuBar() {
  footer_->add(placed(frameSprite("frame_menu_01.png"), {0.5f, 0.5f}, {16, 48}));
  // Read back straight after its own add, while it is still the last child; another add in between
  // would make this the wrong node. onTouchEnded() tests touches against this sprite.
  menuFrameLeft_ = static_cast<engine::Sprite*>(footer_->children().back().get());
  footer_->add(placed(frameSprite("frame_menu_02.png"), {0.5f, 0.5f}, {624, 48}));

  engine::Menu* menu = engine::Menu::create();
  if (!menu) return;
  for (int item = 0; item < MENU_COUNT; ++item) {
    const MenuEntry& entry = kMenuEntries[item];
    const int target = entry.page;
    menuItems_[item] = engine::MenuButton::fromFiles(entry.normal, entry.selected, "", [this, target](auto*) {
      // Taps during a slide are dropped, so a second switch can't start before unlock() has run.
      if (!switchLock_) SceneIDChanger(target);
    });
    if (menuItems_[item]) menu->add(menuItems_[item]);
  }
  // The duel button is built like the others, so that item numbers and table rows stay aligned,
  // but it is hidden and has no place in kMenuRow.
  if (menuItems_[MENU_DUEL]) menuItems_[MENU_DUEL]->setVisible(false);
  // The 5 is the length of kMenuRow; the loop below takes one row entry for each position
  // returned, so the two must change together.
  const std::vector<int> xs = Utility::calSpaceInterval(kMenuRowWidth, kMenuItemWidth, 5);
  for (size_t i = 0; i < xs.size(); ++i)
    if (engine::MenuButton* item = menuItems_[kMenuRow[i]]) item->setPosition(static_cast<float>(xs[i]), 0);
  menu->setPosition(kMenuOrigin);
  footer_->add(menu, kMenuZ);
}

// Tints and enables the buttons by the current tutorial step. It has to be called again after the
// step changes, since the buttons keep the state they were last given.
void SceneTop::MenuEnable_updata() {
  const int step = tutorialStep();
  for (int item = 0; item < MENU_COUNT; ++item) {
    engine::MenuButton* button = menuItems_[item];
    if (!button) continue;
    const bool on = menuEnabledAt(item, step);
    button->setEnabled(on);
    button->setColour(on ? kEnabledTint : kDisabledTint);
  }
}

bool SceneTop::menuEnabledAt(int item, int s) { return tutorialMenuEnabled(kMenuEntries[item].page, s); }

// --- page switching

void SceneTop::SceneIDChanger(int id) {
  SoundManager::GetInstance()->PlaySE(SoundManager::SE_DECIDE);
  if (refusedByTutorial()) return;
  if (id == currentPage_) {
    refreshShown(id);
  } else if (id >= 1 && id <= 9) {
    startSwitch(id);
  } else {
    currentPage_ = PAGE_HIDDEN;
    for (auto& page : pages_)
      if (page) page->setDisplay(false);
  }
}

// While the tutorial asks for units to be moved into deck 1, no page may
// leave the deck page.
bool SceneTop::refusedByTutorial() {
  const int step = tutorialStep();
  if (!tutorialNeedsDeckOne(step)) return false;
  // With no cards at all, all_of is true and nothing is refused. With decks 1, 1 and 0 the last
  // card fails the test and the dialog appears.
  const auto& cards = GameStatus::getInstance().playerCards;
  if (std::all_of(cards.begin(), cards.end(), [](const GameStatus::PlayerCardData& c) { return c.deckId == 1; }))
    return false;
  showDialog(kRefusalSize, kRefusalButton, refusalText_);
  return true;
}

void SceneTop::refreshShown(int id) {
  if (id == PAGE_TOP) {
    Refresh();
  } else if (HubPage* shown = page(id)) {
    shown->Reflesh();
  }
}

// Queues the change as actions on base_. The lock is taken first and held until the last action,
// unlock(), gives it back, so whatever stops these actions early must also see to the lock.
void SceneTop::startSwitch(int id) {
  using namespace engine::act;
  switchLock_ = true;
  base_->stopActions();
  const int step = tutorialStep();
  // At these steps the page changes without the slide, but still through an action, so that the
  // lock is taken and released the same way.
  if (tutorialSwitchesInstantly(step)) {
    base_->run(sequence({call([this, id] { switchTo(id); }), call([this] { unlock(); })}));
    return;
  }
  // The old page fades and shrinks, then base_ is put kSlideDistance to the right with its opacity
  // and scale restored. Only then is the page exchanged, and the new one slides back by the same
  // distance to x 0.
  base_->run(sequence({together({fadeTo(kSlideTime, 0), scaleTo(kSlideTime, kSlideScale)}), call([this] {
                         base_->setPosition(kSlideDistance, base_->position().y);
                         base_->setOpacity(255);
                         base_->setScale(1.0f);
                       }),
                       call([this, id] { switchTo(id); }),
                       easeOut(moveBy(kSlideTime, {-kSlideDistance, 0}), kSlideEaseRate),
                       call([this] { unlock(); })}));
}

void SceneTop::unlock() {
  switchLock_ = false;
  // Sets x to exactly 0, so that no remainder of the eased move carries over into the next slide;
  // y is left alone.
  base_->setPosition(0, base_->position().y);
}

// Hides everything first and then shows the one page asked for, so two pages never stay up
// together. The page is refreshed before it is displayed, and base_ stays hidden for an id that is
// neither the top page nor one with a page object.
void SceneTop::switchTo(int id) {
  currentPage_ = id;
  topPage_->setVisible(false);
  base_->setVisible(false);
  for (auto& page : pages_)
    if (page) page->setDisplay(false);
  if (id == PAGE_TOP) {
    Refresh();
    base_->setVisible(true);
    topPage_->setVisible(true);
  } else if (isPageWithObject(id)) {
    base_->setVisible(true);
    if (HubPage* shown = page(id)) {
      shown->Reflesh();
      shown->setDisplay(true);
    }
  }
}
