// chainfall-sound-gen: synthesises the game's sound clips (the eleven effects and the music loop)
// as small mono WAV files. Every clip is made from sine plucks, soft clicks and sweeps, so the
// sounds are our own and the same bytes come out on every run.
//
//   chainfall-sound-gen OUT_DIR     writes OUT_DIR/<Name>.wav for every clip and lists them
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A clip being built: samples in -1..1 at a fixed rate.
struct Clip {
  int rate = 11025;
  std::vector<double> samples;
  Clip(int rate, double seconds) : rate(rate), samples(static_cast<size_t>(seconds * rate + 0.5), 0.0) {}
  double seconds() const { return double(samples.size()) / rate; }
};

double Note(int semitonesFromA4) {
  return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A tiny fixed-seed noise source (a linear congruential generator), so clicks are the same every run.
struct Noise {
  uint32_t state = 0x2545F491u;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 23) - 1.0;
  }
};

// Adds a plucked tone: a sine with a few fading overtones, a quick attack and an exponential decay.
// With wrap set, what runs past the end comes back in at the start (for a seamless loop).
void Pluck(Clip& c, double start, double frequency, double decay, double gain, double brightness = 0.3,
           bool wrap = false) {
  const size_t n = c.samples.size();
  const size_t first = static_cast<size_t>(start * c.rate);
  const size_t length = static_cast<size_t>(std::min(decay * 7.0, 4.0) * c.rate);
  const double attack = 0.004;
  for (size_t i = 0; i < length; ++i) {
    size_t at = first + i;
    if (at >= n) {
      if (!wrap) break;
      at %= n;
    }
    const double t = double(i) / c.rate;
    const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
    const double w = 2 * kPi * frequency * t;
    const double tone = std::sin(w) + brightness * std::exp(-t / (decay * 0.4)) * std::sin(2 * w) +
                        brightness * 0.4 * std::exp(-t / (decay * 0.25)) * std::sin(3 * w);
    c.samples[at] += gain * env * tone;
  }
}

// Adds a sweep from one frequency to another (a glide), shaped by a sine-hump envelope.
void Sweep(Clip& c, double start, double seconds, double from, double to, double gain) {
  const size_t first = static_cast<size_t>(start * c.rate);
  const size_t length = static_cast<size_t>(seconds * c.rate);
  double phase = 0;
  for (size_t i = 0; i < length && first + i < c.samples.size(); ++i) {
    const double u = double(i) / length;
    const double f = from * std::pow(to / from, u);
    phase += 2 * kPi * f / c.rate;
    c.samples[first + i] += gain * std::sin(kPi * u) * std::sin(phase);
  }
}

// Adds a short, soft noise burst (the tick of a contact or a button).
void Click(Clip& c, double start, double seconds, double gain, Noise& noise) {
  const size_t first = static_cast<size_t>(start * c.rate);
  const size_t length = static_cast<size_t>(seconds * c.rate);
  double low = 0;  // a one-pole low-pass keeps the click soft
  for (size_t i = 0; i < length && first + i < c.samples.size(); ++i) {
    const double t = double(i) / c.rate;
    low += 0.35 * (noise.Next() - low);
    c.samples[first + i] += gain * std::exp(-t / (seconds * 0.25)) * low;
  }
}

// Short fades at both ends so no clip starts or stops with a pop.
void FadeEnds(Clip& c, double seconds = 0.003) {
  const size_t n = c.samples.size();
  const size_t fade = std::min(n / 2, static_cast<size_t>(seconds * c.rate));
  for (size_t i = 0; i < fade; ++i) {
    const double g = double(i) / fade;
    c.samples[i] *= g;
    c.samples[n - 1 - i] *= g;
  }
}

// Scales the loudest sample to peak (0..1).
void Normalise(Clip& c, double peak) {
  double top = 0;
  for (double s : c.samples) top = std::max(top, std::abs(s));
  if (top > 0)
    for (double& s : c.samples) s *= peak / top;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v & 0xff));
  out.push_back(uint8_t((v >> 8) & 0xff));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// A mono PCM WAV file: 16-bit signed samples, or 8-bit unsigned ones when bits is 8.
std::vector<uint8_t> Wav(const Clip& c, int bits) {
  const uint32_t bytesPerSample = bits / 8;
  const uint32_t dataSize = static_cast<uint32_t>(c.samples.size()) * bytesPerSample;
  std::vector<uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  Put32(out, 36 + dataSize);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(c.rate));
  Put32(out, static_cast<uint32_t>(c.rate) * bytesPerSample);
  Put16(out, bytesPerSample);
  Put16(out, static_cast<uint32_t>(bits));
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataSize);
  for (double s : c.samples) {
    const double v = std::clamp(s, -1.0, 1.0);
    if (bits == 8) {
      out.push_back(static_cast<uint8_t>(std::lround(128 + v * 127)));
    } else {
      const int16_t q = static_cast<int16_t>(std::lround(v * 32767));
      Put16(out, static_cast<uint16_t>(q));
    }
  }
  return out;
}

struct Recipe {
  const char* name;
  int bits;
  std::function<Clip()> make;
  bool loop = false;  // a loop keeps its ends as they are: they meet
};

constexpr int kEffectRate = 11025;

