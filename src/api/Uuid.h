#pragma once
// New UUID texts from the platform.
class Uuid {
 public:
  // The text of a new UUID, valid until the next call on the same thread; copy it at once.
  static const char* getUuid();
};
