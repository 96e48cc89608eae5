/*
 * Both play methods go the same way: check the source, take the next variant, set up the source,
 * play, then note the time. TakeNext measures the quiet spell from that time, so it counts from
 * the start of the last sound, not from its end.
 */
#include "services/CAudioVariant.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

int CAudioVariant::TakeNext(int& ind, float last_time_sec, bool restart_after_timeout, float timeout_sec, int count) {
  // The comparison is strict: with a timeout of 2 and the last play at 10, a play at 12 carries on
  // and one at 12.5 starts over.
  if (restart_after_timeout && platform::Time::Now() - last_time_sec > timeout_sec) ind = 0;
  if (count <= 0) return -1;
  // An index left past the end (the list was shortened meanwhile) starts over.
  if (ind < 0 || ind >= count) ind = 0;
  const int taken = ind;
  // With a count of 3 the index runs 0, 1, 2, 0.
  ind = (ind + 1) % count;
  return taken;
}

bool CAudioVariant::HasSource(const platform::AudioSource* src) {
  if (src != nullptr) return true;
  if (!ReportedNoSource) {
    ReportedNoSource = true;
    platform::Log::DiagWarning("CAudioVariant: no audio source to play on; the sound is skipped");
  }
  return false;
}

const CAudioVariantSource* CAudioVariant::Next() {
  const int i = CAudioVariant::TakeNext(Ind, LastTimeSec, StartAtStartupWhenTimeoutExceeded, TimeoutSecond,
                                 static_cast<int>(Clips.size()));
  // The pointer leads into Clips and holds only until that vector changes.
  return i < 0 ? nullptr : &Clips[static_cast<size_t>(i)];
}

void CAudioVariant::PlayNext(platform::AudioSource* src) {
  if (!HasSource(src)) return;
  const CAudioVariantSource* v = Next();
  if (v == nullptr) return;
  platform::AudioClip* clip = v->Clip.Get();
  src->SetClip(clip);
  src->SetVolume(v->Volume);
  // Pitch is written even for a variant without its own, or the source would keep the pitch of the
  // one before.
  src->SetPitch(v->PitchEnabled ? v->Pitch : 1.0f);
  if (clip != nullptr) src->PlayOneShot(*clip);
  LastTimeSec = platform::Time::Now();
}

void CAudioVariant::PlayLoopable(platform::AudioSource* src) {
  if (!HasSource(src)) return;
  const CAudioVariantSource* v = Next();
  if (v == nullptr) return;
  src->SetClip(v->Clip.Get());
  src->SetVolume(v->Volume);
  // The loop flag stays on after this; PlayNext does not clear it.
  src->SetLoop(true);
  src->Play();
  LastTimeSec = platform::Time::Now();
}
