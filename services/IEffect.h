#pragma once
// The steps of a timed screen effect, in the order its life cycle calls them. Percentages are
// 0..100 (a fade's last step may pass a little more).
class IEffect {
 public:
  virtual ~IEffect() = default;
  virtual void Init() = 0;
  virtual void Fadein(float percent) = 0;
  virtual void Fadeout(float percent) = 0;
  virtual void SteadyStateUpdate(float elp_time_sec) = 0;
  virtual void End() = 0;
};
