// The server's request decoder: a payload as it follows "data=", deciphered with one of the
// pairs and read as the flat object of texts the router wants; then the checks on the
// fields it logs or stores. The first byte picks the pair and whether the rest is the
// payload itself or the request text, enciphered here so that the reader sees it whole.
#include <cstddef>
#include <cstdint>
#include <string>

#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"
#include "api/codec/RequestJson.h"
#include "server/FieldRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const CipherPair pair{1 + data[0] / 2 % 4, 1 + data[0] / 8 % 4};
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    Cipher::crypt(rest, pair);
    rest = base64_encode(rest);
  }
  std::string json = base64_decode(rest);
  Cipher::crypt(json, pair);
  auto fields = RequestJson::parseFields(json);
  if (!fields) return 0;
  for (const auto& [name, value] : *fields) {
    FieldRules::validTid(value);
    FieldRules::validUuid(value);
    FieldRules::validCarrier(value);
    FieldRules::printable(name + value);
  }
  return 0;
}
