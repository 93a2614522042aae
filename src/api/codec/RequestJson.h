#pragma once
// The request text: one JSON object of text values, members in ascending byte order of
// their names, no white space; and its payload (enciphered, then Base64).
#include <map>
#include <optional>
#include <string>

using RequestFields = std::map<std::string, std::string>;

class RequestJson {
 public:
  static std::string getJson(const RequestFields& fields);
  static std::string getEncodedJson(int type, int file, const RequestFields& fields);
  // The members of request text; nothing unless it is one object of text values. Parsed
  // iteratively, so that no nesting can exhaust the stack.
  static std::optional<RequestFields> parseFields(const std::string& json);
  // Appends text as a JSON string: quotes, backslashes and control bytes escaped, other bytes raw.
  static void appendString(std::string& out, const std::string& text);
};
