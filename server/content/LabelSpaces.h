#pragma once
// The room the client's labels give each generated name, in pixels at the font size the
// label draws it with (the game's one font, whose full-width letters are one size wide and
// half-width letters half). The validator holds every name to these; a test measures the
// names in the font itself.
#include <string>
#include <vector>

struct LabelSpace {
  enum Source { NAME, SKILL };  // a row's "name", or the skill name inside a unit's description
  const char* place;            // where the client draws it
  const char* table;
  Source source;
  int fontSize;
  int width;
};

class LabelSpaces {
 public:
  static const std::vector<LabelSpace>& all();
  // The skill name a unit's description quotes, with its brackets '<' and '>'; empty when none.
  static std::string skillName(const std::string& description);
  // The width of a text in the game's font, in units of the font size.
  static double ems(const std::string& text);
};
