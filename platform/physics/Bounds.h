#pragma once
// An axis-aligned box: centre and half-size.
#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace platform {

struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size on each axis

  static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) {
    return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
  }
  glm::vec3 Size() const { return extents * 2.0f; }
  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  bool Contains(glm::vec3 p) const {
    glm::vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool operator==(const Bounds&) const = default;
};

}  // namespace platform
