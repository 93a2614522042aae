#pragma once
// The small symbols every icon, badge and menu button is made of, drawn in a box of
// 2 x size centred on (cx, cy), so an icon reads the same at 24 and at 96 pixels.
#include "tools/assets/Paint.h"

enum class Glyph {
  Sword, Lock, Arrows, Cross, Ankh, Ban, Spark, Heart, Star, Crystal, Coin, Card, Cards, Tomb, Hand,
  Finger, ArrowUp, ArrowDown, ArrowRight, ArrowLeft, Ticket, Book, Flag, Bag, Dots, Crown, Bolt, Swords, Home,
  Scroll, Hammer, Gem, Close
};

class Glyphs {
 public:
  static void draw(Paint& p, Glyph g, float cx, float cy, float size, Rgba c);
  static void star(Paint& p, float cx, float cy, float outer, float inner, Rgba c);
};
