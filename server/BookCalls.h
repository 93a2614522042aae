/*
 * Two stateless handlers that read and raise the player's book entries.
 */
#pragma once
// book/getBook and book/openPicture.
#include "server/ApiAnswer.h"
#include "server/CallContext.h"

class BookCalls {
 public:
  static ApiAnswer getBook(CallContext& c);
  static ApiAnswer openPicture(CallContext& c);
};
