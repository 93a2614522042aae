#pragma once
// Encodes mono samples as Ogg Vorbis in memory. The stream serial number is fixed, so the
// same samples give the same bytes.
#include <string>
#include <vector>

class OggWriter {
 public:
  static constexpr int SERIAL = 0x51560001;
  static std::string encode(const std::vector<float>& samples, int rate, float quality);
};
