#pragma once
// A list of sound variants played round-robin on an audio source, so a sound heard often (a coin,
// a reward) does not repeat itself. After a quiet spell it can start again from its first variant.
// A plain record: components hold it by value and scenes author it inline.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "services/CAudioVariantSource.h"

class CAudioVariant {
 public:
  std::vector<CAudioVariantSource> Clips;
  bool StartAtStartupWhenTimeoutExceeded = false;
  float TimeoutSecond = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("Clips", Clips);
    v("StartAtStartupWhenTimeoutExceeded", StartAtStartupWhenTimeoutExceeded);
    v("TimeoutSecond", TimeoutSecond);
  }

  // Plays the next variant on `src` as a one-shot, with its volume and pitch (1 when the variant
  // has no pitch of its own). Without a source nothing happens, and that is reported once.
  void PlayNext(platform::AudioSource* src);
  // Makes the next variant the looping clip of `src` (clip and volume) and plays it.
  void PlayLoopable(platform::AudioSource* src);

  // The index of the variant the next play takes.
  int NextIndex() const { return Ind; }

  // Steps 1 to 3 of a round-robin play on any place in a list (CAudioPlayer keeps its own): back
  // to 0 after a quiet spell longer than `timeout_sec` when `restart_after_timeout`, then the
  // index to play now (-1 for an empty list), with `ind` moved on.
  static int TakeNext(int& ind, float last_time_sec, bool restart_after_timeout, float timeout_sec, int count);
  float LastPlayTime() const { return LastTimeSec; }

 private:
  // Steps 1 to 3 of a play: the variant to play now, or nullptr when the list is empty.
  const CAudioVariantSource* Next();
  bool HasSource(const platform::AudioSource* src);

  int Ind = 0;
  float LastTimeSec = 0.0f;
  bool ReportedNoSource = false;
};
