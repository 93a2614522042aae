/*
 * Synthesises the game's sound effects and music from simple waves and noise, and writes each as
 * an Ogg file. Small helpers add one voice to a Synth, larger ones combine them into a finished
 * sample buffer, and music() does the same for a whole chord progression. SoundArt::all only lists
 * names with the functions that make them; the rendering happens when SoundArt::write calls those
 * functions in parallel. A sound's length is fixed when its Synth is created, so voices have to be
 * timed to fit within it.
 */
#include "tools/assets/SoundArt.h"

#include "tools/assets/OggWriter.h"
#include "tools/assets/Parallel.h"
#include "tools/assets/Synth.h"

namespace {

using Wave = Synth::Wave;
using Voice = Synth::Voice;

constexpr float EFFECT_QUALITY = 0.1f;
constexpr float MUSIC_QUALITY = 0.0f;

// The release is half the length, so short blips and long sweeps fade in the same proportion.
// Equal start and end frequencies give a steady pitch, which is how tone() uses it.
void sweep(Synth& s, float start, float length, float from, float to, Wave w, float gain, float vibrato = 0) {
  Voice v;
  v.vibrato = vibrato;
  v.wave = w;
  v.start = start;
  v.length = length;
  v.from = from;
  v.to = to;
  v.gain = gain;
  v.release = length * 0.5f;
  s.add(v);
}

void tone(Synth& s, float start, float length, int midi, Wave w = Wave::Triangle, float gain = 0.3f) {
  sweep(s, start, length, Synth::note(midi), Synth::note(midi), w, gain);
}

// Sets no frequencies, since the voice is noise; brightness goes into the voice's tone field
// instead. A longer attack turns a sharp burst into a swell.
void hiss(Synth& s, float start, float length, float brightness, float gain, float attack = 0.003f) {
  Voice v;
  v.wave = Wave::Noise;
  v.start = start;
  v.length = length;
  v.tone = brightness;
  v.gain = gain;
  v.attack = attack;
  v.release = length * 0.8f;
  s.add(v);
}

// Notes one after another, step seconds apart, each ringing for ring seconds.
std::vector<float> run(std::initializer_list<int> notes, float step, float ring, Wave w, float echo = 0) {
  // Room for the start of the last note, its ringing and a tail, longer when there is an echo.
  // Seven notes at 0.11 with a ring of 0.6 and an echo take 0.66 + 0.6 + 0.5 = 1.76 seconds. The
  // list must not be empty, because size() is unsigned and subtracting 1 from zero would wrap.
  Synth s(step * (notes.size() - 1) + ring + (echo > 0 ? 0.5f : 0.02f), false);
  float at = 0;
  for (int n : notes) {
    tone(s, at, ring, n, w, 0.3f);
    // A quiet sine one octave higher doubles each note and brightens it.
    tone(s, at, ring, n + 12, Wave::Sine, 0.08f);
    at += step;
  }
  if (echo > 0) s.echo(echo, 0.35f, 3);
  return s.samples();
}

// The noise covers only the first 40 percent, so it marks the strike while the sine sweep carries
// the rest.
std::vector<float> thump(float seconds, float from, float to, float noiseGain) {
  Synth s(seconds, false);
  sweep(s, 0, seconds, from, to, Wave::Sine, 0.6f);
  hiss(s, 0, seconds * 0.4f, 0.25f, noiseGain);
  return s.samples();
}

// Launch (a) and impact (b) of each colour's attack: fire crackles, water bubbles and
// splashes, grass rustles and thuds, light shimmers and zaps.
std::vector<float> launch(int color) {
  Synth s(0.5f, false);
  switch (color) {
    case 1:
      hiss(s, 0, 0.45f, 0.5f, 0.5f, 0.05f);
      sweep(s, 0, 0.4f, 120, 260, Wave::Saw, 0.25f);
      break;
    case 2:
      hiss(s, 0, 0.4f, 0.12f, 0.6f, 0.08f);
      sweep(s, 0, 0.35f, 300, 500, Wave::Triangle, 0.2f);
      break;
    case 3:
      // Five steps of three semitones, from note 84 up to 96. The last one starts at 0.24 and ends
      // at 0.44, inside the half second.
      for (int i = 0; i < 5; ++i) tone(s, i * 0.06f, 0.2f, 84 + i * 3, Wave::Square, 0.12f);
      break;
    // Colour 4 is handled here, as is any number without a case of its own; impact() does
    // likewise.
    default:
      for (int i = 0; i < 5; ++i) sweep(s, i * 0.07f, 0.1f, 300 + i * 90.0f, 700 + i * 120.0f, Wave::Sine, 0.35f);
      break;
  }
  return s.samples();
}

std::vector<float> impact(int color) {
  Synth s(0.6f, false);
  switch (color) {
    case 1:
      sweep(s, 0, 0.5f, 140, 40, Wave::Sine, 0.7f);
      hiss(s, 0, 0.5f, 0.35f, 0.5f);
      break;
    case 2:
      sweep(s, 0, 0.35f, 110, 50, Wave::Sine, 0.8f);
      hiss(s, 0, 0.3f, 0.1f, 0.4f);
      break;
    case 3:
      sweep(s, 0, 0.4f, 2400, 300, Wave::Saw, 0.3f);
      tone(s, 0.02f, 0.5f, 88, Wave::Sine, 0.2f);
      break;
    default:
      hiss(s, 0, 0.55f, 0.3f, 0.6f);
      sweep(s, 0, 0.3f, 600, 150, Wave::Sine, 0.4f);
      break;
  }
  return s.samples();
}

std::vector<float> landing(int color) {
  // Indexed directly by colour, so only 1 to 4 make sense; the entry at 0 is a filler.
  static const int NOTES[] = {0, 67, 72, 76, 64};
  Synth s(0.45f, false);
  sweep(s, 0, 0.25f, 160, 60, Wave::Sine, 0.6f);
  tone(s, 0.02f, 0.4f, NOTES[color], color == 3 ? Wave::Square : Wave::Triangle, 0.2f);
  return s.samples();
}

std::vector<float> shatter() {
  Synth s(0.7f, false);
  hiss(s, 0, 0.35f, 0.8f, 0.5f);
  // The remainder scatters the pitches instead of letting them fall evenly: 96, 91, 86, 94, 89,
  // 84, 92.
  for (int i = 0; i < 7; ++i) tone(s, i * 0.045f, 0.25f, 96 - (i * 5) % 13, Wave::Sine, 0.15f);
  return s.samples();
}

std::vector<float> production() {
  Synth s(2.6f, false);
  // The attack lasts half of the voice's length, so the noise swells slowly beneath the rising
  // sweep.
  hiss(s, 0, 2.4f, 0.2f, 0.3f, 1.2f);
  sweep(s, 0, 2.4f, 110, 880, Wave::Saw, 0.15f);
  // Steps of a fifth, folded into two octaves above note 72: 72, 79, 86, 93, then 76 and so on.
  // The twelve notes are all different, and the last ends at 2.5 of the 2.6 seconds.
  for (int i = 0; i < 12; ++i) tone(s, 0.2f * i, 0.3f, 72 + (i * 7) % 24, Wave::Sine, 0.08f);
  return s.samples();
}

std::vector<float> alarm() {
  Synth s(0.8f, false);
  tone(s, 0, 0.18f, 45, Wave::Square, 0.4f);
  tone(s, 0.25f, 0.3f, 45, Wave::Square, 0.4f);
  sweep(s, 0, 0.6f, 80, 50, Wave::Sine, 0.4f);
  return s.samples();
}

std::vector<float> seal() {
  Synth s(0.7f, false);
  sweep(s, 0, 0.6f, 520, 130, Wave::Square, 0.25f, 1.0f);
  // The low note enters before the falling sweep ends at 0.6, so the two overlap without a gap.
  tone(s, 0.45f, 0.2f, 40, Wave::Sine, 0.4f);
  return s.samples();
}

// One looping track: a chord progression (root, minor?) with bass, arpeggio, pad and drums.
struct Song {
  float bpm;
  std::vector<std::pair<int, bool>> chords;  // one per bar
  Wave lead;
  bool drums;
  // The same seed gives the same melody on every run.
  int melodySeed;
};

std::vector<float> music(const Song& song) {
  float beat = 60.0f / song.bpm;
  int bars = static_cast<int>(song.chords.size());
  // The length is exactly the bars, with no tail added as in run(), so that the loop keeps time
  // when it repeats. Eight bars at 144 beats per minute take 32 beats, about 13.3 seconds.
  Synth s(bars * 4 * beat, true);
  unsigned seed = static_cast<unsigned>(song.melodySeed);
  for (int bar = 0; bar < bars; ++bar) {
    auto [root, minor] = song.chords[bar];
    // A minor third is three semitones and a major one four. Root 62 in major thus gives 62, 66,
    // 69 and 74: root, third, fifth and octave.
    int third = minor ? 3 : 4;
    int chord[] = {root, root + third, root + 7, root + 12};
    float t0 = bar * 4 * beat;
    for (int n : {chord[0], chord[1], chord[2]}) {
      Voice pad;
      pad.wave = Wave::Triangle;
      pad.start = t0;
      pad.length = 4 * beat;
      pad.from = pad.to = Synth::note(n);
      pad.gain = 0.06f;
      pad.attack = beat;
      pad.release = beat;
      s.add(pad);
    }
    for (int b = 0; b < 4; ++b) {
      tone(s, t0 + b * beat, beat * 0.9f, root - 12, Wave::Sine, 0.28f);
      if (song.drums) {
        // Beats 0 and 2 get the strong drum and beats 1 and 3 a weaker one; the short noise falls
        // halfway between beats.
        sweep(s, t0 + b * beat, 0.18f, 150, 45, Wave::Sine, b % 2 ? 0.15f : 0.35f);
        hiss(s, t0 + (b + 0.5f) * beat, 0.05f, 0.9f, 0.08f);
      }
    }
    for (int e = 0; e < 8; ++e) {
      // A linear congruential generator, whose unsigned arithmetic wraps by definition. The pick
      // uses the bits from 16 upwards because the lowest bits of such a generator repeat quickly.
      // The seed runs on from bar to bar, so a repeated chord need not repeat its melody.
      seed = seed * 1103515245u + 12345u;
      int pick = static_cast<int>((seed >> 16) % 4);
      tone(s, t0 + e * beat / 2, beat * 0.45f, chord[pick] + 12, song.lead, 0.1f);
    }
  }
  s.echo(beat * 0.75f, 0.25f, 2);
  return s.samples(0.7f);
}

// The attack sounds come in launch and impact pairs for colours 1, 4, 2, 3, and the landings
// follow in that same order. It is not the numeric order, so take care when matching a file number
// to a colour.
std::vector<SoundArt::Sound> effects() {
  return {
      {"se_001", false, [] { return run({60, 64, 67, 72, 76, 79, 84}, 0.11f, 0.6f, Wave::Square, 0.15f); }},
      {"se_002", false, [] { return run({67, 63, 60, 55, 51}, 0.22f, 0.6f, Wave::Triangle, 0.2f); }},
      {"se_003", false, [] { return run({79, 84}, 0.08f, 0.35f, Wave::Sine); }},
      {"se_004", false, [] { return run({72, 76, 79, 83, 86, 91}, 0.07f, 0.9f, Wave::Sine, 0.12f); }},
      {"se_005", false, [] { return run({88, 93}, 0.05f, 0.25f, Wave::Square); }},
      {"se_006", false, production},
      {"se_007", false, [] { return run({60, 67, 72, 76, 79, 84, 88}, 0.06f, 1.0f, Wave::Triangle, 0.15f); }},
      {"se_008", false, [] { return run({76}, 0.1f, 0.15f, Wave::Square); }},
      {"se_009", false, [] { return run({81, 88}, 0.05f, 0.1f, Wave::Square); }},
      {"se_010", false, [] { return run({76, 69}, 0.06f, 0.12f, Wave::Triangle); }},
      {"se_011", false, [] { return thump(0.08f, 1200, 400, 0.2f); }},
      {"se_012", false, [] { return run({96, 91, 100}, 0.03f, 0.3f, Wave::Sine); }},
      {"se_013", false, [] { return thump(0.12f, 500, 900, 0.1f); }},
      {"se_014", false, [] {
         Synth s(0.22f, false);
         hiss(s, 0, 0.2f, 0.3f, 0.5f, 0.05f);
         return s.samples(0.5f);
       }},
      {"se_015", false, [] {
         Synth s(0.45f, false);
         hiss(s, 0, 0.42f, 0.15f, 0.6f, 0.15f);
         sweep(s, 0, 0.4f, 200, 600, Wave::Sine, 0.1f);
         return s.samples(0.6f);
       }},
      {"se_016", false, [] { return thump(0.14f, 900, 1500, 0.5f); }},
      {"se_017", false, [] { return run({72, 79, 84, 91}, 0.06f, 0.35f, Wave::Triangle); }},
      {"se_018", false, [] {
         Synth s(0.7f, false);
         hiss(s, 0, 0.4f, 0.3f, 0.5f, 0.2f);
         // The low thud starts at 0.35, while the noise is still sounding until 0.4, so the rush
         // runs straight into the hit.
         sweep(s, 0.35f, 0.3f, 180, 50, Wave::Sine, 0.8f);
         return s.samples();
       }},
      {"se_019", false, [] { return launch(1); }},
      {"se_020", false, [] { return impact(1); }},
      {"se_021", false, [] { return launch(4); }},
      {"se_022", false, [] { return impact(4); }},
      {"se_023", false, [] { return launch(2); }},
      {"se_024", false, [] { return impact(2); }},
      {"se_025", false, [] { return launch(3); }},
      {"se_026", false, [] { return impact(3); }},
      {"se_027", false, [] { return landing(1); }},
      {"se_028", false, [] { return landing(4); }},
      {"se_029", false, [] { return landing(2); }},
      {"se_030", false, [] { return landing(3); }},
      {"se_031", false, [] {
         Synth s(0.6f, false);
         sweep(s, 0, 0.5f, 200, 1800, Wave::Saw, 0.3f);
         hiss(s, 0.3f, 0.3f, 0.6f, 0.4f);
         return s.samples();
       }},
      {"se_032", false, [] { return run({67, 72}, 0.1f, 0.3f, Wave::Triangle); }},
      {"se_033", false, [] { return run({72, 67}, 0.1f, 0.3f, Wave::Triangle); }},
      {"se_034", false, [] { return run({64, 67, 71}, 0.08f, 0.3f, Wave::Sine); }},
      {"se_035", false, seal},
      {"se_036", false, [] {
         Synth s(0.45f, false);
         hiss(s, 0, 0.4f, 0.2f, 0.4f, 0.1f);
         sweep(s, 0, 0.4f, 300, 1200, Wave::Triangle, 0.25f);
         return s.samples();
       }},
      {"se_037", false, shatter},
      {"se_038", false, alarm},
      {"se_039", false, [] { return run({93, 93}, 0.25f, 0.08f, Wave::Square); }},
  };
}

}  // namespace

