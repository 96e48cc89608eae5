/*
 * Renders lists of notes into sample buffers and wraps them as clips. Synthesize sizes one buffer
 * to the latest note end, then adds each note into it sample by sample, with Wave supplying the
 * raw shape for a running phase. The Synth...Clip functions only build note lists for it. The
 * noise state lives inside one Synthesize call and passes from note to note, so the order of noise
 * notes affects the result.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {
constexpr double kTwoPi = 6.283185307179586;

// Only the fraction of the phase counts, so 2.25 and 0.25 give the same value. The noise state
// advances only for noise.
float Wave(Waveform w, double phase, uint32_t& noise) {
  double t = phase - std::floor(phase);
  switch (w) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(kTwoPi * t));
    case Waveform::Square:
      return t < 0.5 ? 0.6f : -0.6f;  // quieter: a square is loud for its peak
    case Waveform::Triangle:
      // Rises from -1 at t = 0 to 1 at t = 0.5, then falls back towards -1.
      return static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
    case Waveform::Saw:
      return static_cast<float>(2.0 * t - 1.0) * 0.7f;
    case Waveform::Noise:
      noise = noise * 1664525u + 1013904223u;  // fixed seed: the same sound every run
      // The top 24 bits, divided by 2^23, span 0 to just under 2; subtracting 1 centres them on
      // zero.
      return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
  return 0.0f;
}
}  // namespace

std::unique_ptr<AudioClip> Synthesize(std::string name, const std::vector<SynthNote>& notes, int sample_rate) {
  float end = 0.0f;
  for (const SynthNote& n : notes) end = std::max(end, n.start_sec + std::max(0.0f, n.duration_sec));
  const size_t total = static_cast<size_t>(std::ceil(end * static_cast<float>(sample_rate)));
  std::vector<float> mix(total, 0.0f);
  uint32_t noise = 0x1234567u;
  for (const SynthNote& n : notes) {
    const size_t first = static_cast<size_t>(std::max(0.0f, n.start_sec) * static_cast<float>(sample_rate));
    const size_t count = static_cast<size_t>(std::max(0.0f, n.duration_sec) * static_cast<float>(sample_rate));
    double phase = 0.0;
    // The second test keeps writes inside the buffer when rounding or a negative start would carry
    // a note past its end.
    for (size_t i = 0; i < count && first + i < total; ++i) {
      const double t = static_cast<double>(i) / sample_rate;
      const double f = n.duration_sec > 0 ? t / n.duration_sec : 0.0;
      const double hz = n.from_hz + (n.to_hz - n.from_hz) * f;
      // Phase is summed step by step so that a glide stays continuous. A glide from 150 to 55 Hz
      // is at 102.5 Hz halfway through.
      phase += hz / sample_rate;
      double env = n.attack_sec > 0 && t < n.attack_sec ? t / n.attack_sec : 1.0;
      if (t >= n.attack_sec) env *= std::exp(-n.decay * (t - n.attack_sec));
      // At 44100 Hz the fade covers the last 176 samples or so. i stays below count, so the
      // unsigned difference is at least 1.
      const double fade = std::min(1.0, (count - i) / (0.004 * sample_rate));  // no click at the note's end
      mix[first + i] += static_cast<float>(n.volume * env * fade) * Wave(n.wave, phase, noise);
    }
  }
  return AudioClip::FromFloats(std::move(name), sample_rate, mix);
}

std::unique_ptr<AudioClip> SynthCoinClip() {
  return Synthesize("Coin", {
                                {0.00f, 0.07f, 987.8f, 987.8f, Waveform::Square, 0.35f, 0.002f, 4.0f},
                                {0.07f, 0.28f, 1318.5f, 1318.5f, Waveform::Square, 0.35f, 0.002f, 9.0f},
                            });
}

std::unique_ptr<AudioClip> SynthHitClip() {
  return Synthesize("Hit", {
                               {0.00f, 0.16f, 150.0f, 55.0f, Waveform::Sine, 0.8f, 0.002f, 18.0f},
                               {0.00f, 0.05f, 0.0f, 0.0f, Waveform::Noise, 0.25f, 0.001f, 60.0f},
                           });
}

std::unique_ptr<AudioClip> SynthRewardClip() {
  const float notes_hz[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  std::vector<SynthNote> notes;
  // Notes start 0.09 s apart but last 0.16 s or more, so neighbours overlap; each has a quieter
  // sine an octave above.
  for (int i = 0; i < 4; ++i) {
    float len = i == 3 ? 0.45f : 0.16f;
    notes.push_back({0.09f * i, len, notes_hz[i], notes_hz[i], Waveform::Triangle, 0.45f, 0.004f, i == 3 ? 4.0f : 10.0f});
    notes.push_back({0.09f * i, len, notes_hz[i] * 2, notes_hz[i] * 2, Waveform::Sine, 0.12f, 0.004f, 12.0f});
  }
  return Synthesize("Reward", notes);
}

}  // namespace platform
