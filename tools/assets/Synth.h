#pragma once
// A tiny deterministic synthesiser: voices of a waveform with a pitch sweep, an attack and
// a release, mixed into a mono buffer. A looping buffer wraps the tails of its last notes
// round to its start, so music loops without a seam.
#include <vector>

class Synth {
 public:
  static constexpr int RATE = 22050;
  enum class Wave { Sine, Triangle, Square, Saw, Noise };

  struct Voice {
    Wave wave = Wave::Sine;
    float start = 0;     // seconds
    float length = 0.1f;  // seconds, release included
    float from = 440;    // Hz at the start
    float to = 440;      // Hz at the end
    float gain = 0.3f;
    float attack = 0.005f;
    float release = 0.05f;  // the end of the note fades over this
    float vibrato = 0;      // depth in semitones at 5.5 Hz
    float tone = 1;         // noise only: 1 bright, near 0 dull
  };

  Synth(float seconds, bool looping);
  void add(const Voice& v);
  // A soft echo: the buffer plus copies delayed by delay seconds, each quieter by feedback.
  void echo(float delay, float feedback, int copies);
  // The mix scaled so its loudest sample peaks at peak, with 10 ms fades at both ends
  // unless the buffer loops.
  std::vector<float> samples(float peak = 0.72f) const;

  static float note(int midi);

 private:
  std::vector<float> buffer_;
  bool looping_;
  unsigned noise_ = 0x2545F491u;
};
