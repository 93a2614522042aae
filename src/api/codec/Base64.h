#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
#include <string>

std::string base64_encode(const unsigned char* bytes, unsigned int length);
std::string base64_encode(const std::string& bytes);
// Never fails: stops at the first "=" or non-alphabet byte and decodes what came before.
std::string base64_decode(const std::string& text);
