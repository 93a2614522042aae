/*
 * Shows one page of a list at a time inside a clip and turns touches into page slides, scrolling
 * or button taps. onTouchBegan clears the touch state, onTouchMoved picks a slide or a drag
 * through checkSwipe and records the choice in lock_, and onTouchEnded fires a button only if
 * lock_ still allows it. A slide runs as tagged actions on two pages, and pageChanging_ holds off
 * further moves until its end. Pages and their icons share indices, with current_ pointing into
 * both. Pages have to be added before buttons can be placed on them.
 */
#include "ui/PageAndScrollLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/act/Act.h"
#include "engine/base/Make.h"
#include "engine/nodes/ClipNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextLabel.h"
#include "engine/stage/Stage.h"
#include "ui/SoundManager.h"

using engine::Vec2;

namespace {

// Marks the slide actions, so that they can be stopped without ending other actions on the same
// page.
constexpr int kSlideTag = 0x5a1d;

// Sheet frames first, then files.
void showNamed(engine::Sprite* sprite, const std::string& name) {
  if (engine::Stage::instance().frames().frame(name)) {
    sprite->showFrame(name);
  } else {
    sprite->showFile(name);
  }
}

}  // namespace

PageAndScrollLayer* PageAndScrollLayer::create() { return engine::make<PageAndScrollLayer>(); }

PageAndScrollLayer::~PageAndScrollLayer() {
  // Pairs with the two PreLoadSE calls at the end of init.
  SoundManager::GetInstance()->UnLoadSE(SoundManager::SE_PAGE);
  SoundManager::GetInstance()->UnLoadSE(SoundManager::SE_DECIDE);
}

bool PageAndScrollLayer::init() {
  engine::Stage& stage = engine::Stage::instance();
  stage.frames().addSheet("MenuTexture.plist", "MenuTexture.png");
  setAnchor({0, 0});
  setPosition(0, 0);
  // Page slides and icon places are measured from this width. setClippingRect changes the clip
  // alone, so a smaller clip does not shorten the slide.
  setContentSize({kWidth, kHeight});
  setCascadeOpacity(true);

  clip_ = engine::ClipNode::create(engine::Size2{kWidth, kHeight});
  if (!clip_) return false;
  add(clip_);
  setClippingRect(engine::Rect2(0, 0, kWidth, kHeight));

  listener_ = engine::TouchListener::create();
  listener_->setSwallow(true);
  listener_->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
  listener_->onMoved = [this](const engine::Touch& t) { onTouchMoved(t); };
  listener_->onEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
  listener_->onCancelled = [this](const engine::Touch& t) { onTouchCancelled(t); };
  stage.input().addTouchListener(listener_.get(), this);

  sideBar_ = engine::Sprite::create();
  showNamed(sideBar_, kSideBar);
  sideBar_->setVisible(false);
  add(sideBar_);

  tapCallback_ = nullptr;
  resetTouch();
  pageChanging_ = false;
  current_ = 0;
  SoundManager::GetInstance()->PreLoadSE(SoundManager::SE_PAGE);
  SoundManager::GetInstance()->PreLoadSE(SoundManager::SE_DECIDE);
  return true;
}

void PageAndScrollLayer::setClippingRect(engine::Rect2 rect) {
  clipRect_ = rect;
  clip_->setContentSize(rect.size());
  clip_->setClip({0, 0, rect.w, rect.h});
}

void PageAndScrollLayer::setClippingRect(engine::Size2 size) {
  setClippingRect(engine::Rect2(position().x, position().y, size.w, size.h));
}

// Adds one icon for each page, which keeps icons_ and pages_ the same length; PageIconUpdata
// indexes both with one counter. A null layer is ignored.
void PageAndScrollLayer::addPageLayer(engine::Node* layer) {
  if (!layer) return;
  pages_.emplace_back(layer);
  engine::Sprite* icon = engine::Sprite::create();
  showNamed(icon, kIconOff);
  add(icon);
  icons_.emplace_back(icon);
  Reflesh();
}

void PageAndScrollLayer::Reflesh() {
  // Without clean-up, so what runs on the pages' content (jumping letters)
  // goes on; only a slide in progress ends here.
  clip_->clearChildren(false);
  for (auto& page : pages_) {
    page->stopAllTagged(kSlideTag);
    // Aligns the page's top with the top of the area: a page 1200 high in an area of 960 stands at
    // y = -240, a page 600 high at 360.
    page->setPosition(0, clipHeight() - page->contentSize().h);
    clip_->add(page.get());
  }
  // Stopping the slide also drops the call at its end that would have cleared this flag, and
  // touches would then move nothing.
  pageChanging_ = false;
  // With no pages the upper bound would be -1; the inner max keeps it, and so current_, at 0.
  current_ = std::clamp(current_, 0, std::max(pageCount() - 1, 0));
  setCurrentPageVisivle();
  PageIconUpdata();
}

