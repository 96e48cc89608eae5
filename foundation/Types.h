#pragma once
// The value types every subsystem shares. They are GLM's, so the engine's transforms and ours
// exchange them without conversion.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

using Vec3 = glm::vec3;  // metres (y up, x right, z forward) or screen pixels with z = 0
using Vec2 = glm::vec2;  // pixels, viewport fractions or texture offsets
using Rgba = glm::vec4;  // r, g, b, a in 0..1
