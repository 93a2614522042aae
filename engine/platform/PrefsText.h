#pragma once
// A text value of the settings store kept by its owner in a form of its own, and made into
// text only when the text is needed: when the store writes its file (on the background
// writer), or when a caller asks for the key as a text. Never changed once handed to the
// store, so any thread may make its text.
#include <string>

namespace engine {

class PrefsText {
 public:
  virtual ~PrefsText() = default;
  virtual std::string text() const = 0;
};

}  // namespace engine