// Changes the index only and moves nothing on screen. With three pages, 3 gives 0 and -1 gives 2;
// with none, the last line turns -1 into 0.
void PageAndScrollLayer::setPage(int n) {
  const int count = pageCount();
  if (n >= count) n = 0;
  if (n < 0) n = count - 1;
  current_ = std::max(n, 0);
}

void PageAndScrollLayer::setCurrentPageVisivle() {
  for (int i = 0; i < pageCount(); ++i) {
    engine::Node* page = pages_[i].get();
    // Lines the pages up side by side around the current one: with page 1 current, page 0 stands
    // at -640 and page 2 at 640. The height is left as it was.
    page->setPosition((i - current_) * contentSize().w, page->position().y);
    page->setVisible(i == current_);
  }
  const bool tall = current_ < pageCount() && pages_[current_]->contentSize().h > clipHeight();
  sideBar_->setVisible(tall);
  // Places the bar for a page at its top, which is where Reflesh and PageChangeAnimation put it.
  if (tall) placeSideBar(clipHeight() - pages_[current_]->contentSize().h);
}

// Maps the page's y onto the bar's travel. For a tall page range is negative: pageY equal to range
// is the page's top and puts the bar highest, 0 is the page's end and puts it lowest. With a bar
// 76 high and a page of 1460 in an area of 960, bottom is 54, travel 500 and range -500, so pageY
// -250 gives 304.
void PageAndScrollLayer::placeSideBar(float pageY) {
  const engine::Size2 bar = sideBar_->contentSize();
  const float bottom = kSideBarBottom + bar.h / 2;
  const float travel = (kSideBarTop - bar.h / 2) - bottom;
  const float range = clipHeight() - pages_[current_]->contentSize().h;
  // A page exactly as high as the area has a range of 0, which must not be divided by.
  const float y = range == 0 ? bottom : bottom + travel / range * pageY;
  sideBar_->setPosition(kSideBarX + bar.w / 2, y);
}

void PageAndScrollLayer::PageIconUpdata() {
  const int n = pageCount();
  for (int i = 0; i < n; ++i) {
    engine::Sprite* icon = icons_[i].get();
    icon->setVisible(n >= 2);
    if (n < 2) continue;
    showNamed(icon, i == current_ ? kIconOn : kIconOff);
    // n / 2 is an integer division: at a width of 640, four icons stand at x = 272, 304, 336 and
    // 368, three at 304, 336 and 368.
    icon->setPosition(contentSize().w / 2 + (i - n / 2) * kIconSpacing + 16, icon->contentSize().h / 2 + 16);
  }
}

// Slides both pages by one width, to the right when toRight is set. The touch handler calls
// setPage first, because the icons are redrawn here from current_. With a single page, from equals
// to and nothing happens, not even the sound.
void PageAndScrollLayer::PageChangeAnimation(bool toRight, int from, int to) {
  if (from == to) return;
  PageIconUpdata();
  const float e = toRight ? 1.0f : -1.0f;
  const float width = contentSize().w;
  engine::Node* leaving = pages_[from].get();
  engine::Node* coming = pages_[to].get();
  leaving->setVisible(true);
  coming->setVisible(true);
  // Puts the coming page right beside the leaving one whatever its index, so wrapping from the
  // first page to the last looks like any other step.
  coming->setPosition(-e * width, clipHeight() - coming->contentSize().h);
  engine::TimedAction* slide = engine::act::expoOut(engine::act::moveBy(kSlideTime, {e * width, 0}));
  coming->run(slide->clone()->setTag(kSlideTag));
  // Runs when the slide is over: it lines all pages up again, hides the one that left and lets
  // touches move pages once more.
  leaving->run(engine::act::sequence({slide, engine::act::call([this, to] {
                                        current_ = to;
                                        setCurrentPageVisivle();
                                        pageChanging_ = false;
                                      })})
                   ->setTag(kSlideTag));
  pageChanging_ = true;
  SoundManager::GetInstance()->PlaySE(SoundManager::SE_PAGE);
}

