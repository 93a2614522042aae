/*
 * Keeps the arithmetic between a flat list of medals and the pages of 24 slots it is shown in. The
 * current tab and page decide what a slot means: medalAt reads through them, turnTo moves them,
 * and aimMedals and insertAtPage place medals by them.
 */
#include "scenes/DeckBox.h"

#include <algorithm>

#include "scenes/DeckSlots.h"

int DeckTab::lastPage() const {
  return medals.empty() ? 0 : (static_cast<int>(medals.size()) - 1) / DeckBox::kPageSlots;
}

bool DeckTab::holdsUnit(int unitId) const {
  return std::any_of(medals.begin(), medals.end(), [unitId](const DeckMedal& m) { return m.card.unitId == unitId; });
}

DeckTab* DeckBox::currentTab() { return tab >= 0 && tab < static_cast<int>(tabs.size()) ? &tabs[tab] : nullptr; }

const DeckTab* DeckBox::currentTab() const {
  return tab >= 0 && tab < static_cast<int>(tabs.size()) ? &tabs[tab] : nullptr;
}

int DeckBox::tabSize(int index) const {
  return index >= 0 && index < static_cast<int>(tabs.size()) ? static_cast<int>(tabs[index].medals.size()) : 0;
}

DeckMedal* DeckBox::medalAt(int slot) {
  DeckTab* shown = currentTab();
  const int index = indexOf(slot);
  // The slot is tested by itself because on page 1 a slot of -1 would give index 23, a medal of
  // page 0.
  if (!shown || slot < 0 || index >= static_cast<int>(shown->medals.size())) return nullptr;
  return &shown->medals[index];
}

bool DeckBox::turnTo(int wanted) {
  if (tabs.empty()) return false;
  const int count = static_cast<int>(tabs.size());
  int newTab = tab;
  int newPage = wanted;
  if (wanted > tabs[tab].lastPage()) {
    newTab = (tab + 1) % count;
    newPage = 0;
  } else if (wanted < 0) {
    // Adding the count first keeps the remainder from going negative: with three tabs, tab 0 gives
    // (0 + 3 - 1) % 3 = 2.
    newTab = (tab + count - 1) % count;
    newPage = tabs[newTab].lastPage();
  }
  if (newTab == tab && newPage == page) return false;
  tab = newTab;
  page = newPage;
  return true;
}

bool DeckBox::arrowsShown() const { return !(tabs.size() == 1 && tabs[0].medals.size() <= kPageSlots); }

void DeckBox::aimMedals(float pageWidth) {
  DeckTab* shown = currentTab();
  if (!shown) return;
  for (size_t i = 0; i < shown->medals.size(); ++i) {
    const int index = static_cast<int>(i);
    const engine::Vec2 slot = DeckSlots::slot(index % kPageSlots);
    // On page 0, medal 30 takes slot 6 one page width to the right.
    shown->medals[i].targetPosition = {slot.x + (index / kPageSlots - page) * pageWidth, slot.y};
  }
}

void DeckBox::insertAtPage(const DeckMedal& medal) {
  DeckTab* shown = currentTab();
  if (!shown) return;
  // A page beyond the medals appends, since inserting past the end is undefined.
  const size_t at = std::min(shown->medals.size(), static_cast<size_t>(page * kPageSlots));
  shown->medals.insert(shown->medals.begin() + static_cast<long>(at), medal);
}
