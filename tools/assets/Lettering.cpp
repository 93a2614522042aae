/*
 * Draws centred text by stamping it in the outline colour around the centre and then once in the
 * fill colour on top. Painters are cached by face and size, and one lock covers both the cache and
 * the drawing.
 */
#include "tools/assets/Lettering.h"

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "tools/art/TextPainter.h"

namespace {

const char* const JAPANESE_FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const char* const LATIN_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A local static is built on first use, and the language makes that safe even when several threads
// arrive together.
std::mutex& fontLock() {
  static std::mutex lock;
  return lock;
}

// Callers hold fontLock().
const TextPainter& painter(Lettering::Face face, int size) {
  static std::map<std::pair<int, int>, std::unique_ptr<TextPainter>> painters;
  auto& slot = painters[{static_cast<int>(face), size}];
  // If opening the font throws, the slot stays null and the next call tries again. A finished
  // painter stays until the program ends, so the returned reference remains valid.
  if (!slot) slot = std::make_unique<TextPainter>(face == Lettering::Face::Latin ? LATIN_FONT : JAPANESE_FONT, size);
  return *slot;
}

}  // namespace

void Lettering::requireFonts() {
  for (const char* path : {JAPANESE_FONT, LATIN_FONT}) {
    if (!std::ifstream(path).good()) throw std::runtime_error(std::string("missing font ") + path);
  }
}

void Lettering::draw(Canvas& canvas, const std::string& text, int cx, int cy, const Style& style) {
  std::lock_guard<std::mutex> hold(fontLock());
  const TextPainter& p = painter(style.face, style.size);
  if (style.outlineWidth > 0 && style.outline.a > 0) {
    const int steps = 16;
    for (int i = 0; i < steps; ++i) {
      // With width 1 the sixteen rounded steps land on the eight neighbouring pixels: each side is
      // hit three times and each diagonal once.
      double a = 2 * M_PI * i / steps;
      int dx = static_cast<int>(std::lround(std::cos(a) * style.outlineWidth));
      int dy = static_cast<int>(std::lround(std::sin(a) * style.outlineWidth));
      p.drawCentred(canvas, text, cx + dx, cy + dy, style.outline);
    }
  }
  p.drawCentred(canvas, text, cx, cy, style.fill);
}
