#pragma once
// Sounds made by code: no package ships the game's sounds, so they are synthesised. A sound is a
// list of notes, each a waveform gliding between two pitches under an attack/decay envelope,
// mixed into one mono clip.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct SynthNote {
  float start_sec = 0.0f;     // when the note begins within the clip
  float duration_sec = 0.1f;
  float from_hz = 440.0f;     // pitch glides from here...
  float to_hz = 440.0f;       // ...to here over the note
  Waveform wave = Waveform::Sine;
  float volume = 0.5f;        // peak, 0..1
  float attack_sec = 0.005f;  // linear rise
  float decay = 6.0f;         // exponential fall per second after the attack (0: none)
};

// Mixes the notes (clipped to -1..1); a short fade at the end avoids a click.
std::unique_ptr<AudioClip> Synthesize(std::string name, const std::vector<SynthNote>& notes, int sample_rate = 44100);

// The game's sounds.
std::unique_ptr<AudioClip> SynthCoinClip();    // two bright rising blips
std::unique_ptr<AudioClip> SynthHitClip();     // a soft thump with a noisy knock
std::unique_ptr<AudioClip> SynthRewardClip();  // a rising major arpeggio

}  // namespace platform
