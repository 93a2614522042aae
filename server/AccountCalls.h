/*
 * Stateless handlers for the account calls: request, user and database arrive through CallContext,
 * and an ApiAnswer goes back.
 */
#pragma once
// user/getOne, user/checkName, user/register, user/getCurrentToken.
#include "server/ApiAnswer.h"
#include "server/CallContext.h"

class AccountCalls {
 public:
  static ApiAnswer getOne(CallContext& c);
  static ApiAnswer checkName(CallContext& c);
  static ApiAnswer registerUser(CallContext& c);
  static ApiAnswer getCurrentToken(CallContext& c);
  static std::string newToken();
};
