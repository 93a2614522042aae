#pragma once
// The forms the server accepts for the request fields it logs or stores as sent: a tid is
// "<text>_<text>" (a user id or a UUID, then a UUID), the registration's "uuid1" and "uuid2"
// are UUID-like words of letters, digits, "-" and "_" and "carrier_id" is a small number. Anything else is refused, so no
// request can write control characters or megabytes into the log or into a player's row.
#include <string>

class FieldRules {
 public:
  static constexpr std::size_t MAX_TID = 128;
  static constexpr std::size_t MAX_UUID = 128;
  static constexpr std::size_t MAX_CARRIER = 4;

  static bool validTid(const std::string& tid);
  static bool validUuid(const std::string& uuid);
  static bool validCarrier(const std::string& carrier);
  // The text with every byte outside printable ASCII written as "\xNN".
  static std::string printable(const std::string& text);
};
