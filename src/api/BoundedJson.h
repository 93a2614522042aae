#pragma once
// Parses outside text into a document, refusing nesting deeper than any text of the game
// needs, so that no text can exhaust the stack while it is parsed or walked.
#include <rapidjson/document.h>

#include <cstddef>

class BoundedJson {
 public:
  static constexpr int MAX_DEPTH = 64;

  enum class Outcome { Parsed, Unreadable, TooDeep };

  // The document holds the value only when the outcome is Parsed.
  static Outcome parse(rapidjson::Document& doc, const char* text, std::size_t size);
};