// Builds the list only; no samples are computed until a caller runs make. The music entries carry
// true as their second field, which selects the music quality in write().
std::vector<SoundArt::Sound> SoundArt::all() {
  std::vector<Sound> sounds = effects();
  sounds.push_back({"bgm_01", true, [] {
                      return music({92, {{62, false}, {69, false}, {59, true}, {67, false}, {62, false}, {69, false}, {67, false}, {69, false}},
                                    Wave::Square, false, 1});
                    }});
  sounds.push_back({"bgm_02", true, [] {
                      return music({112, {{60, false}, {57, true}, {65, false}, {67, false}, {60, false}, {57, true}, {62, true}, {67, false}},
                                    Wave::Triangle, true, 2});
                    }});
  sounds.push_back({"bgm_03", true, [] {
                      return music({144, {{57, true}, {53, false}, {55, false}, {52, false}, {57, true}, {53, false}, {50, true}, {52, false}},
                                    Wave::Saw, true, 3});
                    }});
  sounds.push_back({"bgm_04", true, [] {
                      // Four bars at 76 beats per minute make a loop of about 12.6 seconds.
                      return music({76, {{65, false}, {62, true}, {58, false}, {60, false}}, Wave::Sine, false, 4});
                    }});
  return sounds;
}

void SoundArt::write(const OutputDir& out) {
  std::vector<Sound> sounds = all();
  // The workers share the list by reference but only read it, and each writes a file named after
  // its own entry. Names must therefore be unique, and a make function must not change shared
  // state; those above each work on their own local Synth.
  parallelFor(sounds.size(), [&](std::size_t i) {
    const Sound& s = sounds[i];
    out.write(FOLDER + s.name + ".ogg", OggWriter::encode(s.make(), Synth::RATE, s.music ? MUSIC_QUALITY : EFFECT_QUALITY));
  });
}
