#pragma once
// A line drawn with particles; it carries its particle system and nothing more.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"

class CParticleBasedLine : public platform::Component {
  DP_COMPONENT(CParticleBasedLine)

  platform::Ref<platform::ParticleSystem> LineParticleSystem;

  template <class V>
  void Visit(V& v) {
    v("LineParticleSystem", LineParticleSystem);
  }
};
