/*
 * PlayNext lets CAudioVariant::TakeNext pick the index and move Ind on, then sets up and plays the
 * source it was given, not the mAudioSource found by Awake.
 */
#include "services/CAudioPlayer.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void CAudioPlayer::Awake() { mAudioSource = GetSceneObject().GetComponent<platform::AudioSource>(); }

void CAudioPlayer::PlayNext(platform::AudioSource* src) {
  if (src == nullptr) return;
  const int i = CAudioVariant::TakeNext(Ind, LastTimeSec, StartAtStartupWhenTimeoutExceeded, TimeoutSecond,
                                 static_cast<int>(PlayList.Clips.size()));
  if (i < 0) return;
  const CAudioVariantSource& v = PlayList.Clips[static_cast<size_t>(i)];
  platform::AudioClip* clip = v.Clip.Get();
  // A variant without a clip still takes its turn: clip and volume are set and the time is noted,
  // but no one-shot is started.
  src->SetClip(clip);
  src->SetVolume(v.Volume);
  if (clip != nullptr) src->PlayOneShot(*clip);
  LastTimeSec = platform::Time::Now();
}
