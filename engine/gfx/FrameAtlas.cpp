/*
 * Turns sprite sheets into frames that can be looked up by name. Both maps share the frame
 * objects: one keeps each sheet's load count and the frames it brought, the other answers lookups.
 * When two sheets define the same name, the one loaded later answers for it.
 */
#include "engine/gfx/FrameAtlas.h"

#include "engine/base/Log.h"
#include "engine/base/PlistReader.h"
#include "engine/gfx/TextureStore.h"

namespace engine {

namespace {
// "ui/MenuTexture.plist" + "MenuTexture.png" -> "ui/MenuTexture.png"
std::string besidePlist(const std::string& plist, const std::string& file) {
  size_t slash = plist.find_last_of('/');
  return slash == std::string::npos ? file : plist.substr(0, slash + 1) + file;
}

bool inside(const Rect2& r, const Texture& t) {
  return r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.maxX() <= float(t.width()) && r.maxY() <= float(t.height());
}
}  // namespace

bool FrameAtlas::addSheet(const std::string& plist) { return load(plist, nullptr); }

bool FrameAtlas::addSheet(const std::string& plist, const std::string& png) { return load(plist, &png); }

bool FrameAtlas::load(const std::string& plist, const std::string* png) {
  // A repeat load only raises the count, so the image named by that call is not looked at.
  auto known = sheets_.find(plist);
  if (known != sheets_.end()) {
    ++known->second.loads;
    return true;
  }
  Variant root = PlistReader::readFile(plist);
  if (!root.has("frames")) {
    logTag("frames", "no sheet %s", plist.c_str());
    return false;
  }
  std::string image = png ? *png : besidePlist(plist, root["texture"].asString());
  Texture* texture = textures_.load(image);
  if (!texture) return false;

  Sheet sheet;
  sheet.loads = 1;
  for (const auto& [name, f] : root["frames"].asMap()) {
    // A missing x or y becomes -1, which inside() rejects, so the frame is skipped while the rest
    // of the sheet still loads.
    Rect2 rect(float(f["x"].asInt(-1)), float(f["y"].asInt(-1)), float(f["w"].asInt()), float(f["h"].asInt()));
    if (!inside(rect, *texture)) {
      logTag("frames", "frame %s outside %s skipped", name.c_str(), image.c_str());
      continue;
    }
    RcPtr<SpriteFrame> frame = SpriteFrame::create(texture, rect, name);
    frames_[name] = frame;
    sheet.frames.push_back(frame);
  }
  // Recorded only once the image has loaded, so a failed sheet has no count and a later call tries
  // again.
  sheets_[plist] = std::move(sheet);
  return true;
}

void FrameAtlas::removeSheet(const std::string& plist) {
  auto it = sheets_.find(plist);
  // After two loads the first removal leaves 1 and returns; the second reaches 0 and drops the
  // frames.
  if (it == sheets_.end() || --it->second.loads > 0) return;
  // A name another sheet has taken over since stays.
  for (const auto& frame : it->second.frames) {
    auto named = frames_.find(frame->name());
    if (named != frames_.end() && named->second == frame) frames_.erase(named);
  }
  sheets_.erase(it);
}

int FrameAtlas::loadCount(const std::string& plist) const {
  auto it = sheets_.find(plist);
  return it == sheets_.end() ? 0 : it->second.loads;
}

// The pointer is borrowed: a caller that keeps the frame beyond its sheet's removal needs its own
// reference.
SpriteFrame* FrameAtlas::frame(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second.get();
}

void FrameAtlas::clear() {
  sheets_.clear();
  frames_.clear();
}

}  // namespace engine