std::vector<Recipe> Recipes() {
  return {
      // 1: a domino strikes another — a short wooden knock.
      {"Domino", 16,
       [] {
         Clip c(kEffectRate, 0.12);
         Noise noise;
         Pluck(c, 0, 620, 0.018, 0.8, 0.5);
         Pluck(c, 0, 1240 * 1.02, 0.01, 0.3, 0.0);
         Click(c, 0, 0.012, 0.35, noise);
         Normalise(c, 0.7);
         return c;
       }},
      // 2: the ball hits an obstacle or a fence — a lower thud.
      {"Obstacle", 16,
       [] {
         Clip c(kEffectRate, 0.16);
         Noise noise;
         Sweep(c, 0, 0.12, 240, 120, 0.9);
         Click(c, 0, 0.02, 0.4, noise);
         Normalise(c, 0.7);
         return c;
       }},
      // 3: a button — a soft, high tick.
      {"Button", 16,
       [] {
         Clip c(kEffectRate, 0.07);
         Noise noise;
         Pluck(c, 0, 1760, 0.012, 0.8, 0.2);
         Click(c, 0, 0.006, 0.2, noise);
         Normalise(c, 0.55);
         return c;
       }},
      // 4: the level is clear — a rising major arpeggio.
      {"LevelClear", 16,
       [] {
         Clip c(kEffectRate, 0.75);
         const int steps[] = {3, 7, 10, 15};  // C5 E5 G5 C6
         for (int i = 0; i < 4; ++i) Pluck(c, 0.09 * i, Note(steps[i]), 0.12 + 0.04 * i, 0.6, 0.35);
         Normalise(c, 0.7);
         return c;
       }},
      // 5: the play is lost — a falling minor figure, softer.
      {"LevelFail", 16,
       [] {
         Clip c(kEffectRate, 0.75);
         const int steps[] = {-2, -6, -9};  // G4 Eb4 C4
         for (int i = 0; i < 3; ++i) Pluck(c, 0.14 * i, Note(steps[i]), 0.16, 0.6, 0.2);
         Normalise(c, 0.55);
         return c;
       }},
      // 6: a reward panel opens — two quick sparkles.
      {"RewardPop", 16,
       [] {
         Clip c(kEffectRate, 0.4);
         Pluck(c, 0, Note(19), 0.07, 0.6, 0.2);    // E6
         Pluck(c, 0.07, Note(26), 0.1, 0.5, 0.2);  // B6
         Normalise(c, 0.6);
         return c;
       }},
      // 7: the ticket event opens — a bell with a slightly out-of-tune partial.
      {"TicketPop", 16,
       [] {
         Clip c(kEffectRate, 0.6);
         Pluck(c, 0, Note(12), 0.14, 0.6, 0.1);        // A5
         Pluck(c, 0, Note(12) * 2.76, 0.05, 0.25, 0);  // the bell's clang
         Pluck(c, 0.12, Note(16), 0.14, 0.45, 0.1);    // C#6
         Normalise(c, 0.6);
         return c;
       }},
      // 8: a ticket of the event gives dia — a bright pair.
      {"TicketButton", 16,
       [] {
         Clip c(kEffectRate, 0.3);
         Pluck(c, 0, Note(17), 0.05, 0.6, 0.3);     // D6
         Pluck(c, 0.06, Note(24), 0.07, 0.5, 0.3);  // A6
         Normalise(c, 0.6);
         return c;
       }},
      // 9: a dia is taken — the two-note coin figure.
      {"Coin", 16,
       [] {
         Clip c(kEffectRate, 0.3);
         Pluck(c, 0, Note(14), 0.025, 0.6, 0.6);    // B5
         Pluck(c, 0.05, Note(19), 0.07, 0.6, 0.6);  // E6
         Normalise(c, 0.55);
         return c;
       }},
      // 10: a ticket is taken — a rising glide.
      {"Ticket", 16,
       [] {
         Clip c(kEffectRate, 0.2);
         Sweep(c, 0, 0.18, 600, 1300, 0.8);
         Normalise(c, 0.5);
         return c;
       }},
      // 11: a ticket of the event gives no dia — a low, round pluck.
      {"TicketBall", 16,
       [] {
         Clip c(kEffectRate, 0.35);
         Pluck(c, 0, Note(-14), 0.09, 0.8, 0.4);  // G3
         Normalise(c, 0.6);
         return c;
       }},
      // The music: a soft four-chord loop of plucked arpeggios over round bass notes, 4 s long.
      // Note tails run on past the end and come back in at the start, so it loops without a seam.
      {"Music", 8,
       [] {
         Clip c(8000, 4.0);
         // C, Am, F, G: bass (semitones from A4) and the three notes of each arpeggio.
         const int bass[] = {-21, -24, -28, -26};
         const int chords[4][3] = {{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}};
         for (int bar = 0; bar < 4; ++bar) {
           Pluck(c, bar * 1.0, Note(bass[bar]), 0.45, 0.5, 0.1, true);
           const int order[4] = {0, 1, 2, 1};
           for (int k = 0; k < 4; ++k)
             Pluck(c, bar * 1.0 + k * 0.25, Note(chords[bar][order[k]]), 0.18, 0.28, 0.15, true);
         }
         Normalise(c, 0.45);
         return c;
       },
       true},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: chainfall-sound-gen OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    std::fprintf(stderr, "chainfall-sound-gen: \"%s\" is not a folder\n", dir.string().c_str());
    return 1;
  }
  for (const Recipe& r : Recipes()) {
    Clip clip = r.make();
    if (!r.loop) FadeEnds(clip);
    const std::vector<uint8_t> bytes = Wav(clip, r.bits);
    const std::filesystem::path file = dir / (std::string(r.name) + ".wav");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "chainfall-sound-gen: could not write %s\n", file.string().c_str());
      return 1;
    }
    std::printf("%-14s %5.2f s  %6zu bytes\n", r.name, clip.seconds(), bytes.size());
  }
  return 0;
}
