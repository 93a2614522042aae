#pragma once
// lottery/doLottery: the one-time starter and tutorial lotteries and the paid pools.
#include "server/ApiAnswer.h"
#include "server/CallContext.h"

class LotteryCalls {
 public:
  static ApiAnswer doLottery(CallContext& c);
};
