/*
 * Hands out UUID texts through one string per thread, untouched by other threads.
 */
#include "api/Uuid.h"

#include <string>

#include "engine/base/UuidSource.h"

const char* Uuid::getUuid() {
  thread_local std::string text;
  text = engine::UuidSource::next();
  return text.c_str();
}
