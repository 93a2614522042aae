/*
 * Mixes voices into a float buffer and scales the sum at the end. Add the voices first, since
 * echo() repeats only what the buffer holds when it is called; samples() returns a scaled copy and
 * leaves the mix as it was. The noise state runs on from voice to voice, so the order of noise
 * voices changes the result.
 */
#include "tools/assets/Synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float TWO_PI = 6.2831853f;

float wave(Synth::Wave w, float phase) {
  float t = phase - std::floor(phase);
  switch (w) {
    case Synth::Wave::Sine: return std::sin(TWO_PI * t);
    case Synth::Wave::Triangle: return 4 * std::fabs(t - 0.5f) - 1;
    case Synth::Wave::Square: return std::tanh(4 * std::sin(TWO_PI * t)) * 0.8f;
    case Synth::Wave::Saw: return (2 * t - 1) * 0.7f;
    case Synth::Wave::Noise: return 0;
  }
  return 0;
}

}  // namespace

Synth::Synth(float seconds, bool looping)
    : buffer_(static_cast<std::size_t>(seconds * RATE), 0.0f), looping_(looping) {}

// Note 69 is 440 Hz and twelve steps double it, so 81 gives 880.
float Synth::note(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

void Synth::add(const Voice& v) {
  int first = static_cast<int>(v.start * RATE);
  int count = static_cast<int>(v.length * RATE);
  float phase = 0, low = 0;
  for (int i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / RATE;
    float progress = static_cast<float>(i) / count;
    // The sweep is even in pitch: 440 to 880 passes 622 Hz halfway. Both ends must be above zero.
    float freq = v.from * std::pow(v.to / v.from, progress);
    if (v.vibrato > 0) freq *= std::pow(2.0f, v.vibrato / 12 * std::sin(TWO_PI * 5.5f * t));
    // Summing the phase keeps the wave continuous while the frequency moves.
    phase += freq / RATE;
    float s;
    if (v.wave == Wave::Noise) {
      noise_ = noise_ * 1664525u + 1013904223u;
      float white = static_cast<float>(noise_ >> 8) / 8388608.0f - 1;
      low += (white - low) * v.tone;
      s = low;
    } else {
      s = wave(v.wave, phase);
    }
    float env = std::min(1.0f, t / std::max(v.attack, 1e-4f));
    float left = v.length - t;
    if (left < v.release) env *= std::max(0.0f, left / v.release);
    int at = first + i;
    if (looping_) at %= static_cast<int>(buffer_.size());
    if (at < static_cast<int>(buffer_.size())) buffer_[at] += s * env * v.gain;
  }
}

void Synth::echo(float delay, float feedback, int copies) {
  // Copies are taken from the dry sound, so echoes are not echoed again.
  std::vector<float> dry = buffer_;
  int n = static_cast<int>(buffer_.size()), shift = static_cast<int>(delay * RATE);
  float gain = 1;
  for (int k = 1; k <= copies; ++k) {
    gain *= feedback;
    for (int i = 0; i < n; ++i) {
      int at = i + k * shift;
      if (looping_) at %= n;
      if (at < n) buffer_[at] += dry[i] * gain;
    }
  }
}

std::vector<float> Synth::samples(float peak) const {
  // The small floor avoids a division by zero when the buffer is silent.
  float loudest = 1e-6f;
  for (float s : buffer_) loudest = std::max(loudest, std::fabs(s));
  std::vector<float> out(buffer_.size());
  int n = static_cast<int>(out.size()), fade = RATE / 100;
  for (int i = 0; i < n; ++i) {
    float g = peak / loudest;
    if (!looping_) g *= std::min({1.0f, static_cast<float>(i) / fade, static_cast<float>(n - 1 - i) / fade});
    out[i] = buffer_[i] * g;
  }
  return out;
}
