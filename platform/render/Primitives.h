#pragma once
// Meshes made in code, and objects that show them. Sizes follow the usual editor primitives so
// authored scales mean what level makers expect:
//   Cube      1 x 1 x 1, centred
//   Sphere    diameter 1
//   Cylinder  diameter 1, height 2 (y from -1 to 1)
//   Capsule   diameter 1, height 2 overall
//   Plane     10 x 10 on x and z, facing up (+y), 10 x 10 quads
//   Quad      1 x 1 on x and y, facing -z (towards a camera that looks along +z)
//   Disc      a rounded puck: diameter 1, height 0.2, bevelled rim
//   Ring      a flat annulus on x and z, outer diameter 1, inner 0.8, facing up
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Mesh.h"

namespace platform {

class SceneObject;
class World;

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Plane, Quad, Disc, Ring };

// "Cube", "Sphere", ...
const char* PrimitiveName(PrimitiveType type);
std::optional<PrimitiveType> PrimitiveFromName(std::string_view name);

// The shared mesh of a primitive, made on first use and registered in Meshes under its name.
std::shared_ptr<Mesh> PrimitiveMesh(PrimitiveType type);
// Builds a fresh primitive mesh (not shared).
std::shared_ptr<Mesh> BuildPrimitiveMesh(PrimitiveType type);

// A new active object named as the primitive (or `name`) at the top level, with a MeshRenderer
// showing the primitive in the default lit material and, unless `with_collider` is false, the
// collider of its shape (a box for the cube and the quad, a sphere, a cylinder for the cylinder
// and the disc, a capsule, a plane for the plane; the ring has none), so a rigid body added to it
// has a shape at once.
SceneObject& CreatePrimitive(World& world, PrimitiveType type, std::string name = {}, bool with_collider = true);

}  // namespace platform