// Gives null for a page that does not exist. The position is the sprite's lower left corner in the
// page's own coordinates, so the button scrolls and slides with its page.
engine::Sprite* PageAndScrollLayer::addButton(int page, const std::string& image, const std::string& pressedImage,
                                              Vec2 position, ButtonCallback callback) {
  if (page < 0 || page >= pageCount()) return nullptr;
  engine::Sprite* sprite = engine::Sprite::create();
  showNamed(sprite, image);
  sprite->setAnchor({0, 0});
  sprite->setPosition(position);
  pages_[page]->add(sprite);
  Button button;
  button.sprite = sprite;
  button.normalImage = image;
  button.pressedImage = pressedImage;
  button.callback = std::move(callback);
  button.page = uint8_t(page);
  button.index = uint8_t(buttons_.size());
  buttons_.push_back(std::move(button));
  return sprite;
}

engine::Sprite* PageAndScrollLayer::addButton(const std::string& image, const std::string& pressedImage,
                                              Vec2 position, ButtonCallback callback) {
  // With no pages this passes -1, which the other overload answers with null.
  return addButton(pageCount() - 1, image, pressedImage, position, std::move(callback));
}

engine::Sprite* PageAndScrollLayer::addButton(const std::string& image, const std::string& pressedImage,
                                              const std::string& label, Vec2 position, ButtonCallback callback) {
  engine::Sprite* sprite = addButton(image, pressedImage, position, std::move(callback));
  if (!sprite) return nullptr;
  if (engine::TextLabel* text = engine::TextLabel::create(label, kFontPath, kFontSize, {}, engine::HAlign::Centre)) {
    text->setTextColour({255, 255, 255});
    text->enableShadow({0, 0, 0, 255}, {1, -1});
    text->setAnchor({0.5f, 0.5f});
    text->setPosition(sprite->contentSize().w / 2, sprite->contentSize().h / 2);
    sprite->add(text);
  }
  return sprite;
}

engine::Sprite* PageAndScrollLayer::getButtonSprite(int n) const {
  return n >= 0 && n < int(buttons_.size()) ? buttons_[n].sprite.get() : nullptr;
}

// Counts n down over the buttons of the given page only, in the order they were added. With
// buttons on pages 0, 1, 0 and 1, asking for page 1 and n = 1 gives the fourth.
engine::Sprite* PageAndScrollLayer::getButtonSprite(int page, int n) const {
  for (const Button& b : buttons_)
    if (b.page == page && n-- == 0) return b.sprite.get();
  return nullptr;
}

void PageAndScrollLayer::PageClear() {
  // A slide left running would make its stale target page current.
  for (auto& page : pages_) page->stopAllTagged(kSlideTag);
  pageChanging_ = false;
  for (auto& icon : icons_) icon->detach();
  for (Button& b : buttons_) b.sprite->detach();
  buttons_.clear();
  icons_.clear();
  pages_.clear();
  tapCallback_ = nullptr;
  current_ = 0;
}

bool PageAndScrollLayer::insideClip(Vec2 world) const {
  const Vec2 p = clip_->toLocal(world);
  return p.x >= 0 && p.y >= 0 && p.x < clipRect_.w && p.y < clipRect_.h;
}

bool PageAndScrollLayer::onButton(const Button& button, Vec2 world) const {
  engine::Sprite* sprite = button.sprite.get();
  engine::Node* page = sprite->parent();
  // The box is in the page's coordinates, so the point is converted to those and not to the
  // sprite's. The page's own visibility is not tested; other pages normally stand whole widths
  // aside.
  return page && sprite->isVisible() && sprite->boundingBox().contains(page->toLocal(world));
}

void PageAndScrollLayer::showNormalImages() {
  for (Button& b : buttons_) showNamed(b.sprite.get(), b.normalImage);
}

bool PageAndScrollLayer::onTouchBegan(const engine::Touch& touch) {
  // Only the first finger is followed; onTouchEnded makes the same test.
  if (touch.id != 0) return false;
  if (!clip_->isVisibleInTree() || !insideClip(touch.location)) return false;
  const Vec2 d = touch.start - touch.location;
  if (std::abs(d.x) > kTapThreshold || std::abs(d.y) > kTapThreshold) return false;
  // The last touch may never have ended here (the container left the stage).
  resetTouch();
  showNormalImages();
  for (Button& b : buttons_)
    if (onButton(b, touch.start)) showNamed(b.sprite.get(), b.pressedImage);
  // Decided once here: for the rest of the touch dragPage moves the page as if the bar were being
  // pulled.
  if (sideBar_->isVisible() && sideBar_->hit(sideBar_->toLocal(touch.start))) sideBarDrag_ = true;
  return true;
}

