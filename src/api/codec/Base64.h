#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
#include <cstddef>
#include <string>

std::string base64_encode(const unsigned char* bytes, unsigned int length);
std::string base64_encode(const std::string& bytes);
constexpr std::size_t base64_encoded_size(std::size_t length) { return (length + 2) / 3 * 4; }
// Writes the Base64 text of the bytes at out, which must hold base64_encoded_size(length)
// characters, and answers that size. Texts may be encoded in pieces whose lengths, but for
// the last, are multiples of 3.
std::size_t base64_encode_into(char* out, const unsigned char* bytes, std::size_t length);
// Never fails: stops at the first "=" or non-alphabet byte and decodes what came before.
std::string base64_decode(const std::string& text);
// Room for the bytes of size characters, with the spare bytes the decoder writes past them.
constexpr std::size_t base64_decoded_capacity(std::size_t size) { return size / 4 * 3 + 8; }
// Decodes the characters into out, which holds base64_decoded_capacity(size) bytes, and
// answers the bytes written; stopped tells whether a stop character ended the text. A text
// may be decoded in pieces whose sizes, but for the last, are multiples of 4, until one stops.
std::size_t base64_decode_into(char* out, const char* text, std::size_t size, bool& stopped);
