/*
 * Appends pictures in call order, first scanning the whole list so that a repeated name throws
 * instead.
 */
#include "tools/assets/Catalogue.h"

#include <stdexcept>

void Catalogue::add(std::string name, std::function<Canvas()> draw, std::string sheet) {
  for (const auto& p : pictures_) {
    if (p.name == name) throw std::logic_error("picture listed twice: " + name);
  }
  pictures_.push_back({std::move(name), std::move(sheet), std::move(draw)});
}