// Compares the touch with its start, not with its last place. Until one axis has passed 48,
// smaller offsets are ignored; after that moving_ makes any offset count on both axes. Going from
// (100, 100) to (40, 110) gives LOCK_LEFT alone at first, and LOCK_LEFT with LOCK_UP on the next
// call at the same place.
int PageAndScrollLayer::checkSwipe(const engine::Touch& touch) {
  const Vec2 d = touch.start - touch.location;
  int bits = 0;
  if (std::abs(d.x) > kSwipeThreshold || moving_) {
    if (d.x > 0) bits |= LOCK_LEFT;
    if (d.x < 0) bits |= LOCK_RIGHT;
  }
  if (std::abs(d.y) > kSwipeThreshold || moving_) {
    if (d.y < 0) bits |= LOCK_UP;
    if (d.y > 0) bits |= LOCK_DOWN;
  }
  if (bits) moving_ = true;
  return bits;
}

void PageAndScrollLayer::onTouchMoved(const engine::Touch& touch) {
  if (pageChanging_ || pages_.empty()) return;
  engine::RcPtr<PageAndScrollLayer> keep(this);
  const int bits = checkSwipe(touch);
  const int from = current_;
  // Sideways is tested before up and down, so a move that has both changes the page.
  if ((bits & LOCK_RIGHT) && !(lock_ & LOCK_RIGHT)) {
    setPage(current_ - 1);
    PageChangeAnimation(true, from, current_);
    // Allows one page change per touch, and no scrolling or button tap after it.
    lock_ = LOCK_ALL;
  } else if ((bits & LOCK_LEFT) && !(lock_ & LOCK_LEFT)) {
    setPage(current_ + 1);
    PageChangeAnimation(false, from, current_);
    lock_ = LOCK_ALL;
  } else if (((bits & LOCK_UP) && !(lock_ & LOCK_UP)) || ((bits & LOCK_DOWN) && !(lock_ & LOCK_DOWN))) {
    dragPage(touch);
    // Once scrolling has begun, the touch can no longer change the page or press a button, but
    // both vertical directions stay open.
    lock_ |= LOCK_LEFT | LOCK_RIGHT | LOCK_BUTTONS;
  }
  if (lock_ & LOCK_BUTTONS) showNormalImages();
}

void PageAndScrollLayer::dragPage(const engine::Touch& touch) {
  if (!dragStarted_) {
    // Starting from the present place keeps the page from jumping by the distance already used up
    // by the swipe threshold.
    lastPoint_ = touch.location;
    dragStarted_ = true;
  }
  engine::Node* page = pages_[current_].get();
  const float pageH = page->contentSize().h;
  float y = page->position().y;
  if (sideBarDrag_) {
    // The page moves against the bar and faster by the ratio of the heights: with a page of 1920
    // in an area of 960, pulling the bar down by 10 raises the page by 20.
    y += (pageH / clipHeight()) * (lastPoint_.y - touch.location.y);
  } else {
    y += touch.location.y - lastPoint_.y;
  }
  // At most 0 first, so a page shorter than the area stays top-aligned.
  y = std::max(std::min(y, 0.0f), clipHeight() - pageH);
  page->setPosition(page->position().x, y);
  lastPoint_ = touch.location;
  placeSideBar(y);
}

void PageAndScrollLayer::onTouchEnded(const engine::Touch& touch) {
  if (touch.id != 0) return;
  // The callbacks below may release the last other reference, and resetTouch still writes to
  // members afterwards.
  engine::RcPtr<PageAndScrollLayer> keep(this);
  if (!(lock_ & LOCK_BUTTONS)) {
    auto hit = std::find_if(buttons_.begin(), buttons_.end(),
                            [&](const Button& b) { return onButton(b, touch.start); });
    if (hit != buttons_.end()) {
      // Done before the callback, since hit is no longer valid if the callback clears the buttons.
      showNamed(hit->sprite.get(), hit->normalImage);
      const ButtonCallback callback = hit->callback;
      if (callback) callback();
      SoundManager::GetInstance()->PlaySE(SoundManager::SE_DECIDE);
    }
    // Read after the button's callback, which may have cleared it.
    if (const TapCallback tap = tapCallback_) tap(&touch);
  }
  resetTouch();
}

// Puts the images back without calling a button or the tap callback.
void PageAndScrollLayer::onTouchCancelled(const engine::Touch&) {
  showNormalImages();
  resetTouch();
}

void PageAndScrollLayer::resetTouch() {
  moving_ = false;
  lock_ = 0;
  sideBarDrag_ = false;
  dragStarted_ = false;
}
