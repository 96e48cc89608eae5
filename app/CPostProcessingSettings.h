/*
 * Holds a level's colour-grading values and hands them to a visitor by name.
 */
#pragma once
// Per-level colour grading, carried with the level but not applied.
#include <memory>
#include <string>

#include "platform/render/Texture.h"

class CPostProcessingSettings {
 public:
  bool LutEnable = false;
  float LutAmount = 0.0f;
  std::shared_ptr<platform::Texture> SourceLut;

  template <class V>
  void Visit(V& v) {
    v("LutEnable", LutEnable);
    v("LutAmount", LutAmount);
    // The texture travels as its key, which the visitor may read or replace; an empty key clears
    // SourceLut.
    std::string key = SourceLut ? platform::Textures::KeyOf(SourceLut) : std::string();
    v("SourceLut", key);
    SourceLut = key.empty() ? nullptr : platform::Textures::Find(key);
  }
};
