#pragma once
// What the autoplay knows of a level's moving things: every component that can say where its
// object will be (IMotionForecast) on an object with solid colliders is a mover. Its colliders'
// shapes are taken once in the mover's own frame, and its poses are asked for ahead of time, so a
// planned throw can be checked against where each mover will stand while the disc slides past,
// and a stop against everywhere a mover will pass while the disc rests there.
//
// Nothing here knows what kind of mover it is (a spline follower, a rotator, a bobbing block): a
// pose with a position and a rotation, and the shapes that move with it, are all it reads.
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "disc/CDiscSlidePredictor.h"
#include "motion/IMotionForecast.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace game {

class MovingHazards {
 public:
  struct Options {
    float disc_radius = 0.45f;
    float disc_half_height = 0.1f;  // a resting disc's centre stands this high
    float lethal_margin = 0.45f;    // room kept from a bomb by a sliding disc
    float margin = 0.15f;           // room kept from anything else that moves
    float rest_margin = 0.25f;      // room kept from a bomb's path by a resting disc
    float rest_margin_soft = 0.1f;  // and from the path of anything else (it only pushes)
    float table_step_sec = 0.1f;    // poses for the throw checks
    float table_horizon_sec = 12.5f;
    float sweep_step_sec = 0.1f;    // poses for the resting checks
    float sweep_horizon_sec = 40.0f;
    float cell_meter = 0.1f;        // the swept map's resolution
  };
  // A throw worth making and what it would be worth without waiting.
  struct Candidate {
    glm::vec3 from{0.0f}, to{0.0f};
    float speed = 0.0f;
    float score = 0.0f;
  };
  struct Choice {
    int index = -1;  // into the candidates, -1 when none is safe in time
    float wait_sec = 0.0f;
  };

  // Finds the movers among the active objects under `level` and looks ahead. The field's
  // rectangle (the ground's bounds) limits the swept map. Where a mover passes is taken once, the
  // first time it is found (a loop or a swing comes round again); where it stands when is taken
  // at every call.
  void Gather(platform::SceneObject& level, glm::vec3 field_min, glm::vec3 field_max, const Options& options);
  void Gather(platform::SceneObject& level, glm::vec3 field_min, glm::vec3 field_max) {
    Gather(level, field_min, field_max, Options{});
  }
  bool Empty() const { return movers_.empty(); }
  size_t Count() const { return movers_.size(); }
  // `o` is a mover's object or lies below one: its colliders are judged here, not as still ones.
  bool Owns(const platform::SceneObject& o) const;

  // No mover comes near a disc resting at `p` within the swept horizon.
  bool RestClear(glm::vec3 p) const;
  // A disc thrown from `from` toward `to` at `speed`, leaving `delay_sec` from now, keeps clear
  // of every mover until it stops.
  bool PathClear(const CDiscSlidePredictor& slide, glm::vec3 from, glm::vec3 to, float speed, float delay_sec) const;
  // The shortest wait (0, step, 2 step ... up to max_wait_sec) after which PathClear holds; -1
  // when none does.
  float SafeWait(const CDiscSlidePredictor& slide, glm::vec3 from, glm::vec3 to, float speed, float delay_sec,
                 float max_wait_sec, float step_sec) const;
  // The best candidate once waiting is paid for (wait_penalty per second of it), among those
  // that are safe at some wait up to max_wait_sec.
  Choice Choose(const CDiscSlidePredictor& slide, const std::vector<Candidate>& candidates, float delay_sec,
                float max_wait_sec, float step_sec, float wait_penalty) const;

 private:
  // A collider's shape in the mover's frame (no scale: world units).
  struct Shape {
    glm::vec3 center{0.0f};
    glm::vec3 half{0.0f};  // box half sizes; a round shape's radius in x
    bool round = false;
  };
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct Mover {
    platform::SceneObject* object = nullptr;
    std::vector<Shape> shapes;
    std::vector<Pose> table;  // every table_step_sec from now
    bool lethal = false;
    float margin = 0.0f;
  };

  Pose PoseAt(const Mover& m, float t) const;
  // Whether a disc centred at `p` overlaps the mover at `pose`, with `margin` to spare.
  bool Hits(const Mover& m, const Pose& pose, glm::vec3 p, float margin) const;
  void Sweep(const Mover& m, const IMotionForecast& forecast);

  Options options_;
  std::vector<Mover> movers_;
  std::vector<platform::Ref<platform::SceneObject>> swept_movers_;
  glm::vec3 field_min_{0.0f}, field_max_{0.0f};
  // Cells a resting disc's centre must not take: every pose of every mover over the sweep horizon
  // stamped into a map of the field.
  glm::vec2 grid_min_{0.0f};
  int cols_ = 0, rows_ = 0;
  std::vector<uint8_t> swept_;
};

}  // namespace game
