#pragma once
// shop/buyItem: crystal items (stamina, tickets, unit slots, deck slots).
#include "server/ApiAnswer.h"
#include "server/CallContext.h"

class ShopCalls {
 public:
  static constexpr long long DECK_CAP = 4;
  static ApiAnswer buyItem(CallContext& c);
};
