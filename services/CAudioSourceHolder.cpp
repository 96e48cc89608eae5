/*
 * Update polls the source each frame and uses PlayedOnce to tell a sound that has ended from one
 * that has not begun.
 */
#include "services/CAudioSourceHolder.h"

#include "platform/core/SceneObject.h"
#include "util/CObjectPoolingSystem.h"
#include "util/CSceneUtil.h"

void CAudioSourceHolder::Awake() { mAudioSource = GetSceneObject().GetComponent<platform::AudioSource>(); }

void CAudioSourceHolder::Update() {
  if (!DestroyOnClipEnded) return;
  platform::AudioSource* source = mAudioSource.Get();
  if (source == nullptr) return;
  if (source->IsPlaying()) {
    PlayedOnce = true;
    return;
  }
  if (!PlayedOnce) return;  // not started yet
  PlayedOnce = false;  // a reused holder waits for its next sound
  CSceneUtil::Destroy(&GetSceneObject(), CObjectPoolingSystem::Instance);
}

void CAudioSourceHolder::Stop() {
  // This can also send the holder back: the next Update finds the source silent and, if an earlier
  // one saw it playing, destroys the object.
  if (platform::AudioSource* source = mAudioSource.Get()) source->Stop();
}
