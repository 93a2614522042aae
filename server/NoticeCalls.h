#pragma once
// notice/getCount, notice/getNew and notice/open over the content's notices.
#include "server/ApiAnswer.h"
#include "server/CallContext.h"

class NoticeCalls {
 public:
  static void createSchema(Database& db);
  static ApiAnswer getCount(CallContext& c);
  static ApiAnswer getNew(CallContext& c);
  static ApiAnswer open(CallContext& c);
};
