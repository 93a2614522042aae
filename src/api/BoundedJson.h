#pragma once
// Parses outside text into a document, refusing nesting deeper than any text of the game
// needs, so that no text can exhaust the stack while it is parsed or walked. The depth is
// counted during the parse itself, not in a pass of its own.
#include <rapidjson/document.h>

#include <cstddef>

#include "engine/base/JsonDepth.h"

class BoundedJson {
 public:
  static constexpr int MAX_DEPTH = engine::JsonDepth::MAX;

  enum class Outcome { Parsed, Unreadable, TooDeep };

  // The document holds the value only when the outcome is Parsed.
  static Outcome parse(rapidjson::Document& doc, const char* text, std::size_t size);
};
